// The trophies and hiscores page headless: the five best entries after the
// profiles' scores are submitted, one pending achievement unlocked without a
// notice, the stars and tips of the trophies, the hover tip, and closing.
#include "game/gui/trophies_gui.h"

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
#include "support/element_finders.h"
#include "support/element_look.h"
#include "support/fades.h"
#include "support/game_world.h"
#include "support/list_items.h"
#include "support/null_video.h"
#include "support/sampler.h"
#include "support/scene_doubles.h"
#include "support/screen_cover.h"
#include "support/sized_template.h"
#include "support/track_checks.h"

namespace {

constexpr float kFrameMs = 20.0f;
constexpr int kTrophies = 9;

using bv::test::ListeningScene;
using bv::test::Sampler;
using bv::test::Track;

// Dark brown text: every channel low, red above blue.
bool DarkBrown(const irr::video::SColor& c) {
  return std::max({c.getRed(), c.getGreen(), c.getBlue()}) < 96 && c.getRed() > c.getBlue();
}

struct Placed {
  const char* name;
  int x, y;
};
const Placed kTrophyPlaces[] = {{"elemscore", -300, 200}, {"elemfreedom", -300, 0},
                                {"elemchainbreaker", -300, -200}, {"elemmagician", 300, 200},
                                {"elemmatches", 300, 0}, {"elemhunter", 300, -200}};

class TrophiesGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BvLevelManager* gui = Gui();
    for (const char* name : {"interfaceback", "btnok", "trophytip"}) world.AddTemplate(gui, name);
    // The trophies and their stars with their sizes, so their looks compare.
    bv::test::AddSizedTemplate(gui, "trophystar", 16, 16);
    for (const Placed& p : kTrophyPlaces) bv::test::AddSizedTemplate(gui, p.name, 150, 150);
    for (const char* font : {"guifont", "scorefont", "trophyfont"})
      gui->GetElements()->AddObject(new BvTextElement(font));
    world.AddText("achievescoredesc", "Score %d");
    world.AddText("achievefreeddesc", "Free %d");
    world.AddText("trophycomplete", "Complete");
    std::string level = "<level name=\"trophies\"><lvlelements>"
                        "<lvlelement name=\"interfaceback\"><sourceelement>interfaceback</sourceelement></lvlelement>"
                        "<lvlelement name=\"btnok\"><sourceelement>btnok</sourceelement><pos x=\"0\" y=\"-250\"/></lvlelement>";
    for (const Placed& p : kTrophyPlaces)
      level += std::string("<lvlelement name=\"") + p.name + "\"><sourceelement>" + p.name +
               "</sourceelement><pos x=\"" + std::to_string(p.x) + "\" y=\"" + std::to_string(p.y) +
               "\"/><layer>2</layer></lvlelement>";  // the game's page draws its trophies in layer 2
    level += "</lvlelements></level>";
    std::string levels;
    for (int n = 0; n < 11; ++n) levels += n == kTrophies ? level : "<level name=\"empty\"></level>";
    world.WriteLevels("global.xml", levels);
    scene = new ListeningScene;
    world.game()->SetSceneEntry(2, scene);
    world.game()->SetScene(2);
    trophies = static_cast<BvTrophiesGui*>(world.game()->GetGui(kTrophies));
    BvPlayerStore& store = world.host()->GetStore();
    store.Reset();
    store.SelectProfile(0, "Ann");
    BvProfile& ann = store.profiles[0];
    ann.score = 60000;
    for (int step = 0; step < 3; ++step) ann.achievements[kAchievementScore * 7 + step] = 1;
    for (int step = 0; step < 7; ++step) ann.achievements[kAchievementFreed * 7 + step] = 1;
    ann.matches = 900;  // two match steps pending
  }
  BvLevelManager* Gui() const { return world.game()->GetGlobalLevels(); }
  BvLevelElement* Element(const char* name) const { return bv::test::FindByName(Gui(), name); }
  void Open() { world.game()->ShowGui(kTrophies, 2, 0); }
  void Frame(float ms = kFrameMs) {
    trophies->Update(ms);
    Gui()->RenderCurrentLevel(ms, false, false);
  }
  std::vector<BvLevelElement*> StarsOf(const char* trophy) const {
    std::vector<BvLevelElement*> stars;
    for (BvLevelElement* child : Element(trophy)->GetChildren())
      if (child->GetSourceElement() && std::string(child->GetSourceElement()->GetName()) == "trophystar")
        stars.push_back(child);
    return stars;
  }
  // The tip's panel: the last element made from "trophytip".
  BvLevelElement* Tip() const {
    const std::vector<BvLevelElement*> tips = bv::test::FindByPicture(Gui(), "trophytip");
    return tips.empty() ? nullptr : tips.back();
  }
  std::wstring TextAt(float x, float y) const {
    for (BvLevelElement* child : Element("interfaceback")->GetChildren())
      if (child->GetLocalPosition() == irr::core::vector2df(x, y) && child->GetText()) return child->GetText();
    return L"?";
  }
  BvProfile& Profile() { return world.host()->GetStore().profiles[0]; }

  bv::test::NullVideo video;
  bv::test::GameWorld world;
  ListeningScene* scene = nullptr;
  BvTrophiesGui* trophies = nullptr;
};

