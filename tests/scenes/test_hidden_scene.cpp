// The hidden-object screen headless: the pick and the names panel, clicks
// on the objects (one per click, the strike-through), the hint button, the
// win with its end show and the recap, the result table, and the pictures
// that hold fewer objects than asked for. What a player sees is read from
// the elements' looks frame by frame: moments to a tenth of a second,
// places, sizes and colours by relation.
#include "game/scenes/hidden_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/level/behavior.h"
#include "engine/level/element.h"
#include "engine/level/fade_behaviors.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/motion_behaviors.h"
#include "engine/platform/random_source.h"
#include "engine/shell/game_host.h"
#include "engine/shell/globals.h"
#include "engine/sound/sound_functions.h"
#include "engine/sound/sound_manager.h"
#include "game/core/game.h"
#include "game/core/player_store.h"
#include "support/element_finders.h"
#include "support/fades.h"
#include "support/fixed_random.h"
#include "support/game_world.h"
#include "support/list_items.h"
#include "support/loudness.h"
#include "support/null_video.h"
#include "support/sampler.h"
#include "support/scene_doubles.h"
#include "support/screen_cover.h"
#include "support/track_checks.h"

namespace {

constexpr float kFrameMs = 16.0f;
constexpr int kScene = 10;
using bv::test::kMomentToleranceMs;
// The player sees the objects picked, their names written and the panel
// setting off one second into the visit; the panel is at rest about 2.7 s
// in.
constexpr float kLaidOutMs = 1000.0f;
constexpr float kPanelAtRestMs = 2700.0f;

using bv::test::Appearance;
using bv::test::RecordingGui;
using bv::test::Sampler;
using bv::test::Track;

// An object of the picture: a 40 by 40 pixel box at (x, y) in a layer.
struct Placed {
  const char* name;
  float x, y;
  int layer;
};

// labelFont: the image behind the labels' font alias "galaxy16".
std::string ScreenFile(const std::vector<Placed>& objects, int strikeWidth, bool labelFont = true) {
  std::string xml =
      "<scene><images><image name=\"ui\"><filename>missing.png</filename></image>"
      // The names' font is the game's own, so names have their widths.
      "<image name=\"andalus-font12\"><filename>" + std::string(QV_BUILD_DIR) +
      "/data-work/fonts/andalus-font12.png</filename></image>" +
      std::string(labelFont ? "<image name=\"galaxy-font16\"><filename>missing16.png</filename></image>" : "") +
      "</images>"
      "<sprites><sprite name=\"strike\"><sourceimage>ui</sourceimage>"
      "<sourcerect x=\"0\" y=\"0\" width=\"" + std::to_string(strikeWidth) + "\" height=\"12\"/></sprite>"
      "<sprite name=\"tipart\"><sourceimage>ui</sourceimage><sourcerect x=\"0\" y=\"0\" width=\"140\" height=\"40\"/></sprite>"
      "<sprite name=\"panelart\"><sourceimage>ui</sourceimage><sourcerect x=\"0\" y=\"0\" width=\"600\" height=\"120\"/></sprite>"
      "<sprite name=\"boxart\"><sourceimage>ui</sourceimage><sourcerect x=\"0\" y=\"0\" width=\"40\" height=\"40\"/></sprite>"
      "</sprites>"
      "<elements>"
      "<element type=\"image\" name=\"box\"><sourcesprite>boxart</sourcesprite><shape type=\"polygon\">"
      "<vertex x=\"-20\" y=\"-20\"/><vertex x=\"20\" y=\"-20\"/><vertex x=\"20\" y=\"20\"/><vertex x=\"-20\" y=\"20\"/>"
      "</shape></element>"
      "<element type=\"image\" name=\"rayure\"><sourcesprite>strike</sourcesprite></element>"
      "<element type=\"image\" name=\"tooltip\"><sourcesprite>tipart</sourcesprite></element>"
      "<element type=\"image\" name=\"namespanel\"><sourcesprite>panelart</sourcesprite></element>";
  for (const char* name : {"hinton", "hintoff", "hintsparkle", "halosort", "stars", "levelcomplete"})
    xml += std::string("<element type=\"image\" name=\"") + name + "\"><sourcesprite>boxart</sourcesprite></element>";
  xml += "</elements><levels><level name=\"picture\"><lvlelements>"
         "<lvlelement name=\"panel\"><sourceelement>namespanel</sourceelement><pos x=\"-68\" y=\"-380\"/><layer>6</layer><dyntype>-1</dyntype></lvlelement>"
         "<lvlelement name=\"hint\"><sourceelement>box</sourceelement><pos x=\"300\" y=\"-228\"/><layer>5</layer><dyntype>0</dyntype></lvlelement>"
         "<lvlelement name=\"btnmenu\"><sourceelement>box</sourceelement><pos x=\"334\" y=\"274\"/><layer>5</layer><dyntype>0</dyntype></lvlelement>"
         "<lvlelement name=\"decoy\"><sourceelement>box</sourceelement><pos x=\"0\" y=\"200\"/><layer>2</layer><dyntype>0</dyntype></lvlelement>";
  for (const Placed& p : objects) {
    xml += std::string("<lvlelement name=\"") + p.name + "\"><sourceelement>box</sourceelement>"
           "<pos x=\"" + std::to_string(p.x) + "\" y=\"" + std::to_string(p.y) + "\"/>"
           "<layer>" + std::to_string(p.layer) + "</layer><dyntype>0</dyntype></lvlelement>";
  }
  return xml + "</lvlelements></level></levels></scene>";
}

// count objects "o0".."o<count-1>" in a row, alternately in layers 1 and 3.
std::vector<Placed> Row(int count) {
  static const char* const kNames[] = {"o0", "o1", "o2", "o3", "o4", "o5", "o6",
                                       "o7", "o8", "o9", "o10", "o11", "o12", "o13"};
  std::vector<Placed> row;
  for (int i = 0; i < count; ++i) row.push_back({kNames[i], -350.0f + 50.0f * i, 100.0f, i % 2 ? 3 : 1});
  return row;
}

// A found name: still there to read, but dimmed, in its own white.
bool Dimmed(const Appearance& look) { return look.drawn && look.opacity > 0.2f && look.opacity < 0.6f && look.Plain(); }

class HiddenSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bv::SetRandomSource(&random);
    std::string guiLevels;
    for (int n = 0; n < 11; ++n) guiLevels += "<level name=\"gui\"></level>";
    world.WriteLevels("global.xml", guiLevels);
    world.AddText("o0", "Teapot");
    world.AddText("hint", "Hint");
    world.AddText("menu", "Menu");
    scene = new BvHiddenScene();
    world.game()->SetSceneEntry(kScene, scene);
    for (int n : {0, 1, 6}) {
      guis[n] = new RecordingGui;
      world.game()->SetGuiEntry(n, guis[n]);
    }
    BvPlayerStore& store = world.host()->GetStore();
    store.SelectProfile(0, "Ann");
    Profile().level = 1;
    Profile().showHints = 0;  // no tip page over the screen
  }
  void TearDown() override { bv::SetRandomSource(nullptr); }

  void Enter(const std::vector<Placed>& objects, int strikeWidth = 128, bool labelFont = true) {
    FILE* f = std::fopen("hidden1.xml", "w");
    std::fputs(ScreenFile(objects, strikeWidth, labelFont).c_str(), f);
    std::fclose(f);
    world.game()->SetGuiMode(0);
    world.game()->SetScene(kScene);
  }
  // Into the searching time: objects picked, clicks counted.
  void EnterAndSearch(const std::vector<Placed>& objects, int strikeWidth = 128) {
    Enter(objects, strikeWidth);
    Frames(130);
  }
  void Frames(int count, float ms = kFrameMs) {
    for (int i = 0; i < count; ++i) Step()(ms);
  }
  // Frames until the visit's clock reaches ms.
  void UntilElapsed(float ms) {
    while (scene->GetElapsed() < ms) Frames(1);
  }
  // One frame of the screen: its update, then its level's pass.
  Sampler::Step Step() {
    return [this](float ms) {
      scene->Update(ms);
      world.game()->GetCurrentLevels()->RenderCurrentLevel(ms, false, false);
    };
  }
  // A sampler over the screen's frames, its moments counted from now.
  std::unique_ptr<Sampler> Sampling() {
    return std::make_unique<Sampler>(world.game()->GetCurrentLevels(), Step(), kFrameMs);
  }
  Appearance LookNow(const BvLevelElement* element) const {
    return bv::test::LookOf(world.game()->GetCurrentLevels(), element);
  }
  // A press and release at world pixel (x, y), the cursor resting there a
  // frame first so the objects see it.
  void Click(float x, float y) {
    world.MoveCursor(x, y);
    Frames(1);
    world.PressLeft(true);
    Frames(1);
    world.PressLeft(false);
  }
  void ClickItem(int i) {
    const irr::core::vector2df at = scene->GetItem(i).element->GetPosition();
    Click(at.X, at.Y);
  }
  BvLevelElement* Element(const char* name) const {
    return bv::test::FindByName(world.game()->GetCurrentLevels(), name);
  }
  // Live level elements drawn with the named source element.
  std::vector<BvLevelElement*> AllOf(const char* source) const {
    return bv::test::FindByPicture(world.game()->GetCurrentLevels(), source);
  }
  int CountOf(const char* source) const { return int(AllOf(source).size()); }
  // The last of them made, or null.
  BvLevelElement* LastOf(const char* source) const {
    const std::vector<BvLevelElement*> all = AllOf(source);
    return all.empty() ? nullptr : all.back();
  }
  BvProfile& Profile() { return world.host()->GetStore().profiles[0]; }

  bv::test::ScriptedRandom random;
  bv::test::NullVideo video;
  bv::test::GameWorld world;
  BvHiddenScene* scene = nullptr;
  RecordingGui* guis[11] = {};
};

