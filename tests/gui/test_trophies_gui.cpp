// The trophies and hiscores page headless: the five best entries after the
// profiles' scores are submitted, one pending achievement unlocked without a
// notice, the stars and tips of the trophies, the hover tip, and closing.
// Places are read as a player sees them: rows, columns, above and below,
// inside the page and clear of each other.
#include "game/gui/trophies_gui.h"

#include <gtest/gtest.h>

#include <cmath>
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
#include "support/element_finders.h"
#include "support/fades.h"
#include "support/game_world.h"
#include "support/layout_relations.h"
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

using bv::test::Box;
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
    // Every picture with its size, so what lies where can be told: the
    // page, its button, the cups, their stars and the tip's panel.
    bv::test::AddSizedTemplate(gui, "interfaceback", 596, 784);
    bv::test::AddSizedTemplate(gui, "btnok", 160, 40);
    bv::test::AddSizedTemplate(gui, "trophytip", 220, 52);
    bv::test::AddSizedTemplate(gui, "trophystar", 24, 24);
    for (const Placed& p : kTrophyPlaces) bv::test::AddSizedTemplate(gui, p.name, 100, 100);
    for (const char* font : {"guifont", "scorefont", "trophyfont"})
      gui->GetElements()->AddObject(new BvTextElement(font));
    world.AddText("achievescoredesc", "Score %d");
    world.AddText("achievefreeddesc", "Free %d");
    world.AddText("trophycomplete", "Complete");
    // The page's picture is stored turned, and the page turned back a
    // quarter, as the game's page has it: the list is placed in its frame.
    std::string level = "<level name=\"trophies\"><lvlelements>"
                        "<lvlelement name=\"interfaceback\"><sourceelement>interfaceback</sourceelement>"
                        "<rotation>-90</rotation></lvlelement>"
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
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  std::vector<BvLevelElement*> StarsOf(const char* trophy) const {
    std::vector<BvLevelElement*> stars;
    const BvLevelElement* holder = Element(trophy);
    if (!holder) ADD_FAILURE() << "no " << trophy;
    if (!holder) return stars;
    for (BvLevelElement* child : holder->GetChildren())
      if (child->GetSourceElement() && std::string(child->GetSourceElement()->GetName()) == "trophystar")
        stars.push_back(child);
    return stars;
  }
  // The tip's panel: the last element made from "trophytip".
  BvLevelElement* Tip() const {
    const std::vector<BvLevelElement*> tips = bv::test::FindByPicture(Gui(), "trophytip");
    return tips.empty() ? nullptr : tips.back();
  }
  // The texts an element holds, in creation order (none, and a failure,
  // when it is missing).
  std::vector<BvLevelElement*> TextsOn(const char* holder) const {
    const BvLevelElement* parent = Element(holder);
    if (!parent) ADD_FAILURE() << "no " << holder;
    return bv::test::TextsHeldBy(parent);
  }
  Box BoxOf(const BvLevelElement* element) const { return bv::test::BoxOf(Gui(), element); }
  std::vector<Box> BoxesOf(const std::vector<BvLevelElement*>& elements) const {
    return bv::test::BoxesOf(Gui(), elements);
  }
  // The hover tip's panel and its two texts, as drawn now.
  std::vector<Box> TipBoxes() const {
    const BvLevelElement* tip = Tip();
    if (!tip || tip->GetChildren().size() != 2) return {};
    return {BoxOf(tip), BoxOf(tip->GetChildren()[0]), BoxOf(tip->GetChildren()[1])};
  }
  BvProfile& Profile() { return world.host()->GetStore().profiles[0]; }

  // The game's own fonts, so texts have their true sizes.
  void SetUpFonts() {
    fonts = std::make_unique<bv::test::GameFonts>(video.device(), Gui());
    ASSERT_TRUE(fonts->Loaded()) << "the game's fonts from the built data";
  }

  bv::test::NullVideo video;
  bv::test::GameWorld world;
  ListeningScene* scene = nullptr;
  BvTrophiesGui* trophies = nullptr;
  std::unique_ptr<bv::test::GameFonts> fonts;
};

// Where a point lies from a middle, clockwise from straight up as a player
// sees it (screen y down), 0 .. 2 pi.
float ClockwiseFromTop(float dx, float dy) {
  const float angle = std::atan2(dx, -dy);
  return angle < 0.0f ? angle + 2.0f * irr::core::PI : angle;
}

