// The options headless: the sliders' mapping between knob and volume, a drag
// reaching the sound manager and the configuration at once, the switches of
// the current profile with their ticks, and Enter closing with result 8.
// Knobs and volumes are compared by relation (further right, louder; back
// where it was let go), places as a player sees them.
#include "game/gui/options_gui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/shell/system.h"
#include "engine/sound/sound_manager.h"
#include "game/core/game.h"
#include "game/core/player_store.h"
#include "game/gui/volume_slider.h"
#include "support/appearance.h"
#include "support/element_finders.h"
#include "support/game_world.h"
#include "support/layout_relations.h"
#include "support/null_video.h"
#include "support/scene_doubles.h"
#include "support/sized_template.h"

namespace {

constexpr float kFrameMs = 20.0f;

// Silent at the knob's left end, full at its right end, half in the middle
// of its travel (the bar's middle), in proportion between; a volume's
// knob place reads back as that volume; a knob dragged beyond an end stays
// at it.
TEST(VolumeSliderTest, KnobAndVolumeMapBothWays) {
  const float left = float(bv::SliderXForVolume(0));
  const float right = float(bv::SliderXForVolume(100));
  EXPECT_LT(left, 0.0f);
  EXPECT_NEAR(right, -left, 1.0f) << "the travel centred on the bar";
  EXPECT_GT(right - left, 100.0f) << "a travel long enough to set a volume";
  int before = bv::SliderXForVolume(0);
  for (int volume = 1; volume <= 100; ++volume) {
    const int x = bv::SliderXForVolume(volume);
    EXPECT_GE(x, before) << volume << ": louder is further right";
    EXPECT_NEAR(float(x), left + (right - left) * float(volume) / 100.0f, 1.0f) << volume << ": in proportion";
    EXPECT_NEAR(bv::VolumeForSliderX(float(x)), float(volume), 1.0f) << volume << ": reads back";
    before = x;
  }
  EXPECT_NEAR(bv::VolumeForSliderX(left), 0.0f, 1.0f);
  EXPECT_NEAR(bv::VolumeForSliderX(right), 100.0f, 1.0f);
  EXPECT_NEAR(bv::VolumeForSliderX(0.0f), 50.0f, 1.0f);
  // Beyond the ends: silent, full.
  EXPECT_FLOAT_EQ(bv::VolumeForSliderX(left - 20.0f), 0.0f);
  EXPECT_FLOAT_EQ(bv::VolumeForSliderX(right + 120.0f), 100.0f);
  EXPECT_FLOAT_EQ(bv::ClampSliderX(left - 15.0f), left);
  EXPECT_FLOAT_EQ(bv::ClampSliderX(right + 15.0f), right);
  EXPECT_FLOAT_EQ(bv::ClampSliderX(12.5f), 12.5f) << "within the travel a knob goes where it is dragged";
}

using bv::test::ListeningScene;

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BvLevelManager* gui = Gui();
    for (const char* name : {"interfaceback", "slidebar1", "slider1", "slidebar2", "slider2",
                             "fullscreen", "showhint", "timemode", "btnok", "checked"})
      world.AddTemplate(gui, name);
    gui->GetElements()->AddObject(new BvTextElement("guifont"));
    auto element = [](const char* name, int x, int y) {
      return "<lvlelement name=\"" + std::string(name) + "\"><sourceelement>" + name +
             "</sourceelement><pos x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
             "\"/></lvlelement>";
    };
    world.WriteLevels("global.xml", "<level name=\"pause\"></level><level name=\"options\"><lvlelements>" +
                                        element("interfaceback", 0, 0) + element("slidebar1", 0, 60) +
                                        element("slider1", 0, 60) + element("slidebar2", 0, 20) +
                                        element("slider2", 0, 20) + element("fullscreen", -100, -30) +
                                        element("showhint", -100, -60) +
                                        element("timemode", -100, -90) + element("btnok", 0, -140) +
                                        "</lvlelements></level>");
    scene = new ListeningScene;
    world.game()->SetSceneEntry(2, scene);
    world.game()->SetScene(2);
    world.game()->GetStore().SelectProfile(0, "Ann");
  }
  BvLevelManager* Gui() const { return world.game()->GetGlobalLevels(); }
  BvLevelElement* Element(const char* name) const { return bv::test::FindByName(Gui(), name); }
  BvOptionsGui* Options() const { return static_cast<BvOptionsGui*>(world.game()->GetGui(1)); }
  void Frames(int count) {
    for (int i = 0; i < count && world.game()->GetGuiMode() != 0; ++i) {
      Options()->Update(kFrameMs);
      Gui()->RenderCurrentLevel(kFrameMs, false, false);
    }
  }
  // A click held for one frame at a world point, then released.
  void ClickAt(float x, float y) {
    world.MoveCursor(x, y);
    world.PressLeft(true);
    Frames(1);
    world.PressLeft(false);
    Frames(1);
  }

  bv::test::NullVideo video;
  bv::test::GameWorld world;
  ListeningScene* scene = nullptr;
};

