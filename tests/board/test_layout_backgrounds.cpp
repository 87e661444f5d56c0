// Background reactions: transitions, chains, locks, cages and the
// explosions of a freed cage, and the images of cleared cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "board/board_grid.h"
#include "engine/level/level.h"
#include "engine/level/element.h"
#include "engine/level/level_element.h"
#include "game/board/board_placement.h"
#include "game/board/layout.h"
#include "support/board_world.h"
#include "support/element_finders.h"
#include "support/fake_board_host.h"
#include "support/fades.h"
#include "support/sampler.h"

namespace {

using board_test::DrawBackgrounds;
using board_test::DrawLocks;
using board_test::DrawPieces;
using board_test::ReadBackgrounds;
using board_test::Rows;

using bv::test::Appearance;
using bv::test::Track;

constexpr float kStepMs = bv::test::kSampleFrameMs;
using bv::test::kMomentToleranceMs;
constexpr float kQuarterTurn = 3.14159265f / 2;

// The debris showing the picture: elements thrown off with a falling body.
std::vector<BvLevelElement*> Thrown(const bv::test::BoardWorld& world, const char* picture) {
  std::vector<BvLevelElement*> thrown;
  for (BvLevelElement* element : world.Elements(picture))
    if (element->GetDynType() == 2) thrown.push_back(element);
  return thrown;
}

// The elements' looks frame by frame through the level pass, from now until
// the moment untilMs.
std::vector<Track> Frames(bv::test::BoardWorld& world, const std::vector<BvLevelElement*>& elements, float untilMs) {
  return bv::test::SampleEveryFrame(world.manager(), bv::test::LevelPass(world.manager()), elements, untilMs);
}

// How high the debris climbs above where it was thrown from (pixels).
float Rise(const Track& debris) {
  float top = debris.First().at.Y;
  for (const Track::Sample& sample : debris.Samples())
    if (sample.look.present) top = std::max(top, sample.look.at.Y);
  return top - debris.First().at.Y;
}

// Thrown up, then falling off below where it started within a second and a
// half.
bool ThrownUpThenFalls(const Track& debris) {
  return Rise(debris) > 1.0f && debris.At(1500.0f).present &&
         debris.At(1500.0f).at.Y < debris.First().at.Y - kCellSize;
}

class LayoutBackgrounds : public ::testing::Test {
 protected:
  LayoutBackgrounds() : board(&host) { board.Reset(); }
  bv::test::FakeBoardHost host;
  BvLayout board;
};

TEST_F(LayoutBackgrounds, DestroyingACellMakesItsBackgroundReact) {
  struct Case {
    const char* what;
    int kind;
    bool piece;
    int flags;
    int kindAfter;
    std::vector<int> scores;
  };
  const Case cases[] = {
      {"plain cell", kBackClear, true, kDestroyPiece, kBackClear, {5}},
      {"backfill", kBackFill, true, kDestroyPiece | kDestroyBackfillCleared, kBackClear, {15}},
      {"blocker", kBackBlocker, true, kDestroyPiece | kDestroyBlockerCracked, kBackFill, {5}},
      {"cage", kBackCage, true, kDestroyPiece | kDestroyCageOpened, kBackNone, {5}},
      {"horizontal chain", kBackChainH, true, kDestroyPiece | kDestroyChainH, kBackNone, {5}},
      {"vertical chain", kBackChainV, false, kDestroyChainV, kBackNone, {}},
      {"empty backfill", kBackFill, false, kDestroyBackfillCleared, kBackClear, {15}},
      {"empty blocker", kBackBlocker, false, kDestroyBlockerCracked, kBackFill, {}},
  };
  for (const Case& c : cases) {
    board.Reset();
    host.scores.clear();
    BvPiece& cell = board.GetCell(5, 5);
    cell.background = c.kind;
    if (c.piece) {
      cell.present = 1;
      cell.colour = 3;
    }
    EXPECT_EQ(cell.Destroy(0, false), c.flags) << c.what;
    EXPECT_EQ(cell.background, c.kindAfter) << c.what;
    EXPECT_EQ(host.scores, c.scores) << c.what;
    EXPECT_EQ(cell.present, 0) << c.what;
    EXPECT_NEAR(cell.delay, 500.0f, kMomentToleranceMs)
        << c.what << ": the cell waits half a second before a piece falls in";
  }
}

TEST_F(LayoutBackgrounds, ADoubleLockNeedsTwoRunsBeforeThePieceGoes) {
  BvPiece& cell = board.GetCell(5, 5);
  cell.background = kBackFill;
  cell.present = 1;
  cell.colour = 2;
  cell.lockCounter = 2;
  EXPECT_EQ(cell.Destroy(0, false), kDestroyLockLinkLost);
  EXPECT_EQ(cell.lockCounter, 1);
  EXPECT_EQ(cell.Destroy(0, false), kDestroyLockRemoved);
  EXPECT_EQ(cell.lockCounter, 0);
  EXPECT_EQ(cell.present, 1);
  EXPECT_EQ(cell.background, kBackFill) << "a lock keeps the background";
  EXPECT_EQ(cell.Destroy(0, false), kDestroyPiece | kDestroyBackfillCleared);
  EXPECT_EQ(host.profile.chainsBroken, 2);
  EXPECT_EQ(host.scores, std::vector<int>{15});
}

// A double lock that loses a link keeps its sprite over the piece, now one
// chain; the link thrown off is turned across, over the pieces, thrown
// higher than the debris of a destroyed piece, and fades away half a second
// on. The last link falls as it lay, and the free piece has no chain.
TEST(LockImages, ALostLinkShowsOneChainAndThrowsOneOff) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  std::vector<BvLayoutCell> layout = board_test::BlockLayout(5, 5, 6, 5);
  layout[5 * kBoardRows + 5].front = 3;  // a double lock
  board.Setup(layout.data());
  BvPiece& cell = board.GetCell(5, 5);
  BvLevelElement* lock = cell.GetLockSprite();
  ASSERT_NE(lock, nullptr);
  ASSERT_EQ(bv::test::PictureOf(*lock), "chaine2");
  BvLevelElement* neighbour = board.GetCell(6, 5).GetSprite();
  ASSERT_NE(neighbour, nullptr);
  world.RunLevel(2000.0f);  // the board has faded in
  EXPECT_EQ(cell.Destroy(0, false), kDestroyLockLinkLost);
  EXPECT_EQ(cell.GetLockSprite(), lock) << "the same sprite stays over the piece";
  EXPECT_FALSE(lock->m_bDead);
  EXPECT_EQ(bv::test::PictureOf(*lock), "chaine1") << "one chain left";
  std::vector<BvLevelElement*> first = Thrown(world, "chaine1");
  ASSERT_EQ(first.size(), 1u) << "one chain thrown off";
  EXPECT_TRUE(world.Played("chaine"));

