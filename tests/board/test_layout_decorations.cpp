// The frame round the playable cells, the spell gauges' locks, the
// selection corners and the achievement notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/board_grid.h"
#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "game/board/layout.h"
#include "game/board/layout_decorations.h"
#include "support/board_world.h"
#include "support/element_finders.h"
#include "support/fades.h"
#include "support/sampler.h"

namespace {

using board_test::MakeLayout;
using bv::test::Appearance;
using bv::test::Track;

constexpr float kStepMs = bv::test::kSampleFrameMs;

// The elements' looks frame by frame through the level pass, from now until
// the moment untilMs.
std::vector<Track> Frames(bv::test::BoardWorld& world, const std::vector<BvLevelElement*>& elements, float untilMs) {
  return bv::test::SampleEveryFrame(world.manager(), bv::test::LevelPass(world.manager()), elements, untilMs);
}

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
                                                              bv::test::PictureOf(*piece);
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

// The frame's pieces stand on their cells among the backgrounds, under the
// pieces, and fade in with the board.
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
  std::vector<BvLevelElement*> followed = board.GetFrameSprites();
  followed.push_back(board.GetCell(5, 5).GetSprite());
  const std::vector<Track> tracks = Frames(world, followed, 2500.0f);
  const Track& piece = tracks.back();
  for (size_t i = 0; i + 1 < tracks.size(); ++i) {
    EXPECT_TRUE(bv::test::FadesIn(tracks[i], 0, 1000)) << i;
    EXPECT_TRUE(piece.DrawnOver(tracks[i], 2500)) << i << " under the pieces";
  }
}

