// Score pop-ups: the picture of each value, the larger golden look of
// doubled points, how they rise and fade, and the points reaching the score.
#include "game/board/score_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/level/level_element.h"
#include "game/board/layout.h"
#include "support/board_world.h"
#include "support/fades.h"
#include "support/sampler.h"

namespace {

using bv::test::Appearance;
using bv::test::Track;

using bv::test::kMomentToleranceMs;

// Each value shows its own picture where it was scored, and reaches the
// score at once; doubled points show a little larger than plain ones.
TEST(ScorePopup, EachValueShowsItsOwnPictureAndReachesTheScore) {
  struct Case {
    int points;
    const char* picture;
    bool big;
  };
  const Case cases[] = {{5, "pt5", false}, {10, "pt10", true}, {15, "pt15", false}, {30, "pt30", true}};
  std::vector<Appearance> plain, big;
  for (const Case& c : cases) {
    bv::test::BoardWorld world;
    ShowScorePopup(&world.host, c.points, irr::core::vector2df(10, 20), 0.0f, c.big);
    for (const char* picture : {"pt5", "pt10", "pt15", "pt30"})
      EXPECT_EQ(world.CountElements(picture), std::string(picture) == c.picture ? 1 : 0)
          << c.points << " points, " << picture;
    EXPECT_EQ(world.host.scores, std::vector<int>{c.points}) << c.points << " points";
    for (const BvLevelElement* popup : world.Elements(c.picture)) {
      const Appearance look = bv::test::LookOf(popup);
      EXPECT_EQ(look.at, irr::core::vector2df(10, 20)) << c.points << " points";
      (c.big ? big : plain).push_back(look);
    }
  }
  for (const Appearance& doubled : big) {
    for (const Appearance& single : plain) {
      EXPECT_TRUE(bv::test::LargerThan(doubled, single)) << "doubled points larger";
      EXPECT_LT(doubled.Area(), 2.0f * single.Area()) << "a little";
    }
  }
}

// The pop-up shows over the pieces and their chains, plain or, for doubled
// points, golden; it waits for its delay, then shows and rises slowly,
// straight up, and fades away a second after it showed. (Its fade-in is
// hidden by its fade-out, which shows its full colour while it waits.)
TEST(ScorePopup, RisesOverTheBoardAndFadesAfterASecond) {
  for (const bool gold : {false, true}) {
    bv::test::BoardWorld world;
    BvLayout board(&world.host);
    board.Reset();
    BvPiece& cell = board.GetCell(5, 5);
    cell.lockCounter = 1;
    cell.Set(1, kBackClear, 2, false);
    ShowScorePopup(&world.host, 15, irr::core::vector2df(10, 20), 300.0f, gold);
    const std::vector<BvLevelElement*> popups = world.Elements("pt15");
    ASSERT_EQ(popups.size(), 1u);
    const std::vector<Track> tracks = bv::test::SampleOver(
        bv::test::LevelPass(world.manager()), {popups[0], cell.GetSprite(), cell.GetLockSprite()}, [] {
          std::vector<float> moments;
          for (float ms = 0.0f; ms < 2500.0f; ms += bv::test::kSampleFrameMs) moments.push_back(ms);
          return moments;
        }());
    const Track& popup = tracks[0];
    const float shows = 300.0f;
    EXPECT_TRUE(popup.InvisibleAt(shows - kMomentToleranceMs)) << "gold " << gold << ": waits its delay";
    EXPECT_TRUE(popup.Between(0, shows - kMomentToleranceMs).StaysStill()) << "gold " << gold;
    EXPECT_TRUE(popup.VisibleAt(shows + kMomentToleranceMs)) << "gold " << gold << ": then shows";
    const Appearance look = popup.At(shows + 600.0f);
    EXPECT_TRUE(popup.DrawnOver(tracks[1], shows + 600.0f)) << "gold " << gold << " over the pieces";
    EXPECT_TRUE(popup.DrawnOver(tracks[2], shows + 600.0f)) << "gold " << gold << " over their chains";
    if (gold) {
      EXPECT_TRUE(look.Tinted());
      EXPECT_GT(look.colour.getRed(), look.colour.getBlue() + 100u) << "golden";
      EXPECT_GT(look.colour.getGreen(), look.colour.getBlue() + 60u) << "golden";
    } else {
      EXPECT_TRUE(look.Plain());
    }
    const Track rising = popup.Between(shows, shows + 1000.0f);
    EXPECT_TRUE(rising.Rises()) << "gold " << gold;
    EXPECT_NEAR(rising.Last().at.X, 10.0f, 0.01f) << "gold " << gold << ": straight up";
    const float climb = rising.Last().at.Y - 20.0f;
    EXPECT_GT(climb, 50.0f) << "gold " << gold << ": slowly, about a cell and a half a second";
    EXPECT_LT(climb, 90.0f) << "gold " << gold;
    EXPECT_TRUE(bv::test::FadesOut(popup, shows + 1000.0f, 500, bv::test::kRemoved)) << "gold " << gold;
  }
}

}  // namespace
