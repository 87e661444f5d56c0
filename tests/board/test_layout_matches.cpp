// Run search, match resolution, scoring and cascades on hand-made grids
// (no level elements: the rules alone).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "board/board_grid.h"
#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "game/board/board_placement.h"
#include "game/board/layout.h"
#include "support/board_world.h"
#include "support/fades.h"
#include "support/sampler.h"

namespace {

using board_test::DrawBackgrounds;
using board_test::DrawLocks;
using board_test::DrawPieces;
using board_test::ReadPieces;
using board_test::Rows;
using Cells = std::set<std::pair<int, int>>;
using bv::test::Appearance;
using bv::test::Track;

// One sample frame of the sampler; the effect tests read each followed element at this moment as
// its first sampled look.
constexpr float kStepMs = bv::test::kSampleFrameMs;
using bv::test::kMomentToleranceMs;

// Fixture for the rule tests; tests that need drawn elements build their own BoardWorld and board
// instead.
class LayoutMatches : public ::testing::Test {
 protected:
  LayoutMatches() {
    world.host.manager = nullptr;  // rules only: no element is made
    // The host is attached before the board is reset, and sounds are cleared last, so a test's
    // PlayedSounds starts empty whatever the reset did.
    board.SetHost(&world.host);
    board.Reset();
    world.ClearSounds();
  }
  // Presses a then b (a 4-neighbour): the swap starts; then both arrive.
  void Swap(int c1, int r1, int c2, int r2) {
    board.GetCell(c1, r1).Click();
    board.GetCell(c2, r2).Click();
    // ASSERT inside a void helper returns only from Swap, so the calling test goes on and a failed
    // swap shows up as its later failures.
    ASSERT_TRUE(board.IsSwapRunning());
    // Only the first pressed cell is notified; the swap-back test shows that the first cell's
    // arrival is the one that ends a swap.
    board.OnNotify(kEventSwapArrived, &board.GetCell(c1, r1));
    ASSERT_TRUE(board.IsSwapFinished());
  }

  // world is declared before board, so the host the board points at is built first and destroyed
  // after it.
  bv::test::BoardWorld world;
  BvLayout board;
};

TEST_F(LayoutMatches, FindMatchesAtCollectsLinesAndCrossingRuns) {
  struct Case {
    const char* what;
    Rows grid;
    int column, row;
    Cells expected;
    size_t entries;  // list length, shared cells counted twice
  };
  // For 'column through a pair', the search from (0,1) finds only the pair (0,1),(1,1) in its row,
  // which is not listed. The column through (1,1) is a run of three, so those three cells come
  // back without the start cell. In the L, row 0 and column 0 each give three entries and share
  // (0,0): 6 entries, 5 cells.
  const Case cases[] = {
      {"line of three", {"111"}, 0, 0, {{0, 0}, {1, 0}, {2, 0}}, 3},
      {"line of five from the middle", {"11111"}, 2, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 5},
      {"column of four", {"1", "1", "1", "1"}, 0, 3, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 4},
      {"L shape", {"111", "122", "122"}, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, 6},
      {"T shape", {"111", "212", "212"}, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}}, 6},
      {"column through a pair", {"21", "11", "21"}, 0, 1, {{1, 0}, {1, 1}, {1, 2}}, 3},
      {"pair only", {"112"}, 0, 0, {}, 0},
  };
  // All cases share the board, so each case resets it before drawing.
  for (const Case& c : cases) {
    board.Reset();
    DrawPieces(board, c.grid);
    std::vector<BvPiece*> found;
    // The colour searched for is read from the start cell itself.
    board.FindMatchesAt(c.column, c.row, board.GetCell(c.column, c.row).colour, found);
    Cells cells;
    // The set drops the second entry of a shared cell, which found.size() still counts.
    for (BvPiece* p : found) cells.insert({p->column, p->row});
    EXPECT_EQ(cells, c.expected) << c.what;
    EXPECT_EQ(found.size(), c.entries) << c.what;
  }
}

