// The dialog base headless: the panel's drop-in and lift-out, the fade to
// each element's own colour, the result delivered only once the level is
// empty, and the alert box's buttons. What a player sees is read from the
// elements' looks frame by frame: moments to a tenth of a second, places
// and sizes by relation.
#include "game/gui/gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/input_behaviors.h"
#include "engine/level/motion_behaviors.h"
#include "engine/level/registries.h"
#include "engine/shell/system.h"
#include "engine/sound/sound_manager.h"
#include "game/core/game.h"
#include "game/gui/alert_gui.h"
#include "game/gui/create_text.h"
#include "support/element_finders.h"
#include "support/element_look.h"
#include "support/fades.h"
#include "support/game_world.h"
#include "support/null_video.h"
#include "support/sampler.h"
#include "support/scene_doubles.h"
#include "support/screen_cover.h"
#include "support/sized_template.h"
#include "support/track_checks.h"

namespace {

constexpr float kFrameMs = 20.0f;

using bv::test::Sampler;
using bv::test::Track;

// A screen that logs the events it receives.
using bv::test::ListeningScene;

// The shape of most dialogs: "btnok" closes with result 14.
class OkGui : public BvGui {
 public:
  void Init(intptr_t argument) override {
    BvGui::Init(argument);
    m_State = kStateOpen;
  }
  void Update(float ms) override { RunStandardFrame(ms); }
  void HandleInput() override {
    if (IsButtonClicked("btnok", true)) HideWithResult(14);
  }
};

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BvLevelManager* gui = Gui();
    // The pictures with their sizes, so their looks can be compared.
    bv::test::AddSizedTemplate(gui, "interfaceback", 600, 400);
    bv::test::AddSizedTemplate(gui, "btnok", 100, 40);
    bv::test::AddSizedTemplate(gui, "alertback", 300, 150);
    bv::test::AddSizedTemplate(gui, "btnlarge", 200, 40);
    bv::test::AddSizedTemplate(gui, "btnlargeover", 200, 40);
    gui->GetElements()->AddObject(new BvTextElement("guifont"));
    world.AddText("ok", "OK");
    world.AddText("cancel", "Cancel");
    // GUI 5's level: the panel and a coloured button on it.
    std::string levels;
    for (int n = 0; n < 5; ++n) levels += "<level name=\"empty\"></level>";
    levels +=
        "<level name=\"recap\"><lvlelements>"
        "<lvlelement name=\"interfaceback\"><sourceelement>interfaceback</sourceelement></lvlelement>"
        "<lvlelement name=\"btnok\"><sourceelement>btnok</sourceelement><pos x=\"50\" y=\"-60\"/>"
        "<color a=\"255\" r=\"32\" g=\"128\" b=\"192\"/></lvlelement>"
        "</lvlelements></level>";
    world.WriteLevels("global.xml", levels);
    scene = new ListeningScene;
    world.game()->SetSceneEntry(4, scene);
    world.game()->SetScene(4);
    dialog = new OkGui;
    world.game()->SetGuiEntry(5, dialog);
  }
  BvLevelManager* Gui() const { return world.game()->GetGlobalLevels(); }
  BvLevelElement* Element(const char* name) const { return bv::test::FindByName(Gui(), name); }
  // One frame of the open dialog: its update, then its level's pass.
  void Frame(BvScene* gui) { Step(gui)(kFrameMs); }
  Sampler::Step Step(BvScene* gui) const {
    return [this, gui](float ms) {
      gui->Update(ms);
      Gui()->RenderCurrentLevel(ms, false, false);
    };
  }

  bv::test::NullVideo video;
  bv::test::GameWorld world;
  ListeningScene* scene = nullptr;
  OkGui* dialog = nullptr;
};

