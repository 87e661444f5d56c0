// The title menu, the world map and the story book as a player meets them:
// what each shows and when, read from the elements' looks frame by frame
// (moments to a tenth of a second, places and sizes by relation); the
// confirmed quit, the expert badge, the buttons, the map arrow's move and
// its sound, the interlude, the story's pages; and the scene table.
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

#include "engine/level/camera.h"
#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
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
#include "support/fades.h"
#include "support/game_world.h"
#include "support/list_items.h"
#include "support/loudness.h"
#include "support/null_video.h"
#include "support/passage.h"
#include "support/sampler.h"
#include "support/screen_cover.h"
#include "support/track_checks.h"

namespace {

using bv::test::Appearance;
using bv::test::Sampler;
using bv::test::Track;

constexpr float kFrameMs = 16.0f;
using bv::test::kMomentToleranceMs;
// Something centred on a place lies within this of it (pixels).
constexpr float kPlacePx = 3.0f;

// Every picture of a test screen is cut from one (missing) image: 100 by
// 40 pixels, so the level pass has something to draw and looks have sizes.
constexpr const char* kArt =
    "<image name=\"art\"><filename>missing.png</filename></image>";
constexpr const char* kArtSprite =
    "<sprites><sprite name=\"art\"><sourceimage>art</sourceimage>"
    "<sourcerect x=\"0\" y=\"0\" width=\"100\" height=\"40\"/></sprite>"
    "<sprite name=\"wide\"><sourceimage>art</sourceimage>"
    "<sourcerect x=\"0\" y=\"0\" width=\"128\" height=\"128\"/></sprite></sprites>";

std::string Template(const char* name, const char* sprite = "art") {
  return "<element type=\"image\" name=\"" + std::string(name) + "\"><sourcesprite>" + sprite +
         "</sourcesprite></element>";
}

std::string Placed(const std::string& name, const char* source, int x, int y, int layer = 0) {
  return "<lvlelement name=\"" + name + "\"><sourceelement>" + source + "</sourceelement><pos x=\"" +
         std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><layer>" + std::to_string(layer) +
         "</layer></lvlelement>";
}

void WriteScreen(const char* file, const std::string& templates, const std::string& level,
                 const std::string& images = "") {
  std::ofstream out(file);
  out << "<scene><images>" << kArt << images << "</images>" << kArtSprite << "<elements>" << templates
      << "</elements><levels><level name=\"screen\"><lvlelements>" << level
      << "</lvlelements></level></levels></scene>";
}

// A font image of the game's own, so its texts have their widths.
std::string RealFont(const char* image) {
  return "<image name=\"" + std::string(image) + "\"><filename>" + std::string(QV_BUILD_DIR) +
         "/data-work/fonts/" + image + ".png</filename></image>";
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
  BvLevelManager* Levels() const { return world.game()->GetCurrentLevels(); }
  BvLevel* Level() const { return Levels()->GetCurrentLevel(); }
  void Frames(BvScene* scene, int count) {
    for (int i = 0; i < count; ++i) Step(scene)(kFrameMs);
  }
  // One frame of the screen: its update, then its level's pass.
  Sampler::Step Step(BvScene* scene) const {
    return [this, scene](float ms) {
      scene->Update(ms);
      Levels()->RenderCurrentLevel(ms, false, false);
    };
  }
  // A sampler over the screen's frames, its moments counted from now.
  std::unique_ptr<Sampler> Sampling(BvScene* scene) const {
    return std::make_unique<Sampler>(Levels(), Step(scene), kFrameMs);
  }
  // Live elements of the current level made from the named template.
  std::vector<BvLevelElement*> Made(const char* source) const { return bv::test::FindByPicture(Level(), source); }
  // The one element made from the named template (a failure, and null,
  // when there is none or more).
  BvLevelElement* Only(const char* source) const {
    const std::vector<BvLevelElement*> made = Made(source);
    if (made.size() == 1) return made[0];
    ADD_FAILURE() << made.size() << " elements show " << source << ", not one";
    return nullptr;
  }
  BvLevelElement* Named(const char* name) const { return bv::test::FindByName(Level(), name); }
  // The element of the current level showing this text, or null.
  BvLevelElement* ShowingText(const std::string& text) const {
    return bv::test::FindByText(Level(), std::wstring(text.begin(), text.end()));
  }
  bv::test::Appearance LookNow(const BvLevelElement* element) const { return bv::test::LookOf(Levels(), element); }
  void ClickAt(BvScene* scene, float x, float y) {
    world.MoveCursor(x, y);
    world.PressLeft(true);
    Frames(scene, 1);
    world.PressLeft(false);
  }

  bv::test::NullVideo video;
  bv::test::GameWorld world;
};

// The moments (ms from the sampler's start) at which the named sound was
// heard, one per play: a step that listens after every frame.
class Heard {
 public:
  Heard(const bv::test::GameWorld& world, const char* sound) : m_World(world), m_Sound(sound) {
    m_Plays = world.Plays(sound);
  }
  Sampler::Step Listening(Sampler::Step step) {
    return [this, step](float ms) {
      step(ms);
      m_Now += ms;
      for (int plays = m_World.Plays(m_Sound); m_Plays < plays; ++m_Plays) m_Moments.push_back(m_Now);
    };
  }
  const std::vector<float>& Moments() const { return m_Moments; }