TEST_F(HiddenSceneTest, PicksTwelveObjectsOfLayersOneAndThreeAndNamesThemOnThePanel) {
  // Zero draws take the first candidate, then walk down from the end.
  // The names read in four columns of three rows, left to right and top
  // down, left-aligned on the panel and drawn over it.
  Enter(Row(14));
  UntilElapsed(kLaidOutMs - kMomentToleranceMs);
  EXPECT_EQ(scene->GetItemCount(), 0) << "nothing before one second";
  UntilElapsed(kLaidOutMs + kMomentToleranceMs);
  ASSERT_EQ(scene->GetItemCount(), 12);
  const char* expected[] = {"o0", "o13", "o12", "o11", "o10", "o9", "o8", "o7", "o6", "o5", "o4", "o3"};
  BvLevelElement* panel = Element("panel");
  for (int i = 0; i < 12; ++i) {
    const BvHiddenItem& item = scene->GetItem(i);
    EXPECT_STREQ(item.element->GetName(), expected[i]) << i;
    EXPECT_EQ(item.element->m_pUser, static_cast<CManagedObjectBase*>(const_cast<BvHiddenItem*>(&item)));
    ASSERT_NE(item.nameText, nullptr);
    EXPECT_EQ(item.nameText->GetParent(), panel);
    EXPECT_EQ(item.nameText->GetTextAlign(), 1) << i;
    EXPECT_TRUE(bv::test::DrawnOver(LookNow(item.nameText), LookNow(panel))) << i;
    const irr::core::vector2df at = item.nameText->GetLocalPosition();
    if (i % 4 > 0) {
      const irr::core::vector2df left = scene->GetItem(i - 1).nameText->GetLocalPosition();
      EXPECT_GT(at.X, left.X + 100.0f) << i << ": right of the name before, a column apart";
      EXPECT_EQ(at.Y, left.Y) << i << ": on its row";
    }
    if (i >= 4) {
      const irr::core::vector2df above = scene->GetItem(i - 4).nameText->GetLocalPosition();
      EXPECT_EQ(at.X, above.X) << i << ": in its column";
      EXPECT_LT(at.Y, above.Y - 15.0f) << i << ": a row below";
    }
  }
  EXPECT_EQ(std::wstring(scene->GetItem(0).nameText->GetText()), L"Teapot");
  EXPECT_EQ(std::wstring(scene->GetItem(1).nameText->GetText()), L"undefined") << "no language entry";
  EXPECT_EQ(scene->GetHint().target, &scene->GetItem(0));
}