TEST_F(OptionsTest, StoredVolumesPlaceTheKnobsAndADragSetsTheVolumeAtOnce) {
  world.system()->config.musicVolume = 33;
  world.system()->config.effectsVolume = 100;
  world.game()->ShowGui(1, 2, 0);
  ASSERT_NE(Element("slider1"), nullptr);
  ASSERT_NE(Element("slider2"), nullptr);
  const float music = Element("slider1")->GetLocalPosition().X;
  const float effects = Element("slider2")->GetLocalPosition().X;
  EXPECT_LT(music, 0.0f) << "a third: left of the middle";
  EXPECT_GT(effects, music) << "full: further right";
  Frames(60);  // the panel settles at the centre

  // Held a little left of the music bar's middle: the knob follows, a
  // little under half volume, heard at once.
  world.MoveCursor(-9.0f, 60.0f);
  world.PressLeft(true);
  Frames(1);
  EXPECT_NEAR(Element("slider1")->GetLocalPosition().X, -9.0f, 0.5f) << "centred under the cursor";
  EXPECT_LT(world.system()->config.musicVolume, 50);
  EXPECT_GT(world.system()->config.musicVolume, 40);
  EXPECT_NEAR(g_SoundManager->GetMusicVolume() * 100.0f, float(world.system()->config.musicVolume), 1.0f)
      << "the music plays at the volume stored";
  world.PressLeft(false);
  EXPECT_EQ(world.system()->config.effectsVolume, 100) << "the other slider is untouched";
  EXPECT_FLOAT_EQ(g_SoundManager->GetEffectsVolume(), 1.0f);

  const int32_t set = world.system()->config.musicVolume;
  world.system()->lastKey = 13;  // Enter
  Frames(80);
  EXPECT_EQ(scene->events, std::vector<int>{8});
  EXPECT_EQ(world.system()->config.musicVolume, set) << "closing keeps the change";
}

TEST_F(OptionsTest, SwitchesToggleTheProfileAndTheirTicksShowIt) {
  world.game()->ShowGui(1, 2, 0);
  Frames(60);
  BvProfile& ann = *world.game()->GetCurrentProfile();
  ASSERT_NE(Options()->GetShowHintsTick(), nullptr);
  ASSERT_NE(Options()->GetTimeModeTick(), nullptr);
  // Tips on: the "Show tips" tick stands.
  EXPECT_TRUE(Options()->GetShowHintsTick()->IsVisible());
  ClickAt(-100.0f, -60.0f);
  EXPECT_EQ(ann.showHints, 0);
  EXPECT_FALSE(Options()->GetShowHintsTick()->IsVisible());
  ClickAt(-100.0f, -90.0f);
  ClickAt(-100.0f, -90.0f);
  EXPECT_EQ(ann.timeMode, 1) << "toggled twice";
  EXPECT_TRUE(Options()->GetTimeModeTick()->IsVisible());
  EXPECT_EQ(world.system()->fullScreenToggleRequest, 0);
  ClickAt(-100.0f, -30.0f);
  EXPECT_EQ(world.system()->fullScreenToggleRequest, 1) << "survives the release";
}