 private:
  const bv::test::GameWorld& m_World;
  const char* m_Sound;
  int m_Plays = 0;
  float m_Now = 0.0f;
  std::vector<float> m_Moments;
};

// A change of size as a player sees it: from the first drawn area of the
// track to its last, seen part-way frame after frame (support/passage.h), so
// a swell or a shrink within a frame or two fails.
::testing::AssertionResult Resizes(const Track& track) {
  const std::vector<const Appearance*> looks = track.Present();
  if (looks.empty()) return ::testing::AssertionFailure() << "never in its level";
  const float from = looks.front()->Area(), to = looks.back()->Area();
  if (std::fabs(to - from) < 0.01f * from) return ::testing::AssertionFailure() << "keeps its size, " << from;
  std::vector<bv::test::Progress> steps;
  for (const Track::Sample& sample : track.Samples())
    if (sample.look.present) steps.push_back({sample.ms, (sample.look.Area() - from) / (to - from)});
  return bv::test::Gradual(bv::test::PassageOf(steps), to > from ? "growth" : "shrink");
}

// A dialog that only records that it was opened.
class OpenedGui : public BvScene {
 public:
  void Init(intptr_t) override { ++openings; }
  int openings = 0;
};

// ---- title menu ---------------------------------------------------------

class TitleMenuTest : public ScreenTest {
 protected:
  // images: more images of the screen (the welcome line's font).
  BvIntroScene* Open(const std::string& images = "") {
    std::string templates = Template("picture") + Template("titrejeu") + Template("expertmode") + Template("item") +
                            Template("itemsel");
    for (const Button& b : kButtons) templates += Template(b.name) + Template(b.lit);
    // The picture the camera glides over, its nearest part in the layer
    // over the far ones, as the game's title picture is laid out.
    WriteScreen("intro.xml", templates, Placed("picture", "picture", 0, 0, 2), images);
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

  // The menu's buttons from the top, with their lit pictures.
  struct Button {
    const char* name;
    const char* lit;
  };
  static constexpr Button kButtons[] = {
      {"play1", "play2"}, {"trophies1", "trophies2"}, {"options1", "options2"}, {"exit1", "exit2"}};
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

// The badge shows beside the title, right of its middle and below it, for a
// player who finished the game at least once, and for no one else.
TEST_F(TitleMenuTest, TheExpertBadgeOnlyForAPlayerWhoFinishedTheGame) {
  for (int completed : {0, 1, 3}) {
    Profile().completedGames = completed;
    Open();
    const std::vector<BvLevelElement*> badges = Made("expertmode");
    ASSERT_EQ(badges.size(), completed > 0 ? 1u : 0u) << completed << " games completed";
    if (badges.empty()) continue;
    const BvLevelElement* title = Only("titrejeu");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(badges[0]->GetPosition().X, title->GetPosition().X) << "right of the title's middle";
    EXPECT_LT(badges[0]->GetPosition().Y, title->GetPosition().Y) << "below the title's middle";
  }
}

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

// Play starts with its sound; the title and the buttons fade away in about
// half a second and are gone, and a button fading away no longer lights up
// or sounds under the cursor.
TEST_F(TitleMenuTest, PlayFadesTheButtonsAndTheTitleAway) {
  BvIntroScene* intro = Open();
  UntilLive(intro);
  Frames(intro, 200);  // all of them faded in
  std::vector<BvLevelElement*> shown = {Only("titrejeu")};
  for (const Button& b : kButtons) shown.push_back(Only(b.name));
  const int starts = world.Plays("guistartplay");
  ClickAt(intro, 0, 70);
  EXPECT_EQ(intro->GetState(), BvIntroScene::kStateLeaving);
  EXPECT_EQ(world.Plays("guistartplay"), starts + 1);
  auto sampler = Sampling(intro);
  std::vector<const Track*> tracks;
  std::vector<std::string> names;  // read now: the elements go as they fade away
  for (const BvLevelElement* element : shown) {
    tracks.push_back(&sampler->Follow(element));
    names.push_back(element ? bv::test::PictureOf(*element) : "missing");
  }
  const int hovers = world.Plays("guimouseover");
  world.MoveCursor(0, -70);  // over the options button
  sampler->SampleEveryFrameUntil(1000);
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Track& track = *tracks[i];
    const std::string& name = names[i];
    EXPECT_TRUE(track.At(100).drawn && track.At(100).opacity > 0.0f) << name << ": fading, not gone at once";
    EXPECT_TRUE(bv::test::FadesOut(track.Between(0, 500 + kMomentToleranceMs))) << name;
    EXPECT_TRUE(track.RemovedBy(500 + bv::test::LengthTolerance(500))) << name << " faded away and went";
    EXPECT_NE(track.At(200).picture, "options2") << name << ": not lit";
  }
  EXPECT_EQ(world.Plays("guimouseover"), hovers) << "no hover sound";
}

// The title, the expert badge and the four buttons over the gliding
// picture: the title and the badge stay put on the screen while the
// picture glides under them, and fade in first, from a few seconds in;
// then the buttons, one after the other from the top. By ten seconds all
// are plainly shown.
TEST_F(TitleMenuTest, TheTitleAndButtonsFadeInOneAfterTheOther) {
  Profile().completedGames = 1;
  BvIntroScene* intro = Open();
  Frames(intro, 1);  // the first frame drawn
  auto sampler = Sampling(intro);
  const Track& picture = sampler->Follow(Named("picture"));
  const Track& title = sampler->Follow(Only("titrejeu"));
  const Track& badge = sampler->Follow(Only("expertmode"));
  std::vector<const Track*> buttons;
  for (const Button& b : kButtons) buttons.push_back(&sampler->Follow(Only(b.name)));
  sampler->SampleEveryFrameUntil(10000);

  EXPECT_GT((picture.Last().screen - picture.First().screen).getLength(), 100.0f) << "the picture glides";
  for (const Track* still : {&title, &badge}) {
    EXPECT_TRUE(bv::test::StaysPutOnScreen(*still)) << "fixed on the screen over the gliding picture";
    EXPECT_TRUE(still->InvisibleAt(3500)) << "not before three and a half seconds";
    EXPECT_TRUE(bv::test::FadesIn(still->Between(3500, 10000)));
    EXPECT_TRUE(still->DrawnOver(picture, 10000));
  }
  const std::optional<float> titleSeen = title.FirstSeen();
  ASSERT_TRUE(titleSeen.has_value());
  EXPECT_TRUE(badge.FirstSeen().has_value()) << "the badge with the title";
  float before = *titleSeen;
  float above = -1e9f;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Track& button = *buttons[i];
    const std::string name = kButtons[i].name;
    EXPECT_TRUE(button.InvisibleAt(5300)) << name << ": not before the title";
    EXPECT_TRUE(bv::test::FadesIn(button.Between(5300, 10000))) << name;
    const std::optional<float> seen = button.FirstSeen();
    ASSERT_TRUE(seen.has_value()) << name;
    EXPECT_GT(*seen, before + kMomentToleranceMs) << name << " after the one above it";
    before = *seen;
    EXPECT_GT(button.Last().screen.Y, above) << name << " below the one above it";
    above = button.Last().screen.Y;
    EXPECT_GT(button.Last().opacity, 0.95f) << name << " plainly shown at ten seconds";
    EXPECT_TRUE(bv::test::InWindow(button.Last())) << name;
    EXPECT_TRUE(button.DrawnOver(picture, 10000)) << name;
  }
}

// A button under the cursor shows its lit picture and grows, with the hover
// sound once; when the cursor leaves it goes back to its own picture and
// size, silently. It grows and shrinks back over frames a player sees, not
// from one frame to the next.
TEST_F(TitleMenuTest, AButtonUnderTheCursorLightsAndGrows) {
  const float ys[] = {70, 0, -70, -140};
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    BvIntroScene* intro = Open();
    UntilLive(intro);
    Frames(intro, 200);  // the buttons have faded in
    BvLevelElement* button = Only(kButtons[i].name);
    ASSERT_NE(button, nullptr);
    const Appearance rest = LookNow(button);
    const int hovers = world.Plays("guimouseover");
    world.MoveCursor(0, ys[i]);
    auto hovering = Sampling(intro);
    const Track& growing = hovering->Follow(button);
    hovering->SampleEveryFrameUntil(1500);
    const Appearance hovered = LookNow(button);
    EXPECT_EQ(hovered.picture, kButtons[i].lit) << kButtons[i].name;
    EXPECT_TRUE(bv::test::LargerThan(hovered, rest)) << kButtons[i].name << " grows";
    EXPECT_TRUE(Resizes(growing)) << kButtons[i].name << " grows over frames, not at once";
    EXPECT_EQ(world.Plays("guimouseover"), hovers + 1) << kButtons[i].name;
    world.MoveCursor(300, 250);
    auto leaving = Sampling(intro);
    const Track& shrinking = leaving->Follow(button);
    leaving->SampleEveryFrameUntil(3000);
    const Appearance left = LookNow(button);
    EXPECT_EQ(left.picture, kButtons[i].name);
    EXPECT_NEAR(left.Area(), rest.Area(), rest.Area() * 0.01f) << kButtons[i].name << " back to its size";
    EXPECT_TRUE(Resizes(shrinking)) << kButtons[i].name << " shrinks back over frames, not at once";
    EXPECT_EQ(world.Plays("guimouseover"), hovers + 1) << kButtons[i].name;
  }
}