// The gauges stand in a row on the panel, evenly spaced, taller than wide,
// over the board, fading in with it; a locked spell's padlock sits over its
// gauge's place, above the gauge, over everything. The spells' pictures
// are painted on the panel where the padlocks sit: a point there, over a
// gauge, is that gauge's spell.
TEST(SpellGauges, GaugesAndPadlocksSitInTheirPlacesOnThePanel) {
  bv::test::BoardWorld world;
  BvLevelElement* panel = AddSpellPanel(world);
  ASSERT_NE(panel, nullptr);
  world.host.profile.world = 3;
  world.host.profile.level = 0;
  BvLayout board(&world.host);
  board.Setup(board_test::BlockLayout(4, 4, 6, 6).data());
  std::vector<BvLevelElement*> followed;
  for (int i = 0; i < kSpellCount; ++i) {
    const BvSpellRecord& spell = board.GetSpells()[i];
    ASSERT_NE(spell.gaugeBack, nullptr);
    ASSERT_NE(spell.gauge, nullptr);
    followed.push_back(spell.gaugeBack);
    followed.push_back(spell.gauge);
  }
  const std::vector<BvLevelElement*> locks = world.Elements("locksort");
  ASSERT_EQ(locks.size(), 3u) << "spells 3 to 5";
  for (BvLevelElement* lock : locks) followed.push_back(lock);
  followed.push_back(board.GetCell(5, 5).GetSprite());
  const std::vector<Track> tracks = Frames(world, followed, 2500.0f);
  const Track& piece = tracks.back();
  float spacing = 0.0f;
  for (int i = 0; i < kSpellCount; ++i) {
    const Track& back = tracks[2 * i];
    const Track& bar = tracks[2 * i + 1];
    const Appearance look = back.At(2500);
    if (i > 0) {
      const float step = look.at.X - tracks[2 * i - 2].At(2500).at.X;
      if (i == 1) spacing = step;
      EXPECT_GT(step, 0.0f) << i << " left to right";
      EXPECT_NEAR(step, spacing, 0.5f) << i << " evenly spaced";
      EXPECT_FLOAT_EQ(look.at.Y, tracks[0].At(2500).at.Y) << i << " in a row";
    }
    EXPECT_GT(look.size.Y, 1.1f * look.size.X) << i << " taller than wide";
    EXPECT_TRUE(back.DrawnOver(piece, 2500)) << i << " over the board";
    EXPECT_TRUE(bv::test::FadesIn(back, 0, 1000)) << i;
    EXPECT_TRUE(bv::test::FadesIn(bar, 0, 1000)) << i;
  }
  for (size_t k = 0; k < locks.size(); ++k) {
    const Track& lock = tracks[2 * kSpellCount + k];
    const Appearance gauge = tracks[2 * (k + 3)].At(2500);
    EXPECT_EQ(locks[k]->GetParent(), panel);
    EXPECT_NEAR(lock.At(2500).at.X, gauge.at.X, 0.5f) << k << " over its spell's place";
    EXPECT_GT(lock.At(2500).at.Y, gauge.at.Y) << k << " above the gauge";
    EXPECT_TRUE(lock.DrawnOver(tracks[2 * (k + 3) + 1], 2500)) << k << " over the gauge";
    EXPECT_TRUE(lock.DrawnOver(piece, 2500)) << k;
  }
  const float picturesRow = tracks[2 * kSpellCount].At(2500).at.Y;
  for (int i = 0; i < kSpellCount; ++i) {
    world.MoveCursorTo(tracks[2 * i].At(2500).at.X, picturesRow);
    EXPECT_EQ(board.SpellUnderCursor(), i) << "over gauge " << i << ", at the padlocks' height";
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

// The time gauge stands at the right edge, half-way up, narrowed: its back
// and front over the bar, the front over the back, all over the board and
// fading in with it; the bar stands on its back.
TEST(TimeGauge, StandsAtTheRightEdgeWithItsBarUnderBackAndFront) {
  bv::test::BoardWorld world;
  world.host.profile.timeMode = 1;
  BvLayout board(&world.host);
  board.Setup(board_test::BlockLayout(4, 4, 6, 6).data());
  const std::vector<BvLevelElement*> backs = world.Elements("timegaugeback");
  const std::vector<BvLevelElement*> fronts = world.Elements("timegaugefront");
  ASSERT_EQ(backs.size(), 1u);
  ASSERT_EQ(fronts.size(), 1u);
  BvLevelElement* bar = board.GetGaugeBar();
  EXPECT_EQ(bar->GetParent(), backs[0]);
  EXPECT_EQ(fronts[0]->GetParent(), backs[0]);
  const std::vector<Track> tracks = Frames(world, {backs[0], bar, fronts[0], board.GetCell(5, 5).GetSprite()}, 2500.0f);
  const Track& back = tracks[0];
  const Track& barTrack = tracks[1];
  const Track& front = tracks[2];
  const Appearance look = back.At(2500);
  EXPECT_GT(look.at.X, 400.0f - kCellSize) << "at the right edge";
  EXPECT_LT(look.at.X + look.size.X / 2, 400.0f + 1.0f) << "inside the window";
  EXPECT_LT(std::fabs(look.at.Y), 1.0f) << "half-way up";
  EXPECT_LT(look.size.X, look.size.Y) << "narrowed";
  EXPECT_EQ(barTrack.At(2500).at, look.at) << "the bar on its back";
  EXPECT_TRUE(back.DrawnOver(barTrack, 2500));
  EXPECT_TRUE(front.DrawnOver(barTrack, 2500));
  EXPECT_TRUE(front.DrawnOver(back, 2500));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(tracks[i].DrawnOver(tracks[3], 2500)) << i << " over the board";
    EXPECT_TRUE(bv::test::FadesIn(tracks[i], 0, 1000)) << i;
  }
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
  for (BvLevelElement* element : {tips[0], text}) EXPECT_FALSE(bv::test::LookOf(element).drawn);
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

// The selection: four corners, each its own picture in its own quarter of
// the selected cell, over everything; they fade in a moment after the press
// and breathe round the cell (opposite corners moving apart and together)
// while its centre stays put. A moved selection goes with the new cell and
// breathes the same; a cleared one hides and rests.
TEST(SelectionCorners, TheyFollowTheSelectedCellAndBreathe) {
  bv::test::BoardWorld world;
  BvLayout board(&world.host);
  board.Setup(board_test::BlockLayout(4, 4, 8, 8).data());
  ASSERT_EQ(board.GetSelectionCorners().size(), 4u);
  world.RunLevel(3000.0f);  // the board has faded in
  for (BvLevelElement* corner : board.GetSelectionCorners()) EXPECT_FALSE(bv::test::LookOf(corner).drawn);
  const char* const pictures[4] = {"seltopleft", "seltopright", "selbottomleft", "selbottomright"};
  struct Cell {
    int column, row;
  };
  for (const Cell cell : {Cell{5, 6}, Cell{7, 7}}) {
    board.GetCell(cell.column, cell.row).Click();
    std::vector<BvLevelElement*> followed = board.GetSelectionCorners();
    followed.push_back(board.GetCell(cell.column, cell.row).GetSprite());
    const std::vector<Track> tracks = Frames(world, followed, 2000.0f);
    const irr::core::vector2df centre = CellToScreen(cell.column, cell.row);
    const Track& piece = tracks[4];
    for (int i = 0; i < 4; ++i) {
      const Track& corner = tracks[i];
      const Appearance look = corner.At(1000);
      const irr::core::vector2df off = look.at - centre;
      EXPECT_EQ(look.picture, pictures[i]);
      EXPECT_EQ(off.X > 0, i % 2 == 1) << i << ": its side of the cell";
      EXPECT_EQ(off.Y < 0, i / 2 == 1) << i << ": its half of the cell";
      EXPECT_LT(std::fabs(off.X), kCellSize / 2) << i << " within the cell";
      EXPECT_LT(std::fabs(off.Y), kCellSize / 2) << i << " within the cell";
      EXPECT_TRUE(corner.DrawnOver(piece, 1000)) << i << " over the piece";
      EXPECT_TRUE(bv::test::FadesIn(corner, 100, 250)) << i;
      EXPECT_TRUE(corner.Between(500, 2000).SwaysWithin(2.0f)) << i << " breathes";
    }
    // Opposite corners move apart and together; the square's centre stays.
    float nearest = 1e9f, farthest = 0.0f;
    const irr::core::vector2df middle = (tracks[0].At(500).at + tracks[3].At(500).at) / 2;
    for (float ms = 500.0f; ms <= 2000.0f; ms += kStepMs) {
      const float across = (tracks[0].At(ms).at - tracks[3].At(ms).at).getLength();
      nearest = std::min(nearest, across);
      farthest = std::max(farthest, across);
      EXPECT_LT(((tracks[0].At(ms).at + tracks[3].At(ms).at) / 2 - middle).getLength(), 0.1f) << ms;
    }
    EXPECT_GT(farthest - nearest, 1.0f) << "the corners breathe";
    EXPECT_LT(farthest - nearest, 6.0f) << "a pixel or so each way";
  }
  board.ClearSelection();
  const std::vector<Track> cleared = Frames(world, board.GetSelectionCorners(), 1000.0f);
  for (const Track& corner : cleared) {
    EXPECT_FALSE(corner.Last().drawn);
    EXPECT_TRUE(corner.StaysStill());
  }
}

}  // namespace
