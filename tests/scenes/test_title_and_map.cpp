// The title menu and the world map as a player meets them: the confirmed
// quit, the expert badge, the buttons fading when play starts, the map
// arrow's move and its sound, the interlude texts; and the scene table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/level/behavior.h"
#include "engine/level/camera.h"
#include "engine/level/element.h"
#include "engine/level/fade_behaviors.h"
#include "engine/level/input_behaviors.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/motion_behaviors.h"
#include "engine/level/registries.h"
#include "engine/resources/image.h"
#include "engine/shell/game_host.h"
#include "engine/shell/globals.h"
#include "engine/shell/system.h"
#include "engine/sound/sound_functions.h"
#include "engine/sound/sound_manager.h"
#include "game/board/layout.h"
#include "game/core/game.h"
#include "game/core/player_store.h"
#include "game/core/scene_numbers.h"
#include "game/gui/achieve_gui.h"
#include "game/gui/new_player_gui.h"
#include "game/gui/options_gui.h"
#include "game/gui/pause_gui.h"
#include "game/gui/players_gui.h"
#include "game/gui/quit_gui.h"
#include "game/gui/recap_hidden_gui.h"
#include "game/gui/recap_swap_gui.h"
#include "game/gui/time_up_gui.h"
#include "game/gui/trophies_gui.h"
#include "game/gui/tutorial_gui.h"
#include "game/scenes/hidden_scene.h"
#include "game/scenes/intro_scene.h"
#include "game/scenes/map_scene.h"
#include "game/scenes/scene_table.h"
#include "game/scenes/splash_distri_scene.h"
#include "game/scenes/splash_scene.h"
#include "game/scenes/story_scene.h"
#include "game/scenes/swap_scene.h"
#include "support/element_finders.h"
#include "support/game_world.h"
#include "support/null_video.h"

namespace {

constexpr float kFrameMs = 16.0f;

std::string Template(const char* name) { return "<element type=\"image\" name=\"" + std::string(name) + "\"/>"; }

std::string Placed(const std::string& name, const char* source, int x, int y) {
  return "<lvlelement name=\"" + name + "\"><sourceelement>" + source + "</sourceelement><pos x=\"" +
         std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/></lvlelement>";
}

void WriteScreen(const char* file, const std::string& templates, const std::string& level,
                 const std::string& images = "") {
  std::ofstream out(file);
  out << "<scene><images>" << images << "</images><elements>" << templates << "</elements><levels><level name=\"screen\"><lvlelements>"
      << level << "</lvlelements></level></levels></scene>";
}

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(char(*text));
  return out;
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string levels;
    for (int n = 0; n <= 10; ++n) levels += "<level name=\"gui\"></level>";
    world.WriteLevels("global.xml", levels);
    world.game()->GetStore().SelectProfile(0, "Ann");
  }
  BvProfile& Profile() { return *world.game()->GetCurrentProfile(); }
  BvLevel* Level() const { return world.game()->GetCurrentLevels()->GetCurrentLevel(); }
  void Frames(BvScene* scene, int count) {
    for (int i = 0; i < count; ++i) {
      scene->Update(kFrameMs);
      world.game()->GetCurrentLevels()->RenderCurrentLevel(kFrameMs, false, false);
    }
  }
  // Live elements of the current level made from the named template.
  std::vector<BvLevelElement*> Made(const char* source) const { return bv::test::FindByPicture(Level(), source); }
  // The element of the current level showing this text, or null.
  BvLevelElement* ShowingText(const std::string& text) const {
    return bv::test::FindByText(Level(), std::wstring(text.begin(), text.end()));
  }
  void ClickAt(BvScene* scene, float x, float y) {
    world.MoveCursor(x, y);
    world.PressLeft(true);
    Frames(scene, 1);
    world.PressLeft(false);
  }

  bv::test::NullVideo video;
  bv::test::GameWorld world;
};

// ---- title menu ---------------------------------------------------------

class TitleMenuTest : public ScreenTest {
 protected:
  // images: the screen's images (the welcome line's font needs one).
  BvIntroScene* Open(const std::string& images = "") {
    WriteScreen("intro.xml",
                Template("titrejeu") + Template("expertmode") + Template("play1") + Template("trophies1") +
                    Template("options1") + Template("exit1") + Template("item"),
                "", images);
    world.game()->SetScene(kSceneIntro);
    return static_cast<BvIntroScene*>(world.game()->GetScene(kSceneIntro));
  }
  void UntilLive(BvIntroScene* intro) {
    for (int i = 0; i < 2000 && intro->GetState() != BvIntroScene::kStateLive; ++i) Frames(intro, 1);
    ASSERT_EQ(intro->GetState(), BvIntroScene::kStateLive);
  }
  // Frames until the visit is done; false after limit frames.
  bool UntilDone(BvIntroScene* intro, int limit = 1000) {
    for (int i = 0; i < limit && !intro->IsDone(); ++i) Frames(intro, 1);
    return intro->IsDone();
  }
};

TEST_F(TitleMenuTest, EventsFromTheDialogsEndTheMenuOrLeaveItLive) {
  struct Case {
    const char* what;
    int code;
    bool leaves;
    int result;
    bool buttonsFade;
  };
  const Case cases[] = {
      {"quit confirmed", 12, true, 1, false},
      {"quit cancelled", 13, false, 0, false},
      {"new player created", 6, true, 0, true},
      {"player chosen", 10, false, 0, false},
      {"the pause menu's resume", 2, false, 0, false},
  };
  for (const Case& c : cases) {
    BvIntroScene* intro = Open();
    UntilLive(intro);
    intro->OnEvent(c.code);
    EXPECT_EQ(intro->GetState(), c.leaves ? BvIntroScene::kStateLeaving : BvIntroScene::kStateLive) << c.what;
    EXPECT_EQ(intro->GetPlayButton() == nullptr, c.buttonsFade) << c.what;
    if (!c.leaves) continue;
    EXPECT_TRUE(UntilDone(intro)) << c.what << ": the screen covers and closes";
    EXPECT_EQ(intro->GetResult(), c.result) << c.what;
  }
}

TEST_F(TitleMenuTest, TheExpertBadgeOnlyForAPlayerWhoFinishedTheGame) {
  for (int completed : {0, 1, 3}) {
    Profile().completedGames = completed;
    Open();
    const std::vector<BvLevelElement*> badges = Made("expertmode");
    ASSERT_EQ(badges.size(), completed > 0 ? 1u : 0u) << completed << " games completed";
    if (badges.empty()) continue;
    EXPECT_EQ(badges[0]->GetPosition(), irr::core::vector2df(100, 130));
    EXPECT_EQ(badges[0]->GetLayer(), 7);
    EXPECT_FLOAT_EQ(badges[0]->GetScale().X, 1.1f);
  }
}

// A dialog that only records that it was opened.
class OpenedGui : public BvScene {
 public:
  void Init(intptr_t) override { ++openings; }
  int openings = 0;
};

// Each button of the menu opens its own dialog; Play opens the new-player
// dialog while there is no player.
TEST_F(TitleMenuTest, EachButtonOpensItsOwnDialog) {
  struct Case {
    const char* button;
    float x, y;
    bool player;
    int gui;
  };
  const Case cases[] = {
      {"play without a player", 0, 70, false, kGuiNewPlayer},
      {"trophies", 0, 0, true, kGuiTrophies},
      {"options", 0, -70, true, kGuiOptions},
      {"exit", 0, -140, true, kGuiQuit},
      {"change player", 0, -270, true, kGuiPlayers},
  };
  OpenedGui* guis[kGuiTableSize] = {};
  for (int n : {kGuiPause, kGuiOptions, kGuiNewPlayer, kGuiPlayers, kGuiQuit, kGuiTrophies}) {
    guis[n] = new OpenedGui;
    world.game()->SetGuiEntry(n, guis[n]);
  }
  for (const Case& c : cases) {
    world.game()->GetStore().current = c.player ? 0 : -1;
    world.game()->SetGuiMode(0);
    BvIntroScene* intro = Open();
    UntilLive(intro);
    ClickAt(intro, c.x, c.y);
    EXPECT_EQ(world.game()->GetGuiMode(), kGuiModeRunning) << c.button;
    EXPECT_EQ(world.game()->GetCurrentGui(), c.gui) << c.button;
    EXPECT_EQ(guis[c.gui]->openings, 1) << c.button;
    guis[c.gui]->openings = 0;
  }
}

