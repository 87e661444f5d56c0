// The board with level elements: sprites that travel, swaps that stay or
// go back, falls that land, and a scripted game played headless that ends
// the same way on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "board/board_grid.h"
#include "engine/level/element.h"
#include "engine/level/level_element.h"
#include "game/board/layout.h"
#include "support/board_world.h"
#include "support/fades.h"
#include "support/loudness.h"
#include "support/sampler.h"
#include "support/track_checks.h"

namespace {

using board_test::BlockLayout;
using board_test::ReadPieces;
using board_test::Rows;

constexpr float kFrameMs = bv::test::kSampleFrameMs;

// Fixture that owns a test world and a board built on that world's host. The world is declared
// before the board, so it is constructed first and its host's address is ready when the board
// takes it.
class BoardMotion : public ::testing::Test {
 protected:
  BoardMotion() : board(&world.host) {}

  // One frame as the game runs it: the screen's update, then the level.
  void Frame(float ms = kFrameMs) {
    board.Update(ms);
    world.RunLevel(ms);
  }
  // Frames until nothing moves or waits (false when it never settles).
  bool Settle(int maxFrames = 2000) {
    // A pass counts only when the board is settled and no swap is either running or reported
    // finished. One further frame must then still leave the board settled, so a calm that the very
    // next frame breaks is not taken as rest. Each pass runs one or two frames.
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (board.IsSettled() && !board.IsSwapRunning() && !board.IsSwapFinished()) {
        Frame();
        if (board.IsSettled()) return true;
      }
    }
    // Reached after maxFrames passes without a confirmed rest. Callers wrap this in ASSERT_TRUE.
    return false;
  }
  // Repaints the block's colours (sprites follow) from rows of digits.
  void Paint(const Rows& rows, int column0, int row0) {
    // rows[r][c] - '0' turns a digit character into a colour number. Rows go down the board from
    // row0 and characters go right from column0, so "12345" painted at (4, 3) gives (4,3) colour 1
    // through (8,3) colour 5.
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t c = 0; c < rows[r].size(); ++c)
        board.GetCell(column0 + int(c), row0 + int(r)).SetColour(rows[r][c] - '0');
    }
  }
  // Name of the source element behind the cell's sprite. It is empty when the cell has no sprite
  // or the sprite has no source element.
  std::string SpriteName(int c, int r) {
    BvLevelElement* sprite = board.GetCell(c, r).GetSprite();
    return sprite && sprite->GetSourceElement() ? sprite->GetSourceElement()->GetNameString() : "";
  }
  // The picture of the cell's chain ("" without).
  std::string LockName(int c, int r) {
    BvLevelElement* lock = board.GetCell(c, r).GetLockSprite();
    return lock && lock->GetSourceElement() ? lock->GetSourceElement()->GetNameString() : "";
  }

  bv::test::BoardWorld world;
  BvLayout board;
};

// The loops below show that BlockLayout(4, 3, 12, 10) fills columns 4..12 and rows 3..10. Layout
// entries are indexed column * kBoardRows + row, so the two front values land on (6,5) and (7,5).
TEST_F(BoardMotion, SetupFillsTheBlockWithSpritesAndNoRun) {
  std::vector<BvLayoutCell> layout = BlockLayout(4, 3, 12, 10);
  layout[6 * kBoardRows + 5].front = 2;
  layout[7 * kBoardRows + 5].front = 3;
  board.Setup(layout.data());
  for (int c = 4; c <= 12; ++c) {
    for (int r = 3; r <= 10; ++r) {
      const BvPiece& cell = board.GetCell(c, r);
      ASSERT_EQ(cell.present, 1);
      ASSERT_NE(cell.GetSprite(), nullptr);
      EXPECT_EQ(cell.GetSprite()->m_pUser, &cell);
      EXPECT_EQ(SpriteName(c, r), "P" + std::to_string(cell.colour));
      // Setup must deal colours so that no cell already makes a run with its own colour.
      EXPECT_FALSE(board.MakesRun(c, r, cell.colour)) << c << "," << r;
    }
  }
  // Front values 2 and 3 come out as lock counters 1 and 2, with pictures chaine1 and chaine2.
  EXPECT_EQ(board.GetCell(6, 5).lockCounter, 1);
  EXPECT_EQ(board.GetCell(7, 5).lockCounter, 2);
  EXPECT_EQ(LockName(6, 5), "chaine1");
  EXPECT_EQ(LockName(7, 5), "chaine2");
  EXPECT_EQ(board.GetCell(3, 3).GetSprite(), nullptr) << "no piece outside the block";
  EXPECT_TRUE(board.HasPossibleMove());
}