TEST_F(LayoutMatches, ARunWithAMovingPieceWaitsAndIsNotSearchedAgain) {
  DrawPieces(board, {"111"});
  // Marking (2,0) as falling puts a moving piece inside the run 0..2.
  board.GetCell(2, 0).motion = kMotionFall;
  std::vector<BvPiece*> found;
  board.FindMatchesAt(0, 0, 1, found);
  EXPECT_TRUE(found.empty());
  // The first search returns nothing but flags the run's cells; the middle cell (1,0) is checked
  // for the flag.
  EXPECT_TRUE(board.GetCell(1, 0).runHasMover);
  board.FindMatchesAt(1, 0, 1, found);
  EXPECT_TRUE(found.empty()) << "a flagged cell finds nothing";
  board.ResolveMatches();
  EXPECT_EQ(ReadPieces(board, 3, 1), Rows{"111"}) << "nothing destroyed this frame";
}

TEST_F(LayoutMatches, ScoringByBackground) {
  struct Case {
    const char* what;
    Rows backgrounds;
    std::vector<int> scores;
    Rows backgroundsAfter;
    int cleared;  // backfills counted in the statistics
  };
  // Background digits: 1 (plain) scores 5 and stays; 2 (backfill) scores 15, turns plain and adds
  // one to backgroundsCleared; 3 (blocker) scores 5 and cracks to 2. So 'mixed' 213 gives 15, 5,
  // 5, leaves 112 and clears 1.
  const Case cases[] = {
      {"plain cells: 5 a piece", {"111"}, {5, 5, 5}, {"111"}, 0},
      {"over backfills: 15 a piece", {"222"}, {15, 15, 15}, {"111"}, 3},
      {"blockers crack into backfills", {"333"}, {5, 5, 5}, {"222"}, 0},
      {"mixed", {"213"}, {15, 5, 5}, {"112"}, 1},
  };
  for (const Case& c : cases) {
    board.Reset();
    // The host's scores and stats belong to the world that all cases share, so each case clears
    // them itself.
    world.host.scores.clear();
    world.host.stats = BvLevelStats{};
    DrawBackgrounds(board, c.backgrounds);
    // Colour 4 on all three cells makes one run of three over whatever backgrounds were drawn.
    DrawPieces(board, {"444"});
    board.ResolveMatches();
    EXPECT_EQ(world.host.scores, c.scores) << c.what;
    Rows after{""};
    // Background codes are turned back into digits so the row compares directly with
    // backgroundsAfter.
    for (int x = 0; x < 3; ++x) after[0] += char('0' + board.GetCell(x, 0).background);
    EXPECT_EQ(after, c.backgroundsAfter) << c.what;
    EXPECT_EQ(world.host.stats.backgroundsCleared, c.cleared) << c.what;
    EXPECT_EQ(ReadPieces(board, 3, 1), Rows{"..."}) << c.what;
    EXPECT_NEAR(board.GetCell(0, 0).delay, 500, kMomentToleranceMs)
        << c.what << ": the cell waits half a second before refilling";
  }
}

TEST_F(LayoutMatches, ALockedPieceInARunLosesALinkAndStays) {
  DrawPieces(board, {"111"});
  // The middle piece starts with a lock counter of 2 from '020'. The run drops it to 1 and keeps
  // the piece, scores only the two free ends and counts one broken chain.
  DrawLocks(board, {"020"});
  board.ResolveMatches();
  EXPECT_EQ(ReadPieces(board, 3, 1), Rows{".1."});
  EXPECT_EQ(board.GetCell(1, 0).lockCounter, 1);
  EXPECT_EQ(world.host.scores, (std::vector<int>{5, 5})) << "the locked piece scores nothing";
  EXPECT_EQ(world.host.profile.chainsBroken, 1);
}

TEST_F(LayoutMatches, EachCellIsTakenOnceInCrossingRuns) {
  DrawPieces(board, {"111", "122", "122"});
  board.ResolveMatches();
  EXPECT_EQ(world.host.scores.size(), 5u);
  // Five cells are destroyed, although FindMatchesAt lists six entries for this L. Each spell
  // gains 5 * 200 = 1000, which is 200 per cell taken, so the shared corner is neither scored nor
  // charged twice.
  for (BvSpellRecord& spell : board.GetSpells()) EXPECT_FLOAT_EQ(spell.charge, 5 * 200.0f);
}