// The title music plays under a welcome line that names the current
// player, renamed when another player is chosen.
TEST_F(TitleMenuTest, TheWelcomeLineNamesThePlayerOverTheTitleMusic) {
  world.AddText("welcomeplayer", "Welcome, %s!");
  world.AddText("changeplayer", "Change player");
  BvIntroScene* intro = Open("<image name=\"mael-font18\"><filename>missing18.png</filename></image>");
  EXPECT_TRUE(world.IsPlaying("musicintro"));
  EXPECT_NE(ShowingText("Welcome, Ann!"), nullptr);
  EXPECT_NE(ShowingText("Change player"), nullptr);
  world.game()->GetStore().SelectProfile(1, "Ben");
  intro->OnEvent(10);  // the player dialog's OK
  EXPECT_EQ(ShowingText("Welcome, Ann!"), nullptr);
  EXPECT_NE(ShowingText("Welcome, Ben!"), nullptr);
}

TEST_F(TitleMenuTest, PlayFadesTheButtonsAndTheTitleAway) {
  BvIntroScene* intro = Open();
  Frames(intro, 1);
  UntilLive(intro);
  std::vector<BvLevelElement*> shown;
  for (const char* name : {"titrejeu", "play1", "trophies1", "options1", "exit1"}) {
    ASSERT_EQ(Made(name).size(), 1u) << name;
    shown.push_back(Made(name)[0]);
  }
  const int starts = world.Plays("guistartplay");
  ClickAt(intro, 0, 70);
  EXPECT_EQ(intro->GetState(), BvIntroScene::kStateLeaving);
  EXPECT_EQ(world.Plays("guistartplay"), starts + 1);
  for (BvLevelElement* element : shown) {
    const std::string name = element->GetSourceElement()->GetNameString();
    const std::vector<BvBehavior*>& behaviours = element->GetBehaviors();
    if (name != "titrejeu") {
      EXPECT_EQ(behaviours.size(), 1u) << name << ": the hover behaviours are gone";
    }
    ASSERT_FALSE(behaviours.empty()) << name;
    auto* fade = dynamic_cast<BvFadeOutBehavior*>(behaviours.back());
    ASSERT_NE(fade, nullptr) << name;
    EXPECT_TRUE(fade->GetRemoveElement()) << name;
    EXPECT_FLOAT_EQ(fade->GetSpeed(), 10.0f) << name;
  }
  Frames(intro, 40);
  for (const char* name : {"titrejeu", "play1", "trophies1", "options1", "exit1"})
    EXPECT_TRUE(Made(name).empty()) << name << " faded away";
}

// The title and the four buttons as the menu lays them out: each button in
// the menu layer, a touch larger than its picture, fading in on its turn,
// showing its lit picture and growing with a sound under the cursor; the
// title fixed on screen over the gliding picture, fading in before them.
TEST_F(TitleMenuTest, TheTitleAndButtonsFadeInOneAfterTheOther) {
  Profile().completedGames = 1;
  Open();
  struct Case {
    const char* name;
    const char* lit;
    float y;
    float delayMs;
  };
  const Case buttons[] = {{"play1", "play2", 70, 5400},
                          {"trophies1", "trophies2", 0, 5700},
                          {"options1", "options2", -70, 6000},
                          {"exit1", "exit2", -140, 6300}};
  for (const Case& c : buttons) {
    ASSERT_EQ(Made(c.name).size(), 1u) << c.name;
    const BvLevelElement* button = Made(c.name)[0];
    EXPECT_EQ(button->GetPosition(), irr::core::vector2df(0, c.y)) << c.name;
    EXPECT_EQ(button->GetLayer(), BvIntroScene::kMenuLayer) << c.name;
    EXPECT_EQ(button->GetLayer(), 7) << c.name;
    EXPECT_FLOAT_EQ(button->GetScale().X, 1.01f) << c.name;
    EXPECT_FLOAT_EQ(button->GetScale().Y, 1.01f) << c.name;
    const std::vector<BvBehavior*>& behaviours = button->GetBehaviors();
    ASSERT_EQ(behaviours.size(), 3u) << c.name;
    auto* fade = dynamic_cast<const BvFadeInBehavior*>(behaviours[0]);
    auto* lit = dynamic_cast<const BvMouseOverElementBehavior*>(behaviours[1]);
    auto* grow = dynamic_cast<const BvMouseOverGrowBehavior*>(behaviours[2]);
    ASSERT_NE(fade, nullptr) << c.name;
    ASSERT_NE(lit, nullptr) << c.name;
    ASSERT_NE(grow, nullptr) << c.name;
    EXPECT_FLOAT_EQ(fade->GetSpeed(), 2.0f) << c.name;
    EXPECT_FLOAT_EQ(fade->GetStartDelay(), c.delayMs) << c.name;
    EXPECT_EQ(lit->GetSwitchElementName(), c.lit) << c.name;
    EXPECT_FLOAT_EQ(lit->GetHoverAnimSpeed(), -1.0f) << c.name;
    EXPECT_EQ(lit->GetSoundName(), "") << c.name << ": the grow plays the sound";
    EXPECT_FLOAT_EQ(grow->GetGrowFactor(), 1.3f) << c.name;
    EXPECT_FLOAT_EQ(grow->GetGrowSpeed(), 20.0f) << c.name;
    EXPECT_EQ(grow->GetSoundName(), "guimouseover") << c.name;
  }
  // The title and the expert badge: fixed on screen, fading in slowly at
  // 3.6 seconds.
  struct Still {
    const char* name;
    irr::core::vector2df at;
    size_t fadeIndex;
  };
  for (const Still& s : {Still{"titrejeu", {0, 200}, 1}, Still{"expertmode", {100, 130}, 0}}) {
    ASSERT_EQ(Made(s.name).size(), 1u) << s.name;
    const BvLevelElement* element = Made(s.name)[0];
    EXPECT_EQ(element->GetPosition(), s.at) << s.name;
    EXPECT_EQ(element->GetLayer(), 7) << s.name;
    const std::vector<BvBehavior*>& behaviours = element->GetBehaviors();
    ASSERT_EQ(behaviours.size(), 2u) << s.name;
    auto* fade = dynamic_cast<const BvFadeInBehavior*>(behaviours[s.fadeIndex]);
    ASSERT_NE(fade, nullptr) << s.name;
    EXPECT_FLOAT_EQ(fade->GetSpeed(), 1.0f) << s.name;
    EXPECT_FLOAT_EQ(fade->GetStartDelay(), 3600.0f) << s.name;
    EXPECT_EQ(behaviours[1 - s.fadeIndex]->GetType(), kBehaviorNoTransform) << s.name;
  }
}

