// Spell charging, readiness and halos, the panel's click mapping, casting
// and the panel's tooltip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "board/board_grid.h"
#include "engine/level/behavior.h"
#include "engine/level/element.h"
#include "engine/level/registries.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/fade_behaviors.h"
#include "engine/resources/lang_table.h"
#include "engine/resources/sprite.h"
#include "game/board/board_geometry.h"
#include "game/board/layout.h"
#include "game/core/tip_bits.h"
#include "support/board_world.h"
#include "support/fades.h"
#include "support/list_items.h"
#include "support/sampler.h"

namespace {

using board_test::BlockLayout;

using bv::test::Appearance;
using bv::test::Track;

constexpr float kFrameMs = bv::test::kSampleFrameMs;
using bv::test::kMomentToleranceMs;

int Count(const std::vector<std::string>& sounds, const char* name) {
  return int(std::count(sounds.begin(), sounds.end(), name));
}

// Frames of the spells' charging and the level pass, as a sampler's step.
struct SpellBoard;
bv::test::Sampler::Step Charging(SpellBoard& s);

// A bluish halo in its flash colour (red over blue).
bool Flashing(const Appearance& halo) { return halo.drawn && halo.colour.getRed() > halo.colour.getBlue() + 40u; }

// The first moment the halo shows its flash.
std::optional<float> FlashStart(const Track& halo) {
  for (const Track::Sample& sample : halo.Samples())
    if (Flashing(sample.look)) return sample.ms;
  return std::nullopt;
}

// A board screen with its spell panel at the origin and a level under way.
struct SpellBoard {
  explicit SpellBoard(int worldNumber = 5, int level = 3, bool expert = false) {
    panel = new BvLevelElement(world.manager());
    panel->SetName("sortgui");
    world.level()->AddObject(panel);
    world.host.profile.world = worldNumber;
    world.host.profile.level = level;
    world.host.expert = expert;
    board = std::make_unique<BvLayout>(&world.host);
    board->Setup(BlockLayout(4, 4, 9, 9, kBackFill).data());  // backfills: not won
  }
  void Charge(int pieces) {
    for (int i = 0; i < pieces; ++i) board->ChargeSpells();
  }
  // Every unlocked spell ready, the board settled.
  void ReadyAll() {
    Charge(400);
    board->Update(kFrameMs);
    ASSERT_TRUE(board->IsSettled());
  }
  // The cursor over spell i's picture on the panel, dx pixels to the side:
  // over its gauge, at the height the padlocks sit at (the pictures are
  // painted where a locked spell's padlock covers them); onGauge: on the
  // gauge itself, under the pictures.
  void PointAtSpell(int i, float dx = 0.0f, bool onGauge = false) {
    const Appearance gauge = bv::test::LookOf(board->GetSpells()[i].gaugeBack);
    world.MoveCursorTo(gauge.at.X + dx, gauge.at.Y + (onGauge ? 0.0f : PicturesAboveGauges()));
  }
  // The distance from one gauge to the next (pixels).
  float GaugeSpacing() const {
    return bv::test::LookOf(board->GetSpells()[1].gaugeBack).at.X -
           bv::test::LookOf(board->GetSpells()[0].gaugeBack).at.X;
  }
  // How far above the gauges the padlocks sit, read once from a board whose
  // spells are all locked.
  float PicturesAboveGauges();
  std::string ReadyFlags() {
    std::string flags;
    for (const BvSpellRecord& spell : board->GetSpells()) flags += spell.ready ? '1' : '0';
    return flags;
  }