  EXPECT_EQ(cell.Destroy(0, false), kDestroyLockRemoved);
  EXPECT_EQ(cell.GetLockSprite(), nullptr);
  EXPECT_TRUE(lock->m_bDead) << "no chain over the free piece";
  std::vector<BvLevelElement*> both = Thrown(world, "chaine1");
  ASSERT_EQ(both.size(), 2u);
  const std::string piece = "P" + std::to_string(cell.colour);
  EXPECT_EQ(cell.Destroy(0, false) & kDestroyPiece, kDestroyPiece);
  const std::vector<BvLevelElement*> pieces = Thrown(world, piece.c_str());
  ASSERT_EQ(pieces.size(), 1u);

  const std::vector<Track> tracks = Frames(world, {both[0], both[1], pieces[0], neighbour}, 4000.0f);
  const Track& link = tracks[0];
  const Track& last = tracks[1];
  EXPECT_NEAR(link.First().angle, kQuarterTurn, 0.01f) << "turned across";
  EXPECT_NEAR(last.First().angle, 0.0f, 0.01f) << "the last chain falls as it lay";
  EXPECT_TRUE(link.DrawnOver(tracks[3], 0)) << "over the pieces";
  EXPECT_GT(Rise(link), Rise(tracks[2]) + 1.0f) << "thrown higher than other debris";
  EXPECT_TRUE(bv::test::FadesOut(link, 500, 2500, bv::test::kRemoved));
  EXPECT_TRUE(bv::test::FadesOut(last, 500, 2500, bv::test::kRemoved));
}