// The welcome line, the change-player text and the bar behind it, with a
// current player; none of them without one.
TEST_F(TitleMenuTest, TheWelcomeLineAndTheChangePlayerBar) {
  world.AddText("welcomeplayer", "Welcome, %s!");
  world.AddText("changeplayer", "Change player");
  std::ofstream("intro.xml")
      << "<scene><images><image name=\"ui\"><filename>missing.png</filename></image>"
         "<image name=\"mael-font18\"><filename>missing18.png</filename></image></images>"
         "<sprites><sprite name=\"barart\"><sourceimage>ui</sourceimage>"
         "<sourcerect x=\"0\" y=\"0\" width=\"200\" height=\"30\"/></sprite></sprites>"
         "<elements><element type=\"image\" name=\"item\"><sourcesprite>barart</sourcesprite></element>"
         "<element type=\"image\" name=\"itemsel\"><sourcesprite>barart</sourcesprite></element>"
         "</elements><levels><level name=\"screen\"></level></levels></scene>";
  world.game()->SetScene(kSceneIntro);
  auto* intro = static_cast<BvIntroScene*>(world.game()->GetScene(kSceneIntro));
  const BvLevelElement* welcome = ShowingText("Welcome, Ann!");
  const BvLevelElement* change = ShowingText("Change player");
  ASSERT_NE(welcome, nullptr);
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(welcome, intro->GetWelcomeText());
  EXPECT_EQ(welcome->GetSourceElement()->GetNameString(), "mael18");
  EXPECT_EQ(welcome->GetPosition(), irr::core::vector2df(0, -242));
  EXPECT_EQ(welcome->GetTextAlign(), 0);
  EXPECT_EQ(welcome->GetLayer(), 6);
  EXPECT_EQ(welcome->GetColor().color, 0xFFFFFF64u);
  EXPECT_EQ(change->GetSourceElement()->GetNameString(), "mael18");
  EXPECT_EQ(change->GetPosition(), irr::core::vector2df(0, -273));
  EXPECT_EQ(change->GetTextAlign(), 0);
  EXPECT_EQ(change->GetLayer(), 7);
  EXPECT_EQ(change->GetColor().color, 0xFFFFFF64u);
  const BvLevelElement* bar = intro->GetChangePlayerBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetPosition(), irr::core::vector2df(0, -270));
  EXPECT_EQ(bar->GetLayer(), 7);
  EXPECT_EQ(bar->GetColor().color, 0xFFC8C832u);
  EXPECT_FLOAT_EQ(bar->GetScale().X, (float(change->GetTextWidth()) + 110.0f) / 200.0f)
      << "55 pixels wider than the text on each side";
  EXPECT_FLOAT_EQ(bar->GetScale().Y, 1.0f);
  ASSERT_EQ(bar->GetBehaviors().size(), 1u);
  auto* lit = dynamic_cast<const BvMouseOverElementBehavior*>(bar->GetBehaviors()[0]);
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->GetSwitchElementName(), "itemsel");
  EXPECT_EQ(lit->GetSoundName(), "guimouseover");

  // Without a player: no line, no bar; choosing one then writes them.
  world.game()->GetStore().current = -1;
  world.game()->SetScene(kSceneIntro);
  EXPECT_EQ(intro->GetWelcomeText(), nullptr);
  EXPECT_EQ(intro->GetChangePlayerBar(), nullptr);
  EXPECT_EQ(ShowingText("Change player"), nullptr);
  world.game()->GetStore().SelectProfile(1, "Ben");
  intro->OnEvent(10);  // the player dialog's OK
  EXPECT_NE(ShowingText("Welcome, Ben!"), nullptr);
  EXPECT_NE(ShowingText("Change player"), nullptr);
  EXPECT_NE(intro->GetChangePlayerBar(), nullptr);
}

// The camera waits a second over the top of the picture, then glides down,
// faster and faster to y 155 and then slower, and stops at 0, straight
// down; every visit glides the same way.
TEST_F(TitleMenuTest, TheCameraGlidesDownAfterASecond) {
  for (int visit = 0; visit < 2; ++visit) {
    BvIntroScene* intro = Open();
    BvCamera* camera = world.game()->GetCurrentLevels()->GetCamera();
    EXPECT_EQ(camera->GetLocalPosition(), irr::core::vector2df(0, 320)) << visit;
    EXPECT_FLOAT_EQ(camera->GetParallax(), 0.3f) << visit;
    EXPECT_EQ(world.game()->GetFadeColour().color, 0x00000000u) << visit << ": uncovered from black";
    std::vector<float> drops;
    float y = 320.0f;
    bool braked = false;
    for (int frame = 0; frame < 2000 && intro->GetState() != BvIntroScene::kStateLive; ++frame) {
      Frames(intro, 1);
      const irr::core::vector2df at = camera->GetLocalPosition();
      EXPECT_EQ(at.X, 0.0f) << visit << ": straight down";
      // Uncovered at 200 alpha units a second, while it waits and glides.
      EXPECT_NEAR(world.game()->GetOverlayAlpha(), std::max(0.0f, 255.0f - 0.2f * intro->GetElapsed()), 1.0f)
          << visit << " at " << intro->GetElapsed() << " ms";
      if (intro->GetElapsed() < 1000.0f) {
        EXPECT_EQ(at.Y, 320.0f) << visit << ": still at " << intro->GetElapsed() << " ms";
        continue;
      }
      drops.push_back(y - at.Y);
      // The speed grows by ms / 100 a frame, and shrinks as much once the
      // camera is below 155; each frame moves it by speed squared / 1000.
      if (!braked && drops.size() == 1) {
        EXPECT_NEAR(drops[0], (10.0f + 0.16f) * (10.0f + 0.16f) / 1000.0f, 1e-3f) << visit;
      } else if (at.Y > 0.0f) {
        const float previousSpeed = std::sqrt(drops[drops.size() - 2] * 1000.0f);
        const float speed = std::sqrt(drops.back() * 1000.0f);
        EXPECT_NEAR(speed - previousSpeed, braked ? -0.16f : 0.16f, 1e-2f)
            << visit << " at y " << at.Y;
      }
      if (at.Y < 155.0f) braked = true;
      y = at.Y;
    }
    EXPECT_EQ(intro->GetState(), BvIntroScene::kStateLive) << visit;
    EXPECT_EQ(camera->GetLocalPosition(), irr::core::vector2df(0, 0)) << visit;
    EXPECT_TRUE(braked) << visit;
  }
}

// Leaving, the camera zooms in by 1 every 500 ms and turns by 1 radian
// every 1500 ms while the screen covers.
TEST_F(TitleMenuTest, LeavingZoomsAndTurnsTheCamera) {
  BvIntroScene* intro = Open();
  UntilLive(intro);
  intro->OnEvent(6);  // a new player: play starts
  ASSERT_EQ(intro->GetState(), BvIntroScene::kStateLeaving);
  BvCamera* camera = world.game()->GetCurrentLevels()->GetCamera();
  const irr::core::vector2df scale = camera->GetScale();
  const float rotation = camera->GetLocalRotation();
  Frames(intro, 10);
  EXPECT_NEAR(camera->GetScale().X - scale.X, 160.0f / 500.0f, 1e-4f);
  EXPECT_NEAR(camera->GetScale().Y - scale.Y, 160.0f / 500.0f, 1e-4f);
  EXPECT_NEAR(camera->GetLocalRotation() - rotation, 160.0f / 1500.0f, 1e-4f);
  EXPECT_TRUE(world.IsPlaying("musicintro")) << "the music plays on while the screen covers";
  EXPECT_TRUE(UntilDone(intro));
  EXPECT_FALSE(world.IsPlaying("musicintro")) << "and stops once it is covered";
}

// The title music starts quietly; a click anywhere is heard at half volume,
// but not while a dialog is open over the menu, when the buttons do
// nothing; a newly created player starts play with its sound.
TEST_F(TitleMenuTest, TheMenusSoundsAndAClickUnderADialog) {
  OpenedGui* trophies = new OpenedGui;
  world.game()->SetGuiEntry(kGuiTrophies, trophies);
  BvIntroScene* intro = Open();
  EXPECT_TRUE(world.IsPlaying("musicintro"));
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("musicintro"), 0.1f);
  UntilLive(intro);
  const int clicks = world.Plays("guiclick");
  world.game()->SetGuiMode(kGuiModeRunning);  // a dialog over the live menu
  ClickAt(intro, 0, 0);                       // on the trophies button
  EXPECT_EQ(world.Plays("guiclick"), clicks);
  EXPECT_EQ(trophies->openings, 0);
  world.game()->SetGuiMode(kGuiModeNone);
  g_SoundManager->SetSoundVolume("guiclick", 0.9f);
  ClickAt(intro, 250, 250);  // on nothing
  EXPECT_EQ(world.Plays("guiclick"), clicks + 1);
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("guiclick"), 0.5f);
  EXPECT_EQ(intro->GetState(), BvIntroScene::kStateLive);
  const int starts = world.Plays("guistartplay");
  intro->OnEvent(6);  // a new player was created
  EXPECT_EQ(world.Plays("guistartplay"), starts + 1);
}

