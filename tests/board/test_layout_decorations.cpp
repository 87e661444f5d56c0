// The frame round the playable cells, the spell gauges' locks, the
// selection corners and the achievement notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/board_grid.h"
#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "game/board/layout.h"
#include "game/board/layout_decorations.h"
#include "support/behavior_list.h"
#include "support/board_world.h"

namespace {

using board_test::MakeLayout;

// The spell panel the gauges and padlocks hang on; null when the level
// refused it.
BvLevelElement* AddSpellPanel(bv::test::BoardWorld& world) {
  auto* panel = new BvLevelElement(world.manager());
  panel->SetName("sortgui");
  return world.level()->AddObject(panel) ? panel : nullptr;
}

std::string Join(const std::vector<const char*>& names) {
  std::string out;
  for (const char* name : names) out += std::string(out.empty() ? "" : " ") + name;
  return out;
}

TEST(BoardFrame, TheNeighbourMaskChoosesThePieces) {
  struct Case {
    int mask;
    const char* names;
  };
  const Case cases[] = {
      {0, ""},
      {8, "bright"},
      {16, "bleft"},
      {2, "bbottom"},
      {64, "btop"},
      {1, "bbottomright"},
      {4, "bbottomleft"},
      {32, "btopright"},
      {128, "btopleft"},
      {2 | 8, "bright bbottom binnertopleft"},
      {2 | 16, "bleft bbottom binnertopright"},
      {64 | 8, "bright btop binnerbottomleft"},
      {64 | 16, "bleft btop binnerbottomright"},
      {1 | 2, "bbottom"},
      {255, "bright bleft bbottom btop binnertopleft binnertopright binnerbottomleft binnerbottomright"},
  };
  for (const Case& c : cases) EXPECT_EQ(Join(BvLayout::FrameSpriteNames(c.mask)), c.names) << c.mask;
}

TEST(BoardFrame, ASinglePlayableCellIsFramedOnAllSides) {
  // One playable cell at (5, 5).
  std::vector<BvLayoutCell> layout(kBoardCells);
  layout[5 * kBoardRows + 5] = BvLayoutCell{2, 1};
  std::string around;
  for (int r = 4; r <= 6; ++r) {
    for (int c = 4; c <= 6; ++c) {
      if (c == 5 && r == 5) continue;
      around += Join(BvLayout::FrameSpriteNames(BvLayout::FrameMask(layout.data(), c, r))) + ";";
    }
  }
  EXPECT_EQ(around, "btopleft;btop;btopright;bleft;bright;bbottomleft;bbottom;bbottomright;");

  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  board.Setup(layout.data());
  EXPECT_EQ(board.GetFrameSprites().size(), 8u);
}

// A piece on a chain or in a cage is played like any other: the frame runs
// round its cell. A chain cell without a piece (a turtle's, grown into a
// hole) stays outside, framed like the hole it bridges.
TEST(BoardFrame, CellsThatStartWithAPieceAreInsideTheFrame) {
  // Row 5: a backfill, a chain with a piece, a cage with a piece, an empty chain.
  std::vector<BvLayoutCell> layout(kBoardCells);
  layout[4 * kBoardRows + 5] = BvLayoutCell{kBackFill, 1};
  layout[5 * kBoardRows + 5] = BvLayoutCell{kBackChainH, 1};
  layout[6 * kBoardRows + 5] = BvLayoutCell{kBackCage, 1};
  layout[7 * kBoardRows + 5] = BvLayoutCell{kBackChainH, 0};
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  board.Setup(layout.data());
  auto framedAt = [&](int c, int r) {
    std::string names;
    for (const BvLevelElement* piece : board.GetFrameSprites())
      if (piece->GetPosition() == CellToScreen(c, r)) names += std::string(names.empty() ? "" : " ") +
                                                              piece->GetSourceElement()->GetName();
    return names;
  };
  for (int c = 4; c <= 6; ++c) {
    EXPECT_EQ(framedAt(c, 5), "") << "column " << c << " holds a piece";
    EXPECT_EQ(framedAt(c, 4), "btop") << "above column " << c;
    EXPECT_EQ(framedAt(c, 6), "bbottom") << "below column " << c;
  }
  EXPECT_EQ(framedAt(3, 5), "bleft");
  EXPECT_EQ(framedAt(7, 5), "bright") << "the empty chain is outside";
}

TEST(BoardFrame, NothingIsFramedOutsideTheBoard) {
  // Column 0 playable from row 0 to row 11.
  std::vector<BvLayoutCell> layout(kBoardCells);
  for (int r = 0; r < kBoardRows - 1; ++r) layout[r] = BvLayoutCell{1, 1};
  EXPECT_EQ(BvLayout::FrameMask(layout.data(), 0, 12), 2) << "no left-hand bits in column 0";
  EXPECT_EQ(Join(BvLayout::FrameSpriteNames(2)), "bbottom");
  EXPECT_EQ(BvLayout::FrameMask(layout.data(), 1, 0), 8 | 32) << "no upper bits in row 0";
  EXPECT_EQ(BvLayout::FrameMask(layout.data(), 16, 5), 0);
}

// The frame's pieces stand on their cells among the backgrounds and fade
// in with the board.
TEST(BoardFrame, ThePiecesFadeInOnTheirCells) {
  std::vector<BvLayoutCell> layout(kBoardCells);
  layout[5 * kBoardRows + 5] = BvLayoutCell{2, 1};
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  board.Setup(layout.data());
  ASSERT_EQ(board.GetFrameSprites().size(), 8u);
  const std::vector<BvLevelElement*> right = world.Elements("bright");
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0]->GetPosition(), CellToScreen(6, 5)) << "right of the cell";
  for (BvLevelElement* piece : board.GetFrameSprites()) {
    EXPECT_EQ(piece->GetLayer(), 2);
    EXPECT_EQ(bv::test::DescribeBehaviors(*piece), std::vector<std::string>{"colour 00ffffff>ffffffff 5 after 0"});
  }
}