// A 5 x 5 block (columns 4..8, rows 3..7) with no run; swapping (6, 5) and
// (7, 5) makes "111" in row 5, swapping (4, 3) and (5, 3) makes nothing.
const Rows kBlock = {"12345", "23451", "11214", "45123", "51234"};

// Row 5 reads "11214" from column 4. Swapping (6,5) colour 2 with (7,5) colour 1 makes columns 4,
// 5 and 6 read 1, 1, 1, a run of three that scores three entries of 5.
TEST_F(BoardMotion, ASwapThatMakesARunStaysAndScores) {
  board.Setup(BlockLayout(4, 3, 8, 7).data());
  Paint(kBlock, 4, 3);
  board_test::KeepUnwon(board);
  // Clearing the sounds first means the "match" found later comes from this swap.
  world.ClearSounds();
  board.GetCell(6, 5).Click();
  board.GetCell(7, 5).Click();
  ASSERT_TRUE(board.IsSwapRunning());
  ASSERT_TRUE(Settle());
  // Scores after the first three are not checked, so only a minimum of three is required.
  ASSERT_GE(world.host.scores.size(), 3u);
  EXPECT_EQ(std::vector<int>(world.host.scores.begin(), world.host.scores.begin() + 3),
            (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(world.host.profile.matches, 1);
  EXPECT_EQ(world.host.stats.matches, 1);
  for (int i = 0; i < 30; ++i) Frame();  // the last landing bounces end
  const std::vector<std::string> sounds = world.PlayedSounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "match"), sounds.end());
  for (int c = 4; c <= 8; ++c) {
    for (int r = 3; r <= 7; ++r) {
      const BvPiece& cell = board.GetCell(c, r);
      ASSERT_EQ(cell.present, 1) << "refilled " << c << "," << r;
      ASSERT_NE(cell.GetSprite(), nullptr);
      const irr::core::vector2df at = cell.GetSprite()->GetPosition();
      // Within 0.01 of its cell's screen position means each sprite has come to rest on its cell,
      // not mid-fall or mid-bounce.
      EXPECT_NEAR(at.X, cell.GetScreenPosition().X, 0.01f) << c << "," << r;
      EXPECT_NEAR(at.Y, cell.GetScreenPosition().Y, 0.01f) << c << "," << r;
      // m_pUser pointing back at the cell shows that sprite ownership followed the pieces as they
      // moved.
      EXPECT_EQ(cell.GetSprite()->m_pUser, &cell);
    }
  }
}

// Row 3 becomes "21345" after this swap, and columns 4 and 5 become 2,2,1,4,5 and 1,3,1,5,1. No
// run forms, so the pieces must travel back.
TEST_F(BoardMotion, ASwapWithoutARunTravelsBack) {
  board.Setup(BlockLayout(4, 3, 8, 7).data());
  Paint(kBlock, 4, 3);
  board_test::KeepUnwon(board);
  // The sprite pointers are kept so the test can check that these same sprites end up back in
  // their own cells.
  BvLevelElement* left = board.GetCell(4, 3).GetSprite();
  BvLevelElement* right = board.GetCell(5, 3).GetSprite();
  board.GetCell(4, 3).Click();
  board.GetCell(5, 3).Click();
  // The left piece travels to its partner's cell, seen on its way, and back.
  bv::test::Sampler sampler(world.manager(), [this](float ms) { Frame(ms); });
  const bv::test::Track& swap = sampler.Follow(left);
  sampler.SampleEveryFrameUntil(1500.0f);
  const irr::core::vector2df from = CellToScreen(4, 3), to = CellToScreen(5, 3);
  // This is the first sampled moment the left sprite is within kWobblePx of its partner's cell.
  // The track before and after that moment is then checked for heading there and heading back.
  const std::optional<float> there = bv::test::FirstWhen(
      swap, [&](const bv::test::Appearance& look) { return (look.at - to).getLength() < bv::test::kWobblePx; });
  ASSERT_TRUE(there.has_value()) << "it gets to its partner's cell";
  EXPECT_TRUE(swap.Between(0, *there).MovesTowards(to)) << "travelling there";
  EXPECT_TRUE(swap.Between(*there, 1500.0f).MovesTowards(from)) << "and back";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ReadPieces(board, 5, 5, 4, 3), kBlock);
  EXPECT_EQ(board.GetCell(4, 3).GetSprite(), left);
  EXPECT_EQ(board.GetCell(5, 3).GetSprite(), right);
  EXPECT_FLOAT_EQ(left->GetPosition().X, CellToScreen(4, 3).X);
  EXPECT_FLOAT_EQ(right->GetPosition().X, CellToScreen(5, 3).X);
  EXPECT_TRUE(world.host.scores.empty());
  EXPECT_EQ(board.GetFirstColumn(), -1);
}