TEST_F(OptionsTest, EachClickOnASwitchFlipsItsOwnByteOfTheProfile) {
  struct Case {
    const char* what;
    float y;  // of the switch
    uint8_t BvProfile::*byte;
    uint8_t BvProfile::*other;
  };
  const Case cases[] = {
      {"time mode", -90.0f, &BvProfile::timeMode, &BvProfile::showHints},
      {"show hints", -60.0f, &BvProfile::showHints, &BvProfile::timeMode},
  };
  for (const Case& c : cases) {
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(1, 2, 0);
    Frames(60);
    BvProfile& ann = *world.game()->GetCurrentProfile();
    ann.timeMode = 0;
    ann.showHints = 1;
    const uint8_t start = ann.*c.byte;
    const uint8_t other = ann.*c.other;
    BvLevelElement* tick = c.byte == &BvProfile::timeMode ? Options()->GetTimeModeTick()
                                                          : Options()->GetShowHintsTick();
    ASSERT_NE(tick, nullptr) << c.what;
    for (int click = 1; click <= 3; ++click) {
      ClickAt(-100.0f, c.y);
      const uint8_t expected = click % 2 ? uint8_t(!start) : start;
      EXPECT_EQ(ann.*c.byte, expected) << c.what << ", click " << click;
      EXPECT_EQ(tick->IsVisible(), expected != 0) << c.what << ", click " << click;
      EXPECT_EQ(ann.*c.other, other) << c.what << ": the other switch stays";
    }
    world.system()->lastKey = 27;
    Frames(80);
  }
}


// The texts whose parent is the named element, in creation order.
std::vector<std::wstring> LabelsOf(BvLevel* level, BvLevelElement* parent) {
  std::vector<std::wstring> labels;
  for (BvLevelElement* label : bv::test::ElementsWhere(level, [&](const BvLevelElement& e) {
         return e.GetParent() == parent && e.GetText() && *e.GetText();
       }))
    labels.push_back(label->GetText());
  return labels;
}

TEST_F(OptionsTest, EachControlCarriesItsOwnLabel) {
  const struct {
    const char* control;
    const char* key;
    const wchar_t* text;
  } labels[] = {{"slidebar1", "music", L"Music"},       {"slidebar2", "son", L"Sound effects"},
                {"fullscreen", "fullscreen", L"Full screen"}, {"showhint", "dontshowhint", L"Show tips"},
                {"timemode", "timemode", L"Time mode"}, {"btnok", "close", L"Close"}};
  world.AddText("options", "Options");
  for (const auto& label : labels) {
    std::string narrow;
    for (const wchar_t* c = label.text; *c; ++c) narrow.push_back(char(*c));
    world.AddText(label.key, narrow.c_str());
  }
  world.game()->ShowGui(1, 2, 0);
  BvLevel* level = Gui()->GetCurrentLevel();
  EXPECT_EQ(LabelsOf(level, Element("interfaceback")), std::vector<std::wstring>{L"Options"});
  for (const auto& label : labels)
    EXPECT_EQ(LabelsOf(level, Element(label.control)), std::vector<std::wstring>{label.text})
        << label.control;
}