  bv::test::BoardWorld world;
  BvLevelElement* panel = nullptr;
  std::unique_ptr<BvLayout> board;
  std::optional<float> picturesAboveGauges;
};

float SpellBoard::PicturesAboveGauges() {
  if (!picturesAboveGauges) {
    SpellBoard locked(0, 0);  // world 0, level 0: every spell locked
    const std::vector<BvLevelElement*> locks = locked.world.Elements("locksort");
    if (locks.empty()) {
      ADD_FAILURE() << "no padlock on a board whose spells are locked";
      return 0.0f;
    }
    picturesAboveGauges =
        bv::test::LookOf(locks[0]).at.Y - bv::test::LookOf(locked.board->GetSpells()[0].gaugeBack).at.Y;
  }
  return *picturesAboveGauges;
}

bv::test::Sampler::Step Charging(SpellBoard& s) {
  return [&s](float ms) {
    s.board->UpdateSpellCharge(ms);
    s.world.RunLevel(ms);
  };
}

TEST(SpellCharge, EachSpellIsReadyOnlyPastItsFullCharge) {
  struct Case {
    bool expert;
    int spell;
    int pieces;  // matched pieces that make it ready; one fewer does not
  };
  const Case cases[] = {
      {false, 0, 73},  {false, 1, 98},  {false, 2, 123}, {false, 3, 148}, {false, 4, 173},
      {false, 5, 198}, {true, 0, 146},  {true, 1, 196},  {true, 2, 246},  {true, 3, 296},
      {true, 4, 346},  {true, 5, 396},
  };
  for (const Case& c : cases) {
    SpellBoard s(5, 3, c.expert);
    s.Charge(c.pieces - 1);
    s.board->UpdateSpellCharge(kFrameMs);
    EXPECT_FALSE(s.board->GetSpells()[c.spell].ready) << "expert " << c.expert << " spell " << c.spell;
    s.board->ChargeSpells();
    s.board->UpdateSpellCharge(kFrameMs);
    EXPECT_TRUE(s.board->GetSpells()[c.spell].ready) << "expert " << c.expert << " spell " << c.spell;
    if (c.spell < 5) {
      EXPECT_FALSE(s.board->GetSpells()[c.spell + 1].ready) << "the next needs more";
    }
  }
}

// A gauge grows from its left end with the charge; full, it stops growing;
// locked spells charge but never get ready. A ready spell plays
// "sortappear", shows its tip, and gets two see-through halos over its own
// gauge: one bluish turning clockwise, one white turning the other way,
// slowly (a turn every twenty seconds or so).
TEST(SpellCharge, GaugesGrowFromTheirLeftEndAndLockedSpellsNeverGetReady) {
  SpellBoard s(2, 0);  // spells 0 and 1 open, 2..5 locked
  s.world.RunLevel(2000.0f);  // the gauges have faded in
  s.Charge(40);        // a little more than half of what spell 0 needs
  s.board->UpdateSpellCharge(kFrameMs);
  const BvSpellRecord& first = s.board->GetSpells()[0];
  s.world.RunLevel(kFrameMs);
  const Appearance back = bv::test::LookOf(first.gaugeBack);
  const Appearance bar = bv::test::LookOf(first.gauge);
  EXPECT_GT(bar.size.X, 0.5f * back.size.X) << "a little more than half full";
  EXPECT_LT(bar.size.X, 0.6f * back.size.X) << "a little more than half full";
  EXPECT_NEAR(bar.screen.X - bar.size.X / 2, back.screen.X - back.size.X / 2, 1.0f) << "from its left end";
  s.Charge(1000);
  s.world.ClearSounds();
  s.board->UpdateSpellCharge(kFrameMs);
  EXPECT_EQ(s.ReadyFlags(), "110000");
  EXPECT_GT(s.board->GetSpells()[5].charge, 0.0f) << "locked spells charge all the same";
  EXPECT_EQ(s.board->GetSpells()[5].charge, s.board->GetSpells()[1].charge) << "as much as an open one";
  s.world.RunLevel(kFrameMs);
  EXPECT_NEAR(bv::test::LookOf(first.gauge).size.X, back.size.X, 1.0f) << "a full gauge stops growing";
  EXPECT_EQ(Count(s.world.PlayedSounds(), "sortappear"), 2);
  EXPECT_EQ(s.world.CountElements("halosort"), 4) << "two halos per ready spell";
  ASSERT_FALSE(s.world.host.tips.empty());
  EXPECT_EQ(s.world.host.tips.back().first, kTipSpell);
  EXPECT_NEAR(s.world.host.tips.back().second, 2000.0f, kMomentToleranceMs) << "the tip a moment later";
  std::vector<BvLevelElement*> followed;
  for (int i : {0, 1}) {
    const BvSpellRecord& spell = s.board->GetSpells()[i];
    ASSERT_NE(spell.haloA, nullptr);
    ASSERT_NE(spell.haloB, nullptr);
    EXPECT_EQ(spell.haloA->GetParent(), s.panel);
    followed.insert(followed.end(), {spell.haloA, spell.haloB, spell.gaugeBack});
  }
  const std::vector<Track> tracks = bv::test::SampleEveryFrame(s.world.manager(), Charging(s), followed, 3000.0f);
  for (int i : {0, 1}) {
    const Track& haloA = tracks[3 * i];
    const Track& haloB = tracks[3 * i + 1];
    const Track& gauge = tracks[3 * i + 2];
    for (const Track* halo : {&haloA, &haloB}) {
      const Appearance look = halo->At(1000.0f);
      EXPECT_NEAR(look.at.X, gauge.At(1000.0f).at.X, 4.0f) << "spell " << i << ": over its own gauge";
      EXPECT_LT(std::fabs(look.at.Y - gauge.At(1000.0f).at.Y), kCellSize) << "spell " << i;
      EXPECT_TRUE(halo->DrawnOver(gauge, 1000.0f)) << "spell " << i;
      EXPECT_GT(look.opacity, 0.5f) << "spell " << i << ": see-through";
      EXPECT_LT(look.opacity, 0.9f) << "spell " << i << ": see-through";
      EXPECT_TRUE(halo->TurnsOneWay()) << "spell " << i;
      const float perSecond = std::fabs(halo->Turned()) / 3.0f;
      EXPECT_GT(perSecond, 0.25f) << "spell " << i << ": a third of a radian a second";
      EXPECT_LT(perSecond, 0.45f) << "spell " << i;
    }
    EXPECT_LT(haloA.Turned(), 0.0f) << "spell " << i << ": clockwise";
    EXPECT_GT(haloB.Turned(), 0.0f) << "spell " << i << ": the other way";
    const irr::video::SColor blue = haloA.At(1000.0f).colour;
    EXPECT_GT(blue.getBlue(), std::max(blue.getRed(), blue.getGreen()) + 60u) << "spell " << i << ": bluish";
    EXPECT_TRUE(haloB.At(1000.0f).Plain()) << "spell " << i << ": white";
  }
  s.board->UpdateSpellCharge(kFrameMs);
  EXPECT_EQ(s.world.CountElements("halosort"), 4) << "a ready spell gets its halos once";
}

TEST(SpellCharge, WithoutPanelGaugesOrTheirImageSpellsStillGetReady) {
  {
    bv::test::FakeBoardHost host;  // no level manager: no gauge, no halo
    BvLayout board(&host);
    board.Reset();
    for (BvSpellRecord& spell : board.GetSpells()) spell.locked = false;
    for (int i = 0; i < 80; ++i) board.ChargeSpells();
    board.UpdateSpellCharge(kFrameMs);
    EXPECT_TRUE(board.GetSpells()[0].ready);
    EXPECT_EQ(board.GetSpells()[0].haloA, nullptr);
  }
  SpellBoard s;
  auto* bare = new BvImageElement("bare");  // an image element without sprite
  s.world.manager()->GetElements()->AddObject(bare);
  ASSERT_NE(s.board->GetSpells()[0].gauge, nullptr);
  s.board->GetSpells()[0].gauge->SetSourceElement(bare);
  // The bar's width grows with the charge, part-filled until the spell is
  // ready, full once it is.
  const BvSpellRecord& first = s.board->GetSpells()[0];
  std::vector<float> widths;
  for (int pieces : {0, 20, 20}) {
    s.Charge(pieces);
    s.board->UpdateSpellCharge(kFrameMs);
    ASSERT_FALSE(first.ready);
    widths.push_back(first.gauge->GetScale().X);
  }
  EXPECT_NEAR(widths[0], 0.0f, 0.01f) << "empty at first";
  EXPECT_GT(widths[1], widths[0]) << "grows with the charge";
  EXPECT_GT(widths[2], widths[1]) << "grows with the charge";
  EXPECT_LT(widths[2], 0.95f) << "part-filled while charging";
  s.Charge(400);
  s.board->UpdateSpellCharge(kFrameMs);
  ASSERT_TRUE(first.ready);
  EXPECT_NEAR(first.gauge->GetScale().X, 1.0f, 0.01f) << "full once ready";
}

// Every ten seconds while a spell is ready, its bluish halo flashes: it
// turns to the flash colour within a second, holds it a moment and comes
// back; the white halo stays as it is. Once the spell is cast, its halos
// fade away over half a second.
TEST(SpellCharge, TheHaloFlashRunsAlongTheReadySpellsEveryTenSeconds) {
  SpellBoard s;
  s.Charge(80);  // spell 0 only
  s.board->UpdateSpellCharge(kFrameMs);
  BvLevelElement* halo = s.board->GetSpells()[0].haloA;
  BvLevelElement* haloB = s.board->GetSpells()[0].haloB;
  ASSERT_NE(halo, nullptr);
  const std::vector<Track> tracks = bv::test::SampleEveryFrame(s.world.manager(), Charging(s), {halo, haloB}, 14000.0f);
  const Track& flashing = tracks[0];
  const std::optional<float> flash = FlashStart(flashing);
  ASSERT_TRUE(flash.has_value()) << "it flashes";
  EXPECT_GT(*flash, 10000.0f - kMomentToleranceMs) << "not before ten seconds";
  EXPECT_LT(*flash, 11000.0f + kMomentToleranceMs) << "within a second of it";
  EXPECT_TRUE(Flashing(flashing.At(11000.0f + 2 * kMomentToleranceMs))) << "in full flash";
  EXPECT_FALSE(Flashing(flashing.At(13000.0f + 2 * kMomentToleranceMs))) << "and back";
  const irr::video::SColor before = flashing.At(5000.0f).colour, after = flashing.At(14000.0f).colour;
  for (int channel : {int(after.getAlpha()) - int(before.getAlpha()), int(after.getRed()) - int(before.getRed()),
                      int(after.getGreen()) - int(before.getGreen()), int(after.getBlue()) - int(before.getBlue())})
    EXPECT_LE(std::abs(channel), 8) << "its own colour again";
  EXPECT_FALSE(FlashStart(tracks[1]).has_value()) << "only the first halo flashes";
  // Cast, the spell's halos fade away.
  s.board->StartSpell(0);
  s.board->UpdateSpellCharge(kFrameMs);
  EXPECT_EQ(s.board->GetSpells()[0].haloA, nullptr);
  const std::vector<Track> gone = bv::test::SampleEveryFrame(s.world.manager(), Charging(s), {halo, haloB}, 1000.0f);
  for (const Track& track : gone)
    EXPECT_TRUE(bv::test::FadesOut(track, 0.0f, 500.0f, bv::test::kRemoved))
        << "seen as it is cast, then fading away over half a second";
}

// A click over a spell's picture casts it; the places reach a whole place
// left of the first spell, and no further, nor past the last spell or down
// on the gauges.
TEST(SpellPanel, AClickPicksTheSpellUnderTheCursor) {
  struct Case {
    const char* what;
    int over;      // the spell whose picture the cursor is near
    float places;  // how many places to the side of it (left < 0)
    bool onGauge;
    int spell;     // -1: none starts
  };
  const Case cases[] = {
      {"the first spell", 0, 0, false, 0},
      {"a place left of the first spell counts as the first", 0, -1, false, 0},
      {"two places to the left", 0, -2, false, -1},
      {"the third spell", 2, 0, false, 2},
      {"the last spell", 5, 0, false, 5},
      {"a place past the last spell", 5, 1, false, -1},
      {"down on the third gauge, under the pictures", 2, 0, true, -1},
  };
  for (const Case& c : cases) {
    SpellBoard s;
    s.ReadyAll();
    s.PointAtSpell(c.over, c.places * s.GaugeSpacing(), c.onGauge);
    s.board->OnSpellPanelClick();
    EXPECT_EQ(s.board->IsSpellRunning(), c.spell >= 0) << c.what;
    if (c.spell < 0) {
      EXPECT_EQ(s.world.host.profile.spellsCast, 0) << c.what;
      continue;
    }
    EXPECT_EQ(s.board->GetCurrentSpell(), c.spell) << c.what;
    EXPECT_EQ(s.world.host.profile.spellsCast, 1) << c.what;
    EXPECT_TRUE(s.board->GetSpells()[c.spell].cast) << c.what;
  }
}

TEST(SpellPanel, CastingEmptiesTheSpellAndClicksWhileItRunsAreIgnored) {
  SpellBoard s;
  s.ReadyAll();
  s.PointAtSpell(0);
  s.board->OnSpellPanelClick();
  ASSERT_TRUE(s.board->IsSpellRunning());
  const BvSpellRecord& storm = s.board->GetSpells()[0];
  BvLevelElement* halo = storm.haloA;
  s.board->UpdateSpellCharge(kFrameMs);
  EXPECT_EQ(storm.charge, 0.0f);
  EXPECT_FALSE(storm.ready);
  EXPECT_FALSE(storm.cast);
  EXPECT_EQ(storm.haloA, nullptr);
  BvLevelManager* manager = s.world.manager();
  const Track fading = bv::test::SampleEveryFrame(manager, bv::test::LevelPass(manager), {halo}, 1000.0f)[0];
  EXPECT_TRUE(fading.RemovedBy(500.0f * 1.1f + kMomentToleranceMs)) << "the halo fades away";
  s.PointAtSpell(1);
  s.board->OnSpellPanelClick();
  EXPECT_EQ(s.board->GetCurrentSpell(), 0) << "the running spell stays";
  EXPECT_EQ(s.world.host.profile.spellsCast, 1);
  s.board->ChargeSpells();
  EXPECT_GT(storm.charge, 0.0f) << "the cast spell charges again";
  EXPECT_LT(storm.charge, s.board->GetSpells()[1].charge) << "from empty, behind the spells not cast";
}

TEST(SpellPanel, AChargingOrLockedSpellFailsAndAnUnsettledBoardWaits) {
  {
    SpellBoard s(2, 0);
    s.Charge(80);  // spell 0 ready, 1 charging, 2 locked
    s.board->Update(kFrameMs);
    for (int spell : {1, 2}) {
      s.world.ClearSounds();
      s.PointAtSpell(spell);
      s.board->OnSpellPanelClick();
      EXPECT_FALSE(s.board->IsSpellRunning());
      EXPECT_EQ(Count(s.world.PlayedSounds(), "clickfail"), 1) << "spell " << spell;
    }
  }
  {
    SpellBoard s;
    s.ReadyAll();
    s.board->GetCell(5, 5).delay = 1000.0f;  // a cell still waiting: not settled
    s.board->Update(kFrameMs);
    ASSERT_FALSE(s.board->IsSettled());
    s.world.ClearSounds();
    s.PointAtSpell(0);
    s.board->OnSpellPanelClick();
    EXPECT_FALSE(s.board->IsSpellRunning());
    EXPECT_TRUE(s.board->GetSpells()[0].ready) << "the spell stays ready";
    EXPECT_EQ(Count(s.world.PlayedSounds(), "clickfail"), 0);
  }
}

// Language texts for the spells' tooltip keys, for one test.
struct SpellNames {
  SpellNames() {
    for (int i = 0; i < kSpellCount; ++i) {
      auto* lang = new BvLang(Key(i).c_str());
      lang->SetText(Name(i).c_str());
      g_LangTable.AddObject(lang);
    }
  }
  ~SpellNames() {
    for (int i = 0; i < kSpellCount; ++i) g_LangTable.RemoveObjectByName(Key(i));
  }
  static std::string Key(int i) { return "sort" + std::to_string(i + 1); }
  static std::string Name(int i) { return "Spell number " + std::to_string(i + 1); }
};

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(char(*text));
  return out;
}