// Under the title music, the welcome line naming the current player over
// the change-player line, both in the menu's yellow in their own font; the
// bar behind the change-player line, centred on it with room on either
// side, and lit with a sound under the cursor; another player chosen, the
// line names the new one instead; none of them without a player, until one
// is chosen.
TEST_F(TitleMenuTest, TheWelcomeLineAndTheChangePlayerBar) {
  world.AddText("welcomeplayer", "Welcome, %s!");
  world.AddText("changeplayer", "Change player");
  BvIntroScene* intro = Open(RealFont("mael-font18"));
  EXPECT_TRUE(world.IsPlaying("musicintro"));
  const BvLevelElement* welcome = ShowingText("Welcome, Ann!");
  const BvLevelElement* change = ShowingText("Change player");
  ASSERT_NE(welcome, nullptr);
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(welcome, intro->GetWelcomeText());
  for (const BvLevelElement* line : {welcome, change}) {
    EXPECT_EQ(bv::test::PictureOf(*line), "mael18");
    EXPECT_EQ(line->GetTextAlign(), 0) << "centred";
    EXPECT_TRUE(LookNow(line).Tinted());
    EXPECT_EQ(line->GetColor().color, welcome->GetColor().color) << "both lines alike";
    EXPECT_TRUE(bv::test::DrawnOver(LookNow(line), LookNow(Named("picture"))));
  }
  EXPECT_GT(welcome->GetPosition().Y, change->GetPosition().Y) << "the welcome above";
  BvLevelElement* bar = intro->GetChangePlayerBar();
  ASSERT_NE(bar, nullptr);
  const Appearance barLook = LookNow(bar);
  EXPECT_TRUE(barLook.Tinted());
  EXPECT_NEAR(barLook.screen.X, LookNow(change).screen.X, 1.0f) << "centred on the line";
  EXPECT_NEAR(barLook.screen.Y, LookNow(change).screen.Y, barLook.size.Y / 2.0f) << "on the line's height";
  const float textWidth = float(change->GetTextWidth());
  ASSERT_GT(textWidth, 0.0f) << "drawn in the real font";
  EXPECT_GT(barLook.size.X, textWidth + 40.0f) << "room on either side of the text";
  EXPECT_LT(barLook.size.X, textWidth + 200.0f) << "but not a long way past it";

  UntilLive(intro);
  const int hovers = world.Plays("guimouseover");
  world.MoveCursor(bar->GetPosition().X, bar->GetPosition().Y);
  Frames(intro, 2);
  EXPECT_EQ(LookNow(bar).picture, "itemsel") << "lit under the cursor";
  EXPECT_EQ(world.Plays("guimouseover"), hovers + 1);

  world.game()->GetStore().SelectProfile(1, "Ben");
  intro->OnEvent(10);  // the player dialog's OK
  EXPECT_EQ(ShowingText("Welcome, Ann!"), nullptr) << "the old name goes";
  EXPECT_NE(ShowingText("Welcome, Ben!"), nullptr);

  // Without a player: no line, no bar; choosing one then writes them.
  world.game()->GetStore().current = -1;
  world.game()->SetScene(kSceneIntro);
  EXPECT_EQ(intro->GetWelcomeText(), nullptr);
  EXPECT_EQ(intro->GetChangePlayerBar(), nullptr);
  EXPECT_EQ(ShowingText("Change player"), nullptr);
  world.game()->GetStore().SelectProfile(2, "Cid");
  intro->OnEvent(10);  // the player dialog's OK
  EXPECT_NE(ShowingText("Welcome, Cid!"), nullptr);
  EXPECT_NE(ShowingText("Change player"), nullptr);
  EXPECT_NE(intro->GetChangePlayerBar(), nullptr);
}

// The menu opens from black while the camera waits a second over the top of
// the picture; then the camera glides straight down, faster and faster,
// then slower, and comes to rest over the menu about seven seconds into the
// visit. Every visit glides the same way.
TEST_F(TitleMenuTest, TheCameraGlidesDownAfterASecond) {
  constexpr float kRestMs = 6800.0f;
  std::vector<Track> visits;
  for (int visit = 0; visit < 2; ++visit) {
    BvIntroScene* intro = Open();
    auto sampler = Sampling(intro);
    const Track& camera = sampler->Follow(Levels()->GetCamera());
    const Track& play = sampler->Follow(Only("play1"));
    sampler->SampleEveryFrameUntil(9000);
    EXPECT_TRUE(camera.Between(0, 1000 - kMomentToleranceMs).StaysStill()) << visit << ": waits a second";
    EXPECT_TRUE(camera.Falls()) << visit << ": glides down";
    for (const Track::Sample& sample : camera.Samples())
      ASSERT_EQ(sample.look.at.X, camera.First().at.X) << visit << ": straight down, at " << sample.ms << " ms";
    // Each frame's drop grows to the fastest, then shrinks.
    std::vector<float> drops;
    const std::vector<Track::Sample>& samples = camera.Samples();
    for (size_t i = 1; i < samples.size(); ++i) {
      const float drop = samples[i - 1].look.at.Y - samples[i].look.at.Y;
      if (drop > 0.0f) drops.push_back(drop);
    }
    ASSERT_GT(drops.size(), 10u) << visit;
    const size_t fastest = size_t(std::max_element(drops.begin(), drops.end()) - drops.begin());
    EXPECT_GT(fastest, drops.size() / 5) << visit << ": speeding up at first";
    EXPECT_LT(fastest, drops.size() - drops.size() / 5) << visit << ": slowing down at the end";
    for (size_t i = 1; i + 1 < drops.size(); ++i) {
      if (i <= fastest) {
        EXPECT_GE(drops[i], drops[i - 1] - 1e-3f) << visit << ": faster and faster, frame " << i;
      } else {
        EXPECT_LE(drops[i], drops[i - 1] + 1e-3f) << visit << ": slower and slower, frame " << i;
      }
    }
    const std::optional<float> rest = bv::test::StillFrom(camera);
    ASSERT_TRUE(rest.has_value()) << visit;
    EXPECT_TRUE(bv::test::AboutAsLong(*rest, kRestMs)) << visit << ": at rest after " << *rest << " ms";
    EXPECT_EQ(intro->GetState(), BvIntroScene::kStateLive) << visit;
    EXPECT_TRUE(bv::test::InWindow(play.Last())) << visit << ": over the menu";
    EXPECT_FALSE(bv::test::InWindow(play.First())) << visit << ": the menu below the window at first";
    visits.push_back(camera);
  }
  ASSERT_EQ(visits.size(), 2u);
  ASSERT_EQ(visits[0].Samples().size(), visits[1].Samples().size());
  for (size_t i = 0; i < visits[0].Samples().size(); ++i)
    ASSERT_EQ(visits[0].Samples()[i].look.at, visits[1].Samples()[i].look.at) << "the second visit glides alike";
}