// Each kind of background a layout sets up shows its own picture, under the
// pieces; a vertical chain is the horizontal one turned a quarter.
TEST(BackgroundImages, EachKindOfTheLayoutShowsItsPicture) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  std::vector<BvLayoutCell> layout = board_test::BlockLayout(2, 2, 10, 8);
  struct Case {
    int column, row, kind;
    const char* picture;
    float rotation;
  };
  const Case cases[] = {
      {3, 3, kBackClear, "backclear", 0.0f},     {4, 3, kBackFill, "backfill", 0.0f},
      {5, 3, kBackBlocker, "blocker", 0.0f},     {6, 3, kBackChainH, "chaineh", 0.0f},
      {7, 3, kBackChainV, "chaineh", kQuarterTurn},
  };
  for (const Case& c : cases) layout[c.column * kBoardRows + c.row].back = c.kind;
  for (const Case& c : cases)
    if (c.kind == kBackChainH || c.kind == kBackChainV) layout[c.column * kBoardRows + c.row].front = 0;
  board.Setup(layout.data());
  world.RunLevel(2000.0f);  // the board has faded in
  const Appearance piece = bv::test::LookOf(board.GetCell(5, 5).GetSprite());
  for (const Case& c : cases) {
    BvLevelElement* sprite = board.GetCell(c.column, c.row).GetBackgroundSprite();
    ASSERT_NE(sprite, nullptr) << c.picture;
    const Appearance look = bv::test::LookOf(sprite);
    if (c.kind != kBackClear) {
      EXPECT_EQ(look.picture, c.picture) << "kind " << c.kind;
    }
    EXPECT_TRUE(look.Seen()) << "kind " << c.kind;
    EXPECT_NEAR(look.angle, c.rotation, 0.01f) << "kind " << c.kind;
    EXPECT_TRUE(bv::test::DrawnOver(piece, look)) << "kind " << c.kind << " under the pieces";
  }
}

// Cages and chains stand a little smaller than a cell and sway slowly round
// it, a pixel or two each way; a cage shows over the backgrounds, a chain
// among them, under the pieces. A plain background stays still.
TEST(BackgroundImages, CagesAndChainsSwaySlightlySmaller) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  std::vector<BvLayoutCell> layout = board_test::BlockLayout(2, 2, 10, 8);
  layout[4 * kBoardRows + 4] = BvLayoutCell{kBackCage, 0};
  layout[5 * kBoardRows + 4] = BvLayoutCell{kBackChainH, 0};
  board.Setup(layout.data());
  world.RunLevel(2000.0f);  // the board has faded in
  BvLevelElement* cage = board.GetCell(4, 4).GetBackgroundSprite();
  BvLevelElement* chain = board.GetCell(5, 4).GetBackgroundSprite();
  BvLevelElement* plain = board.GetCell(3, 4).GetBackgroundSprite();
  BvLevelElement* piece = board.GetCell(3, 4).GetSprite();
  ASSERT_NE(cage, nullptr);
  ASSERT_NE(chain, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(piece, nullptr);
  const std::vector<Track> tracks = Frames(world, {cage, chain, plain, piece}, 12000.0f);
  const Track& background = tracks[2];
  EXPECT_TRUE(tracks[0].DrawnOver(background, 0)) << "the cage over the backgrounds";
  EXPECT_TRUE(tracks[3].DrawnOver(tracks[1], 0)) << "the chain under the pieces";
  EXPECT_TRUE(background.StaysStill());
  for (size_t i : {0u, 1u}) {
    const Track& swaying = tracks[i];
    const float size = std::sqrt(swaying.First().Area() / background.First().Area());
    EXPECT_LT(size, 0.99f) << i << " a little smaller than a cell";
    EXPECT_GT(size, 0.85f) << i;
    // Back and forth: the turns of its sideways motion, a quarter second
    // apart.
    int turns = 0;
    float heading = 0.0f;
    for (float ms = 250.0f; ms <= 12000.0f; ms += 250.0f) {
      const float step = swaying.At(ms).at.X - swaying.At(ms - 250.0f).at.X;
      if (std::fabs(step) < 0.05f) continue;
      turns += heading * step < 0.0f;
      heading = step;
    }
    EXPECT_GE(turns, 3) << i << " sways back and forth";
    const irr::core::vector2df cell = CellToScreen(4 + int(i), 4);
    float low = swaying.First().at.Y, high = low, across = 0.0f;
    for (const Track::Sample& sample : swaying.Samples()) {
      low = std::min(low, sample.look.at.Y);
      high = std::max(high, sample.look.at.Y);
      across = std::max(across, std::fabs(sample.look.at.X - cell.X));
    }
    EXPECT_GT(high - low, 2.0f) << i << " up and down too";
    EXPECT_LT(std::max(high - cell.Y, cell.Y - low), 3.0f) << i << " a pixel or two each way";
    EXPECT_LT(across, 3.0f) << i << " a pixel or two each way";
    EXPECT_LT(turns, 12) << i << " slowly";
  }
}