// The options with their pictures sized and laid out as the game has them,
// and the game's own font.
class OptionsLayoutTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    const struct {
      const char* name;
      int width, height;
    } sized[] = {{"interfaceback", 500, 400}, {"slidebar1", 200, 24}, {"slidebar2", 200, 24},
                 {"slider1", 28, 36},         {"slider2", 28, 36},    {"fullscreen", 32, 32},
                 {"showhint", 32, 32},        {"timemode", 32, 32},   {"btnok", 200, 44},
                 {"checked", 32, 32}};
    for (const auto& picture : sized) {
      Gui()->GetElements()->RemoveObjectByName(picture.name);
      bv::test::AddSizedTemplate(Gui(), picture.name, picture.width, picture.height);
    }
    auto element = [](const char* name, int x, int y, int layer) {
      return "<lvlelement name=\"" + std::string(name) + "\"><sourceelement>" + name + "</sourceelement><pos x=\"" +
             std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><layer>" + std::to_string(layer) +
             "</layer></lvlelement>";
    };
    world.WriteLevels("global.xml", "<level name=\"pause\"></level><level name=\"options\"><lvlelements>" +
                                        element("interfaceback", 0, 0, 0) + element("slidebar1", 70, 63, 1) +
                                        element("slider1", 70, 58, 2) + element("slidebar2", 70, 18, 1) +
                                        element("slider2", 70, 13, 2) + element("fullscreen", -90, -27, 1) +
                                        element("showhint", -90, -62, 1) + element("timemode", -90, -97, 1) +
                                        element("btnok", 0, -147, 1) + "</lvlelements></level>");
    fonts = std::make_unique<bv::test::GameFonts>(video.device(), Gui());
    ASSERT_TRUE(fonts->Loaded()) << "the game's fonts from the built data";
  }
  bv::test::Box BoxOf(const BvLevelElement* element) const { return bv::test::BoxOf(Gui(), element); }
  // Where the knob's middle stands along its bar: 0 its left end, 1 its
  // right end.
  float Along(const char* knob, const char* bar) const {
    const bv::test::Box k = BoxOf(Element(knob)), b = BoxOf(Element(bar));
    return (k.MiddleX() - b.left) / b.Width();
  }

  std::unique_ptr<bv::test::GameFonts> fonts;
};