// The menu opens from black; leaving for play, the view zooms in and turns
// one way while the screen covers in black; the music plays on until the
// screen is covered, and stops then; the visit ends only once covered.
TEST_F(TitleMenuTest, TheMenuOpensFromBlackAndCoversAsTheViewZoomsAndTurns) {
  BvIntroScene* intro = Open();
  const bv::test::CoverTrace opening =
      bv::test::WatchCover(*world.game(), Step(intro), bv::test::UntilClear(*world.game()));
  EXPECT_TRUE(bv::test::Uncovers(opening, bv::test::kBlack));
  UntilLive(intro);
  intro->OnEvent(6);  // a new player: play starts
  ASSERT_EQ(intro->GetState(), BvIntroScene::kStateLeaving);
  bv::test::CoverRecorder cover(*world.game(), [intro] { return intro->IsDone(); });
  Sampler sampler(Levels(), cover.Recording(Step(intro)), kFrameMs);
  const Track& camera = sampler.Follow(Levels()->GetCamera());
  sampler.SampleEveryFrameUntil(800);
  EXPECT_TRUE(world.IsPlaying("musicintro")) << "the music plays on while the screen covers";
  for (int i = 0; i < 500 && !intro->IsDone(); ++i) sampler.SampleAt({sampler.Now() + kFrameMs});
  EXPECT_TRUE(bv::test::Covers(cover.Trace(), bv::test::kBlack));
  EXPECT_TRUE(intro->IsDone());
  EXPECT_FALSE(world.IsPlaying("musicintro")) << "and stops once it is covered";
  const std::vector<Track::Sample>& samples = camera.Samples();
  ASSERT_GT(samples.size(), 2u);
  for (size_t i = 1; i < samples.size(); ++i)
    EXPECT_GT(samples[i].look.scale.X, samples[i - 1].look.scale.X) << "zooming in at " << samples[i].ms << " ms";
  EXPECT_GT(camera.Last().scale.X, camera.First().scale.X * 1.5f) << "plainly zoomed in";
  EXPECT_TRUE(camera.TurnsOneWay());
}

// The title music plays quietly under the clicks; a click anywhere is
// heard, softer than the sound at its own volume, but not while a dialog is
// open over the menu, when the buttons do nothing; a newly created player
// starts play with its sound.
TEST_F(TitleMenuTest, TheMenusSoundsAndAClickUnderADialog) {
  OpenedGui* trophies = new OpenedGui;
  world.game()->SetGuiEntry(kGuiTrophies, trophies);
  BvIntroScene* intro = Open();
  EXPECT_TRUE(world.IsPlaying("musicintro"));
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
  const float click = g_SoundManager->GetSoundVolume("guiclick");
  EXPECT_TRUE(bv::test::ClearlyQuieter(click, 0.9f)) << "the click softer than at its own volume";
  EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("musicintro"), click))
      << "the music quietly under the clicks";
  EXPECT_EQ(intro->GetState(), BvIntroScene::kStateLive);
  const int starts = world.Plays("guistartplay");
  intro->OnEvent(6);  // a new player was created
  EXPECT_EQ(world.Plays("guistartplay"), starts + 1);
}

// ---- world map -----------------------------------------------------------

// How long the interlude's bars take to close in from just outside the
// window (as MapTest::Bars places them), and the shade to darken the map,
// as a player sees them (ms).
constexpr float kBarsCloseMs = 1400.0f;
constexpr float kShadeDarkensMs = 500.0f;

class MapTest : public ScreenTest {
 protected:
  // The map as the game lays it out: its picture at the back, spots 0..30
  // over it (ten pixels apart and zig-zagging thirty pixels up and down, so
  // neighbours lie about as far apart as on the game's map), the map arrow
  // over them, the play arrow bottom right on top.
  // more: further level elements placed on the map.
  // images: more images of the screen (fonts).
  BvMapScene* Open(int worldNumber, int level, const std::string& more = "", const std::string& images = "") {
    Profile().world = worldNumber;
    Profile().level = level;
    std::string placed = Placed("background", "mapback", 0, 0, 0) + Placed("arrow", "arrow", 300, -250, 7) +
                         Placed("maparrow", "maparrow", 0, 0, 3) + more;
    for (int i = 0; i <= 30; ++i)
      placed += Placed("sp" + std::to_string(i), i % 11 == 0 ? "spotbigoff" : "spotoff", int(Spot(i).X),
                       int(Spot(i).Y), 1);
    WriteScreen("map.xml",
                Template("mapback", "wide") + Template("arrow") + Template("maparrow") + Template("spotoff") +
                    Template("spoton") + Template("spotbigoff") + Template("spotbigon") + Template("sparkle") +
                    Template("cinema", "wide") + Template("bar") + Template("btnmenu"),
                placed,
                // The interlude's font: without it no interlude text is made.
                "<image name=\"cooper-font20\"><filename>missing20.png</filename></image>" + images);
    world.game()->SetScene(kSceneMap);
    return static_cast<BvMapScene*>(world.game()->GetScene(kSceneMap));
  }
  static irr::core::vector2df Spot(int spot) {
    return irr::core::vector2df(spot * 10.0f - 300.0f, spot % 2 ? -15.0f : 15.0f);
  }
  // The menu button, as the game's map places it, over the map's spots.
  static std::string MenuButton() { return Placed("btnmenu", "btnmenu", -300, -250, 4); }
  // The interlude's two bars, out of the window above and below.
  static std::string Bars() {
    return Placed("cinema1", "bar", 0, 450, 7) + Placed("cinema2", "bar", 0, -450, 7);
  }
  void UntilLive(BvMapScene* map) {
    for (int i = 0; i < 500 && map->GetState() != BvMapScene::kStateLive; ++i) Frames(map, 1);
    ASSERT_EQ(map->GetState(), BvMapScene::kStateLive);
  }
};

// The map arrow stands over the spot of the level before; at a second and
// a half it sets off with its sound, once, softly, always moving
// towards the spot of the level to play, and arrives over it within its
// time (by 2.3 s), where it bobs. On a new game it bobs over the first spot
// from the start, silently.
TEST_F(MapTest, TheMapArrowMovesToTheNextSpotWithItsSoundAndBobsThere) {
  struct Case {
    const char* what;
    int worldNumber, level;
    int from, to;  // spots
  };
  const Case cases[] = {
      {"level 5 of world 2", 2, 5, 26, 27},
      {"the first level of world 1", 1, 0, 10, 11},
      {"level 9 of world 0", 0, 9, 8, 9},
      {"the hidden-object level of world 0", 0, 1, 0, 1},
      {"a new game", 0, 0, 0, 0},
  };
  constexpr float kBobReach = 10.0f;
  for (const Case& c : cases) {
    g_SoundManager->SetSoundVolume("arrowmove", 0.9f);
    BvMapScene* map = Open(c.worldNumber, c.level);
    ASSERT_NE(map->GetMapArrow(), nullptr) << c.what;
    Heard heard(world, "arrowmove");
    Sampler sampler(Levels(), heard.Listening(Step(map)), kFrameMs);
    const Track& arrow = sampler.Follow(map->GetMapArrow());
    sampler.SampleEveryFrameUntil(4000);
    const irr::core::vector2df lift = arrow.First().at - Spot(c.from);
    EXPECT_NEAR(lift.X, 0.0f, 0.5f) << c.what << ": over the spot";
    EXPECT_GT(lift.Y, 10.0f) << c.what << ": above the spot";
    EXPECT_LT(lift.Y, 100.0f) << c.what << ": just above the spot";
    const irr::core::vector2df target = Spot(c.to) + lift;
    auto near = [&](const Track& track, const irr::core::vector2df& point) {
      for (const Track::Sample& sample : track.Samples())
        if ((sample.look.at - point).getLength() > kBobReach) return false;
      return true;
    };
    if (c.from == c.to) {
      EXPECT_TRUE(heard.Moments().empty()) << c.what;
      EXPECT_TRUE(bv::test::BobsWithin(arrow, kBobReach)) << c.what << ": bobbing from the start";
      EXPECT_TRUE(near(arrow, target)) << c.what;
      continue;
    }
    EXPECT_TRUE(arrow.Between(0, 1500 - kMomentToleranceMs).StaysStill()) << c.what << ": waits over the spot";
    ASSERT_EQ(heard.Moments().size(), 1u) << c.what << ": its sound, once";
    const float setOff = heard.Moments()[0];
    EXPECT_NEAR(setOff, 1500.0f, kMomentToleranceMs) << c.what;
    EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("arrowmove"), 0.9f))
        << c.what << ": softer than the sound at its own volume";
    const std::optional<float> arrival =
        bv::test::FirstWhen(arrow, [&](const Appearance& look) { return (look.at - target).getLength() < 0.5f; });
    ASSERT_TRUE(arrival.has_value()) << c.what << ": it gets there";
    EXPECT_LE(*arrival, 2300.0f + kMomentToleranceMs) << c.what << ": within its time";
    EXPECT_TRUE(arrow.Between(setOff - kFrameMs, *arrival).MovesTowards(target, 2300.0f - 1500.0f)) << c.what;
    const Track after = arrow.Between(2300.0f + kMomentToleranceMs, 4000);
    EXPECT_TRUE(bv::test::BobsWithin(after, kBobReach)) << c.what << ": bobbing once arrived";
    EXPECT_TRUE(near(after, target)) << c.what << ": over the new spot";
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
    EXPECT_GT(first->GetPosition().Y, second->GetPosition().Y) << c.what << ": the first line above";
    for (const BvLevelElement* line : {first, second}) {
      EXPECT_NEAR(LookNow(line).screen.X, 400.0f, kPlacePx) << c.what << ": in the middle of the window";
      ASSERT_EQ(Made("cinema").size(), 1u) << c.what << ": the shade behind the texts";
      EXPECT_TRUE(bv::test::DrawnOver(LookNow(line), LookNow(Made("cinema")[0]))) << c.what;
    }
    Frames(map, 5);
    ClickAt(map, 300, -250);
    EXPECT_EQ(map->GetState(), BvMapScene::kStateLeaving) << c.what << ": the next click leaves";
  }
}