TEST(SpellPanel, TheTooltipNamesOpenSpellsOnly) {
  SpellNames names;
  SpellBoard s(2, 0);  // spells 0, 1 open
  s.PointAtSpell(1);
  s.board->UpdateSpellTooltip();
  EXPECT_TRUE(s.board->IsTooltipShown());
  EXPECT_EQ(Narrow(s.board->GetTooltipText()->GetText()), SpellNames::Name(1));
  const irr::core::vector2df cursor = s.world.manager()->GetMouseWorldPosition(0);
  BvLevelElement* tip = s.board->GetTooltipText()->GetParent();
  ASSERT_NE(tip, nullptr);
  EXPECT_LT(tip->GetPosition().X, cursor.X) << "up and to the left of the cursor";
  EXPECT_GT(tip->GetPosition().Y, cursor.Y) << "up and to the left of the cursor";
  EXPECT_LT((tip->GetPosition() - cursor).getLength(), 2 * kCellSize) << "near it";
  EXPECT_TRUE(tip->IsVisible());
  s.PointAtSpell(2);  // locked
  s.board->UpdateSpellTooltip();
  EXPECT_FALSE(s.board->IsTooltipShown());
  s.PointAtSpell(1, 0, true);  // on the gauge, under the pictures
  s.board->UpdateSpellTooltip();
  EXPECT_FALSE(s.board->IsTooltipShown());
}