// Every text, knob and tick in its place as a player sees it: the title
// centred at the top; each bar's label left of it on its row, each
// switch's label right of its box on its row; each knob on its own bar,
// as far along it as its volume; each tick centred on its own box and
// drawn over it; the close label centred on its button; every text inside
// the panel, drawn over it and clear of the others.
TEST_F(OptionsLayoutTest, EachPartInItsPlace) {
  for (auto [key, text] : {std::pair{"options", "Options"}, {"music", "Music"}, {"son", "Effects"},
                           {"fullscreen", "Full screen"}, {"dontshowhint", "Show tips"},
                           {"timemode", "Time mode"}, {"close", "Close"}})
    world.AddText(key, text);
  world.system()->config.musicVolume = 20;
  world.system()->config.effectsVolume = 70;
  world.game()->ShowGui(1, 2, 0);
  Frames(60);  // at rest
  BvLevel* level = Gui()->GetCurrentLevel();
  auto text = [&](const wchar_t* shown) -> const BvLevelElement* { return bv::test::FindByText(level, shown); };
  for (const wchar_t* shown : {L"Options", L"Music", L"Effects", L"Full screen", L"Show tips", L"Time mode", L"Close"})
    ASSERT_NE(text(shown), nullptr);
  for (const char* name : {"interfaceback", "slidebar1", "slidebar2", "slider1", "slider2", "fullscreen", "showhint",
                           "timemode", "btnok"})
    ASSERT_NE(Element(name), nullptr) << name;
  const bv::test::Box panel = BoxOf(Element("interfaceback"));
  std::vector<bv::test::Box> texts, controls;
  for (const wchar_t* shown : {L"Options", L"Music", L"Effects", L"Full screen", L"Show tips", L"Time mode", L"Close"}) {
    texts.push_back(BoxOf(text(shown)));
    EXPECT_TRUE(bv::test::Inside(texts.back(), panel));
    EXPECT_TRUE(bv::test::DrawnOver(text(shown), Element("interfaceback"))) << texts.back();
  }
  const bv::test::Box title = texts[0];
  EXPECT_TRUE(bv::test::CentredOn(title, panel));
  for (const char* control : {"slidebar1", "slidebar2", "fullscreen", "showhint", "timemode", "btnok"}) {
    controls.push_back(BoxOf(Element(control)));
    EXPECT_TRUE(bv::test::Above(title, controls.back())) << control;
    EXPECT_TRUE(bv::test::Inside(controls.back(), panel)) << control;
    EXPECT_EQ(Element(control)->GetParent(), Element("interfaceback")) << control << " moves with the panel";
  }
  for (auto [bar, label] : {std::pair{"slidebar1", L"Music"}, {"slidebar2", L"Effects"}}) {
    EXPECT_TRUE(bv::test::LeftOf(BoxOf(text(label)), BoxOf(Element(bar)))) << bar;
    EXPECT_TRUE(bv::test::OnOneRow(BoxOf(text(label)), BoxOf(Element(bar)))) << bar;
  }
  for (auto [box, label] : {std::pair{"fullscreen", L"Full screen"}, {"showhint", L"Show tips"}, {"timemode", L"Time mode"}}) {
    EXPECT_TRUE(bv::test::LeftOf(BoxOf(Element(box)), BoxOf(text(label)))) << box;
    EXPECT_TRUE(bv::test::OnOneRow(BoxOf(text(label)), BoxOf(Element(box)))) << box;
  }
  EXPECT_TRUE(bv::test::InAColumn({BoxOf(text(L"Music")), BoxOf(text(L"Effects"))}, bv::test::kLeftEdges));
  EXPECT_TRUE(bv::test::InAColumn({BoxOf(text(L"Full screen")), BoxOf(text(L"Show tips")), BoxOf(text(L"Time mode"))},
                                  bv::test::kLeftEdges));
  EXPECT_TRUE(bv::test::Inside(texts.back(), controls.back())) << "the close label on its button";
  EXPECT_TRUE(bv::test::CentredIn(texts.back(), controls.back()));
  EXPECT_TRUE(bv::test::ClearOfEachOther(texts));

  // Each knob on its own bar, as far along as its volume: 20 about a fifth
  // of the way, 70 more than half.
  for (auto [knob, bar] : {std::pair{"slider1", "slidebar1"}, {"slider2", "slidebar2"}}) {
    const bv::test::Box k = BoxOf(Element(knob)), b = BoxOf(Element(bar));
    EXPECT_TRUE(k.MiddleX() > b.left && k.MiddleX() < b.right && k.MiddleY() > b.top && k.MiddleY() < b.bottom)
        << k << " on " << b;
    EXPECT_TRUE(bv::test::DrawnOver(Element(knob), Element(bar))) << knob << " on its bar";
  }
  EXPECT_GT(Along("slider1", "slidebar1"), 0.1f);
  EXPECT_LT(Along("slider1", "slidebar1"), 0.4f);
  EXPECT_GT(Along("slider2", "slidebar2"), 0.55f);
  EXPECT_LT(Along("slider2", "slidebar2"), 0.85f);

  const BvLevelElement* ticks[] = {Options()->GetFullScreenTick(), Options()->GetShowHintsTick(),
                                   Options()->GetTimeModeTick()};
  const char* boxes[] = {"fullscreen", "showhint", "timemode"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(ticks[i], nullptr) << boxes[i];
    if (!ticks[i]->IsVisible()) continue;  // the full-screen switch is off
    EXPECT_TRUE(bv::test::CentredIn(BoxOf(ticks[i]), BoxOf(Element(boxes[i])))) << boxes[i];
    EXPECT_TRUE(bv::test::DrawnOver(ticks[i], Element(boxes[i]))) << boxes[i] << ": the tick over its box";
  }
}