// The interlude's bars close in on the map from above and below, each
// always moving towards where it comes to rest in the window, over about
// a second and a half (from just outside the window); the lines
// they carry stay hidden while either bar moves, show on the frame after
// both came to rest, and fade in.
TEST_F(MapTest, TheInterludeLinesShowOnlyOnceTheBarsHaveClosedBehindThem) {
  world.AddText("st21a", "The road bends");
  world.AddText("st21b", "toward the hills");
  BvMapScene* map = Open(2, 5, Bars());
  UntilLive(map);
  ClickAt(map, 300, -250);
  ASSERT_EQ(map->GetState(), BvMapScene::kStateInterlude);
  Frames(map, 1);
  BvLevelElement* lines[] = {ShowingText("The road bends"), ShowingText("toward the hills")};
  ASSERT_NE(lines[0], nullptr);
  ASSERT_NE(lines[1], nullptr);
  auto sampler = Sampling(map);
  const Track& top = sampler->Follow(Named("cinema1"));
  const Track& bottom = sampler->Follow(Named("cinema2"));
  std::vector<const Track*> texts = {&sampler->Follow(lines[0]), &sampler->Follow(lines[1])};
  sampler->SampleEveryFrameUntil(5000);

  EXPECT_TRUE(top.Falls()) << "the top bar comes down";
  EXPECT_TRUE(bottom.Rises()) << "the bottom bar comes up";
  const std::optional<float> topRest = bv::test::StillFrom(top), bottomRest = bv::test::StillFrom(bottom);
  ASSERT_TRUE(topRest && bottomRest) << "both bars come to rest";
  for (const Track* bar : {&top, &bottom}) {
    EXPECT_TRUE(bar->MovesTowards(bar->Last().at, kBarsCloseMs)) << "seen on its way, over about its time";
    const float rest = *bv::test::StillFrom(*bar);
    EXPECT_TRUE(bv::test::AboutAsLong(rest, kBarsCloseMs)) << "at rest after " << rest << " ms";
    EXPECT_TRUE(bv::test::InWindow(bar->Last())) << "closed over the map";
  }
  EXPECT_GT(top.Last().at.Y, bottom.Last().at.Y);
  const float rest = std::max(*topRest, *bottomRest);
  for (const Track* text : texts) {
    for (const Track::Sample& sample : text->Samples()) {
      if (sample.ms < rest) {
        ASSERT_FALSE(sample.look.drawn) << "shown while the bars move, at " << sample.ms << " ms";
      }
    }
    EXPECT_TRUE(text->At(rest + kFrameMs).drawn) << "shown on the frame after the bars came to rest";
    EXPECT_TRUE(bv::test::FadesIn(text->Between(rest, 5000)));
    EXPECT_TRUE(text->DrawnOver(top, 5000)) << "printed on the bars' panel";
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
  for (int spot = 4; spot <= 30; ++spot) ahead.insert(Spot(spot).X);
  for (BvLevelElement* sparkle : Made("sparkle")) sparkled.insert(sparkle->GetPosition().X);
  EXPECT_EQ(Made("sparkle").size(), 27u);
  EXPECT_EQ(sparkled, ahead);
}

// The six worlds' names on their lands, and the menu button's label.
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
  Open(0, 0, MenuButton(),
       "<image name=\"cooper-font16\"><filename>missing16.png</filename></image>"
       "<image name=\"galaxy-font16\"><filename>missingg16.png</filename></image>");
  // Lands lie some 200 pixels apart: a name within a few tens of pixels of
  // its land's middle reads as that land's.
  constexpr float kOnItsLandPx = 30.0f;
  for (const auto& w : worlds) {
    BvLevelElement* name = ShowingText(w.name);
    ASSERT_NE(name, nullptr) << w.key;
    EXPECT_LT((name->GetPosition() - irr::core::vector2df(w.x, w.y)).getLength(), kOnItsLandPx)
        << w.key << " on its land";
    EXPECT_TRUE(bv::test::InWindow(LookNow(name))) << w.key;
  }
  auto* menu = Named("btnmenu");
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
  BvMapScene* map = Open(1, 4, MenuButton());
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

// The map's music replaces the menu's; the play arrow's label and the menu
// button's, each in its own font and drawn over its button; the world
// names in their font over the map, fading in after about a second; the
// names' and the interlude's fonts set closer than the buttons' fonts.
TEST_F(MapTest, TheMapsMusicLabelsAndFonts) {
  world.game()->GetGlobalLevels()->GetImages()->AddObject(new BvImage("andalous-font18"));
  world.AddText("play", "Play");
  world.AddText("menu", "Menu");
  world.AddText("worldname3", "Peaks");
  PlayMusic("musicintro", 0.1f);  // the title menu's, still playing
  BvMapScene* map = Open(0, 0, MenuButton(),
                         "<image name=\"cooper-font16\"><filename>missing16.png</filename></image>"
                         "<image name=\"galaxy-font16\"><filename>missingg16.png</filename></image>");
  EXPECT_TRUE(world.IsPlaying("musicmap"));
  EXPECT_FALSE(world.IsPlaying("musicintro")) << "the map's music replaces the menu's";
  EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("musicmap"), 1.0f))
      << "softly, not at full volume";
  struct Label {
    const char* button;
    const char* text;
    const char* font;
    int align;
  };
  for (const Label& l : {Label{"arrow", "Play", "andalous18", 1}, Label{"btnmenu", "Menu", "galaxy16", 0}}) {
    auto* button = Named(l.button);
    ASSERT_NE(button, nullptr) << l.button;
    const BvLevelElement* label = bv::test::FirstItem(button->GetChildren(), l.button);
    ASSERT_NE(label, nullptr) << l.button;
    EXPECT_EQ(button->GetChildren().size(), 1u) << l.button;
    EXPECT_EQ(Narrow(label->GetText()), l.text) << l.button;
    EXPECT_EQ(bv::test::PictureOf(*label), l.font) << l.button;
    EXPECT_EQ(label->GetTextAlign(), l.align) << l.button;
    EXPECT_TRUE(bv::test::DrawnOver(LookNow(label), LookNow(button))) << l.button;
    EXPECT_LT((label->GetPosition() - button->GetPosition()).getLength(), 50.0f) << l.button << ": on its button";
  }
  BvLevelElement* name = ShowingText("Peaks");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(bv::test::PictureOf(*name), "cooperfont");
  auto sampler = Sampling(map);
  const Track& shown = sampler->Follow(name);
  const Track& spot = sampler->Follow(Named("sp3"));
  const Track& picture = sampler->Follow(Named("background"));
  sampler->SampleEveryFrameUntil(2500);
  EXPECT_TRUE(shown.InvisibleAt(1000 - kMomentToleranceMs)) << "not before a second";
  EXPECT_TRUE(bv::test::FadesIn(shown.Between(1000 - kMomentToleranceMs, 2500)));
  EXPECT_TRUE(shown.DrawnOver(picture, 2500));
  EXPECT_TRUE(shown.DrawnOver(spot, 2500));
  struct Font {
    const char* alias;
    const char* image;
    bool closer;
  };
  for (const Font& f : {Font{"cooperfont", "cooper-font16", true}, Font{"cooper20", "cooper-font20", true},
                        Font{"galaxy16", "galaxy-font16", false}, Font{"andalous18", "andalous-font18", false}}) {
    auto* font = bv::test::FindTemplateAs<BvTextElement>(Levels(), f.alias);
    ASSERT_NE(font, nullptr) << f.alias;
    ASSERT_NE(font->GetFontImage(), nullptr) << f.alias;
    EXPECT_STREQ(font->GetFontImage()->GetName(), f.image) << f.alias;
    if (f.closer) {
      EXPECT_LT(font->GetKerning(), 0) << f.alias << " set closer";
    } else {
      EXPECT_EQ(font->GetKerning(), 0) << f.alias << " at its own spacing";
    }
  }
}