// The board shows the tooltip while the screen reports the cursor over the
// panel: slightly see-through, over the panel's gauges, fading in over half
// a second, its text a little up inside it; off the panel it fades (and is
// kept for the next time). Near the window's right edge the box moves in,
// to a little way clear of it.
TEST(SpellPanel, TheTooltipShowsWhileTheCursorIsOverThePanel) {
  SpellNames names;
  SpellBoard s;
  s.world.RunLevel(2000.0f);  // the gauges have faded in
  s.PointAtSpell(0);
  s.board->Update(kFrameMs);
  EXPECT_FALSE(s.board->IsTooltipShown()) << "the screen says the cursor is elsewhere";
  s.world.host.mouseOver = {"sortgui"};
  s.board->Update(kFrameMs);
  ASSERT_TRUE(s.board->IsTooltipShown());
  BvLevelElement* text = s.board->GetTooltipText();
  BvLevelElement* tip = text->GetParent();
  ASSERT_NE(tip, nullptr);
  BvLevelManager* manager = s.world.manager();
  const std::vector<Track> shown = bv::test::SampleEveryFrame(
      manager, bv::test::LevelPass(manager), {tip, text, s.board->GetSpells()[0].gauge}, 1000.0f);
  for (size_t i : {0u, 1u}) {
    EXPECT_TRUE(bv::test::FadesIn(shown[i], 0, 500)) << i;
    const Appearance look = shown[i].At(1000.0f);
    EXPECT_TRUE(look.Plain()) << i;
    EXPECT_GT(look.opacity, 0.6f) << i << ": slightly see-through";
    EXPECT_LT(look.opacity, 0.95f) << i << ": slightly see-through";
    EXPECT_TRUE(shown[i].DrawnOver(shown[2], 1000.0f)) << i << " over the panel's gauges";
  }
  EXPECT_TRUE(shown[1].DrawnOver(shown[0], 1000.0f)) << "the text over its box";
  const float up = shown[1].At(1000.0f).at.Y - shown[0].At(1000.0f).at.Y;
  EXPECT_GT(up, 0.0f) << "the text a little up";
  EXPECT_LT(up, shown[0].At(1000.0f).size.Y / 2) << "inside the box";
  EXPECT_NEAR(shown[1].At(1000.0f).at.X, shown[0].At(1000.0f).at.X, 0.5f);
  s.world.host.mouseOver.clear();
  s.board->Update(kFrameMs);
  EXPECT_FALSE(s.board->IsTooltipShown());
  const std::vector<Track> hidden =
      bv::test::SampleEveryFrame(manager, bv::test::LevelPass(manager), {tip, text}, 1500.0f);
  for (const Track& track : hidden) {
    EXPECT_GT(track.First().opacity, 0.6f);
    EXPECT_LT(track.At(250.0f).opacity, 0.8f * track.First().opacity) << "fading";
    EXPECT_TRUE(track.InvisibleAt(500.0f * 1.1f + kMomentToleranceMs)) << "gone within half a second";
    EXPECT_TRUE(track.Last().present) << "kept after its fade";
  }
  ASSERT_EQ(s.world.CountElements("tooltip"), 1);
  // The panel at the right edge, the cursor over its last spell.
  s.panel->SetPosition(380, 0);
  s.PointAtSpell(5);
  s.world.host.mouseOver = {"sortgui"};
  s.board->Update(kFrameMs);
  ASSERT_TRUE(s.board->IsTooltipShown());
  const float half = tip->GetCurrentSprite()->GetSourceRect().getWidth() * tip->GetScale().X / 2;
  const float right = tip->GetPosition().X + half;
  EXPECT_LT(right, 400.0f) << "inside the window, clear of its edge";
  EXPECT_GT(right, 400.0f - 20.0f) << "moved in no further than it needs";
}