// A picture with fewer than twelve objects plays with all it has, and one
// with none counts as cleared instead of dividing by zero.
TEST_F(HiddenSceneTest, PicturesWithFewerObjectsThanTwelve) {
  for (int count : {0, 1, 5, 11}) {
    Profile().level = 1;
    random.Push(std::vector<int>(12, 7));
    EnterAndSearch(Row(count));
    EXPECT_EQ(scene->GetItemCount(), count) << count;
    std::set<std::string> names;
    for (int i = 0; i < scene->GetItemCount(); ++i) names.insert(scene->GetItem(i).element->GetName());
    EXPECT_EQ(int(names.size()), count) << "each object once";
    EXPECT_EQ(names.count("decoy"), 0u);
    for (int i = 0; i < scene->GetItemCount(); ++i) ClickItem(i);
    EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateWon) << count;
    EXPECT_EQ(Profile().level, 2) << count;
  }
}

TEST_F(HiddenSceneTest, OneObjectPerClickAndTheFoundNameStruckThrough) {
  // o0 and o1 overlap: a click there finds the first in item order only.
  std::vector<Placed> objects = Row(12);
  objects[1].x = objects[0].x + 10.0f;
  EnterAndSearch(objects);
  const int first = 0;
  int second = -1;
  for (int i = 0; i < 12; ++i)
    if (std::string(scene->GetItem(i).element->GetName()) == "o1") second = i;
  ASSERT_NE(second, -1);
  const int strikesBefore = CountOf("rayure");
  Click(objects[0].x + 5.0f, objects[0].y);
  EXPECT_TRUE(scene->GetItem(first).found);
  EXPECT_FALSE(scene->GetItem(second).found) << "one object per click";
  EXPECT_EQ(world.Plays("wordfound"), 1);
  EXPECT_TRUE(Dimmed(LookNow(scene->GetItem(first).nameText))) << "the found name dimmed";
  EXPECT_EQ(CountOf("rayure"), strikesBefore + 1);
  EXPECT_EQ(scene->GetHint().target, &scene->GetItem(1)) << "the hint moves on";
  Frames(100);
  EXPECT_TRUE(Dimmed(LookNow(scene->GetItem(first).nameText))) << "no fade-in brightens it";

  world.MoveCursor(objects[1].x + 15.0f, objects[1].y);
  Frames(1);
  world.PressLeft(true);
  Frames(1);
  world.PressLeft(false);
  EXPECT_TRUE(scene->GetItem(second).found);

  // A press held down is one click: it is consumed by the first frame.
  const irr::core::vector2df at = scene->GetItem(2).element->GetPosition();
  world.MoveCursor(at.X, at.Y);
  Frames(1);
  world.PressLeft(true);
  Frames(3);
  world.PressLeft(false);
  EXPECT_EQ(world.Plays("wordfound"), 3);
}

TEST_F(HiddenSceneTest, AZeroWidthStrikePictureOnlyDimsTheName) {
  EnterAndSearch(Row(14), 0);
  ClickItem(0);
  ASSERT_TRUE(scene->GetItem(0).found);
  Frames(1);
  EXPECT_EQ(CountOf("rayure"), 0);
  EXPECT_TRUE(Dimmed(LookNow(scene->GetItem(0).nameText)));
}

TEST_F(HiddenSceneTest, HintButtonRechargesLightsAndCirclesTheFirstHiddenObject) {
  EnterAndSearch(Row(14));
  BvLevelElement* button = Element("hint");
  ASSERT_NE(button, nullptr);
  const irr::core::vector2df at = button->GetPosition();
  // Dark: a click fails and does not hurry the recharge.
  const float before = scene->GetHint().countdown;
  Click(at.X, at.Y);
  EXPECT_EQ(world.Plays("clickfail"), 1);
  EXPECT_NEAR(scene->GetHint().countdown, before - 2 * kFrameMs, 0.01f);
  EXPECT_TRUE(scene->IsTooltipShown()) << "the cursor rests on the button";
  world.MoveCursor(0.0f, -100.0f);
  Frames(1);
  EXPECT_FALSE(scene->IsTooltipShown());

  Frames(1, scene->GetHint().countdown);
  EXPECT_FALSE(scene->GetHint().ready) << "lit only below zero";
  Frames(1);
  EXPECT_TRUE(scene->GetHint().ready);
  EXPECT_STREQ(button->GetSourceElement()->GetName(), "hinton");
  EXPECT_EQ(CountOf("halosort"), 1);
  EXPECT_EQ(world.Plays("hintactive"), 1);
  const float full = scene->GetHint().countdown;
  Frames(10, 1000.0f);
  EXPECT_TRUE(scene->GetHint().ready) << "stays lit";
  EXPECT_EQ(scene->GetHint().countdown, full) << "no recharge while lit";

  ClickItem(0);  // the target moves on to item 1
  Click(at.X, at.Y);
  EXPECT_FALSE(scene->GetHint().ready);
  EXPECT_EQ(scene->GetStats().hintsUsed, 1);
  EXPECT_EQ(world.Plays("hint"), 1);
  EXPECT_EQ(CountOf("hintsparkle"), 30);
  EXPECT_STREQ(button->GetSourceElement()->GetName(), "hintoff");
  EXPECT_EQ(scene->GetHint().target, &scene->GetItem(1));
  // The sparkles ring the target: all as far from it, just outside it.
  const irr::core::vector2df target = scene->GetItem(1).element->GetPosition();
  const std::vector<BvLevelElement*> ring = AllOf("hintsparkle");
  ASSERT_FALSE(ring.empty());
  const float radius = (ring[0]->GetPosition() - target).getLength();
  EXPECT_GT(radius, 20.0f) << "outside the object";
  EXPECT_LT(radius, 80.0f) << "close round it";
  for (const BvLevelElement* e : ring) EXPECT_NEAR((e->GetPosition() - target).getLength(), radius, 0.5f);
}

