// Background reactions: transitions, chains, locks, cages and the
// explosions of a freed cage, and the images of cleared cells.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "board/board_grid.h"
#include "engine/level/level.h"
#include "engine/level/element.h"
#include "engine/level/level_element.h"
#include "game/board/board_placement.h"
#include "game/board/layout.h"
#include "support/behavior_list.h"
#include "support/board_world.h"
#include "support/fake_board_host.h"

namespace {

using board_test::DrawBackgrounds;
using board_test::DrawLocks;
using board_test::DrawPieces;
using board_test::ReadBackgrounds;
using board_test::Rows;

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
    EXPECT_FLOAT_EQ(cell.delay, 500.0f) << c.what << ": the cell waits before a piece falls in";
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

TEST(LockImages, ALostLinkShowsOneChainAndThrowsOneOff) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  std::vector<BvLayoutCell> layout = board_test::BlockLayout(5, 5, 5, 5);
  layout[5 * kBoardRows + 5].front = 3;  // a double lock
  board.Setup(layout.data());
  BvPiece& cell = board.GetCell(5, 5);
  BvLevelElement* lock = cell.GetLockSprite();
  ASSERT_NE(lock, nullptr);
  ASSERT_EQ(lock->GetSourceElement()->GetNameString(), "chaine2");
  auto thrown = [&](BvLevelElement* except) {
    std::vector<BvLevelElement*> pieces;
    for (BvLevelElement* element : world.Elements("chaine1"))
      if (element != except && element->GetDynType() == 2) pieces.push_back(element);
    return pieces;
  };
  EXPECT_EQ(cell.Destroy(0, false), kDestroyLockLinkLost);
  EXPECT_EQ(cell.GetLockSprite(), lock) << "the same sprite stays over the piece";
  EXPECT_FALSE(lock->m_bDead);
  EXPECT_EQ(lock->GetSourceElement()->GetNameString(), "chaine1") << "one chain left";
  std::vector<BvLevelElement*> first = thrown(lock);
  ASSERT_EQ(first.size(), 1u) << "one chain thrown off";
  EXPECT_FLOAT_EQ(first[0]->GetRotation(), 3.14159265f / 2) << "turned across";
  EXPECT_EQ(first[0]->GetLayer(), 4);
  EXPECT_FLOAT_EQ(first[0]->GetVelocity().Y, 8.0f) << "thrown higher than other debris";
  EXPECT_EQ(bv::test::DescribeBehaviors(*first[0]), std::vector<std::string>{"fadeout 2 after 500 remove"});

  EXPECT_EQ(cell.Destroy(0, false), kDestroyLockRemoved);
  EXPECT_EQ(cell.GetLockSprite(), nullptr);
  EXPECT_TRUE(lock->m_bDead) << "no chain over the free piece";
  std::vector<BvLevelElement*> both = thrown(lock);
  ASSERT_EQ(both.size(), 2u);
  BvLevelElement* second = both[0] == first[0] ? both[1] : both[0];
  EXPECT_FLOAT_EQ(second->GetRotation(), 0.0f) << "the last chain falls as it lay";
  EXPECT_TRUE(world.Played("chaine"));
}

// Each kind of background a layout sets up shows its own picture; a
// vertical chain is the horizontal one turned a quarter.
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
      {7, 3, kBackChainV, "chaineh", 3.14159265f / 2},
  };
  for (const Case& c : cases) layout[c.column * kBoardRows + c.row].back = c.kind;
  for (const Case& c : cases)
    if (c.kind == kBackChainH || c.kind == kBackChainV) layout[c.column * kBoardRows + c.row].front = 0;
  board.Setup(layout.data());
  for (const Case& c : cases) {
    BvLevelElement* sprite = board.GetCell(c.column, c.row).GetBackgroundSprite();
    ASSERT_NE(sprite, nullptr) << c.picture;
    ASSERT_NE(sprite->GetSourceElement(), nullptr) << c.picture;
    if (c.kind != kBackClear) {
      EXPECT_EQ(sprite->GetSourceElement()->GetNameString(), c.picture) << "kind " << c.kind;
    }
    EXPECT_FLOAT_EQ(sprite->GetRotation(), c.rotation) << "kind " << c.kind;
    EXPECT_EQ(sprite->GetLayer(), 2) << "kind " << c.kind;
  }
}

