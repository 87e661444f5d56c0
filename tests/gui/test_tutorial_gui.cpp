// The tutorial page headless: each tip bit's four lines and picture, the
// monster pictures taken from the current screen's data, the check box
// bound to the profile's show-hints byte, and closing by OK or Escape.
// Places are read as a player sees them (above, left of, in a column,
// inside the page), sounds by which and how soft.
#include "game/gui/tutorial_gui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"
#include "engine/shell/game_host.h"
#include "engine/shell/system.h"
#include "game/core/game.h"
#include "game/core/player_store.h"
#include "support/ear.h"
#include "support/element_finders.h"
#include "support/fades.h"
#include "support/game_world.h"
#include "support/layout_relations.h"
#include "support/list_items.h"
#include "support/null_video.h"
#include "support/sampler.h"
#include "support/scene_doubles.h"
#include "support/sized_template.h"
#include "support/track_checks.h"

namespace {

constexpr float kFrameMs = 20.0f;
constexpr int kTutorial = 8;

using bv::test::Box;
using bv::test::ListeningScene;
using bv::test::Sampler;
using bv::test::Track;

const char* const kStems[] = {"tutomatch3-", "tutoturtle-", "tutospider-", "tutobat-",
                              "tutohidden-", "tutospell-", "tutocage-", "tutotimer-"};

class TutorialGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BvLevelManager* gui = Gui();
    // The page, its controls and its pictures with their sizes, so their
    // looks compare and what lies inside what can be told.
    bv::test::AddSizedTemplate(gui, "interfaceback", 500, 300);
    for (const char* name : {"showhint", "checked"}) bv::test::AddSizedTemplate(gui, name, 32, 32);
    bv::test::AddSizedTemplate(gui, "btnok", 200, 44);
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
  Box BoxOf(const BvLevelElement* element) const { return bv::test::BoxOf(Gui(), element); }
  // The texts an element holds, in creation order (none, and a failure,
  // when it is missing).
  std::vector<BvLevelElement*> TextsOn(const char* holder) const {
    const BvLevelElement* parent = Element(holder);
    if (!parent) ADD_FAILURE() << "no " << holder;
    return bv::test::TextsHeldBy(parent);
  }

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
    ASSERT_NE(panel, nullptr) << c.bit;
    EXPECT_EQ(panel->GetPosition(), irr::core::vector2df(0, 0)) << c.bit << ": no slide, where the level has it";
    // The page's lines, in the tip's own font (its title is in the dialogs').
    std::vector<std::wstring> lines;
    for (BvLevelElement* child : panel->GetChildren())
      if (child->GetText() && bv::test::PictureOf(*child) == "tutofont") lines.push_back(child->GetText());
    const std::string stem = kStems[i];
    std::vector<std::wstring> expected;
    for (int line = 1; line <= 4; ++line) {
      const std::string text = stem + std::to_string(line) + " text";
      expected.emplace_back(text.begin(), text.end());
    }
    EXPECT_EQ(lines, expected) << c.bit;
    const std::vector<BvLevelElement*> pictures = Drawing(c.picture);
    ASSERT_EQ(pictures.size(), 1u) << c.bit;
    EXPECT_EQ(pictures[0]->GetParent(), panel) << c.bit << ": on the page";
    EXPECT_EQ(Drawing("tutoarrow1").size(), c.bit == 1 ? 1u : 0u) << c.bit;
  }
  EXPECT_EQ(world.Plays("tuto"), 8);
  EXPECT_EQ(world.Plays("guimove"), 0);
  EXPECT_EQ(scene->events, std::vector<int>(8, 5)) << "the screen hears of each opening";
}