TEST_F(BoardMotion, APieceFallsAcceleratingAndLandsWithABounce) {
  board.Setup(BlockLayout(4, 3, 8, 7).data());
  Paint(kBlock, 4, 3);
  board_test::KeepUnwon(board);
  BvLevelElement* faller = board.GetCell(6, 4).GetSprite();
  // Emptying (6,5) leaves (6,4)'s piece unsupported. One frame later the piece belongs to (6,5)
  // with motion kMotionFall, while its sprite is still above that cell.
  board.GetCell(6, 5).Clear(0);
  world.ClearSounds();
  Frame();
  EXPECT_EQ(board.GetCell(6, 5).GetSprite(), faller) << "the piece belongs to the cell below";
  EXPECT_EQ(board.GetCell(6, 5).motion, kMotionFall);
  bv::test::Sampler falling(world.manager(), [this](float ms) { Frame(ms); });
  const bv::test::Track& fall = falling.Follow(faller);
  falling.SampleAt({0.0f});
  // A row lies kCellSize lower in Y than the row above it, so screen Y shrinks down the board.
  // previousY minus the current Y is therefore positive while the piece falls.
  float previousY = faller->GetPosition().Y, previousStep = 0.0f;
  int frames = 0;
  // The frames++ < 200 cap ends the loop even if the fall never finishes.
  while (board.GetCell(6, 5).motion == kMotionFall && frames++ < 200) {
    falling.SampleAt({falling.Now() + kFrameMs});
    const float step = previousY - faller->GetPosition().Y;
    // The frame on which motion turns idle is not checked for acceleration, because its step can
    // be cut short by the landing.
    if (board.GetCell(6, 5).motion == kMotionFall) {
      EXPECT_GT(step, previousStep) << "accelerates";
    }
    previousStep = step;
    previousY = faller->GetPosition().Y;
  }
  EXPECT_EQ(board.GetCell(6, 5).motion, kMotionIdle);
  EXPECT_TRUE(fall.Falls()) << "seen on its way down";
  // The bounce: a little way up from its cell and back down to rest on it
  // within a moment.
  const irr::core::vector2df cell = CellToScreen(6, 5);
  bv::test::Sampler sampler(world.manager(), [this](float ms) {
    board.Update(ms);
    world.RunLevel(ms);
  });
  const bv::test::Track& bounce = sampler.Follow(faller);
  sampler.SampleEveryFrameUntil(1000.0f);
  float top = cell.Y;
  for (const bv::test::Track::Sample& sample : bounce.Samples()) {
    EXPECT_NEAR(sample.look.at.X, cell.X, 0.01f) << sample.ms << ": straight up and down";
    // Larger Y is higher on the screen, so top minus cell.Y is the bounce height. The test
    // requires it to be above 3 px and below a quarter of a cell.
    top = std::max(top, sample.look.at.Y);
  }
  EXPECT_GT(top, cell.Y + 3.0f) << "it bounces";
  EXPECT_LT(top, cell.Y + kCellSize / 4) << "a little way";
  // From that moment to the end of the sampled second, the sprite may move no more than 0.01.
  EXPECT_TRUE(bounce.Between(200.0f * 1.1f + bv::test::kMomentToleranceMs, 1000.0f).StaysStill(0.01f))
      << "at rest within a moment";
  EXPECT_NEAR(bounce.Last().at.Y, cell.Y, 0.01f) << "back on its cell";
  const std::vector<std::string> sounds = world.PlayedSounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "fall"), sounds.end());
  EXPECT_TRUE(bv::test::ClearlyQuieter(world.Sound("fall").volume, 1.0f)) << "board sounds play softly";
}

// Plays the board's own hint as the player's move, again and again.
struct PlaythroughResult {
  int score = 0;
  Rows pieces;
  Rows backgrounds;
  BvLevelStats stats;
  int profileMatches = 0;
  int chainsBroken = 0;
  int moves = 0;
};