// Each sparkle of a wave: just over its spot, drawn over the spots and
// under the map arrow, small, turning clockwise; the wave runs from the
// nearest spot ahead to the furthest, the first one second after the map
// went live; each sparkle shows for ten seconds, and the next wave comes
// ten seconds after the first. The last spot of the map gets its sparkle
// too.
TEST_F(MapTest, TheSparklesOfAWaveAndTheNextWave) {
  BvMapScene* map = Open(2, 5, Placed("sp65", "spotoff", 350, 0, 1));  // spot 27
  UntilLive(map);
  auto sampler = Sampling(map);  // from the moment the map went live
  const std::vector<const Track*>& sparkles = sampler->FollowPicture("sparkle");
  const Track& arrow = sampler->Follow(map->GetMapArrow());
  const int spots[] = {28, 29, 30, 65};
  std::vector<const Track*> spotTracks;
  for (int spot : spots) spotTracks.push_back(&sampler->Follow(Named(("sp" + std::to_string(spot)).c_str())));
  sampler->SampleEveryFrameUntil(13500);

  ASSERT_EQ(sparkles.size(), 8u) << "two waves over spots 28, 29, 30 and 65";
  float before = 0.0f;
  for (size_t k = 0; k < std::size(spots); ++k) {
    const Track& spot = *spotTracks[k];
    // The sparkle over this spot, of the first wave.
    const Track* sparkle = nullptr;
    for (size_t i = 0; i < 4; ++i)
      if (std::fabs(sparkles[i]->First().at.X - spot.First().at.X) < 0.5f) sparkle = sparkles[i];
    ASSERT_NE(sparkle, nullptr) << "spot " << spots[k];
    const float lift = sparkle->First().at.Y - spot.First().at.Y;
    EXPECT_GT(lift, 0.0f) << "spot " << spots[k] << ": over it";
    EXPECT_LT(lift, 20.0f) << "spot " << spots[k] << ": just over it";
    const std::optional<float> seen = sparkle->FirstSeen();
    ASSERT_TRUE(seen.has_value()) << "spot " << spots[k];
    if (k == 0) {
      EXPECT_NEAR(*seen, 1000.0f, kMomentToleranceMs) << "a second after the map went live";
    } else {
      EXPECT_GT(*seen, before) << "spot " << spots[k] << " after the spot before it";
    }
    before = *seen;
    EXPECT_TRUE(sparkle->DrawnOver(spot, *seen)) << "spot " << spots[k];
    EXPECT_TRUE(arrow.DrawnOver(*sparkle, *seen)) << "spot " << spots[k] << ": under the map arrow";
    EXPECT_TRUE(spot.LargerThan(*sparkle, *seen)) << "spot " << spots[k] << ": small";
    const Track turning = sparkle->Between(*seen, *seen + 1000.0f);
    EXPECT_LT(turning.Turned(), 0.0f) << "spot " << spots[k] << ": clockwise";
    EXPECT_TRUE(turning.TurnsOneWay()) << "spot " << spots[k];
    EXPECT_TRUE(sparkle->VisibleAt(*seen + 10000.0f - kMomentToleranceMs)) << "spot " << spots[k];
    EXPECT_TRUE(sparkle->RemovedBy(*seen + 10000.0f + kMomentToleranceMs)) << "spot " << spots[k];
  }
  EXPECT_GT(before, 2000.0f) << "the furthest spot's sparkle a good while after the nearest";
  for (size_t i = 4; i < sparkles.size(); ++i) {
    const std::optional<float> made =
        bv::test::FirstWhen(*sparkles[i], [](const Appearance& look) { return look.present; });
    ASSERT_TRUE(made.has_value());
    EXPECT_NEAR(*made, 11000.0f, kMomentToleranceMs) << "the second wave, ten seconds after the first";
  }
}