TEST_F(GuiTest, OpensWithDropInAndClosesOnlyOnceItsLevelIsEmpty) {
  world.game()->ShowGui(5, 2, 0);
  EXPECT_EQ(world.Plays("guimove"), 1);
  EXPECT_EQ(world.game()->GetGuiMode(), 2);
  EXPECT_EQ(Element("interfaceback")->GetPosition(), irr::core::vector2df(0, 450))
      << "the panel starts above the screen";
  float lowest = 450.0f;
  for (int i = 0; i < 40; ++i) {
    Frame(dialog);
    lowest = std::min(lowest, Element("interfaceback")->GetPosition().Y);
  }
  EXPECT_LT(lowest, -20.0f) << "it overshoots below the centre";
  EXPECT_NEAR(Element("interfaceback")->GetPosition().Y, 0.0f, 0.5f) << "and settles there";

  world.MoveCursor(50, -60);
  world.PressLeft(true);
  Frame(dialog);
  EXPECT_EQ(dialog->GetState(), BvGui::kStateClosing);
  EXPECT_EQ(world.Plays("guimove"), 2) << "closing plays it again";
  EXPECT_EQ(world.Plays("guiclick"), 1);
  int frames = 0;
  while (scene->events.empty() && frames < 200) {
    Frame(dialog);
    ++frames;
    if (scene->events.empty()) {
      EXPECT_EQ(world.game()->GetGuiMode(), 2);
    }
  }
  EXPECT_EQ(scene->events, std::vector<int>{14});
  EXPECT_TRUE(bv::test::AboutAsLong(frames * kFrameMs, 1000.0f)) << "the one-second fade-out: " << frames * kFrameMs;
  EXPECT_EQ(world.game()->GetGuiMode(), 0);
  EXPECT_TRUE(dialog->IsDone());
}

// Colours set while the dialog is built (a player's highlight) and colours
// of the level file are where the fade-in arrives, not opaque white.
TEST_F(GuiTest, FadeInArrivesAtEachElementsOwnColour) {
  world.game()->ShowGui(5, 2, 0);
  BvLevelElement* highlight = CreateText(Gui(), {0, 0}, L"Ann", "guifont");
  Element("interfaceback")->SetColor(irr::video::SColor(0xFFFF4000));
  Sampler sampler(Gui(), Step(dialog), kFrameMs);
  const Track& button = sampler.Follow(Element("btnok"));
  const Track& panel = sampler.Follow(Element("interfaceback"));
  sampler.SampleAt({kFrameMs});  // the first frame drawn
  sampler.SampleEveryFrameUntil(1000);
  for (const Track* part : {&button, &panel}) EXPECT_TRUE(bv::test::FadesIn(part->Between(kFrameMs, 1000)));
  EXPECT_EQ(button.Last().colour.color, 0xFF2080C0u) << "the level file's colour";
  EXPECT_EQ(panel.Last().colour.color, 0xFFFF4000u) << "the colour it was given";
  EXPECT_EQ(highlight->GetColor().color, 0xFFFFFFFFu) << "made after the fade: untouched";
}

