// The tutorial page headless: each tip bit's four lines and picture, the
// monster pictures taken from the current screen's data, the check box
// bound to the profile's show-hints byte, and closing by OK or Escape.
#include "game/gui/tutorial_gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/level/behavior.h"
#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/shell/game_host.h"
#include "engine/shell/system.h"
#include "game/core/game.h"
#include "game/core/player_store.h"
#include "engine/sound/sound_manager.h"
#include "support/element_finders.h"
#include "support/element_look.h"
#include "support/fades.h"
#include "support/game_world.h"
#include "support/list_items.h"
#include "support/null_video.h"
#include "support/sampler.h"
#include "support/scene_doubles.h"
#include "support/sized_template.h"
#include "support/track_checks.h"

namespace {

constexpr float kFrameMs = 20.0f;
constexpr int kTutorial = 8;

using bv::test::ListeningScene;
using bv::test::Sampler;
using bv::test::Track;

const char* const kStems[] = {"tutomatch3-", "tutoturtle-", "tutospider-", "tutobat-",
                              "tutohidden-", "tutospell-", "tutocage-", "tutotimer-"};

class TutorialGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BvLevelManager* gui = Gui();
    for (const char* name : {"showhint", "btnok", "checked"}) world.AddTemplate(gui, name);
    // The page and its pictures with their sizes, so their looks compare.
    bv::test::AddSizedTemplate(gui, "interfaceback", 500, 300);
    for (const char* name : {"tutotile", "tutohidden", "tutospell", "tutogauge", "achievefreed"})
      bv::test::AddSizedTemplate(gui, name, 80, 80);
    for (const char* name : {"tutoarrow1", "tutoarrow2"}) bv::test::AddSizedTemplate(gui, name, 40, 20);
    for (const char* font : {"guifont", "tutofont"}) gui->GetElements()->AddObject(new BvTextElement(font));
    for (const char* stem : kStems)
      for (int line = 1; line <= 4; ++line) {
        const std::string key = stem + std::to_string(line);
        world.AddText(key.c_str(), (key + " text").c_str());
      }
    std::string levels;
    for (int n = 0; n < 11; ++n) {
      levels += n != kTutorial ? "<level name=\"empty\"></level>"
                               : "<level name=\"tuto\"><lvlelements>"
                                 "<lvlelement name=\"interfaceback\"><sourceelement>interfaceback</sourceelement></lvlelement>"
                                 "<lvlelement name=\"showhint\"><sourceelement>showhint</sourceelement><pos x=\"-215\" y=\"-120\"/></lvlelement>"
                                 "<lvlelement name=\"btnok\"><sourceelement>btnok</sourceelement><pos x=\"150\" y=\"-120\"/></lvlelement>"
                                 "</lvlelements></level>";
    }
    world.WriteLevels("global.xml", levels);
    scene = new ListeningScene;
    world.game()->SetSceneEntry(4, scene);
    world.game()->SetScene(4);
    tutorial = static_cast<BvTutorialGui*>(world.game()->GetGui(kTutorial));
    world.host()->GetStore().SelectProfile(0, "Ann");
  }
  BvLevelManager* Gui() const { return world.game()->GetGlobalLevels(); }
  BvLevelElement* Element(const char* name) const { return bv::test::FindByName(Gui(), name); }
  void Open(int bit) {
    world.game()->SetGuiMode(0);
    world.game()->ShowGui(kTutorial, 1, bit);
  }
  void Frame(float ms = kFrameMs) {
    tutorial->Update(ms);
    Gui()->RenderCurrentLevel(ms, false, false);
  }
  // Level elements of the page drawn with the named source element.
  std::vector<BvLevelElement*> Drawing(const char* source) const { return bv::test::FindByPicture(Gui(), source); }
  // Runs frames until the page has closed; false after 200.
  bool RunUntilClosed() {
    for (int i = 0; i < 200 && !tutorial->IsDone(); ++i) Frame();
    return tutorial->IsDone();
  }
  BvProfile& Profile() { return world.host()->GetStore().profiles[0]; }

  bv::test::NullVideo video;
  bv::test::GameWorld world;
  ListeningScene* scene = nullptr;
  BvTutorialGui* tutorial = nullptr;
};

