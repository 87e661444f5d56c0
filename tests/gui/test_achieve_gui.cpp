// The achievement notice headless: the banner's texts and icon, its rise,
// the four seconds it stays whatever the player does, its sinking, and its
// close with result 0; a missing icon leaves a banner that still closes.
// What a player sees is read frame by frame: moments to a tenth of a
// second, places and colours by relation.
#include "game/gui/achieve_gui.h"

#include <cstring>

#include "engine/level/motion_behaviors.h"
#include "engine/platform/message_box.h"
#include "engine/sound/sound_manager.h"
#include "game/core/achievement.h"
#include "game/gui/gui_results.h"
#include "support/dialog_world.h"
#include "support/element_look.h"
#include "support/sampler.h"
#include "support/screen_cover.h"
#include "support/sized_template.h"
#include "support/track_checks.h"

namespace {

using bv::test::DialogTest;
using bv::test::Sampler;
using bv::test::Track;

using bv::test::kMomentToleranceMs;

// Pink: red and blue well above green.
bool Pink(const irr::video::SColor& c) { return c.getRed() > c.getGreen() + 30 && c.getBlue() > c.getGreen() + 30; }

class AchieveGuiTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The banner's back and icon with their sizes, so their looks compare.
    for (const char* name : {"achieveback", "achievefreed"}) Gui()->GetElements()->RemoveObjectByName(name);
    bv::test::AddSizedTemplate(Gui(), "achieveback", 80, 80);
    bv::test::AddSizedTemplate(Gui(), "achievefreed", 64, 64);
    WriteGlobal({{7, Element("interfaceback", "panel", 0, 0)}});
    world.AddText("achievenew", "New trophy!");
    std::strcpy(achievement.id, "achievefreed");
    std::wcscpy(achievement.title, L"Liberator");
    std::wcscpy(achievement.description, L"Free 5 creatures");
  }
  void Open() { world.game()->ShowGui(7, 3, reinterpret_cast<intptr_t>(&achievement)); }
  BvLevelElement* WithSource(const char* name) const {
    const std::vector<BvLevelElement*> found = bv::test::FindByPicture(Gui(), name);
    return found.empty() ? nullptr : found.front();
  }

  Sampler::Step Step() {
    return [this](float ms) { Frame(ms); };
  }
  BvAchievement achievement;
};

TEST_F(AchieveGuiTest, BannerTextsAndIcon) {
  Open();
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Liberator", L"New trophy!", L"Free 5 creatures"}));
  BvLevelElement* title = TextElement(L"Liberator");
  ASSERT_NE(title, nullptr);
  BvLevelElement* back = WithSource("achieveback");
  BvLevelElement* icon = WithSource("achievefreed");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(back->GetParent(), Find("interfaceback"));
  EXPECT_EQ(icon->GetParent(), back);
  EXPECT_EQ(world.Plays("achieve"), 1);
  EXPECT_EQ(world.Plays("guimove"), 0) << "the notice has its own sound";
  Frames(50);
  const bv::test::Appearance shown = bv::test::LookOf(Gui(), title);
  EXPECT_TRUE(shown.Seen() && shown.opacity > 0.95f) << "faded in";
  EXPECT_TRUE(Pink(shown.colour)) << "in its own pink";
}

// The banner's parts in their places: the title in pink above the heading
// and the description, plain; the icon on its round back left of them,
// drawn over it.
TEST_F(AchieveGuiTest, EachPartInItsPlace) {
  Open();
  BvLevelElement* back = WithSource("achieveback");
  ASSERT_NE(back, nullptr);
  const std::pair<const wchar_t*, const char*> texts[] = {
      {L"Liberator", "guifont 'Liberator' on interfaceback at (20, 30) centre"},
      {L"New trophy!", "guifont 'New trophy!' on interfaceback at (20, 5) centre"},
      {L"Free 5 creatures", "guifont 'Free 5 creatures' on interfaceback at (20, -20) centre"},
  };
  for (auto [text, place] : texts) EXPECT_EQ(bv::test::Place(TextElement(text)), place);
  EXPECT_TRUE(Pink(TextElement(L"Liberator")->GetColor()));
  for (const wchar_t* plain : {L"New trophy!", L"Free 5 creatures"})
    EXPECT_TRUE(bv::test::LookOf(Gui(), TextElement(plain)).Plain());
  EXPECT_EQ(bv::test::Place(back), "achieveback on interfaceback at (-125, -3)");
  BvLevelElement* icon = WithSource("achievefreed");
  EXPECT_EQ(bv::test::Place(icon), "achievefreed on " + back->GetNameString() + " at (-3, 2)");
  EXPECT_TRUE(bv::test::DrawnOver(bv::test::LookOf(Gui(), icon), bv::test::LookOf(Gui(), back)));
  EXPECT_TRUE(bv::test::LargerThan(bv::test::LookOf(Gui(), back), bv::test::LookOf(Gui(), icon)))
      << "the back rims the icon";
}