// A knob at either end of its travel stays on its bar's picture.
TEST_F(OptionsLayoutTest, AKnobAtEitherEndStaysOnItsBar) {
  for (const int volume : {0, 100}) {
    world.game()->SetGuiMode(0);
    world.system()->config.musicVolume = volume;
    world.game()->ShowGui(1, 2, 0);
    ASSERT_NE(Element("slider1"), nullptr);
    const bv::test::Box knob = BoxOf(Element("slider1")), bar = BoxOf(Element("slidebar1"));
    EXPECT_GE(knob.left, bar.left) << volume;
    EXPECT_LE(knob.right, bar.right) << volume;
    EXPECT_EQ(volume == 0, Along("slider1", "slidebar1") < 0.2f) << volume << ": silent at the left end";
    EXPECT_EQ(volume == 100, Along("slider1", "slidebar1") > 0.8f) << volume << ": full at the right end";
  }
}

// A knob held and moved follows the cursor frame after frame, silently: a
// drag is not a click.
TEST_F(OptionsTest, AHeldKnobFollowsTheCursor) {
  world.game()->ShowGui(1, 2, 0);
  Frames(60);
  const int clicks = world.Plays("guiclick");
  world.PressLeft(true);
  for (float x : {-9.0f, -3.0f, 4.0f, 9.0f}) {
    world.MoveCursor(x, 60.0f);  // the music bar
    Frames(1);
    EXPECT_NEAR(Element("slider1")->GetLocalPosition().X, x, 0.5f) << x;
  }
  world.PressLeft(false);
  EXPECT_GT(world.system()->config.musicVolume, 50) << "let go right of the middle";
  EXPECT_LT(world.system()->config.musicVolume, 60) << "a little right of it";
  EXPECT_EQ(world.Plays("guiclick"), clicks);
  // Opened again, the knob stands where it was let go.
  world.system()->lastKey = 27;
  Frames(80);
  world.game()->ShowGui(1, 2, 0);
  ASSERT_NE(Element("slider1"), nullptr);
  EXPECT_NEAR(Element("slider1")->GetLocalPosition().X, 9.0f, 3.0f);
}

// A knob dragged to x stores a whole volume that puts it back at x (within
// a few pixels: the volume is stored whole) on the next opening; further
// right is louder.
TEST_F(OptionsTest, ADraggedKnobIsBackWhereItWasLetGo) {
  int before = -1;
  // Within the bar, 20 pixels wide here.
  for (const float x : {-9.0f, -7.0f, 0.0f, 6.0f, 9.0f}) {
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(1, 2, 0);
    Frames(60);
    world.MoveCursor(x, 20.0f);  // the sound-effect bar
    world.PressLeft(true);
    Frames(1);
    world.PressLeft(false);
    const int32_t stored = world.system()->config.effectsVolume;
    EXPECT_GT(stored, before) << x << ": further right is louder";
    before = stored;
    world.system()->lastKey = 27;
    Frames(80);
    world.game()->ShowGui(1, 2, 0);
    ASSERT_NE(Element("slider2"), nullptr);
    EXPECT_NEAR(Element("slider2")->GetLocalPosition().X, x, 3.0f) << "volume " << stored << " stored for " << x;
    world.system()->lastKey = 27;
    Frames(80);
  }
}

// Enter, Escape and OK each close the options with result 8, and only once.
TEST_F(OptionsTest, EnterEscapeAndOkEachClose) {
  struct Case {
    const char* what;
    int key;  // -1: a click on OK
  };
  for (const Case& c : {Case{"Enter", 13}, Case{"Escape", 27}, Case{"OK", -1}}) {
    scene->events.clear();
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(1, 2, 0);
    Frames(60);
    if (c.key >= 0) {
      world.system()->lastKey = c.key;
      Frames(1);
    } else {
      ClickAt(0.0f, -140.0f);
    }
    Frames(80);
    EXPECT_EQ(world.game()->GetGuiMode(), 0) << c.what;
    EXPECT_EQ(scene->events, std::vector<int>{8}) << c.what;
  }
}