TEST_F(TrophiesGuiTest, ListsTheFiveBestAfterSubmittingTheProfilesScores) {
  Open();
  const wchar_t* names[] = {L"Brasvolt", L"Ann", L"Brasvolt", L"Brasvolt", L"Brasvolt"};
  const wchar_t* scores[] = {L"100000", L"60000", L"50000", L"30000", L"20000"};
  for (int k = 0; k < 5; ++k) {
    const float line = -25.0f + 22.0f * k;
    EXPECT_EQ(TextAt(line, -140), names[k]) << k;
    EXPECT_EQ(TextAt(line, 140), scores[k]) << k;
  }
  EXPECT_EQ(TextAt(-25.0f + 22.0f * 5, -140), L"?") << "five entries only";
  EXPECT_EQ(scene->events, std::vector<int>{5});
  EXPECT_EQ(world.Plays("guimove"), 0) << "no slide";
  // One pending achievement, unlocked without its notice.
  EXPECT_EQ(Profile().achievements[kAchievementMatches * 7 + 0], 1);
  EXPECT_EQ(Profile().achievements[kAchievementMatches * 7 + 1], 0);
  EXPECT_EQ(world.game()->GetCurrentGui(), kTrophies);
}

TEST_F(TrophiesGuiTest, StarsPerLevelReachedAndTheTipOfTheNextLevel) {
  Open();
  const std::vector<BvLevelElement*> score = StarsOf("elemscore");
  ASSERT_EQ(score.size(), 3u);
  EXPECT_EQ(score[0]->GetLocalPosition(), irr::core::vector2df(0, 75));
  EXPECT_EQ(score[1]->GetLocalPosition(), irr::core::vector2df(50, 52));
  EXPECT_EQ(score[2]->GetLocalPosition(), irr::core::vector2df(61, -2));
  EXPECT_EQ(StarsOf("elemfreedom").size(), 7u);
  EXPECT_EQ(StarsOf("elemhunter").size(), 0u);
  EXPECT_EQ(trophies->GetTipText(kAchievementScore), L"Score 300000");
  EXPECT_EQ(trophies->GetTipText(kAchievementFreed), L"Complete");
}

// The tip names the next level's threshold until the last level is held.
TEST_F(TrophiesGuiTest, TipNamesTheNextLevelUntilTheLastIsReached) {
  const wchar_t* expected[] = {L"Score 10000",  L"Score 50000",  L"Score 200000", L"Score 300000",
                               L"Score 500000", L"Score 600000", L"Score 700000", L"Complete"};
  Profile().score = 0;  // nothing of the score kind pending
  for (int held = 0; held <= 7; ++held) {
    for (int step = 0; step < 7; ++step)
      Profile().achievements[kAchievementScore * 7 + step] = step < held ? 1 : 0;
    world.game()->SetGuiMode(0);
    Open();
    EXPECT_EQ(StarsOf("elemscore").size(), size_t(held)) << held << " levels held";
    EXPECT_EQ(trophies->GetTipText(kAchievementScore), expected[held]) << held << " levels held";
  }
}