// The gauges sit on the panel at -124 + 48.6 x i, 18 pixels down, a fifth
// taller, fading in; a locked spell's padlock 9 pixels up, over everything.
TEST(SpellGauges, GaugesAndPadlocksSitInTheirPlacesOnThePanel) {
  bv::test::BoardWorld world;
  BvLevelElement* panel = AddSpellPanel(world);
  ASSERT_NE(panel, nullptr);
  world.host.profile.world = 3;
  world.host.profile.level = 0;
  BvLayout board(&world.host);
  board.Setup(board_test::BlockLayout(4, 4, 6, 6).data());
  for (int i = 0; i < kSpellCount; ++i) {
    const BvSpellRecord& spell = board.GetSpells()[i];
    ASSERT_NE(spell.gaugeBack, nullptr);
    EXPECT_NEAR(spell.gaugeBack->GetLocalPosition().X, -124 + 48.6f * i, 1e-3f) << i;
    EXPECT_FLOAT_EQ(spell.gaugeBack->GetLocalPosition().Y, -18) << i;
    EXPECT_EQ(spell.gaugeBack->GetScale(), irr::core::vector2df(1, 1.2f)) << i;
    EXPECT_EQ(spell.gaugeBack->GetLayer(), 7) << i;
    EXPECT_EQ(spell.gauge->GetLayer(), 7) << i;
    for (BvLevelElement* element : {spell.gaugeBack, spell.gauge})
      EXPECT_EQ(bv::test::DescribeBehaviors(*element), std::vector<std::string>{"fadein 5 after 0"}) << i;
  }
  const std::vector<BvLevelElement*> locks = world.Elements("locksort");
  ASSERT_EQ(locks.size(), 3u) << "spells 3 to 5";
  for (size_t k = 0; k < locks.size(); ++k) {
    EXPECT_EQ(locks[k]->GetParent(), panel);
    EXPECT_NEAR(locks[k]->GetLocalPosition().X, -124 + 48.6f * (k + 3), 1e-3f) << k;
    EXPECT_FLOAT_EQ(locks[k]->GetLocalPosition().Y, 9) << k;
    EXPECT_EQ(locks[k]->GetLayer(), 7) << k;
  }
}