// ---- world map -----------------------------------------------------------

class MapTest : public ScreenTest {
 protected:
  // Spots 0..30 ten pixels apart, zig-zagging 300 pixels up and down so
  // the arrow's move is long; the play arrow bottom right.
  // more: further level elements placed on the map.
  // images: more images of the screen (fonts).
  BvMapScene* Open(int worldNumber, int level, const std::string& more = "", const std::string& images = "") {
    Profile().world = worldNumber;
    Profile().level = level;
    std::string placed = Placed("arrow", "arrow", 300, -250) + Placed("maparrow", "maparrow", 0, 0) + more;
    for (int i = 0; i <= 30; ++i)
      placed += Placed("sp" + std::to_string(i), i % 11 == 0 ? "spotbigoff" : "spotoff", i * 10 - 300,
                       i % 2 ? -150 : 150);
    WriteScreen("map.xml",
                Template("arrow") + Template("maparrow") + Template("spotoff") + Template("spoton") +
                    Template("spotbigoff") + Template("spotbigon") + Template("sparkle") +
                    Template("cinema") + Template("bar"),
                placed,
                // The interlude's font: without it no interlude text is made.
                "<image name=\"cooper-font20\"><filename>missing20.png</filename></image>" + images);
    world.game()->SetScene(kSceneMap);
    return static_cast<BvMapScene*>(world.game()->GetScene(kSceneMap));
  }
  static irr::core::vector2df Above(int spot) {
    return irr::core::vector2df(spot * 10.0f - 300.0f, spot % 2 ? -100.0f : 200.0f);
  }
  void UntilLive(BvMapScene* map) {
    for (int i = 0; i < 500 && map->GetState() != BvMapScene::kStateLive; ++i) Frames(map, 1);
    ASSERT_EQ(map->GetState(), BvMapScene::kStateLive);
  }
};