// The page's title and each trophy's own title.
TEST_F(TrophiesGuiTest, TitlesOfThePageAndOfEachTrophy) {
  world.AddText("hiscores", "Best scores");
  world.AddText("back", "Back");
  world.AddText("nexttrophy", "Next trophy");
  const struct {
    const char* trophy;
    const char* key;
    const wchar_t* text;
  } titles[] = {{"elemscore", "achievescoretitle", L"Scorer"},
                {"elemfreedom", "achievefreedtitle", L"Liberator"},
                {"elemchainbreaker", "achievechaintitle", L"Chain breaker"},
                {"elemmagician", "achievespellusedtitle", L"Magician"},
                {"elemmatches", "achievematchestitle", L"Matcher"},
                {"elemhunter", "achievekilledtitle", L"Hunter"}};
  for (const auto& title : titles) {
    std::string narrow;
    for (const wchar_t* c = title.text; *c; ++c) narrow.push_back(char(*c));
    world.AddText(title.key, narrow.c_str());
  }
  Open();
  EXPECT_EQ(TextAt(-60, 0), L"Best scores");
  std::vector<std::wstring> button;
  for (BvLevelElement* child : Element("btnok")->GetChildren())
    if (child->GetText()) button.push_back(child->GetText());
  EXPECT_EQ(button, std::vector<std::wstring>{L"Back"});
  const BvLevelElement* tip = Tip();
  ASSERT_NE(tip, nullptr);
  ASSERT_FALSE(tip->GetChildren().empty());
  EXPECT_EQ(std::wstring(tip->GetChildren()[0]->GetText()), L"Next trophy") << "the tip's title";
  for (const auto& title : titles) {
    std::vector<std::wstring> texts;
    for (BvLevelElement* child : Element(title.trophy)->GetChildren())
      if (child->GetText() && *child->GetText()) texts.push_back(child->GetText());
    EXPECT_EQ(texts, std::vector<std::wstring>{title.text}) << title.trophy;
  }
}

// Every text and picture of the page in its place: the list in
// "scorefont" (names left-aligned, scores right-aligned, five lines 22
// pixels apart), the trophies' titles and stars over them, the hidden tip
// widened on the top layer with its two dark texts.
TEST_F(TrophiesGuiTest, EachPartInItsPlace) {
  world.AddText("hiscores", "Best scores");
  world.AddText("back", "Back");
  world.AddText("nexttrophy", "Next trophy");
  world.AddText("achievescoretitle", "Scorer");
  world.AddText("achievefreedtitle", "Liberator");
  Open();
  auto childTexts = [&](const char* parent) {
    std::vector<std::string> looks;
    for (BvLevelElement* child : Element(parent)->GetChildren())
      if (child->GetText()) looks.push_back(bv::test::Place(child));
    return looks;
  };
  EXPECT_EQ(childTexts("btnok"), std::vector<std::string>{"guifont 'Back' on btnok at (0, 3) centre"});
  std::vector<std::string> list = {"scorefont 'Best scores' on interfaceback at (-60, 0) centre"};
  const char* names[] = {"Brasvolt", "Ann", "Brasvolt", "Brasvolt", "Brasvolt"};
  const char* scores[] = {"100000", "60000", "50000", "30000", "20000"};
  for (int k = 0; k < 5; ++k) {
    const std::string line = std::to_string(-25 + 22 * k);
    list.push_back("scorefont '" + std::string(names[k]) + "' on interfaceback at (" + line + ", -140) left");
    list.push_back("scorefont '" + std::string(scores[k]) + "' on interfaceback at (" + line + ", 140) right");
  }
  EXPECT_EQ(childTexts("interfaceback"), list);
  EXPECT_EQ(childTexts("elemscore"), std::vector<std::string>{"trophyfont 'Scorer' on elemscore at (-5, -89) centre"});
  EXPECT_EQ(childTexts("elemfreedom"),
            std::vector<std::string>{"trophyfont 'Liberator' on elemfreedom at (-5, -89) centre"});
  for (const char* trophy : {"elemscore", "elemfreedom"})
    for (BvLevelElement* child : Element(trophy)->GetChildren())
      if (child->GetText()) {
        EXPECT_TRUE(DarkBrown(child->GetColor())) << trophy << "'s title in dark brown";
        EXPECT_TRUE(bv::test::DrawnOver(bv::test::LookOf(Gui(), child), bv::test::LookOf(Gui(), Element(trophy))))
            << trophy << "'s title over it";
      }
  const char* spots[] = {"(0, 75)", "(50, 52)", "(61, -2)", "(29, -46)", "(-26, -46)", "(-61, -6)", "(-50, 55)"};
  const std::vector<BvLevelElement*> stars = StarsOf("elemfreedom");
  ASSERT_EQ(stars.size(), 7u);
  for (size_t j = 0; j < stars.size(); ++j) {
    EXPECT_EQ(bv::test::Place(stars[j]), std::string("trophystar on elemfreedom at ") + spots[j]) << j;
    EXPECT_TRUE(bv::test::DrawnOver(bv::test::LookOf(Gui(), stars[j]), bv::test::LookOf(Gui(), Element("elemfreedom"))))
        << j << ": over its trophy";
  }

  const BvLevelElement* tip = Tip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(bv::test::Place(tip), "trophytip at (0, 0)");
  ASSERT_EQ(tip->GetChildren().size(), 2u);
  const std::string on = " on " + tip->GetNameString();
  EXPECT_EQ(bv::test::Place(tip->GetChildren()[0]), "trophyfont 'Next trophy'" + on + " at (-100, 14) left");
  EXPECT_EQ(bv::test::Place(tip->GetChildren()[1]), "trophyfont ''" + on + " at (-100, -10) left");
}