TEST(SpellPanel, TheTooltipTextFollowsTheSpellUnderTheCursor) {
  SpellNames names;
  SpellBoard s;  // all six open
  // Left to right and back: the text changes while the tooltip stays up.
  for (int i : {0, 1, 2, 3, 4, 5, 3, 0}) {
    s.PointAtSpell(i);
    s.board->UpdateSpellTooltip();
    ASSERT_TRUE(s.board->IsTooltipShown()) << i;
    EXPECT_EQ(Narrow(s.board->GetTooltipText()->GetText()), SpellNames::Name(i)) << "spell " << i;
  }
}

// With several spells ready, the flash runs along their halos from left to
// right, each place about half a second after the one before.
TEST(SpellCharge, TheFlashRunsAlongSeveralReadySpellsFromLeftToRight) {
  SpellBoard s;
  const std::vector<int> ready = {1, 3, 4};
  for (int j : ready) s.board->GetSpells()[j].charge = 1e6f;
  s.board->UpdateSpellCharge(kFrameMs);
  ASSERT_EQ(s.ReadyFlags(), "010110");
  std::vector<BvLevelElement*> halos;
  for (int j : ready) halos.insert(halos.end(), {s.board->GetSpells()[j].haloA, s.board->GetSpells()[j].haloB});
  const std::vector<Track> tracks = bv::test::SampleEveryFrame(s.world.manager(), Charging(s), halos, 15000.0f);
  std::vector<float> flashes;
  for (size_t k = 0; k < ready.size(); ++k) {
    const std::optional<float> flash = FlashStart(tracks[2 * k]);
    ASSERT_TRUE(flash.has_value()) << "spell " << ready[k];
    EXPECT_GT(*flash, 10000.0f - kMomentToleranceMs) << "spell " << ready[k];
    EXPECT_FALSE(FlashStart(tracks[2 * k + 1]).has_value()) << "spell " << ready[k] << ": only the first halo";
    flashes.push_back(*flash);
  }
  for (size_t k = 1; k < ready.size(); ++k)
    EXPECT_NEAR(flashes[k] - flashes[k - 1], 500.0f * (ready[k] - ready[k - 1]), kMomentToleranceMs)
        << "spell " << ready[k] << ": half a second a place";
}

// Starting a spell starts the ten seconds again.
TEST(SpellCharge, StartingASpellRestartsTheFlashTimer) {
  SpellBoard s;
  s.board->GetSpells()[0].charge = 1e6f;
  s.board->GetSpells()[1].charge = 1e6f;
  s.board->UpdateSpellCharge(kFrameMs);
  BvLevelElement* halo = s.board->GetSpells()[0].haloA;
  bv::test::SampleEveryFrame(s.world.manager(), Charging(s), {halo}, 6000.0f);
  s.board->StartSpell(1);
  const std::vector<Track> tracks = bv::test::SampleEveryFrame(s.world.manager(), Charging(s), {halo}, 12000.0f);
  const std::optional<float> flash = FlashStart(tracks[0]);
  ASSERT_TRUE(flash.has_value());
  EXPECT_GT(*flash, 10000.0f - kMomentToleranceMs) << "ten seconds from the cast";
  EXPECT_LT(*flash, 11000.0f + kMomentToleranceMs);
}


}  // namespace