// What clearing a background shows and plays: the old picture thrown up off
// the board over the pieces (a cage and an upright chain turned across, the
// cage growing as it falls), fading away a second on; a white flash over a
// broken backfill or blocker, among the backgrounds under the pieces; and
// the background that stays, fully shown.
TEST(BackgroundImages, ClearingABackgroundThrowsItOffTheBoard) {
  struct Case {
    int kind;
    const char* debris;
    float rotation;
    bool grows;
    bool flash;
    const char* sound;
    const char* after;  // the picture left, null for none
  };
  const Case cases[] = {
      {kBackFill, "backfill", 0.0f, false, true, "break1", "backclear"},
      {kBackBlocker, "blocker", 0.0f, false, true, "break1", "backfill"},
      {kBackCage, "cage", kQuarterTurn, true, false, "chaine", nullptr},
      {kBackChainH, "chaineh", 0.0f, false, false, "chaine", nullptr},
      {kBackChainV, "chaineh", kQuarterTurn, false, false, "chaine", nullptr},
  };
  for (const Case& c : cases) {
    bv::test::BoardWorld world;
    BvLayout board(&world.host);
    std::vector<BvLayoutCell> layout = board_test::BlockLayout(2, 2, 10, 8);
    layout[5 * kBoardRows + 5] = BvLayoutCell{c.kind, 0};
    board.Setup(layout.data());
    world.RunLevel(2000.0f);  // the board has faded in
    world.ClearSounds();
    BvPiece& cell = board.GetCell(5, 5);
    BvLevelElement* piece = board.GetCell(6, 5).GetSprite();
    BvLevelElement* neighbour = board.GetCell(6, 5).GetBackgroundSprite();
    ASSERT_NE(piece, nullptr);
    const int flags = cell.Destroy(0, false);
    EXPECT_NE(flags, 0) << c.debris;
    EXPECT_EQ(world.PlayedSounds(), std::vector<std::string>{c.sound}) << c.debris;
    const std::vector<BvLevelElement*> thrown = Thrown(world, c.debris);
    ASSERT_EQ(thrown.size(), 1u) << c.debris;
    const std::vector<BvLevelElement*> flashes = world.Elements("whiteeffect");
    ASSERT_EQ(flashes.size(), c.flash ? 1u : 0u) << c.debris;
    BvLevelElement* back = cell.GetBackgroundSprite();
    std::vector<BvLevelElement*> followed{thrown[0], piece, neighbour, back};
    if (c.flash) followed.push_back(flashes[0]);
    const std::vector<Track> tracks = Frames(world, followed, 3000.0f);
    const Track& debris = tracks[0];
    const Track& pieceTrack = tracks[1];
    EXPECT_EQ(debris.First().at, CellToScreen(5, 5)) << c.debris;
    EXPECT_NEAR(debris.First().angle, c.rotation, 0.01f) << c.debris;
    EXPECT_TRUE(debris.DrawnOver(pieceTrack, 0)) << c.debris << " over the pieces";
    EXPECT_TRUE(ThrownUpThenFalls(debris)) << c.debris;
    EXPECT_TRUE(bv::test::FadesOut(debris, 1000, 1250, bv::test::kRemoved)) << c.debris;
    if (c.grows) {
      EXPECT_GT(debris.At(1000).Area(), 1.2f * debris.First().Area()) << c.debris << " grows as it falls";
    } else {
      EXPECT_NEAR(debris.At(1000).Area(), debris.First().Area(), 1.0f) << c.debris;
    }
    if (c.flash) {
      const Track& flash = tracks[4];
      EXPECT_EQ(flash.First().at, CellToScreen(5, 5)) << c.debris;
      EXPECT_TRUE(flash.DrawnOver(tracks[2], kStepMs)) << c.debris << " over the backgrounds";
      EXPECT_TRUE(pieceTrack.DrawnOver(flash, kStepMs)) << c.debris << " under the pieces";
      EXPECT_TRUE(bv::test::FadesIn(flash, 0, 250)) << c.debris;
      EXPECT_TRUE(bv::test::FadesOut(flash, 450, 250, bv::test::kRemoved)) << c.debris;
    }
    if (!c.after) {
      EXPECT_EQ(back, nullptr) << c.debris;
      continue;
    }
    ASSERT_NE(back, nullptr) << c.debris;
    EXPECT_EQ(tracks[3].Last().picture, c.after) << c.debris;
    EXPECT_TRUE(tracks[3].Last().Seen()) << c.debris;
    EXPECT_TRUE(tracks[3].Last().Plain()) << c.debris;
  }
}

// The white flash shows at once over a quarter second, stays a fifth of a
// second and fades as fast.
TEST(BackgroundImages, TheWhiteFlashHoldsAFifthOfASecond) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  std::vector<BvLayoutCell> layout = board_test::BlockLayout(2, 2, 10, 8);
  layout[5 * kBoardRows + 5] = BvLayoutCell{kBackFill, 0};
  board.Setup(layout.data());
  board.GetCell(5, 5).Destroy(0, false);
  BvLevelElement* flash = world.Elements("whiteeffect").at(0);
  for (int i = 0; i < 40; ++i) world.RunLevel(10.0f);
  EXPECT_EQ(flash->GetColor().getAlpha(), 255u) << "400 ms";
  for (int i = 0; i < 18; ++i) world.RunLevel(10.0f);
  EXPECT_GT(flash->GetColor().getAlpha(), 60u) << "580 ms";
  EXPECT_LT(flash->GetColor().getAlpha(), 200u) << "580 ms";
}