// The list as a player reads it: its title, then a row per entry from the
// best, the name on the left and the score on the right; five entries.
TEST_F(TrophiesGuiTest, ListsTheFiveBestAfterSubmittingTheProfilesScores) {
  world.AddText("hiscores", "Best scores");
  Open();
  const std::vector<std::vector<std::wstring>> rows = {
      {L"Best scores"},         {L"Brasvolt", L"100000"}, {L"Ann", L"60000"},
      {L"Brasvolt", L"50000"}, {L"Brasvolt", L"30000"},  {L"Brasvolt", L"20000"}};
  EXPECT_EQ(bv::test::ReadingOrder(BoxesOf(TextsOn("interfaceback"))), rows);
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
  EXPECT_EQ(score.size(), 3u);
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
  const std::vector<BvLevelElement*> list = TextsOn("interfaceback");
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(std::wstring(list.front()->GetText()), L"Best scores") << "the list's title";
  std::vector<std::wstring> button;
  for (BvLevelElement* child : TextsOn("btnok")) button.push_back(child->GetText());
  EXPECT_EQ(button, std::vector<std::wstring>{L"Back"});
  const BvLevelElement* tip = Tip();
  ASSERT_NE(tip, nullptr);
  ASSERT_FALSE(tip->GetChildren().empty());
  ASSERT_NE(tip->GetChildren()[0]->GetText(), nullptr);
  EXPECT_EQ(std::wstring(tip->GetChildren()[0]->GetText()), L"Next trophy") << "the tip's title";
  for (const auto& title : titles) {
    std::vector<std::wstring> texts;
    for (BvLevelElement* child : TextsOn(title.trophy)) texts.push_back(child->GetText());
    EXPECT_EQ(texts, std::vector<std::wstring>{title.text}) << title.trophy;
  }
}

