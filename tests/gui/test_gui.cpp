// The dialog base headless: the panel's drop-in and lift-out, the fade to
// each element's own colour, the result delivered only once the level is
// empty, and the alert box's buttons. What a player sees is read from the
// elements' looks frame by frame: moments to a tenth of a second, places
// and sizes by relation.
#include "game/gui/gui.h"

#include <gtest/gtest.h>

#include <cstring>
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
#include "support/ear.h"
#include "support/element_finders.h"
#include "support/fades.h"
#include "support/game_world.h"
#include "support/layout_relations.h"
#include "support/null_video.h"
#include "support/sampler.h"
#include "support/scene_doubles.h"
#include "support/screen_cover.h"
#include "support/sized_template.h"
#include "support/track_checks.h"

namespace {

constexpr float kFrameMs = 20.0f;

using bv::test::Box;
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
  ASSERT_NE(Element("interfaceback"), nullptr);
  EXPECT_LT(bv::test::LookOf(Gui(), Element("interfaceback")).screen.Y, 0.0f)
      << "the panel starts above the window";
  float lowest = Element("interfaceback")->GetPosition().Y;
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
// to rest there, in about half a second, with "guimove", softly; hidden, it
// dips and leaves upwards out of the window in about as long, with the same
// sound as softly.
TEST_F(GuiTest, PanelDropsInAndLiftsOutAlongItsPaths) {
  bv::test::Ear ear(world);
  world.game()->ShowGui(5, 2, 0);
  EXPECT_EQ(ear.Names(), std::vector<std::string>{"guimove"});
  const std::vector<float> dropping = ear.SharesOf("guimove");
  ASSERT_EQ(dropping.size(), 1u);
  EXPECT_TRUE(bv::test::Soft(dropping[0])) << dropping[0];
  ear.Clear();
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

  EXPECT_TRUE(ear.Sounds().empty()) << "silent while it rests";
  dialog->Hide();
  EXPECT_EQ(ear.Names(), std::vector<std::string>{"guimove"});
  for (const float share : ear.SharesOf("guimove"))
    EXPECT_TRUE(bv::test::Soft(share) && !bv::test::ClearlyQuieter(share, dropping[0]) &&
                !bv::test::ClearlyQuieter(dropping[0], share))
        << share << ": as soft as when it came, " << dropping[0];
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
  const Track before = lift.Between(0, *out);
  for (const Track::Sample& sample : before.Samples())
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

// Each button of the alert box answers with its own result, once, and the
// box fades away.
TEST_F(GuiTest, AlertBoxButtonsAndResults) {
  struct Case {
    int buttons;
    int clicked;  // 0 the first button, 1 the second
    int result;
  };
  const Case cases[] = {
      {BvAlertGui::kButtonsOk, 0, BvAlertGui::kResultOk},
      {BvAlertGui::kButtonsOkCancel, 0, BvAlertGui::kResultOk},
      {BvAlertGui::kButtonsOkCancel, 1, BvAlertGui::kResultCancel},
  };
  for (const Case& c : cases) {
    const std::string what = "buttons " + std::to_string(c.buttons) + " click " + std::to_string(c.clicked);
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(5, 2, 0);
    BvAlertGui alert;
    alert.Open(true, L"Delete?", c.buttons, 7);
    ASSERT_NE(alert.GetBack(), nullptr) << what;
    ASSERT_NE(alert.GetFirstButton(), nullptr) << what;
    EXPECT_EQ(alert.GetSecondButton() != nullptr, c.buttons == BvAlertGui::kButtonsOkCancel) << what;
    const BvLevelElement* clicked = c.clicked ? alert.GetSecondButton() : alert.GetFirstButton();
    ASSERT_NE(clicked, nullptr) << what;
    for (int i = 0; i < 20; ++i) Frame(&alert);
    EXPECT_EQ(alert.GetBack()->GetColor().getAlpha(), 255u) << "faded in";
    world.MoveCursor(clicked->GetPosition().X, clicked->GetPosition().Y);
    world.PressLeft(true);
    alert.Update(kFrameMs);
    world.PressLeft(false);
    EXPECT_TRUE(alert.resultReady) << what;
    EXPECT_EQ(alert.result, c.result) << what;
    EXPECT_EQ(alert.purpose, 7) << "kept";
    EXPECT_FALSE(alert.open);
    const size_t before = Gui()->GetCurrentLevel()->GetCount();
    for (int i = 0; i < 20; ++i) Frame(&alert);
    EXPECT_EQ(Gui()->GetCurrentLevel()->GetCount(), before - (c.buttons == BvAlertGui::kButtonsOkCancel ? 6 : 4))
        << "the box faded away in a quarter of a second";
    alert.Update(kFrameMs);  // closed: nothing left to touch
  }
}

// The box as it opens, as a player sees it: its back over the dialog,
// centred under the panel's middle; the message on the back above the
// buttons; the buttons small, over the back and inside it, a lone OK
// centred, a pair side by side with OK on the right; each label centred on
// its button. Hovered, a button shows its hover picture, the lone OK with
// its sound, the pair silently. It fades in in about a quarter of a
// second.
TEST_F(GuiTest, AlertBoxPartsInTheirPlaces) {
  struct Case {
    int buttons;
    std::vector<const char*> labels;  // first, second
    const char* hoverSound;           // "" for none
  };
  const Case cases[] = {
      {BvAlertGui::kButtonsOk, {"OK"}, "guimouseover"},
      {BvAlertGui::kButtonsOkCancel, {"OK", "Cancel"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("buttons " + std::to_string(c.buttons));
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(5, 2, 0);
    for (int i = 0; i < 40; ++i) Frame(dialog);  // the panel at rest
    BvAlertGui alert;
    alert.Open(true, L"Delete?", c.buttons, 1);
    ASSERT_NE(alert.GetBack(), nullptr);
    ASSERT_NE(alert.GetMessage(), nullptr);
    const bv::test::Appearance backLook = bv::test::LookOf(Gui(), alert.GetBack());
    const Box back = bv::test::BoxOf(Gui(), alert.GetBack());
    const Box panel = bv::test::BoxOf(Gui(), Element("interfaceback"));
    const Box message = bv::test::BoxOf(Gui(), alert.GetMessage());
    EXPECT_TRUE(bv::test::DrawnOver(backLook, bv::test::LookOf(Gui(), Element("btnok")))) << "over the dialog";
    EXPECT_TRUE(bv::test::CentredOn(back, panel));
    EXPECT_GT(back.MiddleY(), panel.MiddleY()) << "under the panel's middle";
    EXPECT_TRUE(bv::test::Inside(message, back));
    EXPECT_TRUE(bv::test::CentredOn(message, back));
    EXPECT_TRUE(bv::test::DrawnOver(bv::test::LookOf(Gui(), alert.GetMessage()), backLook));
    const BvLevelElement* buttons[] = {alert.GetFirstButton(), alert.GetSecondButton()};
    std::vector<Box> boxes;
    for (size_t i = 0; i < 2; ++i) {
      if (i >= c.labels.size()) {
        EXPECT_EQ(buttons[i], nullptr);
        continue;
      }
      ASSERT_NE(buttons[i], nullptr) << "button " << i;
      const bv::test::Appearance buttonLook = bv::test::LookOf(Gui(), buttons[i]);
      boxes.push_back(bv::test::BoxOf(Gui(), buttons[i]));
      EXPECT_TRUE(bv::test::DrawnOver(buttonLook, backLook)) << "button " << i;
      EXPECT_TRUE(bv::test::LargerThan(backLook, buttonLook)) << "button " << i << ": small";
      EXPECT_TRUE(bv::test::Inside(boxes.back(), back)) << "button " << i;
      EXPECT_TRUE(bv::test::Above(message, boxes.back())) << "button " << i;
      const std::vector<BvLevelElement*>& children = buttons[i]->GetChildren();
      ASSERT_EQ(children.size(), 1u) << "button " << i << ": its label";
      ASSERT_NE(children[0]->GetText(), nullptr);
      EXPECT_EQ(std::wstring(children[0]->GetText()), std::wstring(c.labels[i], c.labels[i] + std::strlen(c.labels[i])));
      const Box label = bv::test::BoxOf(Gui(), children[0]);
      EXPECT_TRUE(bv::test::Inside(label, boxes.back())) << "button " << i;
      EXPECT_TRUE(bv::test::CentredIn(label, boxes.back())) << "button " << i;
      EXPECT_TRUE(bv::test::DrawnOver(bv::test::LookOf(Gui(), children[0]), buttonLook)) << "button " << i;
    }
    if (boxes.size() == 1) {
      EXPECT_TRUE(bv::test::CentredOn(boxes[0], back)) << "a lone OK centred";
    } else {
      EXPECT_TRUE(bv::test::LeftOf(boxes[1], boxes[0])) << "Cancel left, OK right";
      EXPECT_TRUE(bv::test::OnOneRow(boxes[0], boxes[1]));
    }

    // Frames at the game's own rate: the fade starts with the first.
    Sampler sampler(Gui(), Step(&alert));
    const Track& fading = sampler.Follow(alert.GetBack());
    sampler.SampleEveryFrameUntil(500);
    EXPECT_TRUE(bv::test::FadesIn(fading, 0, 250));
    EXPECT_GT(fading.Last().opacity, 0.95f) << "fully opaque";

    // Hovered, each button in turn.
    for (size_t i = 0; i < c.labels.size(); ++i) {
      bv::test::Ear ear(world);
      world.MoveCursor(buttons[i]->GetPosition().X, buttons[i]->GetPosition().Y);
      for (int frame = 0; frame < 3; ++frame) Frame(&alert);
      EXPECT_EQ(bv::test::PictureOf(*buttons[i]), "btnlargeover") << "button " << i << " hovered";
      const std::vector<std::string> heard = ear.Names();
      EXPECT_EQ(heard, *c.hoverSound ? std::vector<std::string>{c.hoverSound} : std::vector<std::string>{})
          << "button " << i;
      world.MoveCursor(300, 250);
      for (int frame = 0; frame < 3; ++frame) Frame(&alert);
      EXPECT_EQ(bv::test::PictureOf(*buttons[i]), "btnlarge") << "button " << i << " left";
    }
  }
}

}  // namespace