// A destroyed piece explodes where it stood ("explo1png", or "explo1" for a
// longer run or a cascade), smaller than a piece and over the pieces; its
// picture is thrown up off the board over the explosion and the other
// debris, and fades away a second on. (How long the explosion stays:
// BoardEffects.)
TEST(BackgroundImages, ADestroyedPieceExplodesAndIsThrownOff) {
  for (int extra : {0, 1}) {
    bv::test::BoardWorld world;
    BvLayout board(&world.host);
    board.Setup(board_test::BlockLayout(2, 2, 10, 8, kBackFill).data());
    BvPiece& cell = board.GetCell(5, 5);
    const std::string piece = "P" + std::to_string(cell.colour);
    BvLevelElement* neighbour = board.GetCell(6, 5).GetSprite();
    world.RunLevel(2000.0f);  // the board has faded in
    cell.Destroy(extra, false);
    const std::vector<BvLevelElement*> explosions = world.Elements(extra < 1 ? "explo1png" : "explo1");
    ASSERT_EQ(explosions.size(), 1u) << extra;
    EXPECT_EQ(world.CountElements(extra < 1 ? "explo1" : "explo1png"), 0) << extra;
    const std::vector<BvLevelElement*> thrown = Thrown(world, piece.c_str());
    ASSERT_EQ(thrown.size(), 1u) << extra;
    const std::vector<BvLevelElement*> backfill = Thrown(world, "backfill");
    ASSERT_EQ(backfill.size(), 1u) << extra;
    const std::vector<Track> tracks = Frames(world, {explosions[0], thrown[0], backfill[0], neighbour}, 3000.0f);
    const Track& explosion = tracks[0];
    const Track& debris = tracks[1];
    EXPECT_EQ(explosion.First().at, CellToScreen(5, 5)) << extra;
    EXPECT_TRUE(explosion.VisibleAt(kStepMs)) << extra;
    EXPECT_TRUE(explosion.DrawnOver(tracks[3], kStepMs)) << extra << " over the pieces";
    EXPECT_TRUE(tracks[3].LargerThan(explosion, kStepMs)) << extra << " smaller than a piece";
    EXPECT_EQ(debris.First().at, CellToScreen(5, 5)) << extra;
    EXPECT_TRUE(debris.DrawnOver(explosion, kStepMs)) << extra << " over its explosion";
    EXPECT_TRUE(debris.DrawnOver(tracks[2], kStepMs)) << extra << " over the other debris";
    EXPECT_TRUE(ThrownUpThenFalls(debris)) << extra;
    EXPECT_TRUE(bv::test::FadesOut(debris, 1000, 1250, bv::test::kRemoved)) << extra;
  }
}

TEST_F(LayoutBackgrounds, AFreedBackfillBreaksChainsAndOpensTheCageBeyond) {
  // Row 5: backfill at 4, horizontal chain at 5, cage at 6; a vertical
  // chain above the backfill, a horizontal one below it (not broken: it
  // does not point at the backfill).
  DrawBackgrounds(board, {"16111", "11111"}, 3, 4);
  DrawBackgrounds(board, {"12541"}, 3, 5);
  DrawBackgrounds(board, {"15111"}, 3, 6);
  board.HitNeighbours(4, 5);
  EXPECT_EQ(ReadBackgrounds(board, 5, 3, 3, 4), (Rows{"10111", "12001", "15111"}));
  EXPECT_EQ(host.profile.freed, 1);
}

TEST_F(LayoutBackgrounds, ACageOpensOnlyWhenNoChainTouchesIt) {
  DrawBackgrounds(board, {"111", "545", "111"}, 4, 4);
  DrawBackgrounds(board, {"2"}, 3, 5);
  DrawBackgrounds(board, {"2"}, 7, 5);
  board.HitNeighbours(3, 5);
  EXPECT_EQ(ReadBackgrounds(board, 3, 1, 4, 5), Rows{"045"}) << "the right chain still holds it";
  EXPECT_EQ(host.profile.freed, 0);
  board.HitNeighbours(7, 5);
  EXPECT_EQ(ReadBackgrounds(board, 3, 1, 4, 5), Rows{"000"});
  EXPECT_EQ(host.profile.freed, 1);
}