// Without a current player both ticks stand and their clicks change nothing.
TEST_F(OptionsTest, WithoutAPlayerBothTicksStand) {
  world.game()->GetStore().current = BvPlayerStore::kNoProfile;
  world.game()->ShowGui(1, 2, 0);
  Frames(60);
  for (float y : {-60.0f, -90.0f}) {
    ClickAt(-100.0f, y);
    EXPECT_TRUE(Options()->GetShowHintsTick()->IsVisible()) << y;
    EXPECT_TRUE(Options()->GetTimeModeTick()->IsVisible()) << y;
  }
  EXPECT_NE(world.game()->GetGuiMode(), 0) << "still open";
}

// The full-screen tick shows the configuration as it stands, also when the
// frame loop switches the display while the dialog is open.
TEST_F(OptionsTest, FullScreenTickFollowsTheConfiguration) {
  for (const uint8_t fullScreen : {uint8_t(0), uint8_t(1)}) {
    world.game()->SetGuiMode(0);
    world.system()->config.fullScreen = fullScreen;
    world.game()->ShowGui(1, 2, 0);
    Frames(5);
    EXPECT_EQ(Options()->GetFullScreenTick()->IsVisible(), fullScreen != 0) << int(fullScreen);
    world.system()->config.fullScreen = fullScreen ? 0 : 1;
    Frames(1);
    EXPECT_EQ(Options()->GetFullScreenTick()->IsVisible(), fullScreen == 0)
        << int(fullScreen) << ", after the switch";
    world.system()->lastKey = 27;
    Frames(80);
  }
}

// Everything a control of the dialog may change, read at once.
struct OptionSettings {
  int32_t musicVolume, effectsVolume;        // the configuration
  float musicLevel, effectsLevel;            // the sound manager
  float musicKnobX, effectsKnobX;
  uint8_t fullScreen, fullScreenRequest;
  uint8_t showHints, timeMode;               // the profile
  bool operator==(const OptionSettings& o) const {
    auto near = [](float a, float b, float within) { return std::fabs(a - b) <= within; };
    return musicVolume == o.musicVolume && effectsVolume == o.effectsVolume &&
           near(musicLevel, o.musicLevel, 1e-4f) && near(effectsLevel, o.effectsLevel, 1e-4f) &&
           near(musicKnobX, o.musicKnobX, 0.5f) && near(effectsKnobX, o.effectsKnobX, 0.5f) &&
           fullScreen == o.fullScreen && fullScreenRequest == o.fullScreenRequest &&
           showHints == o.showHints && timeMode == o.timeMode;
  }
};

std::ostream& operator<<(std::ostream& out, const OptionSettings& s) {
  return out << "music " << s.musicVolume << "/" << s.musicLevel << " knob " << s.musicKnobX
             << ", effects " << s.effectsVolume << "/" << s.effectsLevel << " knob " << s.effectsKnobX
             << ", full screen " << int(s.fullScreen) << " request " << int(s.fullScreenRequest)
             << ", hints " << int(s.showHints) << ", time mode " << int(s.timeMode);
}

class OptionsControlTest : public OptionsTest {
 protected:
  // A knob's place on its bar; NaN once the dialog's level is gone.
  float KnobX(const char* name) const {
    BvLevelElement* knob = Gui()->GetCurrentLevel() ? Element(name) : nullptr;
    return knob ? knob->GetLocalPosition().X : std::nanf("");
  }
  OptionSettings Read() const {
    const BvProfile& ann = *world.game()->GetCurrentProfile();
    const BvConfig& config = world.system()->config;
    return {config.musicVolume,
            config.effectsVolume,
            g_SoundManager->GetMusicVolume(),
            g_SoundManager->GetEffectsVolume(),
            KnobX("slider1"),
            KnobX("slider2"),
            config.fullScreen,
            world.system()->fullScreenToggleRequest,
            ann.showHints,
            ann.timeMode};
  }
};

