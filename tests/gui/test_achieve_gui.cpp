// The achievement notice headless: the banner's texts and icon, its rise,
// the four seconds it stays whatever the player does, its sinking, and its
// close with result 0; a missing icon leaves a banner that still closes.
// What a player sees is read frame by frame: moments to a tenth of a
// second, places and colours by relation, sounds by which and how loud
// against each other.
#include "game/gui/achieve_gui.h"

#include <cstring>

#include "engine/level/motion_behaviors.h"
#include "engine/platform/message_box.h"
#include "engine/sound/sound_manager.h"
#include "game/core/achievement.h"
#include "game/gui/gui_results.h"
#include "support/ear.h"
#include "support/dialog_world.h"
#include "support/layout_relations.h"
#include "support/sampler.h"
#include "support/screen_cover.h"
#include "support/sized_template.h"
#include "support/track_checks.h"

namespace {

using bv::test::Box;
using bv::test::DialogTest;
using bv::test::Sampler;
using bv::test::Track;

using bv::test::kMomentToleranceMs;
// The banner stays about four seconds before it sinks.
constexpr float kStaysMs = 4000.0f;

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
    // The banner's panel with its size, so what lies inside it can be told.
    Gui()->GetElements()->RemoveObjectByName("panel");
    bv::test::AddSizedTemplate(Gui(), "panel", 600, 140);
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
  Box BoxOf(const BvLevelElement* element) const { return bv::test::BoxOf(Gui(), element); }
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
  EXPECT_EQ(back->GetParent(), Find("interfaceback")) << "moving with the banner";
  EXPECT_EQ(icon->GetParent(), back) << "moving with the banner";
  EXPECT_EQ(world.Plays("achieve"), 1);
  EXPECT_EQ(world.Plays("guimove"), 0) << "the notice has its own sound";
  Frames(50);
  const bv::test::Appearance shown = bv::test::LookOf(Gui(), title);
  EXPECT_TRUE(shown.Seen() && shown.opacity > 0.95f) << "faded in";
  EXPECT_TRUE(Pink(shown.colour)) << "in its own pink";
}

// The banner's parts in their places: the title in pink above the heading,
// above the description, plain, the three centred on one another; the icon
// centred on its round back, drawn over it, the two left of the texts;
// everything inside the banner and clear of each other.
TEST_F(AchieveGuiTest, EachPartInItsPlace) {
  Open();
  Frames(150);  // at rest
  BvLevelElement* back = WithSource("achieveback");
  BvLevelElement* icon = WithSource("achievefreed");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(icon, nullptr);
  const Box banner = BoxOf(Find("interfaceback"));
  std::vector<Box> texts;
  for (const wchar_t* text : {L"Liberator", L"New trophy!", L"Free 5 creatures"}) {
    ASSERT_NE(TextElement(text), nullptr);
    texts.push_back(BoxOf(TextElement(text)));
    EXPECT_TRUE(bv::test::Inside(texts.back(), banner));
  }
  EXPECT_TRUE(bv::test::InAColumn(texts, bv::test::kMiddles)) << "one above the other, centred";
  EXPECT_TRUE(Pink(TextElement(L"Liberator")->GetColor()));
  for (const wchar_t* plain : {L"New trophy!", L"Free 5 creatures"})
    EXPECT_TRUE(bv::test::LookOf(Gui(), TextElement(plain)).Plain());
  const Box backBox = BoxOf(back), iconBox = BoxOf(icon);
  EXPECT_TRUE(bv::test::Inside(backBox, banner));
  EXPECT_TRUE(bv::test::Inside(iconBox, backBox)) << "the back rims the icon";
  EXPECT_TRUE(bv::test::CentredIn(iconBox, backBox));
  EXPECT_TRUE(bv::test::LeftOf(backBox, bv::test::Around(texts)));
  EXPECT_TRUE(bv::test::DrawnOver(bv::test::LookOf(Gui(), icon), bv::test::LookOf(Gui(), back)));
  EXPECT_TRUE(bv::test::LargerThan(bv::test::LookOf(Gui(), back), bv::test::LookOf(Gui(), icon)));
}