TEST_F(TutorialGuiTest, EachTipBitShowsItsFourLinesAndPicture) {
  BvLevelManager* screen = world.game()->GetCurrentLevels();
  for (const char* monster : {"turtle", "crabs", "bat"}) world.AddTemplate(screen, monster);
  struct Case {
    int bit;
    const char* picture;
  };
  const Case cases[] = {
      {1, "tutotile"},   {2, "turtle"},    {4, "crabs"},        {8, "bat"},
      {16, "tutohidden"}, {32, "tutospell"}, {64, "achievefreed"}, {128, "tutogauge"},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const Case& c = cases[i];
    Open(c.bit);
    BvLevelElement* panel = Element("interfaceback");
    EXPECT_EQ(panel->GetPosition(), irr::core::vector2df(0, 0)) << c.bit << ": no slide";
    std::vector<std::wstring> lines;
    for (BvLevelElement* child : panel->GetChildren())
      if (child->GetText() && child->GetTextAlign() == 1) lines.push_back(child->GetText());
    const std::string stem = kStems[i];
    std::vector<std::wstring> expected;
    for (int line = 1; line <= 4; ++line) {
      const std::string text = stem + std::to_string(line) + " text";
      expected.emplace_back(text.begin(), text.end());
    }
    EXPECT_EQ(lines, expected) << c.bit;
    const std::vector<BvLevelElement*> pictures = Drawing(c.picture);
    ASSERT_EQ(pictures.size(), 1u) << c.bit;
    EXPECT_EQ(pictures[0]->GetParent(), panel) << c.bit;
    EXPECT_EQ(pictures[0]->GetLocalPosition(), irr::core::vector2df(-150, 25)) << c.bit;
    EXPECT_EQ(Drawing("tutoarrow1").size(), c.bit == 1 ? 1u : 0u) << c.bit;
  }
  EXPECT_EQ(world.Plays("tuto"), 8);
  EXPECT_EQ(world.Plays("guimove"), 0);
  EXPECT_EQ(scene->events, std::vector<int>(8, 5)) << "the screen hears of each opening";
}