// The interlude's shade: over the whole map (its picture, spots, arrow and
// world names) and under the interlude's lines, black and half see-through,
// stretched over the window; it darkens the map steadily over half a
// second. The lines are in the interlude's font and fade in.
TEST_F(MapTest, TheInterludesShadeAndLines) {
  world.AddText("st21a", "The road bends");
  world.AddText("worldname1", "Shore");
  BvMapScene* map = Open(2, 5, "", "<image name=\"cooper-font16\"><filename>missing16.png</filename></image>");
  UntilLive(map);
  ClickAt(map, 300, -250);
  Frames(map, 1);
  BvLevelElement* line = ShowingText("The road bends");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(bv::test::PictureOf(*line), "cooper20");
  const BvLevelElement* shade = Only("cinema");
  ASSERT_NE(shade, nullptr);
  auto sampler = Sampling(map);
  const Track& dark = sampler->Follow(shade);
  const Track& text = sampler->Follow(line);
  std::vector<const Track*> mapParts = {&sampler->Follow(Named("background")), &sampler->Follow(Named("sp27")),
                                         &sampler->Follow(map->GetMapArrow()),
                                         &sampler->Follow(ShowingText("Shore"))};
  sampler->SampleEveryFrameUntil(2000);
  const std::optional<float> darkened =
      bv::test::FirstWhen(dark, [](const Appearance& look) { return look.drawn && look.opacity > 0.25f; });
  ASSERT_TRUE(darkened.has_value());
  EXPECT_LT(*darkened, 500.0f) << "the map darkens within half a second";
  const Appearance settled = dark.At(2000);
  EXPECT_GT(settled.opacity, 0.3f) << "dark";
  // Steadily from clear over about half a second, not dark at once: the
  // shade's opacity as a share of the one it settles at (half see-through,
  // so never "plainly seen" the way the fade checks read a fade-in).
  std::vector<bv::test::Progress> darkening;
  for (const Track::Sample& sample : dark.Samples())
    darkening.push_back({sample.ms, sample.look.drawn && settled.opacity > 0.0f
                                        ? sample.look.opacity / settled.opacity
                                        : 0.0f});
  EXPECT_TRUE(bv::test::SteadyOver(bv::test::PassageOf(darkening), kShadeDarkensMs, "the shade's darkening"));
  EXPECT_LT(settled.opacity, 0.7f) << "the map still shows through";
  EXPECT_LT(std::max({settled.colour.getRed(), settled.colour.getGreen(), settled.colour.getBlue()}), 64u)
      << "black";
  EXPECT_GE(settled.size.X, 800.0f) << "as wide as the window";
  EXPECT_GE(settled.size.Y, 600.0f) << "as high as the window";
  EXPECT_NEAR(settled.screen.X, 400.0f, kPlacePx) << "centred on the window";
  EXPECT_NEAR(settled.screen.Y, 300.0f, kPlacePx) << "centred on the window";
  for (const Track* part : mapParts) EXPECT_TRUE(dark.DrawnOver(*part, 2000)) << part->Last().picture;
  EXPECT_TRUE(text.DrawnOver(dark, 2000));
  EXPECT_TRUE(bv::test::FadesIn(text));
}

// Both buttons of the map answer a press with the click, softer than the
// sound at its own volume.
TEST_F(MapTest, TheMapsButtonsClick) {
  OpenedGui* pause = new OpenedGui;
  world.game()->SetGuiEntry(kGuiPause, pause);
  struct Case {
    const char* what;
    float x, y;
  };
  for (const Case& c : {Case{"the menu button", -300, -250}, Case{"the play arrow", 300, -250}}) {
    world.game()->SetGuiMode(kGuiModeNone);
    BvMapScene* map = Open(1, 4, MenuButton());
    UntilLive(map);
    g_SoundManager->SetSoundVolume("guiclick", 0.9f);
    const int clicks = world.Plays("guiclick");
    ClickAt(map, c.x, c.y);
    EXPECT_EQ(world.Plays("guiclick"), clicks + 1) << c.what;
    EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("guiclick"), 0.9f))
        << c.what << ": softer than the sound at its own volume";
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
    std::string templates = Template("arrow") + Template("page", "wide");
    for (int book = 1; book <= kBooks; ++book) {
      templates += Template(("img" + std::to_string(book)).c_str());
      templates += Template(("sort" + std::to_string(book)).c_str());
      world.AddText(("ch" + std::to_string(book) + "ap1").c_str(),
                    ("Chapter " + std::to_string(book)).c_str());
      world.AddText(("so" + std::to_string(book) + "ap1").c_str(),
                    ("Spell " + std::to_string(book)).c_str());
    }
    // The book's open page at the back, the play arrow on top.
    WriteScreen("story.xml", templates, Placed("page", "page", 0, 0, 0) + Placed("arrow", "arrow", 300, -250, 4),
                RealFont("gothic-font30") + RealFont("gothic-font14"));
  }
  BvStoryScene* OpenStory(int worldNumber, int level) {
    Profile().world = worldNumber;
    Profile().level = level;
    world.game()->SetScene(kSceneStory);
    return static_cast<BvStoryScene*>(world.game()->GetScene(kSceneStory));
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
    BvStoryScene* story = OpenStory(c.worldNumber, c.level);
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
  EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("guiclick"), 0.9f))
      << "the click softer than at its own volume";
  for (int i = 0; i < 500 && !story->IsDone(); ++i) Frames(story, 1);
  EXPECT_TRUE(story->IsDone());
  EXPECT_EQ(story->GetResult(), kResultContinue);
}