// The panel drops in from above the window, past the centre and back up
// to rest there, in about half a second, with "guimove" at 0.4; hidden, it
// dips and leaves upwards out of the window in about as long, with the same
// sound.
TEST_F(GuiTest, PanelDropsInAndLiftsOutAlongItsPaths) {
  world.game()->ShowGui(5, 2, 0);
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("guimove"), 0.4f);
  Sampler sampler(Gui(), Step(dialog), kFrameMs);
  const Track& panel = sampler.Follow(Element("interfaceback"));
  sampler.SampleEveryFrameUntil(1000);
  EXPECT_FALSE(bv::test::InWindow(panel.First())) << "above the window at first";
  EXPECT_GT(panel.First().at.Y, 0.0f);
  const std::optional<float> dip =
      bv::test::FirstWhen(panel, [](const bv::test::Appearance& look) { return look.at.Y < -10.0f; });
  ASSERT_TRUE(dip.has_value()) << "it dips below the centre";
  EXPECT_TRUE(panel.Between(0, *dip).Falls());
  const std::optional<float> rest = bv::test::StillFrom(panel);
  ASSERT_TRUE(rest.has_value());
  EXPECT_TRUE(bv::test::AboutAsLong(*rest, 500.0f)) << "at rest in about half a second, not " << *rest << " ms";
  float lowest = 0.0f, lowestAt = 0.0f;
  for (const Track::Sample& sample : panel.Samples())
    if (sample.look.at.Y < lowest) lowest = sample.look.at.Y, lowestAt = sample.ms;
  EXPECT_TRUE(panel.Between(lowestAt, 1000).Rises()) << "and back up";
  EXPECT_NEAR(panel.Last().screen.X, 400.0f, 0.5f) << "in the middle of the window";
  EXPECT_NEAR(panel.Last().screen.Y, 300.0f, 0.5f) << "in the middle of the window";

  g_SoundManager->SetSoundVolume("guimove", 1.0f);
  const int moves = world.Plays("guimove");
  dialog->Hide();
  EXPECT_EQ(world.Plays("guimove"), moves + 1);
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("guimove"), 0.4f);
  Sampler leaving(Gui(), Step(dialog), kFrameMs);
  const Track& lift = leaving.Follow(Element("interfaceback"));
  leaving.SampleEveryFrameUntil(800);
  const std::optional<float> down =
      bv::test::FirstWhen(lift, [](const bv::test::Appearance& look) { return look.at.Y < -10.0f; });
  ASSERT_TRUE(down.has_value()) << "it dips first";
  const std::optional<float> out = bv::test::FirstWhen(
      lift, [](const bv::test::Appearance& look) { return look.present && !bv::test::InWindow(look); });
  ASSERT_TRUE(out.has_value()) << "then leaves the window";
  EXPECT_GT(*out, *down);
  EXPECT_GT(lift.At(*out).at.Y, 0.0f) << "upwards";
  float deepest = 0.0f, deepestAt = 0.0f;
  for (const Track::Sample& sample : lift.Between(0, *out).Samples())
    if (sample.look.at.Y < deepest) deepest = sample.look.at.Y, deepestAt = sample.ms;
  EXPECT_TRUE(lift.Between(deepestAt, *out).Rises()) << "seen on its way";
  EXPECT_LT(*out, 500.0f + bv::test::LengthTolerance(500.0f));
}

// Opening fades every element in over half a second, steadily from clear
// from the first frame drawn, to opaque.
TEST_F(GuiTest, FadeInTakesHalfASecond) {
  world.game()->ShowGui(5, 2, 0);
  Sampler sampler(Gui(), Step(dialog), kFrameMs);
  const Track& button = sampler.Follow(Element("btnok"));
  const Track& panel = sampler.Follow(Element("interfaceback"));
  sampler.SampleEveryFrameUntil(1000);
  for (const Track* part : {&button, &panel}) {
    EXPECT_TRUE(bv::test::FadesIn(*part, kFrameMs, 500));
    EXPECT_GT(part->Last().opacity, 0.99f) << "opaque";
  }
}

// A screen may show another cursor (a hand over the map); a dialog opening
// over it brings the game's own cursor back.
TEST_F(GuiTest, OpeningBringsBackTheGamesCursor) {
  world.system()->customCursor = 7;
  world.system()->SetClassCursor(3);
  ASSERT_EQ(world.system()->GetShownCursor(), 3u);
  world.game()->ShowGui(5, 2, 0);
  EXPECT_EQ(world.system()->GetShownCursor(), 7u);
}