// The tip fades in, in about half a second, to an opaque panel with dark
// texts over everything on the page when a trophy is first hovered, and
// out again in about as long, staying in place (kept for the next time),
// when the cursor leaves the trophies.
TEST_F(TrophiesGuiTest, TheTipFadesInOpaqueAndOutInPlace) {
  // The tip's panel, the trophies and the page with their sizes, so their
  // looks compare.
  for (const char* name : {"trophytip", "interfaceback"}) {
    Gui()->GetElements()->RemoveObjectByName(name);
    bv::test::AddSizedTemplate(Gui(), name, 200, 60);
  }
  Open();
  Frame();
  BvLevelElement* tip = Tip();
  ASSERT_NE(tip, nullptr);
  ASSERT_EQ(tip->GetChildren().size(), 2u) << "the tip's title and text";
  Sampler sampler(Gui(), [this](float ms) { Frame(ms); }, kFrameMs);
  std::vector<const Track*> parts = {&sampler.Follow(tip), &sampler.Follow(tip->GetChildren()[0]),
                                     &sampler.Follow(tip->GetChildren()[1])};
  const Track& trophy = sampler.Follow(Element("elemfreedom"));
  const Track& page = sampler.Follow(Element("interfaceback"));
  const std::vector<BvLevelElement*> stars = StarsOf("elemfreedom");
  ASSERT_FALSE(stars.empty());
  const Track& star = sampler.Follow(stars[0]);
  const BvLevelElement* trophyTitle = nullptr;
  for (BvLevelElement* child : Element("elemfreedom")->GetChildren())
    if (child->GetText() && *child->GetText()) trophyTitle = child;
  ASSERT_NE(trophyTitle, nullptr);
  const Track& title = sampler.Follow(trophyTitle);
  world.MoveCursor(-300, 0);
  sampler.SampleEveryFrameUntil(1000);
  for (const Track* part : parts) {
    EXPECT_TRUE(bv::test::FadesIn(*part));
    EXPECT_TRUE(part->VisibleAt(500.0f + bv::test::LengthTolerance(500.0f))) << "in about half a second";
    EXPECT_GT(part->Last().opacity, 0.95f) << "opaque";
    EXPECT_TRUE(part->DrawnOver(trophy, 1000));
    EXPECT_TRUE(part->DrawnOver(star, 1000)) << "over the trophies' stars";
    EXPECT_TRUE(part->DrawnOver(title, 1000)) << "over the trophies' titles";
    EXPECT_TRUE(part->DrawnOver(page, 1000));
  }
  EXPECT_TRUE(parts[0]->Last().Plain()) << "the panel in its own colours";
  for (size_t i = 1; i < parts.size(); ++i) {
    EXPECT_TRUE(DarkBrown(parts[i]->Last().colour)) << "dark texts";
    EXPECT_TRUE(parts[i]->DrawnOver(*parts[0], 1000)) << "on the panel";
  }
  world.MoveCursor(0, 100);
  sampler.SampleEveryFrameUntil(2000);
  for (const Track* part : parts) {
    EXPECT_TRUE(bv::test::FadesOut(part->Between(1000, 2000)));
    EXPECT_TRUE(part->GoneBy(1000.0f + 500.0f + bv::test::LengthTolerance(500.0f))) << "in about half a second";
    EXPECT_TRUE(part->Between(1000, 2000).StaysStill()) << "in place";
    EXPECT_TRUE(part->Last().present) << "kept for the next time";
  }
}