TEST_F(MapTest, TheMapArrowMovesFromThePreviousSpotWithItsSound) {
  struct Case {
    const char* what;
    int worldNumber, level;
    int from, to;  // spots
    int sounds;
  };
  const Case cases[] = {
      {"level 5 of world 2", 2, 5, 26, 27, 1},
      {"the first level of world 1", 1, 0, 10, 11, 1},
      {"level 9 of world 0", 0, 9, 8, 9, 1},
      {"the hidden-object level of world 0", 0, 1, 0, 1, 1},
      {"a new game", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const int before = world.Plays("arrowmove");
    BvMapScene* map = Open(c.worldNumber, c.level);
    ASSERT_NE(map->GetMapArrow(), nullptr) << c.what;
    EXPECT_EQ(map->GetMapArrow()->GetPosition(), Above(c.from)) << c.what;
    while (map->GetElapsed() < 1450.0f) Frames(map, 1);
    EXPECT_EQ(world.Plays("arrowmove"), before) << c.what << ": not before 1.5 s";
    while (map->GetElapsed() < 1550.0f) Frames(map, 1);
    EXPECT_EQ(world.Plays("arrowmove"), before + c.sounds) << c.what;
    UntilLive(map);
    EXPECT_GT(map->GetElapsed(), 2300.0f) << c.what;
    EXPECT_EQ(map->GetMapArrow()->GetPosition().X, Above(c.to).X) << c.what;
    EXPECT_NEAR(map->GetMapArrow()->GetPosition().Y, Above(c.to).Y, 5.0f) << c.what << ": bobbing over it";
    EXPECT_EQ(world.Plays("arrowmove"), before + c.sounds) << c.what << ": once";
  }
}

TEST_F(MapTest, BeforeTheThirdSixthAndNinthLevelsAnInterludeComesFirst) {
  world.AddText("st21a", "The road bends");
  world.AddText("st21b", "toward the hills");
  world.AddText("st12a", "Night falls");
  world.AddText("st12b", "over the marsh");
  struct Case {
    const char* what;
    int worldNumber, level;
    const char* first;  // nullptr: no interlude
    const char* second;
  };
  const Case cases[] = {
      {"level 5 of world 2", 2, 5, "The road bends", "toward the hills"},
      {"level 8 of world 1", 1, 8, "Night falls", "over the marsh"},
      {"level 4 of world 2", 2, 4, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    BvMapScene* map = Open(c.worldNumber, c.level);
    UntilLive(map);
    ClickAt(map, 300, -250);
    if (!c.first) {
      EXPECT_EQ(map->GetState(), BvMapScene::kStateLeaving) << c.what;
      continue;
    }
    EXPECT_EQ(map->GetState(), BvMapScene::kStateInterlude) << c.what;
    Frames(map, 1);
    EXPECT_EQ(map->GetState(), BvMapScene::kStateAfterInterlude) << c.what;
    BvLevelElement* first = ShowingText(c.first);
    BvLevelElement* second = ShowingText(c.second);
    ASSERT_NE(first, nullptr) << c.what;
    ASSERT_NE(second, nullptr) << c.what;
    EXPECT_EQ(first->GetPosition(), irr::core::vector2df(0, 20)) << c.what;
    EXPECT_EQ(second->GetPosition(), irr::core::vector2df(0, -20)) << c.what;
    EXPECT_EQ(first->GetLayer(), 7) << c.what;
    EXPECT_EQ(Made("cinema").size(), 1u) << c.what << ": the shade behind the texts";
    Frames(map, 5);
    ClickAt(map, 300, -250);
    EXPECT_EQ(map->GetState(), BvMapScene::kStateLeaving) << c.what << ": the next click leaves";
  }
}

TEST_F(MapTest, TheInterludeLinesShowOnlyOnceTheBarsHaveClosedBehindThem) {
  // The bars carry the panel the lines are printed on: until both stand at
  // home, a line would be printed over the map's names and spots.
  world.AddText("st21a", "The road bends");
  world.AddText("st21b", "toward the hills");
  BvMapScene* map = Open(2, 5, Placed("cinema1", "bar", 0, 450) + Placed("cinema2", "bar", 0, -450));
  UntilLive(map);
  ClickAt(map, 300, -250);
  ASSERT_EQ(map->GetState(), BvMapScene::kStateInterlude);
  Frames(map, 1);
  BvLevelElement* lines[] = {ShowingText("The road bends"), ShowingText("toward the hills")};
  ASSERT_NE(lines[0], nullptr);
  ASSERT_NE(lines[1], nullptr);
  auto* top = bv::test::FindByName(Level(), "cinema1");
  auto* bottom = bv::test::FindByName(Level(), "cinema2");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  const irr::core::vector2df topHome(0, 250), bottomHome(0, -250);
  int moving = 0;
  for (; moving < 500 && (top->GetPosition() != topHome || bottom->GetPosition() != bottomHome); ++moving) {
    for (BvLevelElement* line : lines)
      ASSERT_FALSE(line->IsVisible()) << "shown while the bars are at " << top->GetPosition().Y << " and "
                                      << bottom->GetPosition().Y << ", after " << moving << " frames";
    Frames(map, 1);
  }
  ASSERT_LT(moving, 500) << "the bars reach home";
  EXPECT_GT(moving, 5) << "the bars took some frames to come in";
  Frames(map, 1);
  for (BvLevelElement* line : lines) {
    EXPECT_TRUE(line->IsVisible()) << "shown on the frame after the bars arrived";
    ASSERT_FALSE(line->GetBehaviors().empty());
    EXPECT_NE(dynamic_cast<BvFadeInBehavior*>(line->GetBehaviors().back()), nullptr) << "fading in";
  }
}

// Every ten seconds, the first time one second after the map is live, a
// sparkle rises over each spot still ahead of the player, none over the
// spots reached.
TEST_F(MapTest, TheSparkleWaveRunsOverTheSpotsStillAhead) {
  BvMapScene* map = Open(0, 3);
  UntilLive(map);
  const float live = map->GetElapsed();
  while (map->GetElapsed() < live + 900.0f) Frames(map, 1);
  EXPECT_TRUE(Made("sparkle").empty()) << "not before a second";
  while (map->GetElapsed() < live + 1100.0f) Frames(map, 1);
  std::set<float> ahead, sparkled;
  for (int spot = 4; spot <= 30; ++spot) ahead.insert(spot * 10.0f - 300.0f);
  for (BvLevelElement* sparkle : Made("sparkle")) sparkled.insert(sparkle->GetPosition().X);
  EXPECT_EQ(Made("sparkle").size(), 27u);
  EXPECT_EQ(sparkled, ahead);
}

// The six worlds' names where their lands lie, and the menu button's label.
TEST_F(MapTest, TheWorldsAreNamedAndTheMenuButtonLabelled) {
  const struct {
    const char* key;
    const char* name;
    float x, y;
  } worlds[] = {{"worldname1", "Shore", -280, 200}, {"worldname2", "Forest", -50, 250},
                {"worldname3", "Peaks", 250, 200},  {"worldname4", "Marsh", 200, 10},
                {"worldname5", "Caves", 0, -10},    {"worldname6", "Keep", -250, 10}};
  for (const auto& w : worlds) world.AddText(w.key, w.name);
  world.AddText("menu", "Menu");
  Open(0, 0, Placed("btnmenu", "arrow", -300, -250),
       "<image name=\"cooper-font16\"><filename>missing16.png</filename></image>"
       "<image name=\"galaxy-font16\"><filename>missingg16.png</filename></image>");
  for (const auto& w : worlds) {
    BvLevelElement* name = ShowingText(w.name);
    ASSERT_NE(name, nullptr) << w.key;
    EXPECT_EQ(name->GetPosition(), irr::core::vector2df(w.x, w.y)) << w.key;
  }
  auto* menu = bv::test::FindByName(Level(), "btnmenu");
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> labels;
  for (BvLevelElement* child : menu->GetChildren())
    if (child->GetText()) labels.push_back(Narrow(child->GetText()));
  EXPECT_EQ(labels, std::vector<std::string>{"Menu"});
}

// The menu button opens the pause menu over the frozen map; the pause
// menu's ways out leave the map with their own results.
TEST_F(MapTest, TheMenuButtonPausesAndThePauseMenusWaysOut) {
  OpenedGui* pause = new OpenedGui;
  world.game()->SetGuiEntry(kGuiPause, pause);
  BvMapScene* map = Open(1, 4, Placed("btnmenu", "arrow", -300, -250));
  UntilLive(map);
  ClickAt(map, -300, -250);
  EXPECT_EQ(world.game()->GetGuiMode(), kGuiModeFrozen);
  EXPECT_EQ(world.game()->GetCurrentGui(), kGuiPause);
  EXPECT_EQ(pause->openings, 1);
  EXPECT_EQ(map->GetState(), BvMapScene::kStateLive) << "the map stays";

  struct Case {
    const char* what;
    int code;
    int result;
  };
  for (const Case& c : {Case{"main menu", 3, kResultTitle}, Case{"quit", 1, kResultQuit}}) {
    world.game()->SetGuiMode(0);
    map = Open(1, 4);
    UntilLive(map);
    map->OnEvent(c.code);
    EXPECT_EQ(map->GetState(), BvMapScene::kStateLeaving) << c.what;
    for (int i = 0; i < 500 && !map->IsDone(); ++i) Frames(map, 1);
    EXPECT_TRUE(map->IsDone()) << c.what;
    EXPECT_EQ(map->GetResult(), c.result) << c.what;
  }
}

// The map's music, the arrow's and the menu button's labels, the world
// names' font and fade, and the map's own fonts with their spacing.
TEST_F(MapTest, TheMapsMusicLabelsAndFonts) {
  world.game()->GetGlobalLevels()->GetImages()->AddObject(new BvImage("andalous-font18"));
  world.AddText("play", "Play");
  world.AddText("menu", "Menu");
  world.AddText("worldname3", "Peaks");
  PlayMusic("musicintro", 0.1f);  // the title menu's, still playing
  Open(0, 0, Placed("btnmenu", "arrow", -300, -250),
       "<image name=\"cooper-font16\"><filename>missing16.png</filename></image>"
       "<image name=\"galaxy-font16\"><filename>missingg16.png</filename></image>");
  EXPECT_TRUE(world.IsPlaying("musicmap"));
  EXPECT_FALSE(world.IsPlaying("musicintro")) << "the map's music replaces the menu's";
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("musicmap"), 0.1f);
  struct Label {
    const char* button;
    const char* text;
    const char* font;
    irr::core::vector2df at;
    int align;
    int layer;
  };
  for (const Label& l : {Label{"arrow", "Play", "andalous18", {-40, 0}, 1, 7},
                         Label{"btnmenu", "Menu", "galaxy16", {0, 0}, 0, 5}}) {
    auto* button = bv::test::FindByName(Level(), l.button);
    ASSERT_NE(button, nullptr) << l.button;
    ASSERT_EQ(button->GetChildren().size(), 1u) << l.button;
    const BvLevelElement* label = button->GetChildren()[0];
    EXPECT_EQ(Narrow(label->GetText()), l.text) << l.button;
    EXPECT_EQ(label->GetSourceElement()->GetNameString(), l.font) << l.button;
    EXPECT_EQ(label->GetLocalPosition(), l.at) << l.button;
    EXPECT_EQ(label->GetTextAlign(), l.align) << l.button;
    EXPECT_EQ(label->GetLayer(), l.layer) << l.button;
  }
  const BvLevelElement* name = ShowingText("Peaks");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetSourceElement()->GetNameString(), "cooperfont");
  EXPECT_EQ(name->GetLayer(), 4);
  ASSERT_EQ(name->GetBehaviors().size(), 1u);
  auto* fade = dynamic_cast<const BvFadeInBehavior*>(name->GetBehaviors()[0]);
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->GetSpeed(), 5.0f);
  EXPECT_FLOAT_EQ(fade->GetStartDelay(), 1000.0f);
  struct Font {
    const char* alias;
    const char* image;
    int kerning;
  };
  for (const Font& f : {Font{"cooperfont", "cooper-font16", -2}, Font{"cooper20", "cooper-font20", -7},
                        Font{"galaxy16", "galaxy-font16", 0}, Font{"andalous18", "andalous-font18", 0}}) {
    auto* font = bv::test::FindTemplateAs<BvTextElement>(world.game()->GetCurrentLevels(), f.alias);
    ASSERT_NE(font, nullptr) << f.alias;
    ASSERT_NE(font->GetFontImage(), nullptr) << f.alias;
    EXPECT_STREQ(font->GetFontImage()->GetName(), f.image) << f.alias;
    EXPECT_EQ(font->GetKerning(), f.kerning) << f.alias;
  }
}

