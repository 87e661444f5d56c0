// A cell's piece with level elements: filling, clearing, animations, the
// fade-in at set-up, motion and landing.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "board/board_grid.h"
#include "engine/level/behavior.h"
#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "game/board/layout.h"
#include "support/board_world.h"
#include "support/fades.h"
#include "support/sampler.h"

namespace {

using board_test::BlockLayout;
using bv::test::Track;

using bv::test::kMomentToleranceMs;

// Records the events a cell sends.
class EventLog : public CManagedObjectBase {
 public:
  // Each notification appends its event code, so a test can compare the whole sequence received,
  // such as exactly one kEventSwapArrived.
  void OnNotify(int event, CManagedObjectBase*) override { events.push_back(event); }
  std::vector<int> events;
};

// Each test starts from a board set up with the block layout whose corners are (2, 2) and (12,
// 10), built on the world's host.
class PieceTest : public ::testing::Test {
 protected:
  // board is declared after world, so world already exists when its host's address is passed in;
  // swapping the two members would break this.
  PieceTest() : board(&world.host) { board.Setup(BlockLayout(2, 2, 12, 10).data()); }
  // Gives the name of the element's source element, or an empty string when the element or its
  // source is null, so an assertion on a missing sprite fails instead of crashing.
  std::string Source(BvLevelElement* element) {
    return element && element->GetSourceElement() ? element->GetSourceElement()->GetNameString() : "";
  }
  bv::test::BoardWorld world;
  BvLayout board;
};

// At the set-up every cell's piece and background fade in over about a
// second, from the centre cell outwards: the farther cells later, the last
// corner of the block well over a second after the centre; the pieces over
// their backgrounds; a chain set up with its piece fades in with it, over
// it.
TEST_F(PieceTest, SetUpPiecesFadeInFromTheCentreOutward) {
  // By distance from the centre cell (8, 6): 0, 1, 32, 52.
  struct Case {
    int column, row;
  };
  // These are squared distances: (12, 10) is 4² + 4² = 32 away and (2, 2) is 6² + 4² = 52.
  const Case cases[] = {{8, 6}, {7, 6}, {12, 10}, {2, 2}};
  std::vector<BvLayoutCell> layout = BlockLayout(2, 2, 12, 10);
  // The layout is indexed column * kBoardRows + row. Setting up again replaces the board the
  // fixture made.
  layout[2 * kBoardRows + 2].front = 3;  // (2, 2), locked twice
  board.Setup(layout.data());
  std::vector<BvLevelElement*> followed;
  for (const Case& c : cases) {
    // Tracks come in pairs, piece then background, so case i's piece is track 2i and its
    // background 2i + 1; the lock pushed last is track 8.
    followed.push_back(board.GetCell(c.column, c.row).GetSprite());
    followed.push_back(board.GetCell(c.column, c.row).GetBackgroundSprite());
  }
  BvLevelElement* lock = board.GetCell(2, 2).GetLockSprite();
  followed.push_back(lock);
  for (BvLevelElement* element : followed) ASSERT_NE(element, nullptr);
  EXPECT_EQ(Source(lock), "chaine2");
  EXPECT_EQ(Source(board.GetCell(5, 5).GetBackgroundSprite()), "backclear");
  // Samples every followed element at each sample frame from 0 to 4000 ms during a level pass; the
  // lambda builds that list of moments in place.
  const std::vector<Track> tracks = bv::test::SampleOver(bv::test::LevelPass(world.manager()), followed, [] {
    std::vector<float> moments;
    for (float ms = 0.0f; ms <= 4000.0f; ms += bv::test::kSampleFrameMs) moments.push_back(ms);
    return moments;
  }());
  // The moment each starts to show.
  std::vector<float> starts;
  for (const Track& track : tracks) {
    // -1 means the element never showed, which the ASSERT_GE below catches.
    float from = -1.0f;
    for (const Track::Sample& sample : track.Samples())
      if (from < 0.0f && sample.ms > 0.0f && sample.look.opacity > 0.05f) from = sample.ms - bv::test::kSampleFrameMs;
    starts.push_back(from);
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string cell = std::to_string(cases[i].column) + "," + std::to_string(cases[i].row);
    const Track& piece = tracks[2 * i];
    const Track& back = tracks[2 * i + 1];
    ASSERT_GE(starts[2 * i], 0.0f) << cell;
    // The piece and its background may start up to two sample frames apart.
    EXPECT_NEAR(starts[2 * i + 1], starts[2 * i], 2 * bv::test::kSampleFrameMs) << cell << ": background and piece";
    EXPECT_TRUE(bv::test::FadesIn(piece, starts[2 * i], 1000)) << cell;
    EXPECT_TRUE(bv::test::FadesIn(back, starts[2 * i + 1], 1000)) << cell;
    EXPECT_TRUE(piece.DrawnOver(back, 4000)) << cell << ": the piece over its background";
    // The cases are ordered by distance, so each piece must start strictly later than the previous
    // case's piece at index 2i - 2.
    if (i > 0) {
      EXPECT_GT(starts[2 * i], starts[2 * i - 2]) << cell << " after the cells nearer the centre";
    }
  }
  EXPECT_LT(starts[0], kMomentToleranceMs) << "the centre at once";
  // starts[6] is the piece at (2, 2), the farthest corner.
  EXPECT_GT(starts[6], 1000.0f) << "the far corner well after";
  EXPECT_LT(starts[6], 2500.0f);
  // starts[8] is the chain and starts[6] is the piece under it.
  EXPECT_NEAR(starts[8], starts[6], 2 * bv::test::kSampleFrameMs) << "the chain with its piece";
  EXPECT_TRUE(bv::test::FadesIn(tracks[8], starts[8], 1000));
  EXPECT_TRUE(tracks[8].DrawnOver(tracks[6], 4000)) << "the chain over its piece";
}

// A piece made during play (a refill) fades in at once, twice as fast as at
// the set-up; a locked cell's chain, one link or two, shows over the piece,
// fading in with it.
TEST_F(PieceTest, RefilledAndLockedPiecesFadeInAtOnce) {
  struct Case {
    int lockCounter;
    const char* lock;
  };
  // Lets the set-up fade finish, so the samples below see only the refill's own fade.
  world.RunLevel(3000.0f);  // the board has faded in
  // The same cell is refilled for each case; lockCounter is set before Set so the chain is made
  // together with the piece.
  for (const Case& c : {Case{0, nullptr}, Case{1, "chaine1"}, Case{2, "chaine2"}}) {
    BvPiece& cell = board.GetCell(3, 3);
    cell.lockCounter = c.lockCounter;
    // The "P4" name checked below shows that the third argument picks the colour.
    cell.Set(1, kBackClear, 4, false);
    ASSERT_NE(cell.GetSprite(), nullptr);
    EXPECT_EQ(Source(cell.GetSprite()), "P4");
    // The sprite points back to its cell through m_pUser.
    EXPECT_EQ(cell.GetSprite()->m_pUser, &cell);
    if (!c.lock) {
      EXPECT_EQ(cell.GetLockSprite(), nullptr);
    } else {
      ASSERT_NE(cell.GetLockSprite(), nullptr) << "lock " << c.lockCounter;
      EXPECT_EQ(Source(cell.GetLockSprite()), c.lock);
    }
    std::vector<BvLevelElement*> followed{cell.GetSprite(), cell.GetBackgroundSprite()};
    if (c.lock) followed.push_back(cell.GetLockSprite());
    const std::vector<Track> tracks = bv::test::SampleOver(bv::test::LevelPass(world.manager()), followed, [] {
      std::vector<float> moments;
      for (float ms = 0.0f; ms <= 1000.0f; ms += bv::test::kSampleFrameMs) moments.push_back(ms);
      return moments;
    }());
    // The fade starts at 0 and lasts 500 ms, half of the set-up's 1000 ms.
    EXPECT_TRUE(bv::test::FadesIn(tracks[0], 0, 500)) << "lock " << c.lockCounter;
    EXPECT_TRUE(tracks[0].DrawnOver(tracks[1], 1000)) << "over its background";
    if (!c.lock) continue;
    // The chain sits at the cell's screen position.
    EXPECT_EQ(tracks[2].At(1000).at, CellToScreen(3, 3));
    EXPECT_TRUE(bv::test::FadesIn(tracks[2], 0, 500)) << "lock " << c.lockCounter;
    EXPECT_TRUE(tracks[2].DrawnOver(tracks[0], 1000)) << "lock " << c.lockCounter << " over the piece";
  }
}

TEST_F(PieceTest, SetWithNoPieceClearsWhateverWasThere) {
  BvPiece& cell = board.GetCell(5, 5);
  BvLevelElement* sprite = cell.GetSprite();
  // A present of 0 empties the cell: the old sprite is marked dead and its m_pUser is cleared.
  cell.Set(0, kBackClear, 3, false);
  EXPECT_EQ(cell.present, 0);
  EXPECT_EQ(cell.colour, kNoColour);
  EXPECT_EQ(cell.GetSprite(), nullptr);
  EXPECT_TRUE(sprite->m_bDead);
  EXPECT_EQ(sprite->m_pUser, nullptr);
}

TEST_F(PieceTest, AnimationsNameTheColoursImages) {
  BvPiece& cell = board.GetCell(5, 5);
  cell.SetColour(3);
  EXPECT_EQ(Source(cell.GetSprite()), "P3");
  cell.SetAnimation(kAnimIdle);
  EXPECT_EQ(Source(cell.GetSprite()), "P3Idle");
  cell.SetAnimation(kAnimTurn);
  EXPECT_EQ(Source(cell.GetSprite()), "P3Turn");
  // Only the idle and turn kinds change the image; any other number is stored in animation while
  // the sprite keeps its last image.
  cell.SetAnimation(7);
  EXPECT_EQ(cell.animation, 7);
  EXPECT_EQ(Source(cell.GetSprite()), "P3Turn") << "other kinds change only the number";
}

TEST_F(PieceTest, ADiagonalSlideLandsInBothAxesAtOnce) {
  struct Case {
    int motion, fromColumn;
  };
  // A slide to the right comes from the column on the left, and the other
  // way round.
  for (const Case& c : {Case{kMotionSlideRight, 5}, Case{kMotionSlideLeft, 7}}) {
    // The same cell is reused, and each case first moves its sprite to the diagonal neighbour.
    BvPiece& cell = board.GetCell(6, 6);
    BvLevelElement* sprite = cell.GetSprite();
    const irr::core::vector2df from = CellToScreen(c.fromColumn, 5);
    sprite->SetPosition(from);
    cell.motion = c.motion;
    int frames = 0;
    // The 100-frame cap ends the loop if motion never returns to idle, and the final check then
    // fails.
    while (cell.motion != kMotionIdle && frames++ < 100) {
      cell.Update(16);
      const irr::core::vector2df p = sprite->GetPosition();
      // At every frame the horizontal distance covered equals the vertical one, so the sprite
      // keeps to the diagonal.
      EXPECT_NEAR(std::fabs(p.X - from.X), from.Y - p.Y, 1e-3f) << "both axes move by the same step";
      EXPECT_LE(std::fabs(p.X - CellToScreen(6, 6).X), 44.0f) << "towards the cell, motion " << c.motion;
    }
    // Exact equality: on arrival the sprite snaps onto the cell's position.
    EXPECT_EQ(sprite->GetPosition(), CellToScreen(6, 6)) << "motion " << c.motion;
  }
}

TEST_F(PieceTest, ASwapTravelsOneAxisAndSnapsOnArrival) {
  struct Case {
    int c1, r1, c2, r2;
  };
  // The four cases are a swap each way along a row and each way along a column.
  for (const Case& c : {Case{5, 5, 6, 5}, Case{6, 5, 5, 5}, Case{5, 5, 5, 6}, Case{5, 6, 5, 5}}) {
    // Resetting and setting up again starts each case with pieces at rest in their own cells.
    board.Reset();
    board.Setup(BlockLayout(2, 2, 12, 10).data());
    BvPiece& cell = board.GetCell(c.c1, c.r1);
    EventLog log;
    // Drops the listeners already on the cell, so only log receives its events.
    cell.ClearListeners();
    cell.AddListener(&log);
    cell.StartSwap(c.c2, c.r2);
    const irr::core::vector2df start = cell.GetSprite()->GetPosition();
    int frames = 0;
    // Stops at the first event, or after 100 frames if none comes.
    while (log.events.empty() && frames++ < 100) {
      cell.Update(16);
      const irr::core::vector2df p = cell.GetSprite()->GetPosition();
      // A swap within a row keeps Y fixed, and a swap within a column keeps X fixed.
      EXPECT_FLOAT_EQ(c.r1 == c.r2 ? p.Y : p.X, c.r1 == c.r2 ? start.Y : start.X) << "one axis only";
    }
    EXPECT_EQ(log.events, std::vector<int>{kEventSwapArrived});
    EXPECT_EQ(cell.GetSprite()->GetPosition(), CellToScreen(c.c2, c.r2));
    EXPECT_FLOAT_EQ(cell.fallTerm, 0);
    // Removes log before it goes out of scope at the end of the iteration, so the cell keeps no
    // pointer to it.
    cell.ClearListeners();
  }
}

TEST_F(PieceTest, APieceWaitingForTheMatchTestDoesNotMove) {
  BvPiece& cell = board.GetCell(5, 5);
  // While it waits for the match test, Update leaves the sprite in place, even over 100 ms.
  cell.motion = kMotionSwapped;
  const irr::core::vector2df before = cell.GetSprite()->GetPosition();
  cell.Update(100);
  EXPECT_EQ(cell.GetSprite()->GetPosition(), before);
}

TEST_F(PieceTest, AFadedOutSpriteClearsItsCell) {
  BvPiece& cell = board.GetCell(5, 5);
  // A null sender is enough for the cell to clear itself.
  cell.OnNotify(kEventFadedOut, nullptr);
  EXPECT_EQ(cell.present, 0);
  EXPECT_EQ(cell.GetSprite(), nullptr);
}

TEST_F(PieceTest, VanishingLetsTheElementsGoAndForgetsThem) {
  BvPiece& cell = board.GetCell(5, 5);
  cell.lockCounter = 1;
  cell.Set(1, kBackFill, 2, false);
  ASSERT_NE(cell.GetLockSprite(), nullptr);
  // Lets the level remove the sprite that Set replaced, so the count taken next holds only live
  // elements.
  world.RunLevel(16);  // the replaced sprite goes
  const int before = int(world.level()->GetCount());
  cell.VanishAll(0);
  EXPECT_EQ(cell.GetSprite(), nullptr);
  EXPECT_EQ(cell.GetBackgroundSprite(), nullptr);
  EXPECT_EQ(cell.GetLockSprite(), nullptr);
  // Sixty 16 ms frames, 960 ms in all, let the vanish finish; the level then has three fewer
  // elements: the piece, its background and its chain.
  for (int i = 0; i < 60; ++i) world.RunLevel(16);
  EXPECT_EQ(int(world.level()->GetCount()), before - 3);
}

}  // namespace