// Each page's texts, picture and motions in their places: the title and the
// OK label in "guifont", the check box's label and the four lines in
// "tutofont" on the left, the picture on the page left of the lines, fading
// in to its own colours with its own motion (the monsters turning slowly
// clockwise, the bat and the hidden-object picture bobbing, the cage
// swaying round, the others still), the match-3 page's two arrows swaying
// sideways in opposite phases; the page opens with "tuto" at half volume.
TEST_F(TutorialGuiTest, EachPageInItsPlace) {
  BvLevelManager* screen = world.game()->GetCurrentLevels();
  for (const char* monster : {"turtle", "crabs", "bat"}) bv::test::AddSizedTemplate(screen, monster, 80, 80);
  world.AddText("tutorial", "Tutorial");
  world.AddText("dontshowhint", "Show tips");
  world.AddText("ok", "OK");
  enum class Motion { kStill, kTurnsClockwise, kBobs, kSwaysRound };
  struct Case {
    int bit;
    const char* stem;
    const char* picture;
    Motion motion;
  };
  const Case cases[] = {
      {1, "tutomatch3-", "tutotile", Motion::kStill},       {2, "tutoturtle-", "turtle", Motion::kTurnsClockwise},
      {4, "tutospider-", "crabs", Motion::kTurnsClockwise}, {8, "tutobat-", "bat", Motion::kBobs},
      {16, "tutohidden-", "tutohidden", Motion::kBobs},     {32, "tutospell-", "tutospell", Motion::kStill},
      {64, "tutocage-", "achievefreed", Motion::kSwaysRound}, {128, "tutotimer-", "tutogauge", Motion::kStill},
  };
  constexpr float kWatchMs = 8000.0f;
  constexpr float kReach = 30.0f;
  g_SoundManager->SetSoundVolume("tuto", 1.0f);
  for (const Case& c : cases) {
    Open(c.bit);
    EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("tuto"), 0.5f) << c.bit;
    BvLevelElement* panel = Element("interfaceback");
    std::vector<std::string> texts;
    for (BvLevelElement* child : panel->GetChildren())
      if (child->GetText()) texts.push_back(bv::test::Place(child));
    for (BvLevelElement* holder : {Element("showhint"), Element("btnok")})
      for (BvLevelElement* child : holder->GetChildren())
        if (child->GetText()) texts.push_back(bv::test::Place(child));
    std::vector<std::string> expected = {"guifont 'Tutorial' on interfaceback at (0, 110) centre"};
    const float lineY[] = {75, 50, 25, 0};
    for (int line = 1; line <= 4; ++line)
      expected.push_back("tutofont '" + std::string(c.stem) + std::to_string(line) +
                         " text' on interfaceback at (-90, " + std::to_string(int(lineY[line - 1])) + ") left");
    expected.push_back("tutofont 'Show tips' on showhint at (25, 0) left");
    expected.push_back("guifont 'OK' on btnok at (0, 3) centre");
    EXPECT_EQ(texts, expected) << c.bit;
    EXPECT_EQ(bv::test::Place(tutorial->GetTick()), "checked on showhint at (0, 0)") << c.bit;

    std::vector<BvLevelElement*> pictures;
    for (BvLevelElement* child : panel->GetChildren())
      if (!child->GetText() && child != Element("btnok") &&
          std::string(child->GetSourceElement()->GetName()).rfind("tutoarrow", 0) != 0)
        pictures.push_back(child);
    ASSERT_EQ(pictures.size(), 1u) << c.bit;
    EXPECT_EQ(bv::test::Place(pictures[0]), std::string(c.picture) + " on interfaceback at (-150, 25)") << c.bit;
    const std::vector<BvLevelElement*> upper = Drawing("tutoarrow1");
    const std::vector<BvLevelElement*> lower = Drawing("tutoarrow2");
    ASSERT_EQ(upper.size(), c.bit == 1 ? 1u : 0u) << c.bit;
    ASSERT_EQ(lower.size(), upper.size()) << c.bit;
    if (c.bit == 1) {
      EXPECT_EQ(bv::test::Place(upper[0]), "tutoarrow1 on interfaceback at (-150, 40)");
      EXPECT_EQ(bv::test::Place(lower[0]), "tutoarrow2 on interfaceback at (-150, 10)");
    }
    const std::string firstKey = std::string(c.stem) + "1 text";
    const BvLevelElement* firstLine = bv::test::FindByText(Gui(), std::wstring(firstKey.begin(), firstKey.end()));
    ASSERT_NE(firstLine, nullptr) << c.bit;

    Sampler sampler(Gui(), [this](float ms) { Frame(ms); }, kFrameMs);
    const Track& picture = sampler.Follow(pictures[0]);
    const Track& page = sampler.Follow(panel);
    const Track& line = sampler.Follow(firstLine);
    const Track* arrows[2] = {};
    if (c.bit == 1) arrows[0] = &sampler.Follow(upper[0]), arrows[1] = &sampler.Follow(lower[0]);
    sampler.SampleAt({kFrameMs});  // the first frame drawn
    sampler.SampleEveryFrameUntil(kWatchMs);
    const Track shown = picture.Between(kFrameMs, kWatchMs);
    EXPECT_TRUE(bv::test::FadesIn(shown)) << c.bit;
    EXPECT_TRUE(picture.Last().Plain()) << c.bit << ": in its own colours";
    EXPECT_TRUE(picture.DrawnOver(page, kWatchMs)) << c.bit;
    float rightmost = -1e9f;
    for (const Track::Sample& sample : shown.Samples())
      rightmost = std::max(rightmost, sample.look.screen.X + sample.look.size.X / 2.0f);
    EXPECT_LT(rightmost, line.Last().screen.X) << c.bit << ": left of the lines";
    float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
    for (const Track::Sample& sample : shown.Samples()) {
      left = std::min(left, sample.look.at.X), right = std::max(right, sample.look.at.X);
      low = std::min(low, sample.look.at.Y), high = std::max(high, sample.look.at.Y);
    }
    switch (c.motion) {
      case Motion::kStill:
        EXPECT_TRUE(shown.StaysStill()) << c.bit;
        EXPECT_NEAR(shown.Turned(), 0.0f, 1e-3f) << c.bit;
        break;
      case Motion::kTurnsClockwise:
        EXPECT_TRUE(shown.StaysStill()) << c.bit << ": turning in place";
        EXPECT_TRUE(shown.TurnsOneWay()) << c.bit;
        EXPECT_LT(shown.Turned(), 0.0f) << c.bit << ": clockwise";
        EXPECT_GT(shown.Turned(), -2.0f * irr::core::PI) << c.bit << ": slowly, less than a turn in eight seconds";
        break;
      case Motion::kBobs:
        EXPECT_TRUE(bv::test::BobsWithin(shown, kReach)) << c.bit;
        EXPECT_NEAR(shown.Turned(), 0.0f, 1e-3f) << c.bit;
        break;
      case Motion::kSwaysRound:
        EXPECT_TRUE(shown.SwaysWithin(kReach)) << c.bit << ": sideways";
        EXPECT_GT(high - low, 2.0f) << c.bit << ": and up and down";
        break;
    }
    if (c.motion != Motion::kSwaysRound) {
      EXPECT_LT(right - left, 0.5f) << c.bit << ": not sideways";
    }
    if (c.bit == 1) {
      float together = 0.0f;
      for (const Track* arrow : arrows) {
        const Track sway = arrow->Between(kFrameMs, kWatchMs);
        EXPECT_TRUE(sway.SwaysWithin(kReach));
        EXPECT_TRUE(bv::test::FadesIn(sway));
        EXPECT_TRUE(arrow->DrawnOver(page, kWatchMs));
      }
      // Opposite phases: when one is right of its middle, the other is left.
      const std::vector<Track::Sample>& a = arrows[0]->Samples();
      const std::vector<Track::Sample>& b = arrows[1]->Samples();
      ASSERT_EQ(a.size(), b.size());
      float middleA = 0.0f, middleB = 0.0f;
      for (size_t i = 0; i < a.size(); ++i) middleA += a[i].look.at.X / float(a.size()), middleB += b[i].look.at.X / float(b.size());
      for (size_t i = 0; i < a.size(); ++i) together += (a[i].look.at.X - middleA) * (b[i].look.at.X - middleB);
      EXPECT_LT(together, 0.0f) << "the arrows sway in opposite phases";
    }
  }
}