// The map arrow bobs 5 pixels at speed 250 over the spot it stands on, on
// a new game from the start, after a move once it arrived; it moves at
// speed 10, with its sound at half volume.
TEST_F(MapTest, TheMapArrowBobsOverItsSpotAndMovesAtItsSpeed) {
  auto bobs = [](const BvLevelElement* arrow) {
    int count = 0;
    for (const BvBehavior* b : arrow->GetBehaviors()) {
      auto* sine = dynamic_cast<const BvSinusYBehavior*>(b);
      if (!sine || b->GetType() != kBehaviorSinusY) continue;
      EXPECT_FLOAT_EQ(sine->GetRange(), 5.0f);
      EXPECT_FLOAT_EQ(sine->GetSpeed(), 250.0f);
      ++count;
    }
    return count;
  };
  BvMapScene* map = Open(0, 0);
  EXPECT_EQ(bobs(map->GetMapArrow()), 1) << "a new game: bobbing from the start";

  g_SoundManager->SetSoundVolume("arrowmove", 0.9f);
  map = Open(1, 3);
  BvLevelElement* arrow = map->GetMapArrow();
  EXPECT_EQ(bobs(arrow), 0) << "not while waiting to move";
  // The same move on a stand-in from the same spot, starting in the frame
  // that crosses 1.5 seconds.
  while (map->GetElapsed() + kFrameMs <= 1500.0f) Frames(map, 1);
  BvLevelElement* probe = world.AddElement(world.game()->GetCurrentLevels(), "probe", "maparrow",
                                           Above(13).X, Above(13).Y);
  probe->AddBehavior(new BvMoveToBehavior(Above(14), 10.0f));
  Frames(map, 1);
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("arrowmove"), 0.5f);
  for (int i = 0; i < 20; ++i) {
    Frames(map, 1);
    EXPECT_EQ(arrow->GetPosition(), probe->GetPosition()) << "frame " << i;
  }
  UntilLive(map);
  EXPECT_EQ(bobs(arrow), 1) << "bobbing once arrived";
  EXPECT_EQ(arrow->GetBehaviors().size(), 1u) << "nothing else moves it";
}

// Each sparkle of the wave: over its spot, in the sparkle layer, small and
// turning, one spot after another every 50 ms; it lives ten seconds, and
// the next wave comes ten seconds after the first. The last spot of the
// map gets its sparkle too.
TEST_F(MapTest, TheSparklesOfAWaveAndTheNextWave) {
  BvMapScene* map = Open(2, 5, Placed("sp65", "spotoff", 350, 0));  // spot 27
  UntilLive(map);
  const float live = map->GetElapsed();
  while (map->GetElapsed() < live + 1100.0f && Made("sparkle").empty()) Frames(map, 1);
  const std::vector<BvLevelElement*> wave = Made("sparkle");
  ASSERT_EQ(wave.size(), 4u) << "spots 28, 29, 30 and 65";
  EXPECT_GT(map->GetElapsed(), live + 1000.0f) << "one second after the map went live";
  std::set<int> firstWave;
  for (BvLevelElement* sparkle : wave) {
    firstWave.insert(sparkle->GetId());
    const int spot = sparkle->GetPosition().X == 350.0f ? 65 : int(sparkle->GetPosition().X + 300.0f) / 10;
    const irr::core::vector2df over = spot == 65 ? irr::core::vector2df(350, 0)
                                                 : irr::core::vector2df(spot * 10.0f - 300.0f, spot % 2 ? -150 : 150);
    EXPECT_EQ(sparkle->GetPosition(), over + irr::core::vector2df(0, 5)) << spot;
    EXPECT_EQ(sparkle->GetLayer(), 2) << spot;
    EXPECT_FLOAT_EQ(sparkle->GetScale().X, 0.4f) << spot;
  }
  // One spot after another, 50 ms apart: the first at once.
  std::map<int, float> delays;
  for (BvLevelElement* sparkle : wave)
    delays[sparkle->GetPosition().X == 350.0f ? 65 : int(sparkle->GetPosition().X + 300.0f) / 10] =
        sparkle->GetStartDelay();
  EXPECT_LE(delays[28], 0.0f);
  EXPECT_FLOAT_EQ(delays[30] - delays[29], 50.0f);
  EXPECT_FLOAT_EQ(delays[65] - delays[29], 50.0f * 36);
  const float turnBefore = wave[0]->GetRotation();
  Frames(map, 10);
  EXPECT_LT(wave[0]->GetRotation(), turnBefore) << "turning clockwise";
  EXPECT_NEAR(wave[0]->GetRotation() - turnBefore, -160.0f / 500.0f, 1e-3f);

  while (map->GetElapsed() < live + 10900.0f) {
    Frames(map, 1);
    for (BvLevelElement* sparkle : Made("sparkle"))
      ASSERT_EQ(firstWave.count(sparkle->GetId()), 1u) << "a new wave at " << map->GetElapsed() - live;
  }
  EXPECT_EQ(Made("sparkle").size(), 4u) << "the first wave still lives";
  while (map->GetElapsed() < live + 11100.0f) Frames(map, 1);
  int fresh = 0;
  for (BvLevelElement* sparkle : Made("sparkle")) fresh += firstWave.count(sparkle->GetId()) ? 0 : 1;
  EXPECT_EQ(fresh, 4) << "the second wave, ten seconds after the first";
  while (map->GetElapsed() < live + 11200.0f) Frames(map, 1);
  for (BvLevelElement* sparkle : Made("sparkle"))
    EXPECT_TRUE(firstWave.count(sparkle->GetId()) == 0 || sparkle->GetPosition().X == 350.0f)
        << "the first wave's lifetime ended over spot " << (sparkle->GetPosition().X + 300.0f) / 10;
}

// The interlude's shade: over the map, under the lines, dark and
// translucent, stretched over the window; the bars come in at speed 10 and
// the lines appear in the interlude's font.
TEST_F(MapTest, TheInterludesShadeBarsAndLines) {
  world.AddText("st21a", "The road bends");
  BvMapScene* map = Open(2, 5, Placed("cinema1", "bar", 0, 450) + Placed("cinema2", "bar", 0, -450));
  UntilLive(map);
  ClickAt(map, 300, -250);
  // A stand-in for the top bar, moving as it should from where it stands.
  auto* top = bv::test::FindByName(Level(), "cinema1");
  BvLevelElement* probe = world.AddElement(world.game()->GetCurrentLevels(), "probe", "bar", 0, 450);
  probe->SetPosition(top->GetPosition());
  probe->AddBehavior(new BvMoveToBehavior(irr::core::vector2df(0, 250), 10.0f));
  Frames(map, 1);
  ASSERT_EQ(Made("cinema").size(), 1u);
  const BvLevelElement* shade = Made("cinema")[0];
  EXPECT_EQ(shade->GetPosition(), irr::core::vector2df(0, 0));
  EXPECT_EQ(shade->GetLayer(), 6);
  EXPECT_EQ(shade->GetScale(), irr::core::vector2df(7, 5));
  ASSERT_EQ(shade->GetBehaviors().size(), 1u);
  auto* fade = dynamic_cast<const BvFadeInBehavior*>(shade->GetBehaviors()[0]);
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->GetTo(), 0x80000000u) << "half-transparent black";
  EXPECT_FLOAT_EQ(fade->GetSpeed(), 10.0f);
  BvLevelElement* line = ShowingText("The road bends");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetSourceElement()->GetNameString(), "cooper20");
  for (int i = 0; i < 10; ++i) {
    Frames(map, 1);
    EXPECT_EQ(top->GetPosition(), probe->GetPosition()) << "frame " << i;
  }
  for (int i = 0; i < 500 && !line->IsVisible(); ++i) Frames(map, 1);
  ASSERT_TRUE(line->IsVisible());
  auto* lineFade = dynamic_cast<const BvFadeInBehavior*>(line->GetBehaviors().back());
  ASSERT_NE(lineFade, nullptr);
  EXPECT_FLOAT_EQ(lineFade->GetSpeed(), 5.0f);
}

// Both buttons of the map answer a press with the click at half volume.
TEST_F(MapTest, TheMapsButtonsClick) {
  OpenedGui* pause = new OpenedGui;
  world.game()->SetGuiEntry(kGuiPause, pause);
  struct Case {
    const char* what;
    float x, y;
  };
  for (const Case& c : {Case{"the menu button", -300, -250}, Case{"the play arrow", 300, -250}}) {
    world.game()->SetGuiMode(kGuiModeNone);
    BvMapScene* map = Open(1, 4, Placed("btnmenu", "arrow", -300, -250));
    UntilLive(map);
    g_SoundManager->SetSoundVolume("guiclick", 0.9f);
    const int clicks = world.Plays("guiclick");
    ClickAt(map, c.x, c.y);
    EXPECT_EQ(world.Plays("guiclick"), clicks + 1) << c.what;
    EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("guiclick"), 0.5f) << c.what;
  }
  world.game()->SetGuiMode(kGuiModeNone);
}