TEST_F(HiddenSceneTest, HintTooltipClearsTheNamesPanelAndStaysInTheWindow) {
  // The button sits right of the names panel; the tooltip asked for 70 left
  // of and 30 above the cursor would cover the panel's right end, so it is
  // lifted just clear of the panel, no further and not sideways.
  // Where the tooltip goes with the panel still out of the way (at the
  // start of its slide) is where it is asked for.
  EnterAndSearch(Row(14));
  ASSERT_NE(Element("hint"), nullptr);
  ASSERT_NE(Element("panel"), nullptr);
  const irr::core::vector2df cursor = Element("hint")->GetPosition();
  world.MoveCursor(cursor.X, cursor.Y);
  Frames(1);
  ASSERT_TRUE(scene->IsTooltipShown());
  const BvLevelElement* tooltip = LastOf("tooltip");
  ASSERT_NE(tooltip, nullptr);
  const irr::core::vector2df asked = tooltip->GetPosition();
  world.MoveCursor(0.0f, -100.0f);
  Frames(200);  // the panel has slid in
  world.MoveCursor(cursor.X, cursor.Y);
  Frames(1);
  ASSERT_TRUE(scene->IsTooltipShown());
  const float panelTop = Element("panel")->GetPosition().Y + 60.0f;
  ASSERT_EQ(tooltip->GetChildren().size(), 1u);
  ASSERT_NE(tooltip->GetChildren()[0]->GetText(), nullptr);
  EXPECT_EQ(std::wstring(tooltip->GetChildren()[0]->GetText()), L"Hint") << "the button's name";
  const irr::core::vector2df at = tooltip->GetPosition();
  ASSERT_LT(asked.Y - 20.0f, panelTop) << "where asked it would cover the panel";
  EXPECT_FLOAT_EQ(at.X, asked.X) << "not moved sideways";
  EXPECT_FLOAT_EQ(at.Y - 20.0f, panelTop) << "its lower edge on the panel's upper edge";
  EXPECT_LE(at.X + 70.0f, 400.0f);
  EXPECT_GE(at.X - 70.0f, -400.0f);
}

// Without the labels' font the tooltip has no text: its panel stays hidden
// and hovering the hint button shows nothing.
TEST_F(HiddenSceneTest, WithoutTheLabelFontNoTooltipIsShown) {
  Enter(Row(14), 128, false);
  Frames(330);
  ASSERT_EQ(CountOf("tooltip"), 1);
  for (const BvLevelElement* e : AllOf("tooltip")) EXPECT_FALSE(e->IsVisible()) << "an empty panel over the picture";
  ASSERT_NE(Element("hint"), nullptr);
  const irr::core::vector2df cursor = Element("hint")->GetPosition();
  world.MoveCursor(cursor.X, cursor.Y);
  Frames(1);
  EXPECT_FALSE(scene->IsTooltipShown());
}

// With tips on, the picture's own tutorial page opens three seconds after
// the objects are laid out, once.
TEST_F(HiddenSceneTest, TheHiddenObjectTutorialPageThreeSecondsAfterTheSetUp) {
  auto* tutorial = new RecordingGui;
  world.game()->SetGuiEntry(8, tutorial);
  Profile().showHints = 1;
  Profile().seenTips = 0;
  Enter(Row(14));
  UntilElapsed(kLaidOutMs + kMomentToleranceMs);
  ASSERT_EQ(scene->GetItemCount(), 12) << "the objects are laid out at one second";
  UntilElapsed(kLaidOutMs + 3000.0f - kMomentToleranceMs);
  EXPECT_TRUE(tutorial->arguments.empty()) << "not before three seconds";
  UntilElapsed(kLaidOutMs + 3000.0f + kMomentToleranceMs);
  EXPECT_EQ(tutorial->arguments, std::vector<intptr_t>{16}) << "the hidden-object page";
  EXPECT_EQ(world.game()->GetCurrentGui(), 8);
  EXPECT_EQ(world.game()->GetGuiMode(), 1) << "over the frozen screen";
  EXPECT_EQ(Profile().seenTips, 16u);
}

// The last object found advances the profile at once; half a second later
// the end show's banner comes over the picture with "endgame", softer than
// at its own volume, and the music drops under it; some seven seconds
// later the music comes back and the recap opens, even over a notice.
TEST_F(HiddenSceneTest, WinningAdvancesAtOnceThenTheEndShowThenTheRecap) {
  EnterAndSearch(Row(12));
  PlayMusic("musichidden", 0.6f);
  g_SoundManager->SetSoundVolume("endgame", 0.9f);
  for (int i = 0; i < 11; ++i) ClickItem(i);
  EXPECT_EQ(Profile().level, 1);
  ClickItem(11);
  EXPECT_EQ(Profile().level, 2) << "advanced in memory before the show";
  EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateWon);
  Frames(1, 500.0f - kMomentToleranceMs);
  EXPECT_EQ(CountOf("levelcomplete"), 0) << "not before half a second";
  EXPECT_EQ(world.Plays("endgame"), 0);
  Frames(1, 2 * kMomentToleranceMs);
  EXPECT_EQ(CountOf("levelcomplete"), 1);
  const BvLevelElement* banner = LastOf("levelcomplete");
  ASSERT_NE(banner, nullptr);
  for (int i = 0; i < scene->GetItemCount(); ++i)
    EXPECT_TRUE(bv::test::DrawnOver(LookNow(banner), LookNow(scene->GetItem(i).element))) << "over object " << i;
  EXPECT_EQ(world.Plays("endgame"), 1);
  EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("endgame"), 0.9f))
      << "softer than the sound at its own volume";
  EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("musichidden"), 0.6f))
      << "the music drops under the show";
  Frames(1, 6800.0f);
  EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateWon);
  Frames(1, 200.0f);
  EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateOpenRecap);
  EXPECT_TRUE(bv::test::AboutAsLoud(g_SoundManager->GetSoundVolume("musichidden"), 0.6f)) << "and comes back";
  world.game()->SetGuiMode(3);  // even over a notice
  Frames(1);
  EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateRecap);
  EXPECT_EQ(world.game()->GetCurrentGui(), 6);
  EXPECT_EQ(world.game()->GetGuiMode(), 2);
  EXPECT_EQ(guis[6]->arguments, std::vector<intptr_t>{reinterpret_cast<intptr_t>(scene)});
}