// The page's title, the check box's label and the OK button's, the same on
// every page.
TEST_F(TutorialGuiTest, TitleAndLabelsOfThePage) {
  world.AddText("tutorial", "Tutorial");
  world.AddText("dontshowhint", "Show tips");
  world.AddText("ok", "OK");
  for (const int bit : {1, 32}) {
    Open(bit);
    const struct {
      const char* element;
      const wchar_t* text;
      bool pageLines;  // the element also holds the page's left-aligned lines
    } labels[] = {{"interfaceback", L"Tutorial", true}, {"showhint", L"Show tips", false}, {"btnok", L"OK", false}};
    for (const auto& label : labels) {
      std::vector<std::wstring> texts;
      for (BvLevelElement* child : Element(label.element)->GetChildren())
        if (child->GetText() && *child->GetText() && !(label.pageLines && child->GetTextAlign() == 1))
          texts.push_back(child->GetText());
      EXPECT_EQ(texts, std::vector<std::wstring>{label.text}) << bit << ", " << label.element;
    }
  }
}

TEST_F(TutorialGuiTest, CheckBoxFollowsTheProfileAndOkCloses) {
  Open(16);
  Frame();
  ASSERT_NE(tutorial->GetTick(), nullptr);
  EXPECT_TRUE(tutorial->GetTick()->IsVisible());
  world.MoveCursor(-215, -120);
  for (uint8_t expected : {0, 1, 0}) {
    world.PressLeft(true);
    Frame();
    EXPECT_EQ(Profile().showHints, expected);
    Frame();
    EXPECT_EQ(tutorial->GetTick()->IsVisible(), expected != 0);
  }
  world.MoveCursor(150, -120);
  world.PressLeft(true);
  Frame();
  EXPECT_EQ(tutorial->GetState(), BvGui::kStateClosing);
  EXPECT_TRUE(RunUntilClosed());
  EXPECT_EQ(bv::test::LastItem(scene->events, "the screen's events"), 2);
  EXPECT_EQ(world.game()->GetGuiMode(), 0);
}

TEST_F(TutorialGuiTest, EscapeCloses) {
  Open(128);
  Frame();
  world.system()->keyDown[27] = 1;
  Frame();
  EXPECT_EQ(tutorial->GetState(), BvGui::kStateClosing);
  EXPECT_TRUE(RunUntilClosed());
  EXPECT_EQ(bv::test::LastItem(scene->events, "the screen's events"), 2);
}

// A monster page over a screen without that monster's picture, and a page
// without the tick's picture, still close: no element is left behind
// without a source (it would never fade away).
TEST_F(TutorialGuiTest, MissingPicturesDoNotKeepThePageOpen) {
  Gui()->GetElements()->RemoveObjectByName("checked");
  Open(2);
  EXPECT_EQ(tutorial->GetTick(), nullptr);
  Frame();
  world.system()->keyDown[27] = 1;
  Frame();
  EXPECT_TRUE(RunUntilClosed());
}

// The page's button handler on its own: Escape hides the page.
TEST_F(TutorialGuiTest, HandleButtonsReadsEscape) {
  Open(128);
  world.system()->keyDown[27] = 1;
  tutorial->HandleButtons();
  EXPECT_EQ(tutorial->GetState(), BvGui::kStateClosing);
}

}  // namespace