// An additively drawn element ignores alpha: it fades in from black, so it
// brightens with the others instead of showing at once.
TEST_F(GuiTest, AnAdditiveElementFadesInFromBlack) {
  world.game()->ShowGui(5, 2, 0);
  Element("btnok")->SetBlitMode(kBlitAdditive);
  Frame(dialog);
  const irr::video::SColor early = Element("btnok")->GetColor();
  EXPECT_LT(early.getBlue(), 20u) << "dark after 20 ms";
  for (int i = 0; i < 30; ++i) Frame(dialog);
  EXPECT_EQ(Element("btnok")->GetColor().color, 0xFF2080C0u) << "its own colour after the fade";
}

TEST_F(GuiTest, AnElementMadeAfterHideKeepsTheDialogOpen) {
  world.game()->ShowGui(5, 2, 0);
  dialog->Hide();
  CreateText(Gui(), {0, 0}, L"late", "guifont");
  for (int i = 0; i < 100; ++i) Frame(dialog);
  EXPECT_FALSE(dialog->IsLevelIdle());
  EXPECT_TRUE(scene->events.empty());
  EXPECT_EQ(world.game()->GetGuiMode(), 2);
}

TEST_F(GuiTest, AlertBoxButtonsAndResults) {
  struct Case {
    int buttons;
    std::vector<float> buttonX;  // relative to the centre
    float clickX;
    int result;
  };
  const Case cases[] = {
      {BvAlertGui::kButtonsOk, {0.0f}, 0.0f, BvAlertGui::kResultOk},
      {BvAlertGui::kButtonsOkCancel, {70.0f, -70.0f}, 70.0f, BvAlertGui::kResultOk},
      {BvAlertGui::kButtonsOkCancel, {70.0f, -70.0f}, -70.0f, BvAlertGui::kResultCancel},
  };
  for (const Case& c : cases) {
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(5, 2, 0);
    BvAlertGui alert;
    alert.Open(true, L"Delete?", c.buttons, 7);
    ASSERT_NE(alert.GetBack(), nullptr);
    EXPECT_EQ(alert.GetBack()->GetPosition(), irr::core::vector2df(0, -40));
    EXPECT_EQ(alert.GetSecondButton() != nullptr, c.buttonX.size() == 2);
    EXPECT_EQ(alert.GetFirstButton()->GetPosition().X, c.buttonX[0]);
    EXPECT_EQ(alert.GetFirstButton()->GetPosition().Y, -65.0f);
    for (int i = 0; i < 20; ++i) Frame(&alert);
    EXPECT_EQ(alert.GetBack()->GetColor().getAlpha(), 255u) << "faded in";
    world.MoveCursor(c.clickX, -65.0f);
    world.PressLeft(true);
    alert.Update(kFrameMs);
    world.PressLeft(false);
    EXPECT_TRUE(alert.resultReady) << "buttons " << c.buttons << " click " << c.clickX;
    EXPECT_EQ(alert.result, c.result);
    EXPECT_EQ(alert.purpose, 7) << "kept";
    EXPECT_FALSE(alert.open);
    const size_t before = Gui()->GetCurrentLevel()->GetCount();
    for (int i = 0; i < 20; ++i) Frame(&alert);
    EXPECT_EQ(Gui()->GetCurrentLevel()->GetCount(), before - (c.buttonX.size() == 2 ? 6 : 4))
        << "the box faded away in a quarter of a second";
    alert.Update(kFrameMs);  // closed: nothing left to touch
  }
}