TEST_F(LayoutBackgrounds, NeighboursOffTheBoardAreSkipped) {
  // A chain at the board's edge: the cell two steps away lies outside.
  DrawBackgrounds(board, {"52"}, 0, 5);
  DrawBackgrounds(board, {"25"}, 15, 5);
  DrawBackgrounds(board, {"6", "2"}, 8, 0);
  board.HitNeighbours(1, 5);
  board.HitNeighbours(15, 5);
  board.HitNeighbours(8, 1);
  EXPECT_EQ(board.GetCell(0, 5).background, kBackNone);
  EXPECT_EQ(board.GetCell(16, 5).background, kBackNone);
  EXPECT_EQ(board.GetCell(8, 0).background, kBackNone);
  // A cage in a corner opens: its missing neighbours are no chains.
  board.GetCell(0, 0).background = kBackCage;
  board.Luminos(0, 0);
  EXPECT_EQ(board.GetCell(0, 0).background, kBackNone);
  board.GetCell(16, 12).background = kBackCage;
  board.Luminos(16, 12);
  EXPECT_EQ(board.GetCell(16, 12).background, kBackNone);
}

TEST_F(LayoutBackgrounds, AFreedCageExplodesItsLinesButNotLockedBackgrounds) {
  // Cage at (8, 6). To its left, columns 3..7 on backfills, (5, 6) locked;
  // above it a backfill at row 3 and a blocker at row 4, both with pieces.
  board.GetCell(8, 6).background = kBackCage;
  DrawBackgrounds(board, {"22222"}, 3, 6);
  DrawPieces(board, {"12345"}, 3, 6);
  DrawLocks(board, {"00100"}, 3, 6);
  DrawBackgrounds(board, {"2", "3", "1"}, 8, 3);
  DrawPieces(board, {"1", "2", "."}, 8, 3);
  board.Luminos(8, 6);
  EXPECT_EQ(ReadBackgrounds(board, 5, 1, 3, 6), Rows{"11212"})
      << "from two cells away: the locked backfill and the neighbour stay";
  EXPECT_EQ(ReadBackgrounds(board, 1, 3, 8, 3), (Rows{"1", "2", "1"}));
  EXPECT_EQ(board.GetCell(6, 6).present, 1) << "explosions leave the pieces";
  EXPECT_EQ(host.scores, (std::vector<int>{15, 15, 15, 15}));
  EXPECT_EQ(host.profile.freed, 1);
}