// Every text and picture of the page in its place, as a player sees it:
// the button's label on it; the list in "scorefont" inside the page, its
// title centred above the lines, names in a column on the left and scores
// in a column on the right, a line each, evenly spaced, clear of the cups;
// each cup's title in dark brown "trophyfont" under it and centred on it;
// its stars over it, round it clockwise from the top, clear of each other;
// the tip, once a cup is hovered, with its title above its text, both
// starting inside its panel, wholly in the window and clear of the list
// and of the hovered cup's title.
TEST_F(TrophiesGuiTest, EachPartInItsPlace) {
  world.AddText("hiscores", "Best scores");
  world.AddText("back", "Back");
  world.AddText("nexttrophy", "Next trophy");
  world.AddText("achievescoretitle", "Scorer");
  world.AddText("achievefreedtitle", "Liberator");
  SetUpFonts();
  Open();
  const Box page = BoxOf(Element("interfaceback"));
  const std::vector<BvLevelElement*> back = TextsOn("btnok");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(bv::test::PictureOf(*back[0]), "guifont");
  EXPECT_TRUE(bv::test::Inside(BoxOf(back[0]), BoxOf(Element("btnok"))));
  EXPECT_TRUE(bv::test::CentredIn(BoxOf(back[0]), BoxOf(Element("btnok"))));
  EXPECT_TRUE(bv::test::Inside(BoxOf(Element("btnok")), page));

  const std::vector<BvLevelElement*> list = TextsOn("interfaceback");
  ASSERT_EQ(list.size(), 11u) << "the title and five lines of two";
  std::vector<Box> names, scores;
  for (size_t k = 1; k < list.size(); k += 2) {
    names.push_back(BoxOf(list[k]));
    scores.push_back(BoxOf(list[k + 1]));
  }
  const Box title = BoxOf(list[0]);
  const Box lines = bv::test::Around({bv::test::Around(names), bv::test::Around(scores)});
  for (const BvLevelElement* text : list) {
    EXPECT_EQ(bv::test::PictureOf(*text), "scorefont");
    EXPECT_TRUE(bv::test::Inside(BoxOf(text), page));
  }
  EXPECT_TRUE(bv::test::Above(title, lines));
  EXPECT_TRUE(bv::test::CentredOn(title, lines));
  EXPECT_TRUE(bv::test::InAColumn(names, bv::test::kLeftEdges));
  EXPECT_TRUE(bv::test::InAColumn(scores, bv::test::kRightEdges));
  EXPECT_TRUE(bv::test::EvenlySpaced(names));
  for (size_t k = 0; k < names.size(); ++k) {
    EXPECT_TRUE(bv::test::OnOneRow(names[k], scores[k])) << k;
    EXPECT_TRUE(bv::test::LeftOf(names[k], scores[k])) << k;
  }
  for (const Placed& p : kTrophyPlaces) EXPECT_TRUE(bv::test::ClearOf(BoxOf(Element(p.name)), bv::test::Around({title, lines})));

  for (const char* trophy : {"elemscore", "elemfreedom"}) {
    SCOPED_TRACE(trophy);
    const std::vector<BvLevelElement*> titles = TextsOn(trophy);
    ASSERT_EQ(titles.size(), 1u);
    const Box cup = BoxOf(Element(trophy));
    EXPECT_EQ(bv::test::PictureOf(*titles[0]), "trophyfont");
    EXPECT_TRUE(DarkBrown(titles[0]->GetColor())) << "its title in dark brown";
    EXPECT_TRUE(bv::test::Above(cup, BoxOf(titles[0]))) << "its title under it";
    EXPECT_TRUE(bv::test::CentredOn(BoxOf(titles[0]), cup));
    EXPECT_TRUE(bv::test::DrawnOver(bv::test::LookOf(Gui(), titles[0]), bv::test::LookOf(Gui(), Element(trophy))));
  }

  const Box cup = BoxOf(Element("elemfreedom"));
  const std::vector<BvLevelElement*> stars = StarsOf("elemfreedom");
  ASSERT_EQ(stars.size(), 7u);
  const std::vector<Box> starBoxes = BoxesOf(stars);
  EXPECT_TRUE(bv::test::ClearOfEachOther(starBoxes));
  float before = -1.0f;
  for (size_t j = 0; j < stars.size(); ++j) {
    const float dx = starBoxes[j].MiddleX() - cup.MiddleX(), dy = starBoxes[j].MiddleY() - cup.MiddleY();
    const float away = std::sqrt(dx * dx + dy * dy);
    EXPECT_GT(away, cup.Width() / 2.0f) << j << ": round the cup";
    EXPECT_LT(away, cup.Width()) << j << ": close round it";
    const float angle = ClockwiseFromTop(dx, dy);
    if (j == 0) {
      EXPECT_LT(std::fabs(dx), bv::test::kCentredPx) << "the first straight above the cup";
      EXPECT_LT(dy, 0.0f) << "the first straight above the cup";
    } else {
      EXPECT_GT(angle, before) << j << ": on clockwise";
    }
    before = j == 0 ? 0.0f : angle;
    EXPECT_TRUE(bv::test::DrawnOver(bv::test::LookOf(Gui(), stars[j]), bv::test::LookOf(Gui(), Element("elemfreedom"))))
        << j << ": over its trophy";
  }

  const BvLevelElement* tip = Tip();
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(bv::test::BoxOf(Gui(), tip).drawn) << "hidden until a cup is hovered";
  for (const Placed& hovered : {kTrophyPlaces[0], kTrophyPlaces[1]}) {
    SCOPED_TRACE(hovered.name);
    world.MoveCursor(float(hovered.x), float(hovered.y));
    Frames(30);
    const std::vector<Box> parts = TipBoxes();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(bv::test::Above(parts[1], parts[2])) << "the tip's title above its text";
    EXPECT_TRUE(bv::test::InAColumn({parts[1], parts[2]}, bv::test::kLeftEdges));
    for (const Box& text : {parts[1], parts[2]}) {
      EXPECT_GT(text.left, parts[0].left) << text << " starts inside the tip";
      EXPECT_LT(text.left, parts[0].MiddleX()) << text << " starts in the tip's left half";
      EXPECT_GE(text.top, parts[0].top) << text;
      EXPECT_LE(text.bottom, parts[0].bottom) << text;
    }
    const Box whole = bv::test::Around(parts);
    EXPECT_TRUE(bv::test::Inside(whole, bv::test::Window()));
    EXPECT_TRUE(bv::test::ClearOf(whole, bv::test::Around({title, lines}))) << "off the list";
    const std::vector<BvLevelElement*> hoveredTitle = TextsOn(hovered.name);
    ASSERT_EQ(hoveredTitle.size(), 1u);
    EXPECT_TRUE(bv::test::ClearOf(whole, BoxOf(hoveredTitle[0]))) << "off the hovered cup's title";
  }
}