// Builds a board on a world seeded with seed and plays it headless. The board runs until it has
// stayed calm for 10 frames in a row. The hint's cell and its partner are then clicked as a swap.
// This repeats for at most 12 moves, stopping early once the board is won or no move is left.
PlaythroughResult PlayScript(uint32_t seed) {
  bv::test::BoardWorld world(seed);
  BvLayout board(&world.host);
  // Backfills, blockers and a locked pair in a 9 x 8 block.
  std::vector<BvLayoutCell> layout = BlockLayout(4, 3, 12, 10, 2);
  // The backs of columns 6..9 in row 6 are set to 3, and (8,8) and (9,8) get front values 2 and 3,
  // the same values that give locks in the setup test.
  for (int c = 6; c <= 9; ++c) layout[c * kBoardRows + 6].back = 3;
  layout[8 * kBoardRows + 8].front = 2;
  layout[9 * kBoardRows + 8].front = 3;
  board.Setup(layout.data());
  auto frame = [&] {
    board.Update(kFrameMs);
    world.RunLevel(kFrameMs);
  };
  PlaythroughResult result;
  for (int move = 0; move < 12 && !board.IsWon(); ++move) {
    int settledFrames = 0;
    for (int i = 0; i < 3000 && settledFrames < 10; ++i) {
      frame();
      // Any frame that is unsettled, has a swap running, or reports no more moves resets the count
      // to zero. The 3000-frame cap bounds the wait.
      settledFrames = board.IsSettled() && !board.IsSwapRunning() && !board.IsNoMoreMoves()
                          ? settledFrames + 1
                          : 0;
    }
    if (!board.HasPossibleMove()) break;
    BvHintHelper& hint = board.GetHint();
    int c = hint.GetColumn(), r = hint.GetRow();
    int pc = c, pr = r;
    // The partner is one step from the hinted cell in the hint's direction. For example, a hint at
    // (8,6) pointing up gives the partner (8,5). A direction outside these four cases leaves the
    // partner on the cell itself.
    switch (hint.GetDirection()) {
      case kHintUp: --pr; break;
      case kHintDown: ++pr; break;
      case kHintLeft: --pc; break;
      case kHintRight: ++pc; break;
    }
    board.GetCell(c, r).Click();
    board.GetCell(pc, pr).Click();
    ++result.moves;
  }
  // 600 more frames let the last move's falls and cascades finish before the board is read.
  for (int i = 0; i < 600; ++i) frame();
  result.score = world.host.score;
  for (int r = 0; r < kBoardRows; ++r) {
    std::string pieces, backs;
    for (int c = 0; c < kBoardColumns; ++c) {
      const BvPiece& cell = board.GetCell(c, r);
      // Empty cells read '.' and present pieces read as their colour digit, so two runs can be
      // compared row by row.
      pieces += cell.present == 1 ? char('0' + cell.colour) : '.';
      backs += char('0' + cell.background);
    }
    result.pieces.push_back(pieces);
    result.backgrounds.push_back(backs);
  }
  result.stats = world.host.stats;
  result.profileMatches = world.host.profile.matches;
  result.chainsBroken = world.host.profile.chainsBroken;
  return result;
}

TEST(BoardPlaythrough, AScriptedGameEndsTheSameOnEveryRun) {
  const PlaythroughResult first = PlayScript(7);
  // The same seed must reproduce the score, the board, the backgrounds and the counters exactly.
  const PlaythroughResult second = PlayScript(7);
  EXPECT_EQ(first.moves, 12);
  EXPECT_GT(first.score, 0);
  EXPECT_GT(first.stats.backgroundsCleared, 0);
  EXPECT_EQ(first.profileMatches, first.stats.matches);
  EXPECT_GT(first.stats.matches, 0);
  EXPECT_EQ(second.score, first.score);
  EXPECT_EQ(second.pieces, first.pieces);
  EXPECT_EQ(second.backgrounds, first.backgrounds);
  EXPECT_EQ(second.stats.matches, first.stats.matches);
  EXPECT_EQ(second.stats.backgroundsCleared, first.stats.backgroundsCleared);
  EXPECT_EQ(second.chainsBroken, first.chainsBroken);
  const PlaythroughResult other = PlayScript(8);
  // A different seed must deal a different final board.
  EXPECT_NE(other.pieces, first.pieces) << "another seed plays another game";
}

}  // namespace