// A freed creature: two lights rise from the opened cage a moment later, over
// everything, swaying in opposite phase, the big one wider; the big one is
// larger than a piece and plain, the small one smaller and golden; the big
// one plays "freeluminos" half a second after it shows; they climb side by
// side.
TEST(FreedCreature, TwoLightsRiseFromTheOpenedCage) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  board.Reset();
  DrawPieces(board, {"1234512341"}, 0, 6);
  board.GetCell(3, 6).Set(1, kBackClear, 2, false);
  BvLevelElement* piece = board.GetCell(3, 6).GetSprite();
  board.GetCell(8, 6).background = kBackCage;
  board.Luminos(8, 6);
  const std::vector<BvLevelElement*> lights = world.Elements("luminos");
  ASSERT_EQ(lights.size(), 2u);
  const std::vector<BvLevelElement*> explosions = world.Elements("explo1");
  ASSERT_FALSE(explosions.empty());
  const float shows = 800.0f;
  world.ClearSounds();
  bv::test::Sampler sampler(world.manager(), bv::test::LevelPass(world.manager()));
  const Track& big = sampler.Follow(lights[0]);
  const Track& small = sampler.Follow(lights[1]);
  const Track& pieceTrack = sampler.Follow(piece);
  const Track& explosion = sampler.Follow(explosions[0]);
  std::optional<float> heard;
  sampler.SampleAt({0.0f});
  while (sampler.Now() < shows + 3000.0f) {
    sampler.SampleAt({sampler.Now() + kStepMs});
    if (!heard && world.Played("freeluminos")) heard = sampler.Now();
  }
  for (const Track* light : {&big, &small}) {
    EXPECT_TRUE(light->InvisibleAt(shows - kMomentToleranceMs)) << "not yet";
    EXPECT_TRUE(light->VisibleAt(shows + kMomentToleranceMs));
    EXPECT_NEAR(light->At(shows + kMomentToleranceMs).at.Y, CellToScreen(8, 6).Y, 1.0f) << "from the cage";
    EXPECT_TRUE(light->DrawnOver(pieceTrack, shows + kMomentToleranceMs)) << "over the pieces";
    EXPECT_TRUE(light->DrawnOver(explosion, shows + kMomentToleranceMs)) << "over the explosions";
    EXPECT_TRUE(light->Between(shows, shows + 3000.0f).Rises()) << "up the screen";
  }
  EXPECT_TRUE(big.LargerThan(pieceTrack, shows + kMomentToleranceMs));
  EXPECT_TRUE(pieceTrack.LargerThan(small, shows + kMomentToleranceMs));
  EXPECT_TRUE(big.At(shows + kMomentToleranceMs).Plain());
  const irr::video::SColor gold = small.At(shows + kMomentToleranceMs).colour;
  EXPECT_TRUE(small.At(shows + kMomentToleranceMs).Tinted());
  EXPECT_GT(gold.getRed(), gold.getBlue() + 60u) << "golden";
  EXPECT_GE(gold.getRed(), gold.getGreen()) << "golden";
  // Opposite phase: while one goes right, the other goes left; the big
  // one swings wider.
  const Track bigSway = big.Between(shows, shows + 3000.0f), smallSway = small.Between(shows, shows + 3000.0f);
  int opposite = 0, steps = 0;
  float bigReach = 0.0f, smallReach = 0.0f;
  for (size_t i = 1; i < bigSway.Samples().size() && i < smallSway.Samples().size(); ++i) {
    const float a = bigSway.Samples()[i].look.at.X - bigSway.Samples()[i - 1].look.at.X;
    const float b = smallSway.Samples()[i].look.at.X - smallSway.Samples()[i - 1].look.at.X;
    if (std::fabs(a) < 0.01f || std::fabs(b) < 0.01f) continue;
    ++steps;
    opposite += a * b < 0.0f;
    bigReach = std::max(bigReach, std::fabs(bigSway.Samples()[i].look.at.X - CellToScreen(8, 6).X));
    smallReach = std::max(smallReach, std::fabs(smallSway.Samples()[i].look.at.X - CellToScreen(8, 6).X));
  }
  EXPECT_GT(steps, 100);
  EXPECT_GT(opposite, steps * 9 / 10) << "they sway in opposite phase";
  EXPECT_GT(bigReach, 1.5f * smallReach) << "the big one wider";
  const float bigRise = big.Last().at.Y - CellToScreen(8, 6).Y, smallRise = small.Last().at.Y - CellToScreen(8, 6).Y;
  EXPECT_GT(smallRise, 0.8f * bigRise) << "they climb side by side";
  EXPECT_LT(smallRise, 1.25f * bigRise) << "they climb side by side";
  ASSERT_TRUE(heard.has_value()) << "freeluminos";
  EXPECT_NEAR(*heard, shows + 500.0f, kMomentToleranceMs) << "half a second after the lights show";
  EXPECT_EQ(world.PlayCount("freeluminos"), 1);
}