// It rises from below the window past its place and settles there, low in
// the window, in about two seconds, with its own sound heard as it comes;
// about four seconds after it came it sinks out of the window with
// "guimove", clearly quieter than its own sound.
TEST_F(AchieveGuiTest, RiseAndSinkPathsAndSounds) {
  bv::test::Ear ear(world);
  Open();
  EXPECT_EQ(ear.Names(), std::vector<std::string>{"achieve"}) << "its own sound as it comes";
  const std::vector<float> arrival = ear.SharesOf("achieve");
  ASSERT_EQ(arrival.size(), 1u);
  EXPECT_TRUE(bv::test::Heard(arrival[0])) << arrival[0];
  ear.Clear();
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
  EXPECT_TRUE(ear.Sounds().empty()) << "nothing more while it stays";

  // The moment it starts to sink: the first frame "guimove" is heard.
  std::optional<float> sinks;
  for (int i = 0; i < 500 && !sinks; ++i) {
    sampler.SampleAt({sampler.Now() + kFrameMs});
    if (ear.Count("guimove") > 0) sinks = sampler.Now();
  }
  ASSERT_TRUE(sinks.has_value()) << "it never sinks";
  EXPECT_NEAR(*sinks, kStaysMs, kMomentToleranceMs) << "it stays about four seconds";
  sampler.SampleEveryFrameUntil(*sinks + 1500.0f);
  EXPECT_EQ(ear.Names(), std::vector<std::string>{"guimove"}) << "sinking, once";
  for (const float share : ear.SharesOf("guimove"))
    EXPECT_TRUE(bv::test::Heard(share) && bv::test::ClearlyQuieter(share, arrival[0]))
        << share << " against " << arrival[0];
  EXPECT_TRUE(panel.Between(*sinks - kFrameMs, *sinks + 1500.0f).Falls());
  const std::optional<float> gone = bv::test::FirstWhen(
      panel.Between(*sinks, *sinks + 1500.0f),
      [](const bv::test::Appearance& look) { return look.present && !bv::test::InWindow(look); });
  EXPECT_TRUE(gone.has_value()) << "out of the window";
}

TEST_F(AchieveGuiTest, RisesStaysFourSecondsWhateverThePlayerDoesThenSinks) {
  Open();
  EXPECT_EQ(world.game()->GetGuiMode(), 3);
  BvLevelElement* panel = Find("interfaceback");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(bv::test::Above(bv::test::Window(), BoxOf(panel))) << "below the window";
  float highest = panel->GetPosition().Y;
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
  EXPECT_NEAR(OpenGui()->GetElapsed(), kStaysMs, kMomentToleranceMs) << "four seconds";
  EXPECT_GT(highest, panel->GetPosition().Y + 5.0f) << "it rose past its place";
  EXPECT_EQ(world.Plays("guimove"), 1) << "sinking";
  EXPECT_TRUE(scene->events.empty());
  bool sankOut = false;
  for (int i = 0; i < 60 && world.game()->GetGuiMode() != 0; ++i) {
    Frame();
    // The level removes the panel with its last fade.
    if (BvLevelElement* sinking = Find("interfaceback"))
      sankOut = sankOut || bv::test::Above(bv::test::Window(), BoxOf(sinking));
  }
  EXPECT_EQ(world.game()->GetGuiMode(), 0) << "closed after one second of fading";
  EXPECT_TRUE(sankOut) << "it sank out of the window";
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
    EXPECT_NEAR(frames * kFrameMs, kStaysMs, kMomentToleranceMs) << "notice " << notice << ": four seconds";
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
  Frames(int(kStaysMs / kFrameMs));
  EXPECT_TRUE(RunUntilClosed(60)) << "gone a second after its four seconds";
}

}  // namespace