TEST(SpellGauges, SpellsUnlockWorldByWorld) {
  struct Case {
    int world, level;
    const char* locked;  // spells 0..5
  };
  const Case cases[] = {
      {0, 0, "111111"}, {0, 2, "011111"}, {2, 0, "001111"}, {2, 2, "000111"}, {5, 0, "000001"}, {5, 3, "000000"}};
  for (const Case& c : cases) {
    bv::test::BoardWorld world;
    BvLevelElement* panel = AddSpellPanel(world);
    ASSERT_NE(panel, nullptr);
    world.host.profile.world = c.world;
    world.host.profile.level = c.level;
    BvLayout board(&world.host);
    board.Setup(board_test::BlockLayout(4, 4, 6, 6).data());
    std::string locked;
    for (BvSpellRecord& spell : board.GetSpells()) {
      locked += spell.locked ? '1' : '0';
      ASSERT_NE(spell.gauge, nullptr);
      EXPECT_EQ(spell.gauge->GetParent(), spell.gaugeBack);
      EXPECT_EQ(spell.gaugeBack->GetParent(), panel);
      EXPECT_FLOAT_EQ(spell.gauge->GetScale().X, 0.0f) << "empty";
    }
    EXPECT_EQ(locked, c.locked) << c.world << "," << c.level;
    EXPECT_EQ(world.CountElements("locksort"), int(std::count(locked.begin(), locked.end(), '1')));
  }
}

// The time gauge is shown from the set-up on only in time mode, before the
// board's first update.
TEST(TimeGauge, ShownAtTheSetUpOnlyInTimeMode) {
  for (const uint8_t timeMode : {uint8_t(0), uint8_t(1)}) {
    bv::test::BoardWorld world;
    world.host.profile.timeMode = timeMode;
    BvLayout board(&world.host);
    board.Setup(board_test::BlockLayout(4, 4, 6, 6).data());
    ASSERT_NE(board.GetGaugeBar(), nullptr);
    EXPECT_EQ(board.GetGaugeBar()->IsVisible(), timeMode != 0) << "time mode " << int(timeMode);
  }
}

// The time gauge stands at the right edge, narrowed to 0.9: its back and
// front over the board, the bar between them, all fading in.
TEST(TimeGauge, StandsAtTheRightEdgeWithItsBarBetweenBackAndFront) {
  bv::test::BoardWorld world;
  world.host.profile.timeMode = 1;
  BvLayout board(&world.host);
  board.Setup(board_test::BlockLayout(4, 4, 6, 6).data());
  const std::vector<BvLevelElement*> backs = world.Elements("timegaugeback");
  const std::vector<BvLevelElement*> fronts = world.Elements("timegaugefront");
  ASSERT_EQ(backs.size(), 1u);
  ASSERT_EQ(fronts.size(), 1u);
  BvLevelElement* bar = board.GetGaugeBar();
  EXPECT_EQ(backs[0]->GetPosition(), irr::core::vector2df(380, 0));
  EXPECT_EQ(bar->GetParent(), backs[0]);
  EXPECT_EQ(fronts[0]->GetParent(), backs[0]);
  struct Case {
    BvLevelElement* element;
    int layer;
  };
  for (const Case& c : {Case{backs[0], 7}, Case{bar, 6}, Case{fronts[0], 7}}) {
    EXPECT_EQ(c.element->GetLayer(), c.layer);
    EXPECT_EQ(c.element->GetScale(), irr::core::vector2df(0.9f, 1));
    EXPECT_EQ(bv::test::DescribeBehaviors(*c.element), std::vector<std::string>{"fadein 5 after 0"});
  }
  EXPECT_EQ(bar->GetPosition(), irr::core::vector2df(380, 0)) << "on its back";
}

// The tooltip waits hidden, its "galaxy16" text left-aligned inside it.
TEST(SpellGauges, TheTooltipWaitsHidden) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  board.Setup(board_test::BlockLayout(4, 4, 6, 6).data());
  const std::vector<BvLevelElement*> tips = world.Elements("tooltip");
  ASSERT_EQ(tips.size(), 1u);
  BvLevelElement* text = board.GetTooltipText();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->GetSourceElement(), nullptr);
  EXPECT_EQ(text->GetSourceElement()->GetNameString(), "galaxy16");
  EXPECT_EQ(text->GetParent(), tips[0]);
  EXPECT_EQ(text->GetTextAlign(), 0);
  for (BvLevelElement* element : {tips[0], text}) {
    EXPECT_FALSE(element->IsVisible());
    EXPECT_EQ(element->GetLayer(), 7);
  }
  EXPECT_FALSE(board.IsTooltipShown());
}