// Cages and chains stand a little smaller than a cell and sway two pixels
// each way, a radian every 800 ms; a cage is drawn with the pieces
// (layer 3), over the backgrounds.
TEST(BackgroundImages, CagesAndChainsSwaySlightlySmaller) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  std::vector<BvLayoutCell> layout = board_test::BlockLayout(2, 2, 10, 8);
  layout[4 * kBoardRows + 4] = BvLayoutCell{kBackCage, 0};
  layout[5 * kBoardRows + 4] = BvLayoutCell{kBackChainH, 0};
  board.Setup(layout.data());
  struct Case {
    int column, row, layer;
  };
  for (const Case& c : {Case{4, 4, 3}, Case{5, 4, 2}}) {
    BvLevelElement* sprite = board.GetCell(c.column, c.row).GetBackgroundSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetLayer(), c.layer) << c.column;
    EXPECT_EQ(sprite->GetScale(), irr::core::vector2df(0.95f, 0.95f)) << c.column;
    const std::vector<std::string> behaviours = bv::test::DescribeBehaviors(*sprite);
    EXPECT_EQ(std::vector<std::string>(behaviours.begin() + 1, behaviours.end()),
              (std::vector<std::string>{"siny 2 at 800 phase 0", "cosx 2 at 800 phase 0"}))
        << c.column;
  }
  EXPECT_EQ(board.GetCell(3, 4).GetBackgroundSprite()->GetScale(), irr::core::vector2df(1, 1));
}