// It rises from below the window past its place and settles there, low in
// the window, in about two seconds, with "achieve" at full volume; after
// its four seconds it sinks out of the window with "guimove" at 0.4.
TEST_F(AchieveGuiTest, RiseAndSinkPathsAndSounds) {
  g_SoundManager->SetSoundVolume("achieve", 0.3f);
  Open();
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("achieve"), 1.0f);
  Sampler sampler(Gui(), Step(), kFrameMs);
  const Track& panel = sampler.Follow(Find("interfaceback"));
  sampler.SampleEveryFrameUntil(3500);
  EXPECT_FALSE(bv::test::InWindow(panel.First())) << "below the window at first";
  EXPECT_LT(panel.First().at.Y, 0.0f);
  const std::optional<float> rest = bv::test::StillFrom(panel);
  ASSERT_TRUE(rest.has_value());
  EXPECT_TRUE(bv::test::AboutAsLong(*rest, 2000.0f)) << "at rest after " << *rest << " ms";
  const float place = panel.Last().at.Y;
  float highest = -1e9f;
  for (const Track::Sample& sample : panel.Samples()) highest = std::max(highest, sample.look.at.Y);
  EXPECT_GT(highest, place + 5.0f) << "it rises past its place";
  EXPECT_TRUE(bv::test::InWindow(panel.Last()));
  EXPECT_GT(panel.Last().screen.Y, 300.0f) << "in the lower half of the window";
  EXPECT_EQ(world.Plays("guimove"), 0);
  sampler.SampleEveryFrameUntil(BvAchieveGui::kShowMs + 1500.0f);
  EXPECT_EQ(world.Plays("guimove"), 1) << "sinking";
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("guimove"), 0.4f);
  EXPECT_TRUE(panel.Between(BvAchieveGui::kShowMs - kMomentToleranceMs, BvAchieveGui::kShowMs + 1500.0f).Falls());
  const std::optional<float> gone = bv::test::FirstWhen(
      panel.Between(BvAchieveGui::kShowMs, BvAchieveGui::kShowMs + 1500.0f),
      [](const bv::test::Appearance& look) { return look.present && !bv::test::InWindow(look); });
  EXPECT_TRUE(gone.has_value()) << "out of the window";
}

TEST_F(AchieveGuiTest, RisesStaysFourSecondsWhateverThePlayerDoesThenSinks) {
  Open();
  EXPECT_EQ(world.game()->GetGuiMode(), 3);
  BvLevelElement* panel = Find("interfaceback");
  EXPECT_EQ(panel->GetPosition(), irr::core::vector2df(0, -420)) << "below the screen";
  float highest = -420.0f;
  bool pressed = false;
  while (OpenGui()->GetState() == BvGui::kStateOpen) {
    // Clicks and Escape do not close it.
    world.MoveCursor(panel->GetPosition().X, panel->GetPosition().Y);
    world.PressLeft(pressed = !pressed);
    world.system()->keyDown[27] = 1;
    Frame();
    highest = std::max(highest, panel->GetPosition().Y);
  }
  world.PressLeft(false);
  EXPECT_NEAR(OpenGui()->GetElapsed(), 4000.0f, kMomentToleranceMs) << "four seconds";
  EXPECT_GT(highest, panel->GetPosition().Y + 5.0f) << "it rose past its place";
  EXPECT_EQ(world.Plays("guimove"), 1) << "sinking";
  EXPECT_TRUE(scene->events.empty());
  float lowest = panel->GetPosition().Y;
  for (int i = 0; i < 60 && world.game()->GetGuiMode() != 0; ++i) {
    Frame();
    // The level removes the panel with its last fade.
    if (BvLevelElement* sinking = Find("interfaceback")) lowest = std::min(lowest, sinking->GetPosition().Y);
  }
  EXPECT_EQ(world.game()->GetGuiMode(), 0) << "closed after one second of fading";
  EXPECT_LT(lowest, -300.0f) << "it sank";
  EXPECT_EQ(scene->events, std::vector<int>{kGuiResultNone});
}

// A second notice, after the first has gone, stays its own four seconds.
TEST_F(AchieveGuiTest, EachNoticeStaysItsOwnFourSeconds) {
  for (int notice = 1; notice <= 2; ++notice) {
    Open();
    int frames = 0;
    while (OpenGui()->GetState() == BvGui::kStateOpen && frames < 400) {
      Frame();
      ++frames;
    }
    EXPECT_NEAR(frames * kFrameMs, 4000.0f, kMomentToleranceMs) << "notice " << notice << ": four seconds";
    ASSERT_TRUE(RunUntilClosed(60)) << "notice " << notice;
  }
}

// A missing icon is reported and the banner shows without it; it still
// closes on time.
TEST_F(AchieveGuiTest, MissingIconIsReportedAndTheBannerStillCloses) {
  std::strcpy(achievement.id, "achievelost");
  bv::ClearShownMessages();
  Open();
  ASSERT_EQ(bv::ShownMessages().size(), 1u);
  EXPECT_NE(bv::ShownMessages()[0].text.find("achievelost"), std::string::npos);
  EXPECT_NE(WithSource("achieveback"), nullptr);
  Frames(int(BvAchieveGui::kShowMs / kFrameMs));
  EXPECT_TRUE(RunUntilClosed(60));
}

}  // namespace