// A visit left during the end show (pause menu) does not shorten the next
// level's show, and the music gets its volume back.
TEST_F(HiddenSceneTest, TheEndShowStartsAfreshOnTheNextVisit) {
  EnterAndSearch(Row(12));
  PlayMusic("musichidden", 0.6f);
  for (int i = 0; i < 12; ++i) ClickItem(i);
  Frames(1, 3000.0f);
  ASSERT_EQ(scene->GetEndShow().GetPhase(), BvHiddenEndShow::kShowing);
  world.game()->NotifyScene(3);
  EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateLeaving);

  Profile().level = 1;
  EnterAndSearch(Row(12));
  EXPECT_EQ(scene->GetEndShow().GetPhase(), BvHiddenEndShow::kIdle);
  EXPECT_EQ(scene->GetEndShow().GetTimer(), 0.0f);
  EXPECT_TRUE(bv::test::AboutAsLoud(g_SoundManager->GetSoundVolume("musichidden"), 0.6f)) << "and comes back";
  for (int i = 0; i < 12; ++i) ClickItem(i);
  Frames(1, 7000.0f);
  EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateWon) << "the whole show plays";
  Frames(1, 600.0f);
  EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateOpenRecap);
}

TEST_F(HiddenSceneTest, ResultTableAndPlayClock) {
  struct Case { int code; int state; int result; int gui; };
  const Case cases[] = {
      {1, 4, 1, -1}, {3, 4, 2, -1}, {15, 4, 0, -1},
      {4, 0, 0, 1},  // the options, frozen
      {2, 0, 0, -1}, {5, 0, 0, -1}, {14, 0, 0, -1}, {99, 0, 0, -1},
  };
  for (const Case& c : cases) {
    Enter(Row(12));
    world.game()->NotifyScene(c.code);
    EXPECT_EQ(scene->GetState(), c.state) << c.code;
    EXPECT_EQ(scene->GetResult(), c.result) << c.code;
    if (c.gui >= 0) {
      EXPECT_EQ(world.game()->GetCurrentGui(), c.gui) << c.code;
      EXPECT_EQ(world.game()->GetGuiMode(), 1) << c.code;
    }
  }
  // The play clock runs on the wall clock, and not under a dialog.
  bv::test::FixedRandom clock(1, 1000);
  bv::SetRandomSource(&clock);
  EnterAndSearch(Row(12));
  clock.now = 1010;
  world.game()->NotifyScene(17);
  EXPECT_EQ(scene->GetStats().playSeconds, 10);
  clock.now = 1050;
  world.game()->NotifyScene(18);
  clock.now = 1055;
  world.game()->NotifyScene(17);
  EXPECT_EQ(scene->GetStats().playSeconds, 15);
}


// The found count follows the right clicks one by one, and a click beside
// every object (on the picture's decoration or on bare ground) finds
// nothing, sounds nothing and costs nothing: the count, the hint's target,
// the statistics and the profile stay as they were.
TEST_F(HiddenSceneTest, TheFoundCountFollowsTheRightClicksAndAWrongClickCostsNothing) {
  EnterAndSearch(Row(12));
  ASSERT_EQ(scene->GetItemCount(), 12);
  Profile().score = 700;
  auto found = [&] {
    int count = 0;
    for (int i = 0; i < scene->GetItemCount(); ++i) count += scene->GetItem(i).found ? 1 : 0;
    return count;
  };
  for (int i = 0; i < 12; ++i) {
    const BvHiddenItem* target = scene->GetHint().target;
    for (auto [x, y] : {std::pair{0.0f, 200.0f}, std::pair{0.0f, -100.0f}}) {
      Click(x, y);
      EXPECT_EQ(found(), i) << "a wrong click after " << i << " found";
      EXPECT_EQ(world.Plays("wordfound"), i);
      EXPECT_EQ(scene->GetHint().target, target) << "the hint stays on its object";
      EXPECT_EQ(scene->GetStats().hintsUsed, 0);
      EXPECT_EQ(Profile().score, 700);
      EXPECT_EQ(Profile().level, 1);
    }
    ClickItem(i);
    EXPECT_EQ(found(), i + 1);
    EXPECT_EQ(world.Plays("wordfound"), i + 1);
    EXPECT_EQ(Profile().level, i == 11 ? 2 : 1) << "advanced only with the last object";
  }
  EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateWon);
  EXPECT_EQ(Profile().score, 700) << "a hidden-object level scores nothing";
}

// The first of the level's live elements drawn with the named source.
const BvLevelElement* FirstOf(BvGame* game, const char* source) {
  const std::vector<BvLevelElement*> all = bv::test::FindByPicture(game->GetCurrentLevels(), source);
  return all.empty() ? nullptr : all.front();
}