// What clearing a background shows and plays: the old picture thrown up
// off the board (a cage and an upright chain turned across, the cage
// growing as it falls), a white flash over a broken backfill or blocker,
// and the background that stays, fully shown.
TEST(BackgroundImages, ClearingABackgroundThrowsItOffTheBoard) {
  struct Case {
    int kind;
    const char* debris;
    float rotation;
    bool flash;
    const char* sound;
    const char* after;  // the picture left, null for none
  };
  const Case cases[] = {
      {kBackFill, "backfill", 0.0f, true, "break1", "backclear"},
      {kBackBlocker, "blocker", 0.0f, true, "break1", "backfill"},
      {kBackCage, "cage", 3.14159265f / 2, false, "chaine", nullptr},
      {kBackChainH, "chaineh", 0.0f, false, "chaine", nullptr},
      {kBackChainV, "chaineh", 3.14159265f / 2, false, "chaine", nullptr},
  };
  for (const Case& c : cases) {
    bv::test::BoardWorld world;
    BvLayout board(&world.host);
    std::vector<BvLayoutCell> layout = board_test::BlockLayout(2, 2, 10, 8);
    layout[5 * kBoardRows + 5] = BvLayoutCell{c.kind, 0};
    board.Setup(layout.data());
    world.RunLevel(10.0f);
    world.ClearSounds();
    BvPiece& cell = board.GetCell(5, 5);
    const int flags = cell.Destroy(0, false);
    EXPECT_NE(flags, 0) << c.debris;
    EXPECT_EQ(world.PlayedSounds(), std::vector<std::string>{c.sound}) << c.debris;
    std::vector<BvLevelElement*> thrown;
    for (BvLevelElement* element : world.Elements(c.debris))
      if (element->GetDynType() == 2) thrown.push_back(element);
    ASSERT_EQ(thrown.size(), 1u) << c.debris;
    BvLevelElement* debris = thrown[0];
    EXPECT_EQ(debris->GetPosition(), CellToScreen(5, 5)) << c.debris;
    EXPECT_EQ(debris->GetLayer(), 4) << c.debris;
    EXPECT_FLOAT_EQ(debris->GetRotation(), c.rotation) << c.debris;
    EXPECT_FLOAT_EQ(debris->GetVelocity().Y, 5.0f) << c.debris << " is thrown upwards";
    std::vector<std::string> fades{"fadeout 4 after 1000 remove"};
    if (c.kind == kBackCage) fades.push_back("zoom 1.5 at 5 effect 0");
    EXPECT_EQ(bv::test::DescribeBehaviors(*debris), fades) << c.debris;
    const std::vector<BvLevelElement*> flashes = world.Elements("whiteeffect");
    ASSERT_EQ(flashes.size(), c.flash ? 1u : 0u) << c.debris;
    if (c.flash) {
      EXPECT_EQ(flashes[0]->GetLayer(), 2) << c.debris;
      EXPECT_EQ(flashes[0]->GetPosition(), CellToScreen(5, 5)) << c.debris;
      EXPECT_EQ(bv::test::DescribeBehaviors(*flashes[0]),
                (std::vector<std::string>{"fadein 20 after 0", "wait", "fadeout 20 after 0 remove"}))
          << c.debris;
    }
    BvLevelElement* back = cell.GetBackgroundSprite();
    if (!c.after) {
      EXPECT_EQ(back, nullptr) << c.debris;
      continue;
    }
    ASSERT_NE(back, nullptr) << c.debris;
    EXPECT_EQ(back->GetSourceElement()->GetNameString(), c.after) << c.debris;
    EXPECT_EQ(back->GetColor().color, 0xFFFFFFFFu) << c.debris;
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
// longer run or a cascade) at 0.6 of its size for ten seconds at most, and
// its picture is thrown up off the board over the other debris.
TEST(BackgroundImages, ADestroyedPieceExplodesAndIsThrownOff) {
  for (int extra : {0, 1}) {
    bv::test::BoardWorld world;
    BvLayout board(&world.host);
    board.Setup(board_test::BlockLayout(2, 2, 10, 8).data());
    BvPiece& cell = board.GetCell(5, 5);
    const std::string piece = "P" + std::to_string(cell.colour);
    world.RunLevel(10.0f);
    cell.Destroy(extra, false);
    const std::vector<BvLevelElement*> explosions = world.Elements(extra < 1 ? "explo1png" : "explo1");
    ASSERT_EQ(explosions.size(), 1u) << extra;
    EXPECT_EQ(world.CountElements(extra < 1 ? "explo1" : "explo1png"), 0) << extra;
    BvLevelElement* explosion = explosions[0];
    EXPECT_EQ(explosion->GetPosition(), CellToScreen(5, 5));
    EXPECT_EQ(explosion->GetLayer(), 4);
    EXPECT_EQ(explosion->GetScale(), irr::core::vector2df(0.6f, 0.6f));
    std::vector<BvLevelElement*> thrown;
    for (BvLevelElement* element : world.Elements(piece.c_str()))
      if (element->GetDynType() == 2) thrown.push_back(element);
    ASSERT_EQ(thrown.size(), 1u) << extra;
    EXPECT_EQ(thrown[0]->GetLayer(), 5);
    EXPECT_FLOAT_EQ(thrown[0]->GetVelocity().Y, 5.0f);
    EXPECT_EQ(bv::test::DescribeBehaviors(*thrown[0]), std::vector<std::string>{"fadeout 4 after 1000 remove"});
    for (int i = 0; i < 99; ++i) world.RunLevel(100.0f);
    EXPECT_EQ(world.Elements(extra < 1 ? "explo1png" : "explo1").size(), 1u) << "at 9.9 s";
    world.RunLevel(200.0f);
    EXPECT_EQ(world.Elements(extra < 1 ? "explo1png" : "explo1").size(), 0u) << "gone at 10.1 s";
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

// A freed creature: two lights rise from the cage after 0.8 s over
// everything, swaying in opposite phase; the big one plays "freeluminos"
// half a second after it shows and climbs a little faster than the small
// golden one.
TEST(FreedCreature, TwoLightsRiseFromTheOpenedCage) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  board.Reset();
  board.GetCell(8, 6).background = kBackCage;
  board.Luminos(8, 6);
  const std::vector<BvLevelElement*> lights = world.Elements("luminos");
  ASSERT_EQ(lights.size(), 2u);
  BvLevelElement* big = lights[0];
  BvLevelElement* small = lights[1];
  for (BvLevelElement* light : lights) {
    EXPECT_EQ(light->GetPosition(), CellToScreen(8, 6));
    EXPECT_EQ(light->GetLayer(), 7);
    EXPECT_FLOAT_EQ(light->GetStartDelay(), 800.0f);
  }
  EXPECT_EQ(big->GetScale(), irr::core::vector2df(1.2f, 1.2f));
  EXPECT_EQ(small->GetScale(), irr::core::vector2df(0.9f, 0.9f));
  EXPECT_EQ(big->GetColor().color, 0xFFFFFFFFu);
  EXPECT_EQ(small->GetColor().color, 0xFFFFC878u);
  EXPECT_EQ(bv::test::DescribeBehaviors(*big),
            (std::vector<std::string>{"cosx 100 at 800 phase 1.5708", "moveto", "sound after 500"}));
  EXPECT_EQ(bv::test::DescribeBehaviors(*small), (std::vector<std::string>{"cosx 50 at 800 phase 4.71239", "moveto"}));
  for (int i = 0; i < 80; ++i) world.RunLevel(10.0f);
  EXPECT_FALSE(world.Played("freeluminos"));
  const float startY = big->GetPosition().Y;
  for (int i = 0; i < 49; ++i) world.RunLevel(10.0f);
  EXPECT_FALSE(world.Played("freeluminos")) << "0.49 s after showing";
  for (int i = 0; i < 2; ++i) world.RunLevel(10.0f);
  EXPECT_TRUE(world.Played("freeluminos")) << "0.51 s after showing";
  const float bigRise = big->GetPosition().Y - startY, smallRise = small->GetPosition().Y - startY;
  EXPECT_GT(smallRise, 0.0f) << "up the screen";
  EXPECT_NEAR(bigRise / smallRise, 1.8f / 1.7f, 1e-3f);
}

// The opened cage's row and column explode from two cells away outwards,
// 150 ms apart, inside columns 1 to 15 and rows 1 to 12, over the board; a
// backfill there is cleared with its points shown as its explosion goes.
TEST(FreedCreature, TheCagesLinesExplodeOutwardsInTurn) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  board.Reset();
  DrawPieces(board, {"12345123.12345123"}, 0, 6);
  DrawPieces(board, {"1", "2", "3", "4", "5", "1", ".", "3", "4", "5", "1", "2", "3"}, 8, 0);
  board.GetCell(8, 6).background = kBackCage;
  board.GetCell(4, 6).background = kBackFill;
  board.Luminos(8, 6);
  std::map<std::pair<int, int>, float> delays;
  for (BvLevelElement* explosion : world.Elements("explo1")) {
    const irr::core::vector2df at = explosion->GetPosition();
    const int c = int(std::lround((at.X + 350) / 44)), r = int(std::lround((257 - at.Y) / 44));
    delays[{c, r}] = explosion->GetStartDelay();
    EXPECT_EQ(explosion->GetLayer(), 6) << c << "," << r;
    EXPECT_EQ(explosion->GetScale(), irr::core::vector2df(1, 1)) << c << "," << r;
    EXPECT_EQ(bv::test::DescribeBehaviors(*explosion), (std::vector<std::string>{"expire", "sound"})) << c << "," << r;
  }
  std::map<std::pair<int, int>, float> expected;
  for (int i = 0; i < 6; ++i) expected[{6 - i, 6}] = expected[{10 + i, 6}] = 150.0f * i;
  for (int i = 0; i < 4; ++i) expected[{8, 4 - i}] = 150.0f * i;
  for (int i = 0; i < 5; ++i) expected[{8, 8 + i}] = 150.0f * i;
  EXPECT_EQ(delays, expected);
  const std::vector<BvLevelElement*> points = world.Elements("pt15");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0]->GetPosition(), CellToScreen(4, 6));
  EXPECT_FLOAT_EQ(points[0]->GetStartDelay(), 300.0f);
  // Each explosion's own sound as it goes off.
  world.ClearSounds();
  for (int i = 0; i < 5; ++i) world.RunLevel(10.0f);
  EXPECT_EQ(world.PlayCount("explo1"), 4) << "the four first of their lines";
  // Ten seconds each at most.
  for (int i = 0; i < 985; ++i) world.RunLevel(10.0f);
  EXPECT_EQ(world.CountElements("explo1"), 21) << "9.9 s";
  for (int i = 0; i < 15; ++i) world.RunLevel(10.0f);
  EXPECT_EQ(world.CountElements("explo1"), 17) << "10.05 s: the first four are gone";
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
    return board.GetCell(c, r).GetBackgroundSprite()->GetSourceElement()->GetNameString();
  };
  EXPECT_EQ(image(4, 4), "backcleartl");
  EXPECT_EQ(image(5, 4), "backclearct") << "a backfill up-left only";
  EXPECT_EQ(image(5, 5), "backclear");
  EXPECT_EQ(image(4, 2), "backcleart") << "no cell above";
  EXPECT_EQ(image(2, 2), "backcleartl") << "no cells above and left";
  EXPECT_EQ(image(4, 3), "backfill");
}

}  // namespace
