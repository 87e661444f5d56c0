// The achievement notice headless: the banner's texts and icon, its rise,
// the four seconds it stays whatever the player does, its sinking, and its
// close with result 0; a missing icon leaves a banner that still closes.
#include "game/gui/achieve_gui.h"

#include <cstring>

#include "engine/level/motion_behaviors.h"
#include "engine/platform/message_box.h"
#include "engine/sound/sound_manager.h"
#include "game/core/achievement.h"
#include "game/gui/gui_results.h"
#include "support/dialog_world.h"
#include "support/element_look.h"

namespace {

using bv::test::DialogTest;

class AchieveGuiTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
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

  BvAchievement achievement;
};

TEST_F(AchieveGuiTest, BannerTextsAndIcon) {
  Open();
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"Liberator", L"New trophy!", L"Free 5 creatures"}));
  BvLevelElement* title = TextElement(L"Liberator");
  EXPECT_EQ(title->GetLocalPosition(), irr::core::vector2df(20, 30));
  EXPECT_EQ(title->GetTextAlign(), 0);
  EXPECT_EQ(TextElement(L"Free 5 creatures")->GetLocalPosition(), irr::core::vector2df(20, -20));
  BvLevelElement* back = WithSource("achieveback");
  BvLevelElement* icon = WithSource("achievefreed");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(back->GetParent(), Find("interfaceback"));
  EXPECT_EQ(back->GetLocalPosition(), irr::core::vector2df(-125, -3));
  EXPECT_EQ(icon->GetParent(), back);
  EXPECT_EQ(icon->GetLayer(), 2);
  EXPECT_EQ(world.Plays("achieve"), 1);
  EXPECT_EQ(world.Plays("guimove"), 0) << "the notice has its own sound";
  Frames(30);
  EXPECT_EQ(title->GetColor().color, 0xFFFFB4FFu) << "faded in to its own colour";
}

// The banner's parts in their places: the title in pink above the heading
// and the description, the icon on its round back left of them.
TEST_F(AchieveGuiTest, EachPartInItsPlace) {
  Open();
  BvLevelElement* back = WithSource("achieveback");
  ASSERT_NE(back, nullptr);
  const std::pair<const wchar_t*, const char*> texts[] = {
      {L"Liberator", "guifont 'Liberator' on interfaceback at (20, 30) layer 1 centre colour ffffb4ff"},
      {L"New trophy!", "guifont 'New trophy!' on interfaceback at (20, 5) layer 1 centre"},
      {L"Free 5 creatures", "guifont 'Free 5 creatures' on interfaceback at (20, -20) layer 1 centre"},
  };
  for (auto [text, look] : texts) EXPECT_EQ(bv::test::Look(TextElement(text)), look);
  EXPECT_EQ(bv::test::Look(back), "achieveback on interfaceback at (-125, -3) layer 1");
  EXPECT_EQ(bv::test::Look(WithSource("achievefreed")),
            "achievefreed on " + back->GetNameString() + " at (-3, 2) layer 2");
}

// It rises from 420 below the centre past its place to 210 below, settles at
// 230 below and sinks back to 420, at a speed of 100 (a segment a second);
// it arrives with "achieve" at full volume and leaves with "guimove" at 0.4.
TEST_F(AchieveGuiTest, RiseAndSinkPathsAndSounds) {
  auto lastPath = [&]() -> const BvPathBehavior* {
    const BvPathBehavior* path = nullptr;
    for (const BvBehavior* behavior : Find("interfaceback")->GetBehaviors())
      if (behavior->GetType() == kBehaviorPath) path = static_cast<const BvPathBehavior*>(behavior);
    return path;
  };
  using Points = std::vector<irr::core::vector2df>;
  g_SoundManager->SetSoundVolume("achieve", 0.3f);
  Open();
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("achieve"), 1.0f);
  const BvPathBehavior* rise = lastPath();
  ASSERT_NE(rise, nullptr);
  EXPECT_EQ(rise->GetPoints(), (Points{{0, -420}, {0, -210}, {0, -230}, {0, -230}}));
  EXPECT_EQ(rise->GetSpeed(), 100.0f);
  EXPECT_EQ(rise->GetTension(), 1.0f);
  Frames(25);
  EXPECT_GT(Find("interfaceback")->GetPosition().Y, -400.0f) << "rising after half a second";
  EXPECT_LT(Find("interfaceback")->GetPosition().Y, -250.0f) << "halfway after half a second";
  while (OpenGui()->GetState() == BvGui::kStateOpen) Frame();
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("guimove"), 0.4f);
  const BvPathBehavior* sink = lastPath();
  ASSERT_NE(sink, nullptr);
  ASSERT_EQ(sink->GetPoints().size(), 3u);
  EXPECT_EQ(sink->GetPoints()[1], irr::core::vector2df(0, -420));
  EXPECT_EQ(sink->GetSpeed(), 100.0f);
  EXPECT_EQ(sink->GetTension(), 1.0f);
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
  EXPECT_GT(OpenGui()->GetElapsed(), 4000.0f);
  EXPECT_LE(OpenGui()->GetElapsed(), 4000.0f + kFrameMs);
  EXPECT_GE(highest, -210.0f) << "rises through the point 20 pixels past its place";
  EXPECT_NEAR(panel->GetPosition().Y, -230.0f, 0.5f) << "and settles there";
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
    EXPECT_EQ(frames, 201) << "notice " << notice << ": just over 4000 ms in 20 ms frames";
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
