// The "levelcomplete" banner: where and how it appears, holds and leaves.
#include "game/board/level_complete_banner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/level/level_element.h"
#include "support/board_world.h"
#include "support/fades.h"
#include "support/sampler.h"

namespace {

using bv::test::Track;

using bv::test::kMomentToleranceMs;

// The banner's look frame by frame from its making until it is long gone.
Track BannerOverTime(bv::test::BoardWorld& world, BvLevelElement* banner) {
  return bv::test::SampleOver(bv::test::LevelPass(world.manager()), banner, [] {
    std::vector<float> moments;
    for (float ms = 0.0f; ms < 9000.0f; ms += bv::test::kSampleFrameMs) moments.push_back(ms);
    return moments;
  }());
}

// The banner comes at the centre of the screen in the layer it is given,
// tiny and clear; it fades in while it grows to full size with a bounce
// (past its size, back under it, then settling); it stands still at full
// size, fully shown, for about half a second; then it grows on as it fades
// away for good.
TEST(LevelCompleteBanner, BouncesInAtTheCentreHoldsHalfASecondAndZoomsAway) {
  for (int layer : {5, 7}) {
    bv::test::BoardWorld world;
    BvLevelElement* banner = CreateLevelCompleteBanner(world.manager(), layer);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(world.Elements("levelcomplete"), std::vector<BvLevelElement*>{banner});
    const Track track = BannerOverTime(world, banner);
    const bv::test::Appearance first = track.At(bv::test::kSampleFrameMs);
    EXPECT_EQ(first.layer, layer);
    EXPECT_EQ(first.at, irr::core::vector2df(0, 0)) << "layer " << layer;
    EXPECT_LT(first.scale.X, 0.1f) << "layer " << layer << ": tiny as it comes";
    EXPECT_TRUE(bv::test::FadesIn(track, 0, 500)) << "layer " << layer;
    // The bounce: past full size, back under it.
    float peak = 0.0f, dip = 10.0f;
    float peakAt = 0.0f;
    for (const Track::Sample& sample : track.Samples()) {
      if (!sample.look.present || sample.look.opacity < 0.99f) continue;
      if (sample.look.scale.X > peak && dip > 1.0f) {
        peak = sample.look.scale.X;
        peakAt = sample.ms;
      }
      if (sample.ms > peakAt && peak > 1.0f) dip = std::min(dip, sample.look.scale.X);
    }
    EXPECT_GT(peak, 1.2f) << "layer " << layer << ": past its size";
    EXPECT_LT(dip, 0.9f) << "layer " << layer << ": back under it";
    // The hold: the longest stretch standing still at full size, fully shown.
    float holdFrom = -1.0f, holdTo = -1.0f, runFrom = -1.0f;
    const std::vector<Track::Sample>& samples = track.Samples();
    for (size_t i = 1; i < samples.size(); ++i) {
      const bool still = samples[i].look.present && samples[i].look.opacity > 0.99f &&
                         std::fabs(samples[i].look.scale.X - 1.0f) < 0.001f &&
                         std::fabs(samples[i].look.scale.X - samples[i - 1].look.scale.X) < 1e-5f;
      if (!still) {
        runFrom = -1.0f;
        continue;
      }
      if (runFrom < 0.0f) runFrom = samples[i - 1].ms;
      if (samples[i].ms - runFrom > holdTo - holdFrom) {
        holdFrom = runFrom;
        holdTo = samples[i].ms;
      }
    }
    ASSERT_GE(holdFrom, 0.0f) << "layer " << layer << ": it stands still at full size";
    EXPECT_NEAR(holdTo - holdFrom, 500.0f, kMomentToleranceMs) << "layer " << layer << ": about half a second";
    EXPECT_GT(holdFrom, peakAt) << "layer " << layer << ": once the bounce has settled";
    EXPECT_GT(track.At(holdTo + 400.0f).scale.X, 1.5f) << "layer " << layer << ": it grows as it leaves";
    EXPECT_TRUE(bv::test::FadesOut(track, holdTo, 625, bv::test::kRemoved)) << "layer " << layer;
  }
}

}  // namespace