TEST_F(LayoutMatches, CascadesCountWithTheirSounds) {
  // Cascade 1 plays matchauto, then matchauto2 to matchauto4; the fifth adds excellent, and the
  // sixth plays matchauto4 alone again.
  const std::vector<std::vector<std::string>> expected = {
      {"matchauto"}, {"matchauto2"}, {"matchauto3"}, {"matchauto4"}, {"matchauto4", "excellent"},
      {"matchauto4"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    world.ClearSounds();
    // The board is not reset between rounds. Each redrawn run resolves without a swap, so the
    // cascade count climbs by one each round.
    DrawPieces(board, {"333"});
    board.ResolveMatches();
    EXPECT_EQ(board.GetCascadeCount(), int(i) + 1);
    EXPECT_EQ(world.PlayedSounds(), expected[i]) << "cascade " << i + 1;
  }
}

// From the third cascade on each cascade shows a combo at its run's centre,
// over the pieces, opaque, much larger than a piece and larger again from
// the fourth, playing its animation at about thirty frames a second. (How
// long it stays: BoardEffects.)
TEST(CascadeCombos, TheThirdCascadeIsTheFirstToShowACombo) {
  bv::test::BoardWorld world;
  // combo1 is given an animation so the frames it shows can be counted below.
  world.AnimateTemplate("combo1", 1, 8, 10.0f);
  BvLayout board(&world.host);
  board.Reset();
  // A lone colour-2 piece far from the run is the reference for depth and size.
  board.GetCell(8, 8).Set(1, kBackClear, 2, false);
  BvLevelElement* piece = board.GetCell(8, 8).GetSprite();
  ASSERT_NE(piece, nullptr);
  // Cascades 1 to 5: combos from the third on.
  const int combos[] = {0, 0, 1, 2, 3};
  for (int i = 0; i < 5; ++i) {
    // The run covers columns 4 to 6 of row 4, so its centre is cell (5, 4).
    DrawPieces(board, {"333"}, 4, 4);
    board.ResolveMatches();
    ASSERT_EQ(board.GetCascadeCount(), i + 1);
    EXPECT_EQ(world.CountElements("combo1"), combos[i]) << "cascade " << i + 1;
  }
  const std::vector<BvLevelElement*> shown = world.Elements("combo1");
  // There are three combos in all, one each for cascades 3, 4 and 5.
  ASSERT_EQ(shown.size(), 3u);
  std::vector<BvLevelElement*> followed = shown;
  followed.push_back(piece);
  bv::test::Sampler sampler(world.manager(), bv::test::LevelPass(world.manager()));
  std::vector<const Track*> tracks;
  for (BvLevelElement* element : followed) tracks.push_back(&sampler.Follow(element));
  sampler.SampleEveryFrameUntil(1000.0f);
  // tracks[3] is the reference piece, pushed after the three combos.
  const Track& pieceTrack = *tracks[3];
  for (size_t i = 0; i < 3; ++i) {
    const Track& combo = *tracks[i];
    EXPECT_EQ(combo.At(kStepMs).at, CellToScreen(5, 4)) << "at the run's centre";
    EXPECT_TRUE(combo.VisibleAt(kStepMs)) << i;
    EXPECT_TRUE(combo.At(kStepMs).Plain()) << i;
    EXPECT_TRUE(combo.DrawnOver(pieceTrack, kStepMs)) << i << " over the pieces";
    EXPECT_GT(combo.At(kStepMs).Area(), 4.0f * pieceTrack.At(kStepMs).Area()) << i << " much larger than a piece";
    // Each frame change between consecutive samples counts once, so about 30 changes are expected
    // over the sampled second.
    int frames = 0;
    for (size_t k = 1; k < combo.Samples().size(); ++k)
      frames += combo.Samples()[k].look.frame != combo.Samples()[k - 1].look.frame;
    EXPECT_NEAR(frames, 30, 5) << i << ": frames shown in a second";
  }
  // The test takes Elements to return the combos in cascade order: tracks 0, 1 and 2 belong to
  // cascades 3, 4 and 5.
  EXPECT_TRUE(tracks[1]->LargerThan(*tracks[0], kStepMs)) << "larger from the fourth cascade";
  EXPECT_NEAR(tracks[2]->At(kStepMs).Area(), tracks[1]->At(kStepMs).Area(), 1.0f) << "and no larger after";
}

TEST_F(LayoutMatches, APlayersRunOfThreeScoresPlainAndEndsTheSwap) {
  DrawPieces(board, {"1121"});
  // Swapping (2,0) with (3,0) turns 1121 into 1112. The player's run of three scores 5 a piece,
  // plays match and leaves ...2; the swap ends without counting a cascade.
  Swap(2, 0, 3, 0);
  world.ClearSounds();
  board.ResolveMatches();
  EXPECT_EQ(world.host.scores, (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(world.PlayedSounds(), std::vector<std::string>{"match"});
  EXPECT_EQ(ReadPieces(board, 4, 1), Rows{"...2"});
  EXPECT_EQ(board.GetCell(3, 0).motion, kMotionIdle) << "the partner landed";
  EXPECT_FALSE(board.IsSwapRunning());
  EXPECT_EQ(board.GetFirstColumn(), -1);
  EXPECT_EQ(board.GetCascadeCount(), 0);
  EXPECT_EQ(world.host.stats.matches, 1);
  EXPECT_EQ(world.host.profile.matches, 1);
}

TEST_F(LayoutMatches, APlayersRunOfFourOrMoreScoresDouble) {
  struct Case {
    Rows grid;
    int c1, r1, c2, r2;
    std::vector<int> scores;
  };
  // In 11121, swapping the last two cells gives 11112, a run of four. In the second grid the swap
  // lifts the 1 from row 1 into row 0, making 11111, a run of five. Every cell scores 10.
  const Case cases[] = {
      {{"11121"}, 3, 0, 4, 0, {10, 10, 10, 10}},
      {{"11211", "..1.."}, 2, 0, 2, 1, {10, 10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    board.Reset();
    world.host.scores.clear();
    DrawPieces(board, c.grid);
    Swap(c.c1, c.r1, c.c2, c.r2);
    world.ClearSounds();
    board.ResolveMatches();
    EXPECT_EQ(world.host.scores, c.scores) << c.grid[0];
    EXPECT_EQ(world.PlayedSounds(), std::vector<std::string>{"match4"}) << c.grid[0];
  }
}

// What a player's match shows: plain white points for a run of three; for a
// longer run the doubled points in gold, a little larger, and "combomatch"
// at the run's centre over the pieces, shown at once and growing from
// smaller than a piece to larger, fading away from a moment on. (Its fade-in
// is hidden by its fade-out, which shows its full colour while it waits.)
TEST(MatchEffects, APlayersLongerRunShowsGoldPointsAndACombo) {
  struct Case {
    Rows grid;
    const char* points;
    bool gold;
  };
  const Case cases[] = {
      {{"1121"}, "pt5", false},
      {{"11121"}, "pt10", true},
  };
  std::vector<Appearance> pointLooks;
  for (const Case& c : cases) {
    bv::test::BoardWorld shown;
    // Unlike the fixture, this host has the world's manager, so popups and combos are created as
    // elements.
    shown.host.manager = shown.manager();
    BvLayout played(&shown.host);
    played.Reset();
    DrawPieces(played, c.grid, 2, 3);
    played.GetCell(8, 8).Set(1, kBackClear, 2, false);
    BvLevelElement* piece = played.GetCell(8, 8).GetSprite();
    // The grid starts at column 2, so last is its final drawn column. For 1121 it is 5, and the
    // swap exchanges (4,3) with (5,3), leaving a run one cell shorter than the grid.
    const int last = int(c.grid[0].size()) + 1;
    played.GetCell(last - 1, 3).Click();
    played.GetCell(last, 3).Click();
    played.OnNotify(kEventSwapArrived, &played.GetCell(last - 1, 3));
    played.ResolveMatches();
    const std::vector<BvLevelElement*> popups = shown.Elements(c.points);
    // There is one points popup per destroyed piece: 3 for the run of three, 4 for the run of
    // four.
    ASSERT_EQ(popups.size(), c.grid[0].size() - 1) << c.points;
    const std::vector<BvLevelElement*> combos = shown.Elements("combomatch");
    ASSERT_EQ(combos.size(), c.gold ? 1u : 0u) << c.points;
    bv::test::Sampler sampler(shown.manager(), bv::test::LevelPass(shown.manager()));
    std::vector<const Track*> pointTracks;
    for (BvLevelElement* popup : popups) pointTracks.push_back(&sampler.Follow(popup));
    const Track& pieceTrack = sampler.Follow(piece);
    const Track* combo = c.gold ? &sampler.Follow(combos[0]) : nullptr;
    sampler.SampleEveryFrameUntil(2000.0f);
    for (const Track* popup : pointTracks) {
      const Appearance look = popup->At(700.0f);
      EXPECT_TRUE(look.Seen()) << c.points;
      if (c.gold) {
        EXPECT_TRUE(look.Tinted()) << c.points;
        // Gold is read as red and green both well above blue.
        EXPECT_GT(look.colour.getRed(), look.colour.getBlue() + 100u) << c.points << " golden";
        EXPECT_GT(look.colour.getGreen(), look.colour.getBlue() + 60u) << c.points << " golden";
      } else {
        EXPECT_TRUE(look.Plain()) << c.points;
      }
      // pointLooks gathers popups over both cases, so its front is a plain pt5 and its back a gold
      // pt10 once the second case has run.
      pointLooks.push_back(look);
    }
    if (!c.gold) continue;
    EXPECT_TRUE(bv::test::LargerThan(pointLooks.back(), pointLooks.front())) << "doubled points a little larger";
    EXPECT_LT(pointLooks.back().Area(), 2.0f * pointLooks.front().Area()) << "a little";
    // The run of four covers columns 2 to 5 of row 3, so its centre is halfway between those two
    // end cells.
    EXPECT_EQ(combo->At(kStepMs).at, (CellToScreen(2, 3) + CellToScreen(5, 3)) / 2.0f);
    EXPECT_TRUE(combo->DrawnOver(pieceTrack, 300.0f)) << "over the pieces";
    EXPECT_TRUE(pieceTrack.LargerThan(*combo, kStepMs)) << "smaller than a piece as it comes";
    EXPECT_TRUE(combo->LargerThan(pieceTrack, 1100.0f)) << "larger than a piece as it goes";
    // Area is compared every 100 ms up to 1200 ms, and each sample must exceed the one before.
    for (float ms = kStepMs; ms < 1200.0f; ms += 100.0f)
      EXPECT_GT(combo->At(ms + 100.0f).Area(), combo->At(ms).Area()) << ms << ": it keeps growing";
    EXPECT_TRUE(combo->VisibleAt(kStepMs)) << "shown at once";
    EXPECT_TRUE(bv::test::FadesOut(*combo, 800, 500, bv::test::kRemoved));
  }
}

TEST_F(LayoutMatches, ASwapWithoutARunGoesBack) {
  DrawPieces(board, {"1213", "3444"});
  // A cascade elsewhere in the same frame does not keep the swap.
  Swap(0, 0, 1, 0);
  board.ResolveMatches();
  EXPECT_EQ(world.host.scores, (std::vector<int>{5, 5, 5})) << "the cascade scores";
  EXPECT_EQ(board.GetCascadeCount(), 1);
  EXPECT_EQ(board.GetCell(0, 0).motion, kMotionSwapBack);
  EXPECT_EQ(board.GetCell(1, 0).motion, kMotionSwapBack);
  EXPECT_TRUE(board.IsSwapRunning()) << "until the swap back arrives";
  EXPECT_FALSE(board.IsSwapFinished());
  board.OnNotify(kEventSwapBackArrived, &board.GetCell(1, 0));
  EXPECT_TRUE(board.IsSwapRunning()) << "only the first cell's arrival counts";
  board.OnNotify(kEventSwapBackArrived, &board.GetCell(0, 0));
  EXPECT_FALSE(board.IsSwapRunning());
  // ReadPieces reads only row 0, which is back to the drawn 1213.
  EXPECT_EQ(ReadPieces(board, 4, 1), Rows{"1213"}) << "back where they were";
  EXPECT_EQ(board.GetCell(0, 0).motion, kMotionIdle);
  EXPECT_EQ(world.host.profile.matches, 0);
}

}  // namespace