// Each page's texts, picture and motions in their places: the title in
// "guifont" centred at the top of the page; the four lines in "tutofont"
// under it, one under the other from the first, their left ends lined up,
// evenly spaced; the picture on the page left of the lines (the match-3
// page's two arrows on it, one above the other); the check box's label in
// "tutofont" right of its box, the tick centred on the box; the OK label
// centred on its button; every text inside the page and clear of the
// others. The picture fades in to its own colours with its own motion (the
// monsters turning slowly clockwise, the bat and the hidden-object picture
// bobbing, the cage swaying round, the others still), the match-3 page's
// arrows sway sideways in opposite phases; the page opens with "tuto",
// heard once and softly.
TEST_F(TutorialGuiTest, EachPageInItsPlace) {
  BvLevelManager* screen = world.game()->GetCurrentLevels();
  for (const char* monster : {"turtle", "crabs", "bat"}) bv::test::AddSizedTemplate(screen, monster, 80, 80);
  world.AddText("tutorial", "Tutorial");
  world.AddText("dontshowhint", "Show tips");
  world.AddText("ok", "OK");
  const bv::test::GameFonts fonts(video.device(), Gui());
  ASSERT_TRUE(fonts.Loaded()) << "the game's fonts from the built data";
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
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.bit));
    bv::test::Ear ear(world);
    Open(c.bit);
    EXPECT_EQ(ear.Names(), std::vector<std::string>{"tuto"}) << "its own sound as it opens";
    for (const float share : ear.SharesOf("tuto")) EXPECT_TRUE(bv::test::Soft(share)) << share;
    BvLevelElement* panel = Element("interfaceback");
    ASSERT_NE(panel, nullptr);
    const Box page = BoxOf(panel);
    // The page's own texts: its title, then its four lines.
    const std::vector<BvLevelElement*> onPage = TextsOn("interfaceback");
    ASSERT_EQ(onPage.size(), 5u) << "a title and four lines";
    std::vector<std::wstring> said;
    for (const BvLevelElement* text : onPage) said.push_back(text->GetText());
    std::vector<std::wstring> expected = {L"Tutorial"};
    for (int line = 1; line <= 4; ++line) {
      const std::string key = std::string(c.stem) + std::to_string(line) + " text";
      expected.emplace_back(key.begin(), key.end());
    }
    EXPECT_EQ(said, expected);
    const Box title = BoxOf(onPage[0]);
    EXPECT_EQ(bv::test::PictureOf(*onPage[0]), "guifont");
    EXPECT_TRUE(bv::test::CentredOn(title, page));
    std::vector<Box> lines;
    for (size_t i = 1; i < onPage.size(); ++i) {
      EXPECT_EQ(bv::test::PictureOf(*onPage[i]), "tutofont") << i;
      lines.push_back(BoxOf(onPage[i]));
    }
    EXPECT_TRUE(bv::test::Above(title, bv::test::Around(lines)));
    EXPECT_TRUE(bv::test::InAColumn(lines, bv::test::kLeftEdges));
    EXPECT_TRUE(bv::test::EvenlySpaced(lines));
    const std::vector<BvLevelElement*> checkLabel = TextsOn("showhint");
    const std::vector<BvLevelElement*> okLabel = TextsOn("btnok");
    ASSERT_EQ(checkLabel.size(), 1u);
    ASSERT_EQ(okLabel.size(), 1u);
    EXPECT_EQ(std::wstring(checkLabel[0]->GetText()), L"Show tips");
    EXPECT_EQ(bv::test::PictureOf(*checkLabel[0]), "tutofont");
    EXPECT_TRUE(bv::test::LeftOf(BoxOf(Element("showhint")), BoxOf(checkLabel[0])));
    EXPECT_TRUE(bv::test::OnOneRow(BoxOf(Element("showhint")), BoxOf(checkLabel[0])));
    EXPECT_EQ(std::wstring(okLabel[0]->GetText()), L"OK");
    EXPECT_EQ(bv::test::PictureOf(*okLabel[0]), "guifont");
    EXPECT_TRUE(bv::test::Inside(BoxOf(okLabel[0]), BoxOf(Element("btnok"))));
    EXPECT_TRUE(bv::test::CentredIn(BoxOf(okLabel[0]), BoxOf(Element("btnok"))));
    ASSERT_NE(tutorial->GetTick(), nullptr);
    EXPECT_TRUE(bv::test::CentredIn(BoxOf(tutorial->GetTick()), BoxOf(Element("showhint"))));
    std::vector<Box> texts = {title, BoxOf(checkLabel[0]), BoxOf(okLabel[0])};
    texts.insert(texts.end(), lines.begin(), lines.end());
    for (const Box& text : texts) EXPECT_TRUE(bv::test::Inside(text, page));
    EXPECT_TRUE(bv::test::ClearOfEachOther(texts));

    std::vector<BvLevelElement*> pictures;
    for (BvLevelElement* child : panel->GetChildren())
      if (!child->GetText() && child != Element("btnok") && bv::test::PictureOf(*child).rfind("tutoarrow", 0) != 0)
        pictures.push_back(child);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(bv::test::PictureOf(*pictures[0]), c.picture);
    EXPECT_TRUE(bv::test::Inside(BoxOf(pictures[0]), page));
    EXPECT_TRUE(bv::test::Above(title, BoxOf(pictures[0])));
    const std::vector<BvLevelElement*> upper = Drawing("tutoarrow1");
    const std::vector<BvLevelElement*> lower = Drawing("tutoarrow2");
    ASSERT_EQ(upper.size(), c.bit == 1 ? 1u : 0u);
    ASSERT_EQ(lower.size(), upper.size());
    if (c.bit == 1) {
      EXPECT_TRUE(bv::test::Above(BoxOf(upper[0]), BoxOf(lower[0])));
      for (const BvLevelElement* arrow : {upper[0], lower[0]}) {
        EXPECT_TRUE(bv::test::Inside(BoxOf(arrow), BoxOf(pictures[0]))) << "on the picture";
        EXPECT_TRUE(bv::test::CentredOn(BoxOf(arrow), BoxOf(pictures[0])));
      }
    }
    const BvLevelElement* firstLine = onPage[1];

    Sampler sampler(Gui(), [this](float ms) { Frame(ms); }, kFrameMs);
    const Track& picture = sampler.Follow(pictures[0]);
    const Track& pageTrack = sampler.Follow(panel);
    const Track& line = sampler.Follow(firstLine);
    const Track* arrows[2] = {};
    if (c.bit == 1) arrows[0] = &sampler.Follow(upper[0]), arrows[1] = &sampler.Follow(lower[0]);
    sampler.SampleAt({kFrameMs});  // the first frame drawn
    sampler.SampleEveryFrameUntil(kWatchMs);
    const Track shown = picture.Between(kFrameMs, kWatchMs);
    EXPECT_TRUE(bv::test::FadesIn(shown)) << c.bit;
    EXPECT_TRUE(picture.Last().Plain()) << c.bit << ": in its own colours";
    EXPECT_TRUE(picture.DrawnOver(pageTrack, kWatchMs)) << c.bit;
    float rightmost = -1e9f;
    for (const Track::Sample& sample : shown.Samples())
      rightmost = std::max(rightmost, sample.look.screen.X + sample.look.size.X / 2.0f);
    EXPECT_LT(rightmost, line.Last().screen.X) << c.bit << ": left of the lines, wherever it moves";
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
        EXPECT_TRUE(arrow->DrawnOver(pageTrack, kWatchMs));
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
      for (BvLevelElement* child : TextsOn(label.element))
        if (*child->GetText()) texts.push_back(child->GetText());
      // The page also holds its four lines, after its title.
      if (label.pageLines && texts.size() == 5) texts.resize(1);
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
