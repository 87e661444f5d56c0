// Board geometry, the three element-creation helpers, and how long the
// board's bursts and explosions stay.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/board_grid.h"
#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "game/board/board_geometry.h"
#include "game/board/board_placement.h"
#include "game/board/layout.h"
#include "game/board/monster_manager.h"
#include "game/core/layout_bank.h"
#include "support/board_world.h"
#include "support/sampler.h"

namespace {

using bv::test::Appearance;
using bv::test::Track;

using bv::test::kMomentToleranceMs;

// The cells run left to right and top to bottom, a cell's width apart both
// ways, the board in the middle of the 800 by 600 field.
TEST(BoardPlacement, CellToScreenFollowsTheBoardGrid) {
  // Stepping one column right adds kCellSize to X, and stepping one row down subtracts kCellSize
  // from Y.
  for (int c = 0; c < kBoardColumns; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      const irr::core::vector2df p = CellToScreen(c, r);
      if (c > 0) {
        EXPECT_FLOAT_EQ(p.X - CellToScreen(c - 1, r).X, kCellSize) << c << "," << r << " right of its neighbour";
        EXPECT_FLOAT_EQ(p.Y, CellToScreen(c - 1, r).Y) << c << "," << r;
      }
      if (r > 0) {
        EXPECT_FLOAT_EQ(CellToScreen(c, r - 1).Y - p.Y, kCellSize) << c << "," << r << " below its neighbour";
        EXPECT_FLOAT_EQ(p.X, CellToScreen(c, r - 1).X) << c << "," << r;
      }
      // The 800 by 600 field is centred on the origin, so its half extents are 400 and 300. Every
      // cell centre must also leave half a cell of room inside them.
      EXPECT_LT(std::fabs(p.X), 400.0f - kCellSize / 2) << c << "," << r << " inside the field";
      EXPECT_LT(std::fabs(p.Y), 300.0f - kCellSize / 2) << c << "," << r << " inside the field";
    }
  }
  const irr::core::vector2df middle = (CellToScreen(0, 0) + CellToScreen(kBoardColumns - 1, kBoardRows - 1)) / 2;
  EXPECT_LT(middle.getLength(), kCellSize / 2) << "the board round the middle of the field";
  // Exact equality holds only when the centre cell lies exactly halfway between the first and last
  // cells.
  EXPECT_EQ(CellToScreen(kBoardCentreColumn, kBoardCentreRow), middle) << "its centre cell";
}

TEST(BoardPlacement, WithoutAManagerNothingIsCreated) {
  const irr::core::vector2df at(0, 0);
  // With no manager, each of the three helpers returns nullptr rather than an element.
  EXPECT_EQ(CreateFallingElement(nullptr, at, "P1", true, -1), nullptr);
  EXPECT_EQ(CreateImageElement(nullptr, at, "P1", -1), nullptr);
  EXPECT_EQ(CreateEffectElement(nullptr, at, "P1", 1, 1, 1, 100), nullptr);
}

// Debris falls from where it is made; an image shows after its delay; an
// effect shows at once at its size and removes itself after its lifetime.
TEST(BoardPlacement, DebrisFallsImagesWaitAndEffectsGo) {
  bv::test::BoardWorld world;
  const irr::core::vector2df at(10, 20);
  BvLevelElement* debris = CreateFallingElement(world.manager(), at, "P2", true, -1);
  ASSERT_NE(debris, nullptr);
  // With collision off, the debris passes through the level's borders.
  EXPECT_FALSE(debris->GetCollision()) << "debris passes the level's borders and falls off";
  BvLevelElement* image = CreateImageElement(world.manager(), at, "pt5", 250);
  ASSERT_NE(image, nullptr);
  BvLevelElement* plain = CreateImageElement(world.manager(), at, "pt10", -1);
  BvLevelElement* effect = CreateEffectElement(world.manager(), at, "explo1", 0, 0, 0.6f, 600);
  ASSERT_NE(effect, nullptr);
  // Tracks come back in the order the elements are given, so tracks[0] is the debris, [1] the
  // delayed image, [2] the plain image and [3] the effect. The moments straddle 250 and 600 ms by
  // the tolerance on each side.
  const std::vector<Track> tracks =
      bv::test::SampleOver(bv::test::LevelPass(world.manager()), {debris, image, plain, effect},
                           {16, 250 - kMomentToleranceMs, 250 + kMomentToleranceMs, 600 - kMomentToleranceMs,
                            600 + kMomentToleranceMs, 1000});
  const Track& fallen = tracks[0];
  const Track& waiting = tracks[1];
  const Track& shown = tracks[3];
  EXPECT_EQ(fallen.First().picture, "P2");
  EXPECT_TRUE(fallen.Falls());
  EXPECT_FALSE(fallen.StaysStill());
  EXPECT_TRUE(waiting.InvisibleAt(250 - kMomentToleranceMs)) << "waits its delay";
  EXPECT_TRUE(waiting.VisibleAt(250 + kMomentToleranceMs));
  EXPECT_TRUE(waiting.StaysStill()) << "an image without body stays where it is";
  EXPECT_TRUE(shown.VisibleAt(16));
  // A scale of 0.6 on both axes gives 0.6 × 0.6 = 0.36 of the area of tracks[2], the unscaled
  // image. The tolerance is 1 square pixel.
  EXPECT_NEAR(shown.At(16).Area(), 0.36f * tracks[2].At(16).Area(), 1.0f) << "0.6 of the picture's size";
  EXPECT_TRUE(shown.At(600 - kMomentToleranceMs).present);
  EXPECT_TRUE(shown.RemovedBy(600 + kMomentToleranceMs)) << "the effect removes itself after its lifetime";
}