// ---- story book ------------------------------------------------------------

// The book the story shows is the one of the profile's world: its chapter
// at the start of the world, the page of its spell after the world's
// hidden-object level, and after the last world the last chapter.
class StoryBookTest : public ScreenTest {
 protected:
  static constexpr int kBooks = 7;
  void SetUp() override {
    ScreenTest::SetUp();
    std::string templates = Template("arrow");
    for (int book = 1; book <= kBooks; ++book) {
      templates += Template(("img" + std::to_string(book)).c_str());
      templates += Template(("sort" + std::to_string(book)).c_str());
      world.AddText(("ch" + std::to_string(book) + "ap1").c_str(),
                    ("Chapter " + std::to_string(book)).c_str());
      world.AddText(("so" + std::to_string(book) + "ap1").c_str(),
                    ("Spell " + std::to_string(book)).c_str());
    }
    WriteScreen("story.xml", templates, Placed("arrow", "arrow", 300, -250),
                "<image name=\"gothic-font30\"><filename>missing30.png</filename></image>"
                "<image name=\"gothic-font14\"><filename>missing14.png</filename></image>");
  }
};

TEST_F(StoryBookTest, ThePageAndPictureOfThePlayersWorld) {
  struct Case {
    int worldNumber, level;
    int book;
    bool spell;
  };
  const Case cases[] = {
      {0, 0, 1, false}, {1, 0, 2, false}, {2, 0, 3, false}, {3, 0, 4, false},
      {4, 0, 5, false}, {5, 0, 6, false}, {6, 0, 7, false},  // the game finished
      {0, 2, 1, true},  {1, 2, 2, true},  {2, 2, 3, true},
  };
  for (const Case& c : cases) {
    Profile().world = c.worldNumber;
    Profile().level = c.level;
    world.game()->SetScene(kSceneStory);
    BvScene* story = world.game()->GetScene(kSceneStory);
    Frames(story, 1);
    const std::string what = "world " + std::to_string(c.worldNumber) + " level " + std::to_string(c.level);
    for (int book = 1; book <= kBooks; ++book) {
      const bool shown = book == c.book;
      const std::string n = std::to_string(book);
      EXPECT_EQ(ShowingText("Chapter " + n) != nullptr, shown && !c.spell) << what << ", chapter " << n;
      EXPECT_EQ(ShowingText("Spell " + n) != nullptr, shown && c.spell) << what << ", spell " << n;
      EXPECT_EQ(Made(("img" + n).c_str()).size(), shown && !c.spell ? 1u : 0u) << what << ", img" << n;
      EXPECT_EQ(Made(("sort" + n).c_str()).size(), shown && c.spell ? 1u : 0u) << what << ", sort" << n;
    }
  }
}

// The story plays the map's music and leaves only by its play arrow, with
// a click's sound.
TEST_F(StoryBookTest, OnlyThePlayArrowLeavesTheStory) {
  world.game()->SetScene(kSceneStory);
  auto* story = static_cast<BvStoryScene*>(world.game()->GetScene(kSceneStory));
  EXPECT_TRUE(world.IsPlaying("musicmap"));
  for (int i = 0; i < 500 && story->GetState() != BvStoryScene::kStateLive; ++i) Frames(story, 1);
  ASSERT_EQ(story->GetState(), BvStoryScene::kStateLive);
  const int clicks = world.Plays("guiclick");
  ClickAt(story, 0, 0);
  Frames(story, 1);
  EXPECT_EQ(story->GetState(), BvStoryScene::kStateLive) << "a click beside the arrow";
  EXPECT_EQ(world.Plays("guiclick"), clicks);
  world.game()->SetGuiMode(kGuiModeRunning);
  ClickAt(story, 300, -250);
  EXPECT_EQ(story->GetState(), BvStoryScene::kStateLive) << "the arrow under a dialog";
  EXPECT_EQ(world.Plays("guiclick"), clicks);
  world.game()->SetGuiMode(kGuiModeNone);
  g_SoundManager->SetSoundVolume("guiclick", 0.9f);
  ClickAt(story, 300, -250);
  EXPECT_EQ(story->GetState(), BvStoryScene::kStateLeaving);
  EXPECT_EQ(world.Plays("guiclick"), clicks + 1);
  EXPECT_FLOAT_EQ(g_SoundManager->GetSoundVolume("guiclick"), 0.5f) << "the click at half volume";
  for (int i = 0; i < 500 && !story->IsDone(); ++i) Frames(story, 1);
  EXPECT_TRUE(story->IsDone());
  EXPECT_EQ(story->GetResult(), kResultContinue);
}

// A page as the player reads it: every line inked brown in the text layer,
// in its own font, fading in on its turn; the picture under the text,
// fading in at once on a chapter and slowly after half a second on a spell
// page; the play arrow labelled in the dialogs' font, over the page.
TEST_F(StoryBookTest, TheLinesPictureAndArrowLabelOfAPage) {
  world.game()->GetGlobalLevels()->GetImages()->AddObject(new BvImage("andalous-font18"));
  world.AddText("play", "Play");
  struct Case {
    int level;
    const char* picture;
    irr::core::vector2df at;
    float fadeSpeed, fadeDelayMs;
  };
  const Case cases[] = {{0, "img1", {-162, 55}, 10.0f, 0.0f}, {2, "sort1", {-162, 38}, 1.0f, 500.0f}};
  for (const Case& c : cases) {
    Profile().world = 0;
    Profile().level = c.level;
    world.game()->SetScene(kSceneStory);
    auto* story = static_cast<BvStoryScene*>(world.game()->GetScene(kSceneStory));
    const std::vector<BvStoryLine> lines = StoryPageLines(1, c.level > 0);
    ASSERT_EQ(story->GetPageTexts().size(), lines.size()) << c.picture;
    for (size_t i = 0; i < lines.size(); ++i) {
      const BvLevelElement* text = story->GetPageTexts()[i];
      const std::string at = std::string(c.picture) + " page, " + lines[i].key;
      EXPECT_EQ(text->GetSourceElement()->GetNameString(), lines[i].font) << at;
      EXPECT_EQ(text->GetPosition(), irr::core::vector2df(lines[i].x, lines[i].y)) << at;
      EXPECT_EQ(text->GetTextAlign(), lines[i].alignment) << at;
      EXPECT_EQ(text->GetLayer(), 1) << at;
      ASSERT_EQ(text->GetBehaviors().size(), 1u) << at;
      auto* fade = dynamic_cast<const BvFadeInBehavior*>(text->GetBehaviors()[0]);
      ASSERT_NE(fade, nullptr) << at;
      EXPECT_EQ(fade->GetTo(), 0xC81E0A00u) << at << ": brown ink";
      EXPECT_FLOAT_EQ(fade->GetSpeed(), 5.0f) << at;
      EXPECT_FLOAT_EQ(fade->GetStartDelay(), lines[i].delayMs) << at;
    }
    const std::vector<BvLevelElement*> pictures = Made(c.picture);
    ASSERT_EQ(pictures.size(), 1u) << c.picture;
    EXPECT_EQ(pictures[0]->GetPosition(), c.at) << c.picture;
    EXPECT_EQ(pictures[0]->GetLayer(), 2) << c.picture;
    ASSERT_EQ(pictures[0]->GetBehaviors().size(), 1u) << c.picture;
    auto* fade = dynamic_cast<const BvFadeInBehavior*>(pictures[0]->GetBehaviors()[0]);
    ASSERT_NE(fade, nullptr) << c.picture;
    EXPECT_FLOAT_EQ(fade->GetSpeed(), c.fadeSpeed) << c.picture;
    EXPECT_FLOAT_EQ(fade->GetStartDelay(), c.fadeDelayMs) << c.picture;

    auto* arrow = bv::test::FindByName(Level(), "arrow");
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->GetChildren().size(), 1u) << "the arrow's label";
    const BvLevelElement* label = arrow->GetChildren()[0];
    EXPECT_EQ(Narrow(label->GetText()), "Play");
    EXPECT_EQ(label->GetSourceElement()->GetNameString(), "andalous18");
    EXPECT_EQ(label->GetLocalPosition(), irr::core::vector2df(-40, 0));
    EXPECT_EQ(label->GetTextAlign(), 1);
    EXPECT_EQ(label->GetLayer(), 5);
  }
  // The body font is set closer than the titles'.
  auto* body = bv::test::FindTemplateAs<BvTextElement>(world.game()->GetCurrentLevels(), "gothic14");
  auto* title = bv::test::FindTemplateAs<BvTextElement>(world.game()->GetCurrentLevels(), "gothic30");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(body->GetKerning(), -3);
  EXPECT_EQ(title->GetKerning(), 0);
  ASSERT_NE(body->GetFontImage(), nullptr);
  ASSERT_NE(title->GetFontImage(), nullptr);
  EXPECT_STREQ(body->GetFontImage()->GetName(), "gothic-font14");
  EXPECT_STREQ(title->GetFontImage()->GetName(), "gothic-font30");
}