// The visit opens from black under its own music, played softly; the menu
// button is labelled "Menu", the label drawn over it; the hint's tooltip
// waits hidden, its text centred on it.
TEST_F(HiddenSceneTest, TheVisitOpensFromBlackUnderItsMusic) {
  Enter(Row(12));
  EXPECT_EQ(world.game()->GetClearColour().color, bv::test::kBlack.color);
  EXPECT_TRUE(world.IsPlaying("musichidden"));
  EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("musichidden"), 1.0f))
      << "softly, not at full volume";
  const bv::test::CoverTrace opening =
      bv::test::WatchCover(*world.game(), Step(), bv::test::UntilClear(*world.game()));
  EXPECT_TRUE(bv::test::Uncovers(opening, bv::test::kBlack));
  ASSERT_NE(Element("btnmenu"), nullptr);
  const BvLevelElement* menuLabel = bv::test::FirstItem(Element("btnmenu")->GetChildren(), "the menu button's label");
  ASSERT_NE(menuLabel, nullptr);
  EXPECT_EQ(bv::test::PictureOf(*menuLabel), "galaxy16");
  EXPECT_TRUE(bv::test::DrawnOver(LookNow(menuLabel), LookNow(Element("btnmenu"))));
  std::vector<std::wstring> labels;
  for (BvLevelElement* child : Element("btnmenu")->GetChildren())
    if (child->GetText()) labels.push_back(child->GetText());
  EXPECT_EQ(labels, std::vector<std::wstring>{L"Menu"});
  const BvLevelElement* tooltip = FirstOf(world.game(), "tooltip");
  ASSERT_NE(tooltip, nullptr);
  ASSERT_EQ(tooltip->GetChildren().size(), 1u);
  const BvLevelElement* tip = tooltip->GetChildren()[0];
  EXPECT_FALSE(LookNow(tooltip).drawn);
  EXPECT_FALSE(LookNow(tip).drawn);
  EXPECT_EQ(tip->GetTextAlign(), 0) << "centred";
  EXPECT_EQ(bv::test::PictureOf(*tip), "galaxy16");
}

// One second in, "layout" plays at its own volume and the names panel,
// out of the window below, slides up, always towards where it comes to
// rest, wholly in the window; the names, in their own font, fade in about
// a second and a half later.
TEST_F(HiddenSceneTest, TheNamesFadeInWhileThePanelSlidesIn) {
  g_SoundManager->SetSoundVolume("layout", 0.7f);
  Enter(Row(14));
  BvLevelElement* panel = Element("panel");
  ASSERT_NE(panel, nullptr);
  auto sampler = Sampling();
  const Track& slide = sampler->Follow(panel);
  const std::vector<const Track*>& names = sampler->FollowPicture("andalus12");
  sampler->SampleEveryFrameUntil(kLaidOutMs - kMomentToleranceMs);
  EXPECT_EQ(world.Plays("layout"), 0);
  sampler->SampleEveryFrameUntil(kLaidOutMs + kMomentToleranceMs);
  EXPECT_EQ(world.Plays("layout"), 1);
  EXPECT_TRUE(bv::test::AboutAsLoud(g_SoundManager->GetSoundVolume("layout"), 0.7f)) << "its own volume";
  sampler->SampleEveryFrameUntil(6000);
  EXPECT_FALSE(bv::test::InWindow(slide.First())) << "out of the window at first";
  EXPECT_TRUE(slide.Between(0, kLaidOutMs - kMomentToleranceMs).StaysStill());
  EXPECT_TRUE(slide.Rises());
  EXPECT_TRUE(slide.MovesTowards(slide.Last().at));
  EXPECT_TRUE(bv::test::WhollyInWindow(slide.Last())) << "at rest wholly in the window";
  const std::optional<float> rest = bv::test::StillFrom(slide);
  ASSERT_TRUE(rest.has_value()) << "the panel comes to rest";
  EXPECT_TRUE(bv::test::AboutAsLong(*rest, kPanelAtRestMs)) << "at rest after " << *rest << " ms";
  ASSERT_EQ(scene->GetItemCount(), 12);
  ASSERT_EQ(names.size(), 12u) << "the names in their own font";
  const float fadeFrom = kLaidOutMs + 1500.0f;
  for (const Track* name : names) {
    EXPECT_TRUE(name->InvisibleAt(fadeFrom - kMomentToleranceMs)) << "not before a second and a half";
    EXPECT_TRUE(bv::test::FadesIn(name->Between(fadeFrom - kMomentToleranceMs, 6000)));
    EXPECT_TRUE(name->VisibleAt(fadeFrom + 500.0f + bv::test::LengthTolerance(500.0f)));
  }
}

// Clicks count from two seconds into the visit; a found object is found
// once; the level is won only when every object is found, whatever the
// order, and the play clock stops at the win.
TEST_F(HiddenSceneTest, ClicksCountFromTwoSecondsAndEveryObjectOnce) {
  bv::test::FixedRandom clock(1, 1000);
  bv::SetRandomSource(&clock);
  Enter(Row(12));
  while (scene->GetElapsed() < 1700.0f) Frames(1);
  ASSERT_EQ(scene->GetItemCount(), 12);
  ClickItem(0);
  EXPECT_LT(scene->GetElapsed(), 2000.0f);
  EXPECT_FALSE(scene->GetItem(0).found) << "a click before two seconds";
  while (scene->GetElapsed() < 2100.0f) Frames(1);
  g_SoundManager->SetSoundVolume("wordfound", 0.9f);
  ClickItem(11);
  EXPECT_TRUE(scene->GetItem(11).found);
  EXPECT_EQ(world.Plays("wordfound"), 1);
  EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("wordfound"), 0.9f))
      << "softer than the sound at its own volume";
  EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateSearching) << "the last object first";
  ClickItem(11);
  EXPECT_EQ(world.Plays("wordfound"), 1) << "a found object again: nothing";
  clock.now = 1042;
  for (int i = 0; i < 11; ++i) ClickItem(i);
  EXPECT_EQ(scene->GetState(), BvHiddenScene::kStateWon);
  EXPECT_EQ(scene->GetStats().playSeconds, 42);
  clock.now = 1100;
  Frames(10);
  EXPECT_EQ(scene->GetStats().playSeconds, 42) << "the clock stopped at the win";
}