TEST(BoardPlacement, DebrisFallsThroughTheBorders) {
  bv::test::BoardWorld world;
  CreateBorders(world.level(), world.manager());
  BvLevelElement* debris = CreateFallingElement(world.manager(), irr::core::vector2df(0, -250), "P1", true, -1);
  ASSERT_NE(debris, nullptr);
  // 120 frames of 16 ms run 1920 ms. Starting at y = -250, the debris must fall through the bottom
  // border to end below -300.
  for (int i = 0; i < 120; ++i) world.RunLevel(16);
  EXPECT_LT(debris->GetPosition().Y, -300.0f) << "below the bottom border";
}

// A board with its monsters in a world with level elements.
struct EffectBoard {
  // The bank is handed to the host before Setup runs, and the unique_ptr keeps it alive as long as
  // the board.
  EffectBoard() : board(&world.host), bank(std::make_unique<BvLayoutBank>()) {
    world.host.bank = bank.get();
    board.Setup(board_test::BlockLayout(2, 2, 12, 10).data());
  }
  // GetMonsters is dereferenced without a null check, so the board must have its monster manager
  // after Setup.
  BvMonsterManager& monsters() { return *board.GetMonsters(); }
  bv::test::BoardWorld world;
  BvLayout board;
  std::unique_ptr<BvLayoutBank> bank;
};

// The board's bursts and explosions stay through the next moves a player
// makes, whatever their animation, and are gone about ten seconds after
// they show, each counted from its own moment.
TEST(BoardEffects, EachBurstStaysThroughTheNextMovesAndGoesAboutTenSecondsLater) {
  constexpr float kAboutTenSeconds = 10000.0f;
  struct Case {
    const char* what;
    const char* picture;
    size_t count;
    std::function<void(EffectBoard&)> make;
  };
  // Each case names the picture to follow, the least number of bursts it must produce, and the
  // action that produces them.
  const Case cases[] = {
      {"a destroyed piece's explosion", "explo1png", 1,
       [](EffectBoard& e) { e.board.GetCell(5, 5).Destroy(0, false); }},
      {"the explosion of a piece in a longer run", "explo1", 1,
       [](EffectBoard& e) { e.board.GetCell(5, 5).Destroy(1, false); }},
      {"a cascade's combo", "combo1", 1,
       [](EffectBoard& e) {
         // The same "333" run is drawn at (4,4) and resolved three times in a row to bring up the
         // combo.
         for (int i = 0; i < 3; ++i) {
           board_test::DrawPieces(e.board, {"333"}, 4, 4);
           e.board.ResolveMatches();
         }
       }},
      {"a monster's arrival", "monsterappear", 1, [](EffectBoard& e) { e.monsters().SpawnMonster(kMonsterBat); }},
      {"a crab's chain", "effectmonster", 1,
       [](EffectBoard& e) {
         e.monsters().SpawnMonster(kMonsterCrab);
         BvMonsterSlot& crab = e.monsters().GetSlot(0);
         // With the crab's behaviours cleared, it stays at (6,7). elapsed is set just past 18000
         // plus the tolerance, so the single 20 ms update already sees it beyond that point.
         crab.body->ClearBehaviors();
         crab.body->SetPosition(CellToScreen(6, 7));
         crab.elapsed = 18000 + kMomentToleranceMs;
         e.monsters().UpdateMonsters(20.0f);
       }},
      {"a hit on a monster", "monsterhit", 1,
       [](EffectBoard& e) {
         e.monsters().SpawnMonster(kMonsterBat);
         e.monsters().HitMonster(0);
       }},
      {"a freed cage's explosions, one after the other", "explo1", 4,
       [](EffectBoard& e) {
         // Setting the cage at (6,6) and calling Luminos opens it, which must produce at least
         // four explosions.
         e.board.GetCell(6, 6).background = kBackCage;
         e.board.Luminos(6, 6);
       }},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh board, so bursts from earlier cases cannot be counted.
    EffectBoard e;
    e.world.RunLevel(bv::test::kSampleFrameMs);
    bv::test::Sampler sampler(e.world.manager(), bv::test::LevelPass(e.world.manager()));
    const std::vector<const Track*>& bursts = sampler.FollowPicture(c.picture);
    c.make(e);
    // Sampling runs two seconds past the ten, which leaves room for the removal check.
    sampler.SampleEveryFrameUntil(kAboutTenSeconds + 2000.0f);
    ASSERT_GE(bursts.size(), c.count) << c.what;
    for (size_t i = 0; i < bursts.size(); ++i) {
      const Track& burst = *bursts[i];
      const std::optional<float> shown = burst.FirstSeen();
      ASSERT_TRUE(shown.has_value()) << c.what << " " << i;
      EXPECT_LT(*shown, 1000.0f) << c.what << " " << i << " shows within a moment";
      // The window runs from the moment the burst is first seen to ten seconds later, less the
      // tolerance. The first unseen sample in it is recorded as left.
      const Track stay = burst.Between(*shown, *shown + kAboutTenSeconds - kMomentToleranceMs);
      std::optional<float> left;
      for (const Track::Sample& sample : stay.Samples())
        if (!left && !sample.look.Seen()) left = sample.ms;
      EXPECT_FALSE(left.has_value()) << c.what << " " << i << " gone at " << left.value_or(0) << " ms";
      // The burst must be removed by ten seconds after it first showed, plus the tolerance.
      EXPECT_TRUE(burst.RemovedBy(*shown + kAboutTenSeconds + kMomentToleranceMs)) << c.what << " " << i << " goes";
    }
  }
}

}  // namespace