// A page as the reader finds it, for both kinds of page: the lines of the
// left column (a title over the picture's caption on a chapter page, all
// titles on a spell page) and of the right column (the chapter's text, or
// the spell's name over its description), the titles in the large font;
// the left column left of the right one, each column read from the top
// down, the body lines evenly spaced; every line in one brown ink, over
// the book's page. The lines come one after another down each column, the
// two columns side by side, from the first within a second to the last a
// few seconds later. The picture lies between the left column's titles and
// its caption; a chapter's shows at once, a spell's comes slowly after
// half a second. The play arrow is labelled over it in the dialogs' font.
TEST_F(StoryBookTest, EachPageReadsFromTheTopDownInItsOwnInk) {
  world.game()->GetGlobalLevels()->GetImages()->AddObject(new BvImage("andalous-font18"));
  world.AddText("play", "Play");
  struct Page {
    const char* what;
    int worldNumber, level;
    std::vector<std::string> left, right;
    std::set<std::string> titles;
    const char* picture;
    size_t overPicture;  // lines of the left column over the picture
  };
  std::vector<Page> pages;
  {
    Page chapter{"chapter 4", 3, 0, {}, {}, {"ch4ap1"}, "img4", 1};
    for (int j = 1; j <= 6; ++j) chapter.left.push_back("ch4ap" + std::to_string(j));
    for (int j = 1; j <= 18; ++j) chapter.right.push_back("ch4p" + std::to_string(j));
    pages.push_back(chapter);
    Page spell{"spell 1", 0, 2, {}, {}, {"so1p1"}, "sort1", 2};
    for (int j = 1; j <= 6; ++j) spell.left.push_back("so1ap" + std::to_string(j));
    for (int j = 1; j <= 10; ++j) spell.right.push_back("so1p" + std::to_string(j));
    spell.titles.insert(spell.left.begin(), spell.left.end());
    pages.push_back(spell);
  }
  std::map<std::string, const Track*> pictureSeen;
  std::vector<std::unique_ptr<Sampler>> samplers;
  for (const Page& page : pages) {
    for (const auto* column : {&page.left, &page.right})
      for (const std::string& key : *column) world.AddText(key.c_str(), key.c_str());
    BvStoryScene* story = OpenStory(page.worldNumber, page.level);
    const std::vector<std::string>* columns[] = {&page.left, &page.right};
    std::vector<std::vector<BvLevelElement*>> lines(2);
    for (int c = 0; c < 2; ++c)
      for (const std::string& key : *columns[c]) {
        BvLevelElement* line = ShowingText(key);
        ASSERT_NE(line, nullptr) << page.what << ": " << key;
        lines[c].push_back(line);
      }
    EXPECT_EQ(bv::test::TextsIn(Level()).size(), page.left.size() + page.right.size() + 1)
        << page.what << ": no other line (but the arrow's label)";
    Frames(story, 1);  // the first frame drawn
    samplers.push_back(Sampling(story));
    Sampler& sampler = *samplers.back();
    std::vector<std::vector<const Track*>> tracks(2);
    for (int c = 0; c < 2; ++c)
      for (BvLevelElement* line : lines[c]) tracks[c].push_back(&sampler.Follow(line));
    const Track& bookPage = sampler.Follow(Named("page"));
    BvLevelElement* pictureElement = Only(page.picture);
    ASSERT_NE(pictureElement, nullptr) << page.what;
    const Track& picture = sampler.Follow(pictureElement);
    pictureSeen[page.picture] = &picture;
    sampler.SampleEveryFrameUntil(8000);

    const irr::video::SColor ink = lines[0][0]->GetColor();
    for (int c = 0; c < 2; ++c) {
      for (size_t j = 0; j < lines[c].size(); ++j) {
        const BvLevelElement* line = lines[c][j];
        const Track& track = *tracks[c][j];
        const std::string at = std::string(page.what) + ", " + (*columns[c])[j];
        EXPECT_EQ(bv::test::PictureOf(*line), page.titles.count((*columns[c])[j]) ? "gothic30" : "gothic14") << at;
        if (c == 0) {
          EXPECT_LT(line->GetPosition().X, lines[1].back()->GetPosition().X) << at << ": left of the right column";
        }
        if (j > 0) {
          EXPECT_LT(line->GetPosition().Y, lines[c][j - 1]->GetPosition().Y) << at << ": below the line above";
        }
        EXPECT_EQ(line->GetColor().color, ink.color) << at << ": one ink";
        EXPECT_TRUE(track.InvisibleAt(0)) << at;
        EXPECT_TRUE(bv::test::FadesIn(track)) << at;
        EXPECT_TRUE(track.DrawnOver(bookPage, 8000)) << at;
        const std::optional<float> seen = track.FirstSeen();
        ASSERT_TRUE(seen.has_value()) << at;
        if (j == 0) {
          EXPECT_LT(*seen, 1000.0f + 2 * kMomentToleranceMs) << at << ": the first within a second";
        } else {
          EXPECT_GT(*seen, tracks[c][j - 1]->FirstSeen().value_or(1e9f) + kMomentToleranceMs)
              << at << ": after the line above";
        }
        // Line j of one column comes with line j of the other.
        if (c == 1 && j < tracks[0].size()) {
          EXPECT_NEAR(*seen, tracks[0][j]->FirstSeen().value_or(-1e9f), kFrameMs) << at << ": side by side";
        }
      }
    }
    EXPECT_GT(tracks[1].back()->FirstSeen().value_or(0.0f), 2500.0f) << page.what << ": the last line a few seconds on";
    const Appearance inked = tracks[0][0]->Last();
    EXPECT_TRUE(inked.Tinted()) << page.what;
    EXPECT_LT(std::max({ink.getRed(), ink.getGreen(), ink.getBlue()}), 128u) << page.what << ": dark";
    EXPECT_GE(ink.getRed(), ink.getGreen()) << page.what << ": brown";
    EXPECT_GE(ink.getGreen(), ink.getBlue()) << page.what << ": brown";
    // The body lines of the right column evenly spaced.
    std::vector<float> gaps;
    for (size_t j = 1; j < lines[1].size(); ++j)
      if (!page.titles.count(page.right[j - 1]))
        gaps.push_back(lines[1][j - 1]->GetPosition().Y - lines[1][j]->GetPosition().Y);
    for (float gap : gaps) EXPECT_FLOAT_EQ(gap, bv::test::FirstItem(gaps)) << page.what << ": evenly spaced";
    // The picture between the left column's titles and its caption.
    const float pictureY = pictureElement->GetPosition().Y;
    for (size_t j = 0; j < lines[0].size(); ++j) {
      if (j < page.overPicture) {
        EXPECT_GT(lines[0][j]->GetPosition().Y, pictureY) << page.what << ", " << page.left[j] << ": over the picture";
      } else {
        EXPECT_LT(lines[0][j]->GetPosition().Y, pictureY) << page.what << ", " << page.left[j] << ": under it";
      }
    }
    EXPECT_LT(pictureElement->GetPosition().X, lines[1].front()->GetPosition().X) << page.what << ": in the left column";
    EXPECT_TRUE(picture.DrawnOver(bookPage, 8000)) << page.what << ": on the page";

    auto* arrow = Named("arrow");
    ASSERT_NE(arrow, nullptr);
    const BvLevelElement* label = bv::test::FirstItem(arrow->GetChildren(), "the arrow's label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(arrow->GetChildren().size(), 1u);
    EXPECT_EQ(Narrow(label->GetText()), "Play");
    EXPECT_EQ(bv::test::PictureOf(*label), "andalous18");
    EXPECT_EQ(label->GetTextAlign(), 1) << "left-aligned";
    EXPECT_TRUE(bv::test::DrawnOver(LookNow(label), LookNow(arrow)));
  }
  // A chapter's picture shows at once, a spell's comes slowly after half a
  // second.
  const Track& chapterPicture = *pictureSeen["img4"];
  const Track& spellPicture = *pictureSeen["sort1"];
  EXPECT_TRUE(chapterPicture.VisibleAt(500)) << "the chapter's picture at once";
  EXPECT_TRUE(spellPicture.InvisibleAt(500 - kMomentToleranceMs)) << "the spell's picture not before half a second";
  EXPECT_FALSE(spellPicture.VisibleAt(1500)) << "the spell's picture slowly";
  EXPECT_TRUE(spellPicture.VisibleAt(4000));
  EXPECT_TRUE(bv::test::FadesIn(spellPicture));

  // The body font is set closer than the titles'.
  auto* body = bv::test::FindTemplateAs<BvTextElement>(Levels(), "gothic14");
  auto* title = bv::test::FindTemplateAs<BvTextElement>(Levels(), "gothic30");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(title, nullptr);
  EXPECT_LT(body->GetKerning(), title->GetKerning());
  ASSERT_NE(body->GetFontImage(), nullptr);
  ASSERT_NE(title->GetFontImage(), nullptr);
  EXPECT_STREQ(body->GetFontImage()->GetName(), "gothic-font14");
  EXPECT_STREQ(title->GetFontImage()->GetName(), "gothic-font30");
}

// ---- the story and the map, opening and leaving ------------------------------

// Both open from black before their buttons answer, cover in black as
// they leave and end only once covered, and answer the pause menu's
// options with the options dialog over the frozen screen.
TEST_F(StoryBookTest, TheStoryAndTheMapUncoverAndCoverInBlack) {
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
    EXPECT_EQ(world.game()->GetClearColour().color, bv::test::kBlack.color) << c.what;
    const bv::test::CoverTrace opening = bv::test::WatchCover(
        *world.game(), Step(screen), [&] { return screen->GetState() != c.opening; });
    ASSERT_FALSE(opening.empty()) << c.what;
    EXPECT_TRUE(bv::test::Uncovers(opening, bv::test::kBlack)) << c.what;
    EXPECT_EQ(bv::test::ClearAt(opening), opening.back().ms) << c.what << ": its buttons answer once uncovered";
    screen->OnEvent(4);  // the pause menu's options
    EXPECT_EQ(world.game()->GetCurrentGui(), kGuiOptions) << c.what;
    EXPECT_EQ(world.game()->GetGuiMode(), kGuiModeFrozen) << c.what;
    EXPECT_EQ(options->openings, 1) << c.what;
    options->openings = 0;
    world.game()->SetGuiMode(kGuiModeNone);
    screen->OnEvent(3);  // the pause menu's main menu: leave
    const bv::test::CoverTrace leaving = bv::test::WatchCover(
        *world.game(), Step(screen), [screen] { return screen->IsDone(); }, [screen] { return screen->IsDone(); });
    EXPECT_TRUE(screen->IsDone()) << c.what;
    EXPECT_TRUE(bv::test::Covers(leaving, bv::test::kBlack)) << c.what;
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