// A found name is struck through: a bar over the name, centred on it,
// reaching just past its ends, slightly tilted, in plain white, fading in
// at once.
TEST_F(HiddenSceneTest, TheStrikeThroughAFoundName) {
  EnterAndSearch(Row(12));
  Frames(200);  // the panel has slid in
  ClickItem(3);
  const BvLevelElement* name = scene->GetItem(3).nameText;
  ASSERT_NE(name, nullptr);
  const BvLevelElement* strike = FirstOf(world.game(), "rayure");
  ASSERT_NE(strike, nullptr);
  const float width = float(name->GetTextWidth());
  ASSERT_GT(width, 0.0f) << "the name is drawn in a real font";
  auto sampler = Sampling();
  const Track& bar = sampler->Follow(strike);
  const Track& text = sampler->Follow(name);
  sampler->SampleEveryFrameUntil(1000);
  const Appearance look = bar.Last();
  const Appearance nameLook = text.Last();
  // The name is left-aligned: its middle lies half its width right of it.
  EXPECT_NEAR(look.screen.X, nameLook.screen.X + width / 2.0f, 1.0f) << "centred on the name";
  EXPECT_NEAR(look.screen.Y, nameLook.screen.Y, 1.0f) << "on its line";
  EXPECT_GT(look.size.X, width) << "past the name's ends";
  EXPECT_LT(look.size.X, width + 20.0f) << "just past them";
  EXPECT_GT(std::fabs(look.angle), 0.01f) << "tilted";
  EXPECT_LT(std::fabs(look.angle), 0.2f) << "slightly";
  EXPECT_TRUE(look.Plain());
  EXPECT_TRUE(bar.DrawnOver(text, 1000));
  EXPECT_TRUE(bv::test::FadesIn(bar));
  EXPECT_TRUE(bar.VisibleAt(kMomentToleranceMs + bv::test::LengthTolerance(250.0f))) << "at once";
}

// The lit hint button: a tinted, see-through halo over it, turning one way.
// A click is heard, the halo fades away, and a ring of sparkles over the
// picture circles the hidden object, coming one after another from the
// click on, each seen at once, turning and fading out; all gone within a
// few seconds.
TEST_F(HiddenSceneTest, TheHintsHaloAndItsRingOfSparkles) {
  EnterAndSearch(Row(14));
  Frames(1, scene->GetHint().countdown + 1.0f);
  ASSERT_TRUE(scene->GetHint().ready);
  BvLevelElement* button = Element("hint");
  ASSERT_NE(button, nullptr);
  const BvLevelElement* lit = FirstOf(world.game(), "halosort");
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->GetParent(), button);
  {
    auto sampler = Sampling();
    const Track& halo = sampler->Follow(lit);
    const Track& under = sampler->Follow(button);
    sampler->SampleEveryFrameUntil(500);
    EXPECT_NEAR((halo.Last().screen - under.Last().screen).getLength(), 0.0f, 1.0f) << "on the button";
    EXPECT_TRUE(halo.DrawnOver(under, 500));
    EXPECT_TRUE(halo.Last().Tinted());
    EXPECT_GT(halo.Last().opacity, 0.4f);
    EXPECT_LT(halo.Last().opacity, 0.9f) << "see-through";
    EXPECT_TRUE(halo.TurnsOneWay());
  }

  g_SoundManager->SetSoundVolume("guiclick", 0.9f);
  g_SoundManager->SetSoundVolume("hint", 0.9f);
  const irr::core::vector2df at = button->GetPosition();
  auto sampler = Sampling();
  const Track& halo = sampler->Follow(lit);
  const Track& object = sampler->Follow(scene->GetItem(0).element);
  const std::vector<const Track*>& ring = sampler->FollowPicture("hintsparkle");
  world.MoveCursor(at.X, at.Y);
  sampler->SampleAt({kFrameMs});
  world.PressLeft(true);
  sampler->SampleAt({2 * kFrameMs});
  world.PressLeft(false);
  EXPECT_EQ(world.Plays("guiclick"), 1);
  EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("guiclick"), 0.9f))
      << "the click softer than at its own volume";
  EXPECT_EQ(world.Plays("hint"), 1);
  EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("hint"), 0.9f))
      << "the hint's sound softer than at its own volume";
  sampler->SampleEveryFrameUntil(6000);
  EXPECT_TRUE(bv::test::FadesOut(halo.Between(0, 1000))) << "the halo fades away";
  EXPECT_TRUE(halo.RemovedBy(2 * kFrameMs + 500.0f + bv::test::LengthTolerance(500.0f))) << "and goes";

  ASSERT_EQ(ring.size(), 30u);
  const irr::core::vector2df target = object.First().at;
  const float radius = (ring[0]->First().at - target).getLength();
  EXPECT_GT(radius, 20.0f) << "outside the object";
  EXPECT_LT(radius, 80.0f) << "close round it";
  bool quarters[4] = {};
  std::optional<float> before;
  for (size_t k = 0; k < ring.size(); ++k) {
    const Track& sparkle = *ring[k];
    const irr::core::vector2df offset = sparkle.First().at - target;
    EXPECT_NEAR(offset.getLength(), radius, 0.5f) << k << ": on the ring";
    quarters[(offset.X >= 0 ? 0 : 1) + (offset.Y >= 0 ? 0 : 2)] = true;
    // The frame a sparkle's delay runs out it is drawn as made, before its
    // fade-in has run: its fade is read from the frame after.
    const std::optional<float> shown =
        bv::test::FirstWhen(sparkle, [](const Appearance& look) { return look.drawn; });
    ASSERT_TRUE(shown.has_value()) << k;
    if (k == 0) {
      EXPECT_LE(*shown, 3 * kFrameMs) << "the first at once";
    } else {
      EXPECT_GT(*shown, *before) << k << ": after the one before";
    }
    before = shown;
    EXPECT_TRUE(sparkle.DrawnOver(object, *shown)) << k;
    const Track after = sparkle.Between(*shown + kFrameMs, 6000);
    const std::optional<float> seen = after.FirstSeen();
    ASSERT_TRUE(seen.has_value()) << k;
    EXPECT_LT(*seen - *shown, 250.0f) << k << ": within a quarter of a second";
    const std::optional<float> last = sparkle.LastSeen();
    ASSERT_TRUE(last.has_value()) << k;
    EXPECT_TRUE(bv::test::FadesOut(sparkle.Between(*last, 6000))) << k;
    EXPECT_TRUE(sparkle.Between(*shown, *last).TurnsOneWay()) << k;
  }
  for (bool quarter : quarters) EXPECT_TRUE(quarter) << "the ring goes all round";
  EXPECT_GT(*before, 1000.0f) << "the ring builds up over a while";
  for (const Track* sparkle : ring) EXPECT_TRUE(sparkle->RemovedBy(5000)) << "every sparkle went";
}