// The box as it opens: its back under the panel's centre, the message above
// the buttons, the buttons small and over the back, each label on its
// button; the lone OK sounds when hovered, the pair does not; a hovered
// button shows "btnlargeover". It fades in and out in a quarter of a second.
TEST_F(GuiTest, AlertBoxPartsInTheirPlaces) {
  struct Button {
    float x;
    const char* label;
    const char* hoverSound;
  };
  struct Case {
    int buttons;
    std::vector<Button> expected;
  };
  const Case cases[] = {
      {BvAlertGui::kButtonsOk, {{0.0f, "OK", "guimouseover"}}},
      {BvAlertGui::kButtonsOkCancel, {{70.0f, "OK", ""}, {-70.0f, "Cancel", ""}}},
  };
  for (const Case& c : cases) {
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(5, 2, 0);
    BvAlertGui alert;
    alert.Open(true, L"Delete?", c.buttons, 1);
    const std::string back = alert.GetBack()->GetNameString();
    const bv::test::Appearance backLook = bv::test::LookOf(Gui(), alert.GetBack());
    EXPECT_EQ(bv::test::Place(alert.GetBack()), "alertback at (0, -40)") << c.buttons;
    EXPECT_TRUE(bv::test::DrawnOver(backLook, bv::test::LookOf(Gui(), Element("btnok")))) << "over the dialog";
    EXPECT_EQ(bv::test::Place(alert.GetMessage()), "guifont 'Delete?' on " + back + " at (0, 25) centre")
        << c.buttons;
    EXPECT_TRUE(bv::test::DrawnOver(bv::test::LookOf(Gui(), alert.GetMessage()), backLook)) << c.buttons;
    const BvLevelElement* buttons[] = {alert.GetFirstButton(), alert.GetSecondButton()};
    for (size_t i = 0; i < 2; ++i) {
      if (i >= c.expected.size()) {
        EXPECT_EQ(buttons[i], nullptr) << c.buttons;
        continue;
      }
      const Button& want = c.expected[i];
      ASSERT_NE(buttons[i], nullptr) << c.buttons << ", button " << i;
      char at[64];
      std::snprintf(at, sizeof(at), "(%g, -25)", want.x);
      EXPECT_EQ(bv::test::Place(buttons[i]), "btnlarge on " + back + " at " + at) << c.buttons << ", button " << i;
      const bv::test::Appearance buttonLook = bv::test::LookOf(Gui(), buttons[i]);
      EXPECT_TRUE(bv::test::DrawnOver(buttonLook, backLook)) << c.buttons << ", button " << i;
      EXPECT_TRUE(bv::test::LargerThan(backLook, buttonLook)) << c.buttons << ", button " << i << ": small";
      EXPECT_LT(buttonLook.size.X * float(c.expected.size()), backLook.size.X)
          << c.buttons << ", button " << i << ": side by side on the back";
      const std::vector<BvLevelElement*>& children = buttons[i]->GetChildren();
      ASSERT_EQ(children.size(), 1u) << c.buttons << ", button " << i << ": its label";
      EXPECT_EQ(bv::test::Place(children[0]), "guifont '" + std::string(want.label) + "' on " +
                                                buttons[i]->GetNameString() + " at (0, 3) centre")
          << c.buttons << ", button " << i;
      EXPECT_TRUE(bv::test::DrawnOver(bv::test::LookOf(Gui(), children[0]), buttonLook))
          << c.buttons << ", button " << i;
      const BvMouseOverElementBehavior* hover = nullptr;
      for (const BvBehavior* behavior : buttons[i]->GetBehaviors())
        if (behavior->GetType() == kBehaviorMouseOverElement)
          hover = static_cast<const BvMouseOverElementBehavior*>(behavior);
      ASSERT_NE(hover, nullptr) << c.buttons << ", button " << i;
      EXPECT_EQ(hover->GetSwitchElementName(), "btnlargeover") << c.buttons << ", button " << i;
      EXPECT_EQ(hover->GetSoundName(), want.hoverSound) << c.buttons << ", button " << i;
    }
    for (int i = 0; i < 6; ++i) Frame(&alert);
    EXPECT_GT(alert.GetBack()->GetColor().getAlpha(), 100u) << c.buttons << ": halfway after 120 ms";
    EXPECT_LT(alert.GetBack()->GetColor().getAlpha(), 160u) << c.buttons << ": halfway after 120 ms";
    for (int i = 0; i < 8; ++i) Frame(&alert);
    EXPECT_EQ(alert.GetBack()->GetColor().getAlpha(), 255u) << c.buttons << ": in after 280 ms";
  }
}

}  // namespace