// Each control, used once, changes its own setting and nothing else: the
// music bar only the music (its stored volume, what plays and its knob),
// the sound-effect bar only the effects, each switch only its own flag; OK
// closes and changes nothing.
TEST_F(OptionsControlTest, EveryControlChangesExactlyItsOwnSetting) {
  struct Case {
    const char* control;
    float x, y;  // where it is pressed (world pixels)
    // Lets through, from what was read after the press, what this control
    // is meant to change; everything else must stay as it was.
    void (*own)(OptionSettings& expected, const OptionSettings& got);
  };
  // Pressed a little left of a bar's middle, its knob comes there: louder
  // than the music's 20, quieter than the effects' 70.
  const Case cases[] = {
      {"music bar", -9.0f, 60.0f,
       [](OptionSettings& s, const OptionSettings& got) {
         s.musicVolume = got.musicVolume;
         s.musicLevel = got.musicLevel;
         s.musicKnobX = got.musicKnobX;
       }},
      {"sound-effect bar", -9.0f, 20.0f,
       [](OptionSettings& s, const OptionSettings& got) {
         s.effectsVolume = got.effectsVolume;
         s.effectsLevel = got.effectsLevel;
         s.effectsKnobX = got.effectsKnobX;
       }},
      {"full screen", -100.0f, -30.0f, [](OptionSettings& s, const OptionSettings&) { s.fullScreenRequest = 1; }},
      {"show tips", -100.0f, -60.0f, [](OptionSettings& s, const OptionSettings&) { s.showHints = 0; }},
      {"time mode", -100.0f, -90.0f, [](OptionSettings& s, const OptionSettings&) { s.timeMode = 1; }},
      {"OK", 0.0f, -140.0f, [](OptionSettings&, const OptionSettings&) {}},
  };
  for (const Case& c : cases) {
    world.game()->SetGuiMode(0);
    world.system()->config.musicVolume = 20;
    world.system()->config.effectsVolume = 70;
    world.system()->config.fullScreen = 0;
    world.system()->fullScreenToggleRequest = 0;
    g_SoundManager->SetMusicVolume(0.2f);
    g_SoundManager->SetEffectsVolume(0.7f);
    BvProfile& ann = *world.game()->GetCurrentProfile();
    ann.showHints = 1;
    ann.timeMode = 0;
    world.game()->ShowGui(1, 2, 0);
    Frames(60);  // the panel settles at the centre
    const OptionSettings start = Read();
    ASSERT_LT(start.musicKnobX, start.effectsKnobX) << c.control << ": volume 20's knob left of 70's";

    world.MoveCursor(c.x, c.y);
    world.PressLeft(true);
    Frames(1);
    world.PressLeft(false);
    Frames(1);
    const OptionSettings got = Read();
    OptionSettings expected = start;
    c.own(expected, got);
    EXPECT_EQ(got, expected) << c.control;
    const std::string control = c.control;
    if (control == "music bar") {
      EXPECT_GT(got.musicVolume, start.musicVolume) << "the knob moved right: louder";
      EXPECT_GT(got.musicKnobX, start.musicKnobX);
      EXPECT_NEAR(got.musicLevel * 100.0f, float(got.musicVolume), 1.0f) << "heard at the volume stored";
    } else if (control == "sound-effect bar") {
      EXPECT_LT(got.effectsVolume, start.effectsVolume) << "the knob moved left: quieter";
      EXPECT_LT(got.effectsKnobX, start.effectsKnobX);
      EXPECT_NEAR(got.effectsLevel * 100.0f, float(got.effectsVolume), 1.0f) << "heard at the volume stored";
    }
    const bool closes = control == "OK";
    Frames(80);
    EXPECT_EQ(world.game()->GetGuiMode() == 0, closes) << c.control << ": only OK closes";
    OptionSettings after = Read();
    after.musicKnobX = got.musicKnobX;  // the knobs may have gone with the dialog
    after.effectsKnobX = got.effectsKnobX;
    EXPECT_EQ(after, got) << c.control << ": closing keeps every setting";
    world.system()->lastKey = 27;
    Frames(80);
  }
}

}  // namespace
