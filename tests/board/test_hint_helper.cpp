// The hint as the player sees it: when its arrows come, where they stand
// for each direction, the sound, and what takes a shown hint away.
#include "game/board/hint_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "board/board_grid.h"
#include "engine/level/element.h"
#include "engine/level/level_element.h"
#include "game/board/board_placement.h"
#include "game/board/layout.h"
#include "support/board_world.h"
#include "support/fades.h"
#include "support/sampler.h"

namespace {

using board_test::DrawPieces;
using bv::test::Track;

constexpr float kPi = 3.14159265f;
using bv::test::kMomentToleranceMs;

int CountSounds(const bv::test::BoardWorld& world, const char* name) {
  const std::vector<std::string> sounds = world.PlayedSounds();
  return int(std::count(sounds.begin(), sounds.end(), name));
}

// Every frame's moment from the first frame until untilMs.
std::vector<float> Moments(float untilMs) {
  std::vector<float> moments;
  for (float ms = bv::test::kSampleFrameMs; ms <= untilMs; ms += bv::test::kSampleFrameMs) moments.push_back(ms);
  return moments;
}

TEST(HintCountdown, TheArrowsComeAfterTwentySecondsOfARecordedMove) {
  bv::test::BoardWorld world;
  BvHintHelper hint;
  hint.Update(30000.0f, world.manager());
  EXPECT_FALSE(hint.HasSprites()) << "no move recorded: no countdown";

  hint.SetHint(8, 6, kHintUp);
  hint.Update(20000.0f - kMomentToleranceMs, world.manager());
  EXPECT_FALSE(hint.HasSprites()) << "not before twenty seconds";
  EXPECT_FALSE(world.Played("hint"));
  hint.Update(2 * kMomentToleranceMs, world.manager());
  ASSERT_TRUE(hint.HasSprites()) << "twenty seconds on";
  EXPECT_NEAR(hint.GetCountdown(), 20000.0f, kMomentToleranceMs) << "the countdown starts again";
  EXPECT_EQ(CountSounds(world, "hint"), 1);
  EXPECT_EQ(world.CountElements("hintright"), 1);
  EXPECT_EQ(world.CountElements("hintleft"), 1);

  // While shown the countdown stands and nothing is shown twice.
  const float standing = hint.GetCountdown();
  hint.Update(30000.0f, world.manager());
  hint.ShowHint(world.manager());
  EXPECT_FLOAT_EQ(hint.GetCountdown(), standing);
  EXPECT_EQ(CountSounds(world, "hint"), 1);
  EXPECT_EQ(world.CountElements("hintright"), 1);

  // Reset starts the twenty seconds again.
  hint.Reset();
  hint.SetHint(8, 6, kHintUp);
  hint.Update(20000.0f - kMomentToleranceMs, world.manager());
  EXPECT_FALSE(hint.HasSprites());
  hint.Update(2 * kMomentToleranceMs, world.manager());
  EXPECT_TRUE(hint.HasSprites());
}

// For each direction the two arrows stand half a cell towards the partner,
// either side of the line to it, turned along it (upright for a partner
// above or below), over the pieces; they swing towards and away from the
// partner in opposition, and fade in, with the hint's sound.
TEST(HintArrows, EachDirectionPointsTowardsThePartner) {
  struct Case {
    const char* what;
    int direction;
    irr::core::vector2df towards;  // unit step to the partner on the screen
  };
  const Case cases[] = {
      {"partner above", kHintUp, {0, 1}},
      {"partner below", kHintDown, {0, -1}},
      {"partner left", kHintLeft, {-1, 0}},
      {"partner right", kHintRight, {1, 0}},
  };
  for (const Case& c : cases) {
    bv::test::BoardWorld world;
    BvLayout board(&world.host);
    board.Reset();
    board.GetCell(5, 3).Set(1, kBackClear, 2, false);
    BvLevelElement* piece = board.GetCell(5, 3).GetSprite();
    BvHintHelper hint;
    hint.SetHint(5, 3, c.direction);
    hint.ShowHint(world.manager());
    ASSERT_TRUE(hint.HasSprites()) << c.what;
    BvLevelElement* first = hint.GetFirstSprite();
    BvLevelElement* second = hint.GetSecondSprite();
    EXPECT_EQ(CountSounds(world, "hint"), 1) << c.what;
    const std::vector<Track> tracks = bv::test::SampleOver(bv::test::LevelPass(world.manager()), {first, second, piece},
                                                           Moments(3000.0f));
    const irr::core::vector2df cell = CellToScreen(5, 3);
    const bool upright = c.towards.X == 0.0f;
    EXPECT_EQ(tracks[0].First().picture, "hintright") << c.what;
    EXPECT_EQ(tracks[1].First().picture, "hintleft") << c.what;
    // Where they stand, on average over their swing.
    irr::core::vector2df middle[2];
    for (int i : {0, 1}) {
      for (const Track::Sample& sample : tracks[i].Samples()) middle[i] += sample.look.at;
      middle[i] /= float(tracks[i].Samples().size());
      const irr::core::vector2df off = middle[i] - cell;
      EXPECT_NEAR(off.dotProduct(c.towards), kCellSize / 2, 3.0f) << c.what << ": half a cell towards the partner";
      EXPECT_LT(std::fabs(off.dotProduct(c.towards)), kCellSize) << c.what;
      EXPECT_NEAR(tracks[i].First().angle, upright ? kPi / 2 : 0.0f, 0.01f) << c.what << ": turned along the line";
      EXPECT_TRUE(tracks[i].DrawnOver(tracks[2], 1000.0f)) << c.what << " over the pieces";
      EXPECT_TRUE(bv::test::FadesIn(tracks[i], 0, 500)) << c.what;
    }
    const irr::core::vector2df across(c.towards.Y, -c.towards.X);
    const float side0 = (middle[0] - cell).dotProduct(across), side1 = (middle[1] - cell).dotProduct(across);
    EXPECT_LT(side0 * side1, 0.0f) << c.what << ": either side of the line";
    EXPECT_NEAR(side0, -side1, 0.5f) << c.what;
    EXPECT_LT(std::fabs(side0 - side1), kCellSize / 2) << c.what << ": close together";
    // The swing: along the line, in opposition.
    int opposed = 0, steps = 0;
    float reach = 0.0f;
    for (size_t k = 1; k < tracks[0].Samples().size(); ++k) {
      const irr::core::vector2df a = tracks[0].Samples()[k].look.at - tracks[0].Samples()[k - 1].look.at;
      const irr::core::vector2df b = tracks[1].Samples()[k].look.at - tracks[1].Samples()[k - 1].look.at;
      EXPECT_LT(std::fabs(a.dotProduct(across)), 0.01f) << c.what << ": only along the line";
      if (std::fabs(a.dotProduct(c.towards)) < 0.01f) continue;
      ++steps;
      opposed += a.dotProduct(c.towards) * b.dotProduct(c.towards) < 0.0f;
      reach = std::max(reach, std::fabs((tracks[0].Samples()[k].look.at - middle[0]).dotProduct(c.towards)));
    }
    EXPECT_GT(steps, 100) << c.what << ": it swings";
    EXPECT_EQ(opposed, steps) << c.what << ": in opposition";
    EXPECT_GT(reach, 5.0f) << c.what << ": a swing a player sees";
    EXPECT_LT(reach, kCellSize / 2) << c.what << ": within its half cell";
  }
}

// A board whose hint each case shows before it acts.
class ShownHint : public ::testing::Test {
 protected:
  ShownHint() : board(&world.host) {}
  bv::test::BoardWorld world;
  BvLayout board;
};

// A cascade, the player's match or a spell takes a shown hint away: its
// arrows fade away and the countdown starts again.
TEST_F(ShownHint, AMatchACascadeOrASpellTakesItAway) {
  struct Case {
    const char* what;
    std::function<void(BvLayout&)> act;
  };
  const Case cases[] = {
      {"a cascade", [](BvLayout& b) {
         DrawPieces(b, {"555"}, 10, 10);
         b.ResolveMatches();
       }},
      {"the player's match", [](BvLayout& b) {
         DrawPieces(b, {"5545"}, 9, 10);
         b.GetCell(11, 10).Click();
         b.GetCell(12, 10).Click();
         b.OnNotify(kEventSwapArrived, &b.GetCell(11, 10));
         b.ResolveMatches();
       }},
      {"a spell", [](BvLayout& b) {
         b.GetSpells()[0].ready = true;
         b.StartSpell(0);
       }},
  };
  for (const Case& c : cases) {
    board.Reset();
    DrawPieces(board, {"12", "21", "12", "34", "53"}, 4, 4);
    ASSERT_TRUE(board.HasPossibleMove());
    BvHintHelper& hint = board.GetHint();
    hint.ShowHint(world.manager());
    ASSERT_TRUE(hint.HasSprites()) << c.what;
    BvLevelElement* first = hint.GetFirstSprite();
    BvLevelElement* second = hint.GetSecondSprite();
    world.RunLevel(1000.0f);  // shown in full
    c.act(board);
    EXPECT_FALSE(hint.HasSprites()) << c.what;
    EXPECT_EQ(hint.GetDirection(), kHintNone) << c.what;
    EXPECT_NEAR(hint.GetCountdown(), 20000.0f, kMomentToleranceMs) << c.what;
    const std::vector<Track> arrows =
        bv::test::SampleOver(bv::test::LevelPass(world.manager()), {first, second}, Moments(2000.0f));
    for (const Track& arrow : arrows) EXPECT_TRUE(bv::test::FadesOut(arrow, 0, 500, bv::test::kRemoved)) << c.what;
    EXPECT_EQ(world.CountElements("hintright"), 0) << c.what;
    EXPECT_EQ(world.CountElements("hintleft"), 0) << c.what;
  }
}

}  // namespace