TEST_F(TrophiesGuiTest, HoverTipFollowsTheTrophyUnderTheCursor) {
  Open();
  Frame();
  BvLevelElement* tip = Tip();
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->IsVisible());
  world.MoveCursor(-300, 200);
  Frame();
  EXPECT_TRUE(trophies->IsTipShown());
  EXPECT_TRUE(tip->IsVisible());
  // 40 left of and 30 above the cursor, but pushed right until its texts,
  // which start 100 left of the panel, meet the window's left edge.
  EXPECT_EQ(tip->GetPosition(), irr::core::vector2df(-300, 230));
  ASSERT_EQ(tip->GetChildren().size(), 2u);
  EXPECT_EQ(std::wstring(tip->GetChildren()[1]->GetText()), L"Score 300000");
  const size_t fades = tip->GetBehaviors().size();
  world.MoveCursor(-300, 0);
  Frame();
  EXPECT_EQ(std::wstring(tip->GetChildren()[1]->GetText()), L"Complete");
  EXPECT_EQ(tip->GetBehaviors().size(), fades) << "switching trophies fades nothing in";
  world.MoveCursor(0, 100);
  Frame();
  EXPECT_FALSE(trophies->IsTipShown());
  ASSERT_EQ(tip->GetBehaviors().size(), fades + 1) << "a fade-out";
  EXPECT_EQ(tip->GetBehaviors().back()->GetType(), kBehaviorColorFade);
}

TEST_F(TrophiesGuiTest, OkAndEscapeCloseWithResumeAndWithoutAProfileNoStars) {
  world.host()->GetStore().current = -1;
  Open();
  EXPECT_EQ(StarsOf("elemscore").size(), 0u);
  EXPECT_EQ(trophies->GetTipText(kAchievementFreed), L"Free 2") << "the first level's tip";
  Frame();
  world.system()->keyDown[27] = 1;
  Frame();
  EXPECT_EQ(trophies->GetState(), BvGui::kStateClosing);
  for (int i = 0; i < 200 && !trophies->IsDone(); ++i) Frame();
  EXPECT_EQ(bv::test::LastItem(scene->events, "the screen's events"), 2);

  world.host()->GetStore().current = 0;
  Open();
  Frame();
  world.MoveCursor(0, -250);
  world.PressLeft(true);
  Frame();
  EXPECT_EQ(trophies->GetState(), BvGui::kStateClosing);
  world.PressLeft(false);
  for (int i = 0; i < 200 && !trophies->IsDone(); ++i) Frame();
  ASSERT_FALSE(scene->events.empty()) << "closed";
  EXPECT_EQ(bv::test::LastItem(scene->events, "the screen's events"), 2) << "OK resumes too";
}

// The button handler on its own: Escape hides the dialog.
TEST_F(TrophiesGuiTest, HandleButtonsReadsEscape) {
  Open();
  world.system()->keyDown[27] = 1;
  trophies->HandleButtons();
  EXPECT_EQ(trophies->GetState(), BvGui::kStateClosing);
}

}  // namespace

// Without the tip's font there is no tip: its panel stays hidden rather than
// an empty panel in the middle of the dialog.
TEST_F(TrophiesGuiTest, WithoutTheTrophyFontTheTipPanelStaysHidden) {
  Gui()->GetElements()->RemoveObjectByName("trophyfont");
  Open();
  const std::vector<BvLevelElement*> panels = bv::test::FindByPicture(Gui(), "trophytip");
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_FALSE(panels.front()->IsVisible());
}