TEST(SpellGauges, APadlockIsOpaqueFromTheFirstFrame) {
  // The spell icons are painted on the panel, which is opaque as soon as it
  // shows: a padlock drawn any fainter lets a locked spell look open.
  bv::test::BoardWorld world;
  BvLevelElement* panel = AddSpellPanel(world);
  ASSERT_NE(panel, nullptr);
  world.host.profile.world = 2;
  world.host.profile.level = 0;
  BvLayout board(&world.host);
  board.Setup(board_test::BlockLayout(4, 4, 6, 6).data());
  auto lockAlphas = [&world] {
    std::string alphas;
    for (const BvLevelElement* element : world.Elements("locksort")) {
      const bool shown = element->IsVisible() && element->GetColor().getAlpha() == 255;
      alphas += shown ? 'o' : '.';
    }
    return alphas;
  };
  EXPECT_EQ(lockAlphas(), "oooo") << "as made";
  for (float ms : {1.0f, 16.0f, 100.0f, 400.0f}) {
    world.RunLevel(ms);
    EXPECT_EQ(lockAlphas(), "oooo") << "after a frame of " << ms << " ms";
  }
}

TEST(SelectionCorners, TheyFollowTheSelectedCellAndBreathe) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  board.Setup(board_test::BlockLayout(4, 4, 8, 8).data());
  ASSERT_EQ(board.GetSelectionCorners().size(), 4u);
  for (BvLevelElement* corner : board.GetSelectionCorners()) EXPECT_FALSE(corner->IsVisible());
  board.GetCell(5, 6).Click();
  const irr::core::vector2df centre = CellToScreen(5, 6);
  const float expected[4][2] = {{-14, 15}, {10, 15}, {-14, -9}, {10, -9}};
  // Each corner its own picture, over everything, a tenth larger; it
  // breathes a pixel each way, opposite corners in opposite phase, and
  // fades in after 100 ms.
  const char* const pictures[4] = {"seltopleft", "seltopright", "selbottomleft", "selbottomright"};
  const std::vector<std::string> breaths[4] = {
      {"siny 1 at 100 phase 0", "cosx 1 at 100 phase 1.5708", "colour 00ffffff>ffffffff 20 after 100"},
      {"siny 1 at 100 phase 0", "cosx 1 at 100 phase 4.71239", "colour 00ffffff>ffffffff 20 after 100"},
      {"siny 1 at 100 phase 3.14159", "cosx 1 at 100 phase 1.5708", "colour 00ffffff>ffffffff 20 after 100"},
      {"siny 1 at 100 phase 3.14159", "cosx 1 at 100 phase 4.71239", "colour 00ffffff>ffffffff 20 after 100"}};
  for (int i = 0; i < 4; ++i) {
    BvLevelElement* corner = board.GetSelectionCorners()[i];
    EXPECT_TRUE(corner->IsVisible());
    EXPECT_FLOAT_EQ(corner->GetLocalPosition().X, centre.X + expected[i][0]) << i;
    EXPECT_FLOAT_EQ(corner->GetLocalPosition().Y, centre.Y + expected[i][1]) << i;
    EXPECT_EQ(corner->GetSourceElement()->GetNameString(), pictures[i]);
    EXPECT_EQ(corner->GetLayer(), 7) << i;
    EXPECT_EQ(corner->GetScale(), irr::core::vector2df(1.1f, 1.1f)) << i;
    EXPECT_EQ(bv::test::DescribeBehaviors(*corner), breaths[i]) << i;
  }
  board.GetCell(7, 7).Click();  // the selection moves
  for (BvLevelElement* corner : board.GetSelectionCorners()) EXPECT_EQ(corner->GetBehaviors().size(), 3u);
  board.ClearSelection();
  for (BvLevelElement* corner : board.GetSelectionCorners()) {
    EXPECT_FALSE(corner->IsVisible());
    EXPECT_TRUE(corner->GetBehaviors().empty());
  }
}

}  // namespace