// ---- the story and the map, opening and leaving ------------------------------

// Both open from black at 200 alpha units a second (about 1.3 s) before
// their buttons answer, cover again as slowly when they leave, and answer
// the pause menu's options with the options dialog over the frozen screen.
TEST_F(StoryBookTest, TheStoryAndTheMapUncoverAndCoverAtTheirPace) {
  OpenedGui* options = new OpenedGui;
  world.game()->SetGuiEntry(kGuiOptions, options);
  std::string spots;
  for (int i = 0; i <= 5; ++i) spots += Placed("sp" + std::to_string(i), "spotoff", i * 10, 0);
  WriteScreen("map.xml", Template("arrow") + Template("spotoff") + Template("spoton"),
              Placed("arrow", "arrow", 300, -250) + spots);
  struct Case {
    const char* what;
    int scene;
    int opening;
  };
  for (const Case& c : {Case{"story", kSceneStory, BvStoryScene::kStateOpening},
                        Case{"map", kSceneMap, BvMapScene::kStateOpening}}) {
    Profile().world = 0;
    Profile().level = 3;
    world.game()->SetGuiMode(kGuiModeNone);
    world.game()->SetScene(c.scene);
    BvScene* screen = world.game()->GetScene(c.scene);
    EXPECT_EQ(world.game()->GetClearColour().color, 0xFF000000u) << c.what;
    EXPECT_EQ(world.game()->GetFadeColour().color, 0x00000000u) << c.what;
    int frames = 0;
    for (; frames < 500 && screen->GetState() == c.opening; ++frames) Frames(screen, 1);
    EXPECT_NEAR(frames * kFrameMs, 1275.0f, 2 * kFrameMs) << c.what << ": uncovered in 255 / 200 s";
    EXPECT_EQ(world.game()->GetOverlayAlpha(), 0.0f) << c.what;
    screen->OnEvent(4);  // the pause menu's options
    EXPECT_EQ(world.game()->GetCurrentGui(), kGuiOptions) << c.what;
    EXPECT_EQ(world.game()->GetGuiMode(), kGuiModeFrozen) << c.what;
    EXPECT_EQ(options->openings, 1) << c.what;
    options->openings = 0;
    world.game()->SetGuiMode(kGuiModeNone);
    screen->OnEvent(3);  // the pause menu's main menu: leave
    for (frames = 0; frames < 500 && !screen->IsDone(); ++frames) Frames(screen, 1);
    EXPECT_NEAR(frames * kFrameMs, 1275.0f, 2 * kFrameMs) << c.what << ": covered in 255 / 200 s";
    EXPECT_EQ(world.game()->GetOverlayAlpha(), 255.0f) << c.what;
  }
}

// ---- scene table -----------------------------------------------------------

TEST(SceneTable, EverySceneNumberHasItsClassAndReadsItsFile) {
  struct Case {
    int scene;
    const std::type_info& type;
    const char* file;
  };
  const Case cases[] = {
      {1, typeid(BvSplashScene), "splash.xml"},      {2, typeid(BvIntroScene), "intro.xml"},
      {3, typeid(BvStoryScene), "story.xml"},        {4, typeid(BvSwapScene), "swap1.xml"},
      {5, typeid(BvSwapScene2), "swap2.xml"},        {6, typeid(BvSwapScene3), "swap3.xml"},
      {7, typeid(BvSwapScene4), "swap4.xml"},        {8, typeid(BvSwapScene5), "swap5.xml"},
      {9, typeid(BvSwapScene6), "swap6.xml"},        {10, typeid(BvHiddenScene), "hidden1.xml"},
      {11, typeid(BvHiddenScene2), "hidden2.xml"},   {12, typeid(BvHiddenScene3), "hidden3.xml"},
      {13, typeid(BvHiddenScene), "hidden1.xml"},    {14, typeid(BvHiddenScene3), "hidden3.xml"},
      {15, typeid(BvHiddenScene2), "hidden2.xml"},   {16, typeid(BvMapScene), "map.xml"},
      {17, typeid(BvSplashDistriScene), "splashdistri.xml"},
  };
  bv::test::NullVideo video;
  bv::test::GameWorld world;
  world.WriteLevels("global.xml", "<level name=\"pause\"></level>");
  // Every file holds one element named after it.
  for (const Case& c : cases) WriteScreen(c.file, Template("mark"), Placed(c.file, "mark", 0, 0));
  BvLayout board;
  EXPECT_EQ(CreateScene(0, &board), nullptr);
  EXPECT_EQ(CreateScene(18, &board), nullptr);
  for (const Case& c : cases) {
    std::unique_ptr<BvScene> scene(CreateScene(c.scene, &board));
    ASSERT_NE(scene, nullptr) << "scene " << c.scene;
    EXPECT_EQ(typeid(*scene), c.type) << "scene " << c.scene;
    BvLevelManager* levels = world.game()->GetCurrentLevels();
    levels->ClearScene();
    ASSERT_TRUE(scene->Load()) << "scene " << c.scene;
    BvLevel* level = levels->GetCurrentLevel();
    ASSERT_NE(level, nullptr) << "scene " << c.scene;
    EXPECT_NE(bv::test::FindByName(level, c.file), nullptr) << "scene " << c.scene << " reads " << c.file;
  }
}

// Each dialog number opens its own dialog: a wrong entry would show the
// player another dialog than the one asked for.
TEST(SceneTable, EveryDialogNumberHasItsClass) {
  struct Case {
    int gui;
    const std::type_info& type;
  };
  const Case cases[] = {
      {0, typeid(BvPauseGui)},        {1, typeid(BvOptionsGui)},   {2, typeid(BvNewPlayerGui)},
      {3, typeid(BvPlayersGui)},      {4, typeid(BvQuitGui)},      {5, typeid(BvRecapSwapGui)},
      {6, typeid(BvRecapHiddenGui)},  {7, typeid(BvAchieveGui)},   {8, typeid(BvTutorialGui)},
      {9, typeid(BvTrophiesGui)},     {10, typeid(BvTimeUpGui)},
  };
  EXPECT_EQ(CreateGui(-1), nullptr);
  EXPECT_EQ(CreateGui(11), nullptr);
  for (const Case& c : cases) {
    std::unique_ptr<BvScene> gui(CreateGui(c.gui));
    ASSERT_NE(gui, nullptr) << "dialog " << c.gui;
    EXPECT_EQ(typeid(*gui), c.type) << "dialog " << c.gui;
  }
}

}  // namespace