// The tip fades in, in about half a second, to an opaque panel with dark
// texts over everything on the page when a trophy is first hovered, and
// out again in about as long, staying in place (kept for the next time),
// when the cursor leaves the trophies.
TEST_F(TrophiesGuiTest, TheTipFadesInOpaqueAndOutInPlace) {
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
    EXPECT_TRUE(bv::test::FadesIn(*part, 0, 500));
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
    EXPECT_TRUE(bv::test::FadesOut(*part, 1000, 500, bv::test::kKept));
    EXPECT_TRUE(part->GoneBy(1000.0f + 500.0f + bv::test::LengthTolerance(500.0f))) << "in about half a second";
    EXPECT_TRUE(part->Between(1000, 2000).StaysStill()) << "in place";
    EXPECT_TRUE(part->Last().present) << "kept for the next time";
  }
}

// The tip shows by the cursor over a cup, wholly in the window, with the
// next level of that cup; moving to another cup the tip follows with the
// other's text and stays as it was, without fading in again; off the cups
// it fades away.
TEST_F(TrophiesGuiTest, HoverTipFollowsTheTrophyUnderTheCursor) {
  world.AddText("nexttrophy", "Next trophy");
  SetUpFonts();
  Open();
  Frame();
  BvLevelElement* tip = Tip();
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->IsVisible());
  ASSERT_EQ(tip->GetChildren().size(), 2u);
  // How far the tip's nearest edge lies from the cursor (0 over it).
  auto reach = [](const Box& tip, float x, float y) {
    const irr::core::vector2df screen = BvLevelManager::WorldToScreen({x, y});
    const float dx = std::max({tip.left - screen.X, 0.0f, screen.X - tip.right});
    const float dy = std::max({tip.top - screen.Y, 0.0f, screen.Y - tip.bottom});
    return std::sqrt(dx * dx + dy * dy);
  };
  world.MoveCursor(-300, 200);
  Frames(40);
  EXPECT_TRUE(trophies->IsTipShown());
  ASSERT_NE(tip->GetChildren()[1]->GetText(), nullptr);
  EXPECT_EQ(std::wstring(tip->GetChildren()[1]->GetText()), L"Score 300000");
  const Box shown = bv::test::Around(TipBoxes());
  EXPECT_TRUE(bv::test::Inside(shown, bv::test::Window()));
  EXPECT_LT(reach(shown, -300, 200), 60.0f) << shown << " by the cursor";
  EXPECT_TRUE(bv::test::LookOf(Gui(), tip).Seen());

  world.MoveCursor(-300, 0);
  Sampler sampler(Gui(), [this](float ms) { Frame(ms); }, kFrameMs);
  const Track& panel = sampler.Follow(tip);
  sampler.SampleEveryFrameUntil(300);
  ASSERT_NE(tip->GetChildren()[1]->GetText(), nullptr);
  EXPECT_EQ(std::wstring(tip->GetChildren()[1]->GetText()), L"Complete");
  for (const Track::Sample& sample : panel.Samples())
    EXPECT_GT(sample.look.opacity, 0.95f) << "at " << sample.ms << " ms: switching cups fades nothing in";
  // Kept off the list and off the cup's title, it may stand a little
  // further off, but it came down along with the cursor.
  const Box moved = bv::test::Around(TipBoxes());
  EXPECT_TRUE(bv::test::Inside(moved, bv::test::Window()));
  EXPECT_LT(reach(moved, -300, 0), 150.0f) << moved << " by the cursor";
  EXPECT_GT(moved.MiddleY(), shown.MiddleY() + 50.0f) << moved << " followed the cursor down from " << shown;

  world.MoveCursor(0, 100);
  Sampler leaving(Gui(), [this](float ms) { Frame(ms); }, kFrameMs);
  const Track& fading = leaving.Follow(tip);
  leaving.SampleEveryFrameUntil(1000);
  EXPECT_FALSE(trophies->IsTipShown());
  EXPECT_TRUE(bv::test::FadesOut(fading, 0, 500, bv::test::kKept)) << "off the cups it fades away in about half a second";
  EXPECT_TRUE(fading.GoneBy(1000));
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