// The opened cage's row and column explode from two cells away outwards, one
// cell after the other at an even pace, inside columns 1 to 15 and rows 1 to
// 12, over the pieces, each explosion about a piece's size and sounding as
// it shows; a backfill there is cleared with its points shown as its
// explosion goes. (How long the explosions stay: BoardEffects.)
TEST(FreedCreature, TheCagesLinesExplodeOutwardsInTurn) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  board.Reset();
  DrawPieces(board, {"12345123.12345123"}, 0, 6);
  DrawPieces(board, {"1", "2", "3", "4", "5", "1", ".", "3", "4", "5", "1", "2", "3"}, 8, 0);
  board.GetCell(7, 6).Set(1, kBackClear, 3, false);
  BvLevelElement* piece = board.GetCell(7, 6).GetSprite();
  board.GetCell(8, 6).background = kBackCage;
  board.GetCell(4, 6).background = kBackFill;
  world.ClearSounds();
  board.Luminos(8, 6);
  bv::test::Sampler sampler(world.manager(), bv::test::LevelPass(world.manager()));
  const std::vector<const Track*>& explosions = sampler.FollowPicture("explo1");
  const std::vector<const Track*>& points = sampler.FollowPicture("pt15");
  const Track& pieceTrack = sampler.Follow(piece);
  std::vector<std::pair<float, int>> heard;  // moment, sounds so far
  sampler.SampleAt({0.0f});
  while (sampler.Now() < 2000.0f) {
    sampler.SampleAt({sampler.Now() + kStepMs});
    heard.push_back({sampler.Now(), world.PlayCount("explo1")});
  }
  // The moment each cell's explosion shows, line by line from the cage.
  std::map<std::pair<int, int>, float> shown;
  for (const Track* explosion : explosions) {
    const std::optional<float> at = explosion->FirstSeen();
    ASSERT_TRUE(at.has_value());
    const irr::core::vector2df p = explosion->At(*at).at;
    const int c = int(std::lround((p.X - CellToScreen(0, 0).X) / kCellSize));
    const int r = int(std::lround((CellToScreen(0, 0).Y - p.Y) / kCellSize));
    shown[{c, r}] = *at;
    EXPECT_TRUE(explosion->DrawnOver(pieceTrack, *at)) << c << "," << r << " over the pieces";
    EXPECT_NEAR(std::sqrt(explosion->At(*at).Area() / pieceTrack.At(*at).Area()), 1.0f, 0.1f) << c << "," << r;
  }
  std::set<std::pair<int, int>> expected;
  for (int c = 1; c <= 15; ++c)
    if (std::abs(c - 8) >= 2) expected.insert({c, 6});
  for (int r = 1; r <= 12; ++r)
    if (std::abs(r - 6) >= 2 && r != 6) expected.insert({8, r});
  std::set<std::pair<int, int>> cells;
  for (const auto& [cell, at] : shown) cells.insert(cell);
  EXPECT_EQ(cells, expected) << "the cage's row and column, from two cells away, inside the edge";
  // Outwards in turn, at an even pace.
  std::vector<float> steps;
  for (const auto& [dc, dr] : std::vector<std::pair<int, int>>{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
    const std::pair<int, int> start{8 + 2 * dc, 6 + 2 * dr};
    ASSERT_TRUE(shown.count(start)) << dc << "," << dr;
    EXPECT_LT(shown[start], kMomentToleranceMs) << "the first of a line at once";
    for (std::pair<int, int> inner = start, outer = {start.first + dc, start.second + dr}; shown.count(outer);
         inner = outer, outer = {outer.first + dc, outer.second + dr})
      steps.push_back(shown[outer] - shown[inner]);
  }
  ASSERT_FALSE(steps.empty());
  for (float step : steps) {
    EXPECT_GT(step, 50.0f) << "one after the other, a player sees each";
    EXPECT_NEAR(step, steps[0], 2 * kStepMs) << "at an even pace";
  }
  EXPECT_LT(steps[0] * 5, 1000.0f) << "the longest line goes off within a second";
  // Each explosion sounds as it shows: four at once, then one with each.
  int early = 0;
  for (const auto& [at, count] : heard)
    if (at <= kMomentToleranceMs) early = count;
  EXPECT_EQ(early, 4) << "the four first of their lines";
  EXPECT_EQ(world.PlayCount("explo1"), int(explosions.size()));
  // The backfill's points show with its explosion.
  ASSERT_EQ(points.size(), 1u);
  ASSERT_TRUE(points[0]->FirstSeen().has_value());
  EXPECT_EQ(points[0]->At(*points[0]->FirstSeen()).at, CellToScreen(4, 6));
  const float backfillShown = shown[std::make_pair(4, 6)];
  EXPECT_NEAR(*points[0]->FirstSeen(), backfillShown, 2 * kStepMs) << "with its explosion";
  EXPECT_EQ(board.GetCell(4, 6).background, kBackClear);
}

TEST(ClearedBackgrounds, TheEdgeMaskChoosesTheImage) {
  const char* const expected[] = {"backclear",  "backclearct", "backcleart", "backcleart",
                                  "backclearl", "backclearl",  "backcleartl", "backcleartl"};
  for (int mask = 0; mask < 8; ++mask)
    EXPECT_STREQ(BvLayout::ClearedBackgroundName(mask), expected[mask]) << mask;
}

TEST(ClearedBackgrounds, ACellBelowAndRightOfBackfillsShowsTheirEdges) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  std::vector<BvLayoutCell> layout = board_test::BlockLayout(2, 2, 6, 6);
  layout[4 * kBoardRows + 3].back = 2;  // above (4, 4)
  layout[3 * kBoardRows + 4].back = 2;  // left of (4, 4)
  board.Setup(layout.data());
  board.Update(16);
  auto image = [&](int c, int r) {
    const BvLevelElement* background = board.GetCell(c, r).GetBackgroundSprite();
    return background ? bv::test::PictureOf(*background) : std::string("none");
  };
  EXPECT_EQ(image(4, 4), "backcleartl");
  EXPECT_EQ(image(5, 4), "backclearct") << "a backfill up-left only";
  EXPECT_EQ(image(5, 5), "backclear");
  EXPECT_EQ(image(4, 2), "backcleart") << "no cell above";
  EXPECT_EQ(image(2, 2), "backcleartl") << "no cells above and left";
  EXPECT_EQ(image(4, 3), "backfill");
}

}  // namespace