// The tooltip fades in over the picture and the names panel, see-through,
// its text over it a little above its middle; when the cursor leaves it
// fades out and is kept for the next time.
TEST_F(HiddenSceneTest, TheTooltipFadesInAndOut) {
  EnterAndSearch(Row(14));
  ASSERT_NE(Element("hint"), nullptr);
  const irr::core::vector2df at = Element("hint")->GetPosition();
  const BvLevelElement* tooltip = FirstOf(world.game(), "tooltip");
  ASSERT_NE(tooltip, nullptr);
  const BvLevelElement* tip = bv::test::FirstItem(tooltip->GetChildren(), "the tooltip's text");
  ASSERT_NE(tip, nullptr);
  auto sampler = Sampling();
  const Track& panel = sampler->Follow(tooltip);
  const Track& text = sampler->Follow(tip);
  const Track& names = sampler->Follow(Element("panel"));
  const Track& object = sampler->Follow(scene->GetItem(0).element);
  sampler->SampleAt({kFrameMs});
  world.MoveCursor(at.X, at.Y);
  sampler->SampleEveryFrameUntil(1000);
  ASSERT_TRUE(scene->IsTooltipShown());
  for (const Track* part : {&panel, &text}) {
    EXPECT_TRUE(bv::test::FadesIn(part->Between(0, 1000)));
    EXPECT_TRUE(part->VisibleAt(500.0f + bv::test::LengthTolerance(500.0f))) << "within about half a second";
    EXPECT_LT(part->Last().opacity, 0.95f) << "see-through";
    EXPECT_TRUE(part->DrawnOver(names, 1000));
    EXPECT_TRUE(part->DrawnOver(object, 1000));
  }
  EXPECT_TRUE(text.DrawnOver(panel, 1000));
  const float above = panel.Last().screen.Y - text.Last().screen.Y;  // screen y grows downwards
  EXPECT_GT(above, 0.0f) << "the text above the tooltip's middle";
  EXPECT_LT(above, panel.Last().size.Y / 2.0f) << "a little";
  world.MoveCursor(0.0f, -100.0f);
  sampler->SampleEveryFrameUntil(2000);
  for (const Track* part : {&panel, &text}) {
    EXPECT_TRUE(bv::test::FadesOut(part->Between(1000, 2000)));
    EXPECT_TRUE(part->GoneBy(1000 + 500.0f + bv::test::LengthTolerance(500.0f))) << "within about half a second";
    EXPECT_TRUE(part->Last().present) << "kept for the next time";
  }
}

// The menu button clicks as it opens the pause menu over the frozen
// screen, and does nothing under a dialog.
TEST_F(HiddenSceneTest, TheMenuButtonPausesWithAClick) {
  EnterAndSearch(Row(12));
  ASSERT_NE(Element("btnmenu"), nullptr);
  const irr::core::vector2df at = Element("btnmenu")->GetPosition();
  world.game()->SetGuiMode(kGuiModeRunning);
  Click(at.X, at.Y);
  EXPECT_TRUE(guis[0]->arguments.empty()) << "not under a dialog";
  EXPECT_EQ(world.Plays("guiclick"), 0) << "not even heard";
  world.game()->SetGuiMode(kGuiModeNone);
  g_SoundManager->SetSoundVolume("guiclick", 0.9f);
  Click(at.X, at.Y);
  EXPECT_EQ(guis[0]->arguments.size(), 1u);
  EXPECT_EQ(world.game()->GetGuiMode(), kGuiModeFrozen);
  EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("guiclick"), 0.9f))
      << "the click softer than at its own volume";
}

// The pick is drawn afresh from the clock at each visit: another moment,
// other objects.
TEST_F(HiddenSceneTest, EachVisitPicksFromTheClock) {
  bv::test::FixedRandom clock(1, 1000);
  clock.keepSeed = false;
  bv::SetRandomSource(&clock);
  auto pick = [&](int64_t now) {
    clock.now = now;
    EnterAndSearch(Row(14));
    std::vector<std::string> names;
    for (int i = 0; i < scene->GetItemCount(); ++i) names.push_back(scene->GetItem(i).element->GetName());
    return names;
  };
  const std::vector<std::string> first = pick(1000);
  EXPECT_EQ(pick(1000), first) << "the same moment, the same pick";
  int differing = 0;
  for (int64_t now : {2000, 3001, 4567}) differing += pick(now) != first ? 1 : 0;
  EXPECT_GE(differing, 2) << "other moments pick other objects";
}

// Leaving, the screen covers in black before the visit ends.
TEST_F(HiddenSceneTest, LeavingCoversTheScreenBeforeTheVisitEnds) {
  EnterAndSearch(Row(12));
  Frames(100);  // uncovered
  world.game()->NotifyScene(15);  // the recap's OK
  ASSERT_EQ(scene->GetState(), BvHiddenScene::kStateLeaving);
  const bv::test::CoverTrace leaving = bv::test::WatchCover(
      *world.game(), Step(), [this] { return scene->IsDone(); }, [this] { return scene->IsDone(); });
  EXPECT_TRUE(scene->IsDone());
  EXPECT_TRUE(bv::test::Covers(leaving, bv::test::kBlack));
}

}  // namespace
