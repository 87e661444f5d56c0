// The board screen headless, on a board whose host is a recording fake:
// what Init lays over the screen, the four states, the result table, the
// play clock, the buttons and the music. What a player sees is read from
// the elements' looks frame by frame: moments to a tenth of a second,
// places by relation.
#include "game/scenes/swap_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/motion_behaviors.h"
#include "engine/platform/message_box.h"
#include "engine/platform/random_source.h"
#include "engine/shell/globals.h"
#include "engine/shell/game_host.h"
#include "engine/shell/system.h"
#include "engine/sound/sound_functions.h"
#include "engine/sound/sound_manager.h"
#include "game/board/board_host.h"
#include "game/board/layout.h"
#include "game/core/game.h"
#include "game/core/layout_bank.h"
#include "game/core/layout_cell.h"
#include "game/core/player_store.h"
#include "support/element_finders.h"
#include "support/fake_board_host.h"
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
using bv::test::kMomentToleranceMs;
// The player sees the board laid out one second into the visit.
constexpr float kBoardLaidOutMs = 1000.0f;
// The score bar and the spell panel slide in over about a second and a
// quarter from the start of the visit.
constexpr float kSlideInMs = 1200.0f;
// A label sits on its place when it lies within this of it (pixels).
constexpr float kPlacePx = 3.0f;

using bv::test::RecordingGui;
using bv::test::Sampler;
using bv::test::Track;

// The score bar starts out of the window above, the spell panel out of it
// below; the menu button is in place; all three in the layer the game's
// board screens give them.
constexpr const char* kScreenFile =
    "<scene><images><image name=\"galaxy-font16\"><filename>missing16.png</filename></image>"
    "<image name=\"ui\"><filename>missing.png</filename></image></images>"
    "<sprites><sprite name=\"barart\"><sourceimage>ui</sourceimage>"
    "<sourcerect x=\"0\" y=\"0\" width=\"300\" height=\"40\"/></sprite></sprites>"
    "<elements>"
    "<element type=\"image\" name=\"bar\"><sourcesprite>barart</sourcesprite></element>"
    "</elements><levels><level name=\"board\"><lvlelements>"
    "<lvlelement name=\"scoregui\"><sourceelement>bar</sourceelement><pos x=\"0\" y=\"400\"/><layer>6</layer></lvlelement>"
    "<lvlelement name=\"sortgui\"><sourceelement>bar</sourceelement><pos x=\"246\" y=\"-400\"/><layer>6</layer></lvlelement>"
    "<lvlelement name=\"btnmenu\"><sourceelement>bar</sourceelement><pos x=\"300\" y=\"250\"/><layer>6</layer></lvlelement>"
    "</lvlelements></level></levels></scene>";

class SwapSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bv::SetRandomSource(&clock);
    world.WriteLevels("global.xml", Levels(11));
    WriteScreen("swap1.xml", kScreenFile);
    world.AddText("score", "Score: %d");
    world.AddText("niv", "World %d - Level %d");
    world.AddText("menu", "Menu");
    board = new BvLayout(&host);
    scene = new BvSwapScene(board);
    world.game()->SetSceneEntry(4, scene);
    for (int n : {0, 1, 5}) {
      guis[n] = new RecordingGui;
      world.game()->SetGuiEntry(n, guis[n]);
    }
    BvPlayerStore& store = world.host()->GetStore();
    store.SelectProfile(0, "Ann");
    store.profiles[0].world = 1;
    store.profiles[0].level = 3;  // layout 12
    store.profiles[0].score = 500;
    g_CmdLayout = -1;
  }
  void TearDown() override {
    delete board;
    bv::SetRandomSource(nullptr);
    g_CmdLayout = -1;
  }
  static std::string Levels(int count) {
    std::string out;
    for (int n = 0; n < count; ++n) out += "<level name=\"gui\"></level>";
    return out;
  }
  void WriteScreen(const char* file, const char* xml) {
    FILE* f = std::fopen(file, "w");
    std::fputs(xml, f);
    std::fclose(f);
  }
  BvLevelElement* Element(const char* name) const {
    return bv::test::FindByName(world.game()->GetCurrentLevels(), name);
  }
  std::wstring Text(const BvLevelElement* element) const {
    return element && element->GetText() ? element->GetText() : L"";
  }
  // Frames of the screen alone, kFrameMs each, with its level's pass.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Step()(kFrameMs);
  }
  void UntilElapsed(float ms) {
    while (scene->GetElapsed() < ms) Frames(1);
  }
  Sampler::Step Step() {
    return [this](float ms) {
      scene->Update(ms);
      world.game()->GetCurrentLevels()->RenderCurrentLevel(ms, false, false);
    };
  }
  std::unique_ptr<Sampler> Sampling() {
    return std::make_unique<Sampler>(world.game()->GetCurrentLevels(), Step(), kFrameMs);
  }
  bv::test::Appearance LookNow(const BvLevelElement* element) const {
    return bv::test::LookOf(world.game()->GetCurrentLevels(), element);
  }
  BvProfile& Profile() { return world.host()->GetStore().profiles[0]; }

  // The wall clock of the play clock, moved by hand.
  bv::test::FixedRandom clock;
  bv::test::NullVideo video;
  bv::test::GameWorld world;
  // The board creates nothing (no level manager) and records its requests.
  bv::test::FakeBoardHost host;
  BvLayout* board = nullptr;
  BvSwapScene* scene = nullptr;
  RecordingGui* guis[11] = {};
};

TEST_F(SwapSceneTest, InitLaysTheScoreBarPanelAndMenuOverTheScreen) {
  world.game()->SetScene(4);
  ASSERT_NE(scene->GetScoreText(), nullptr);
  EXPECT_EQ(Text(scene->GetScoreText()), L"Score: 500");
  EXPECT_EQ(Text(scene->GetLevelText()), L"World 2 - Level 4");
  EXPECT_EQ(scene->GetScoreText()->GetParent(), Element("scoregui"));
  EXPECT_TRUE(bv::test::DrawnOver(LookNow(scene->GetScoreText()), LookNow(Element("scoregui"))));
  EXPECT_EQ(scene->GetScoreText()->GetTextAlign(), 1);
  const BvLevelElement* menu = Element("btnmenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetChildren().size(), 1u);
  EXPECT_EQ(Text(menu->GetChildren()[0]), L"Menu");
  EXPECT_EQ(world.game()->GetClearColour().color, bv::test::kBlack.color);
  EXPECT_EQ(scene->GetState(), BvSwapScene::kStatePlaying);

  scene->AddScore(250);
  EXPECT_EQ(Profile().score, 750);
  EXPECT_EQ(Text(scene->GetScoreText()), L"Score: 750");
}

// A screen file without "scoregui" leaves no text pointer from the last
// visit, whose elements went with its level.
TEST_F(SwapSceneTest, AVisitWithoutScoreBarKeepsNoOldTextPointers) {
  world.game()->SetScene(4);
  ASSERT_NE(scene->GetScoreText(), nullptr);
  WriteScreen("swap1.xml",
              "<scene><elements><element type=\"image\" name=\"bar\"/></elements>"
              "<levels><level name=\"bare\"></level></levels></scene>");
  world.game()->SetScene(4);
  EXPECT_EQ(scene->GetScoreText(), nullptr);
  EXPECT_EQ(scene->GetLevelText(), nullptr);
  scene->AddScore(10);  // must not touch the old, deleted text
  EXPECT_EQ(Profile().score, 510);
}

TEST_F(SwapSceneTest, StatesFromPlayToRecapToLeaving) {
  world.system()->config.soundOn = 0;  // "layout" ignores the switch
  world.game()->SetScene(4);
  UntilElapsed(kBoardLaidOutMs - kMomentToleranceMs);
  EXPECT_EQ(world.Plays("layout"), 0);
  UntilElapsed(kBoardLaidOutMs + kMomentToleranceMs);
  EXPECT_EQ(world.Plays("layout"), 1) << "one second in";
  Frames(20);
  EXPECT_EQ(world.Plays("layout"), 1);

  // The won show ended while a notice was up: the recap opens anyway.
  world.game()->SetGuiMode(3);
  scene->SetState(BvSwapScene::kStateWon);
  Frames(1);
  EXPECT_EQ(world.game()->GetGuiMode(), 2);
  EXPECT_EQ(world.game()->GetCurrentGui(), 5);
  EXPECT_EQ(guis[5]->arguments, std::vector<intptr_t>{reinterpret_cast<intptr_t>(scene)});
  EXPECT_EQ(scene->GetState(), BvSwapScene::kStateRecap);
  Frames(10);
  EXPECT_EQ(scene->GetState(), BvSwapScene::kStateRecap) << "waits for the recap";

  world.game()->SetGuiMode(0);
  world.game()->NotifyScene(14);
  EXPECT_EQ(scene->GetState(), BvSwapScene::kStateLeaving);
  g_SoundManager->PlaySound("warning", true, 1.0f);
  const bv::test::CoverTrace leaving = bv::test::WatchCover(
      *world.game(), [this](float ms) { scene->Update(ms); }, [this] { return scene->IsDone(); },
      [this] { return scene->IsDone(); });
  EXPECT_TRUE(scene->IsDone());
  EXPECT_FALSE(world.IsPlaying("warning")) << "the gauge's alarm stops";
  EXPECT_TRUE(bv::test::Covers(leaving, bv::test::kBlack)) << "covered in black before the visit ends";
  EXPECT_EQ(scene->GetResult(), 0);
}

TEST_F(SwapSceneTest, ResultTableAndPlayClock) {
  struct Case { int code; int state; int result; int gui; };
  const Case cases[] = {
      {1, 3, 1, -1}, {3, 3, 2, -1}, {14, 3, 0, -1}, {16, 3, 3, -1},
      {4, 0, 0, 1},  // the options, frozen
      {2, 0, 0, -1}, {5, 0, 0, -1}, {0, 0, 0, -1}, {99, 0, 0, -1},
  };
  for (const Case& c : cases) {
    world.game()->SetGuiMode(0);
    world.game()->SetScene(4);
    world.game()->NotifyScene(c.code);
    EXPECT_EQ(scene->GetState(), c.state) << "event " << c.code;
    EXPECT_EQ(scene->GetResult(), c.result) << "event " << c.code;
    if (c.gui >= 0) {
      EXPECT_EQ(world.game()->GetCurrentGui(), c.gui) << "event " << c.code;
      EXPECT_EQ(world.game()->GetGuiMode(), 1) << "event " << c.code;
    }
  }
  BvLevelStats& stats = *scene->GetLevelStats();
  stats.Reset(clock.now);
  clock.now += 30;
  scene->OnEvent(17);  // a dialog opened: 30 s of play
  clock.now += 100;
  scene->OnEvent(18);  // closed: the 100 s under it do not count
  clock.now += 5;
  scene->OnEvent(17);
  EXPECT_EQ(stats.playSeconds, 35);
}

// A press on the spell panel reaches the board: an empty spell answers
// with its refusal sound, on the panel only and only without a dialog.
TEST_F(SwapSceneTest, APressOnTheSpellPanelReachesTheBoard) {
  world.game()->SetScene(4);
  Frames(1);  // bodies are made
  host.manager = world.game()->GetCurrentLevels();
  board->Setup(nullptr);  // six empty spells
  ASSERT_NE(Element("sortgui"), nullptr);
  const irr::core::vector2df panel = Element("sortgui")->GetPosition();
  struct Case {
    const char* what;
    int mode;
    float x, y;
    int fails;
  };
  const Case cases[] = {
      // The panel's middle is its fourth spell's place.
      {"the fourth spell", 0, panel.X, panel.Y, 1},
      {"the fourth spell under a dialog", 1, panel.X, panel.Y, 0},
      {"beside the panel", 0, panel.X - 300.0f, panel.Y, 0},
  };
  for (const Case& c : cases) {
    world.game()->SetGuiMode(c.mode);
    const int before = world.Plays("clickfail");
    world.MoveCursor(c.x, c.y);
    world.PressLeft(true);
    scene->HandleButtons();
    world.PressLeft(false);
    EXPECT_EQ(world.Plays("clickfail"), before + c.fails) << c.what;
  }
  world.game()->SetGuiMode(0);
  host.manager = nullptr;
}

// The right button held deselects on every frame while no dialog blocks
// the screen; a notice (mode 3) does not block it.
TEST_F(SwapSceneTest, RightButtonHeldDeselectsUnlessADialogIsOpen) {
  world.game()->SetScene(4);
  BvPiece& cell = board->GetCell(5, 5);
  cell.present = 1;
  cell.colour = 2;
  struct Case { int mode; bool deselects; };
  for (Case c : {Case{0, true}, Case{3, true}, Case{1, false}, Case{2, false}}) {
    board->ClearSelection();
    board->OnNotify(kEventPiecePressed, &cell);
    ASSERT_EQ(board->GetFirstColumn(), 5);
    world.game()->SetGuiMode(c.mode);
    world.system()->rightDown = 1;
    scene->HandleButtons();
    world.system()->rightDown = 0;
    EXPECT_EQ(board->GetFirstColumn() == -1, c.deselects) << "mode " << c.mode;
  }
  world.game()->SetGuiMode(0);
}

TEST_F(SwapSceneTest, MusicByLayoutParityAndNotRestartedOnReplay) {
  struct Case { int cmdLayout; int level; const char* music; };
  const Case cases[] = {
      {-1, 3, "musicswap"},   // layout 12
      {-1, 4, "musicswap2"},  // layout 13
      {7, 3, "musicswap2"},   // "-layout 7" whatever the level
      {0, 4, "musicswap"},    // "-layout 0" over the odd layout 13
  };
  for (const Case& c : cases) {
    StopMusic();
    g_CmdLayout = c.cmdLayout;
    Profile().level = c.level;
    world.game()->SetScene(4);
    EXPECT_TRUE(world.IsPlaying(c.music)) << c.music;
    const int plays = world.Plays(c.music);
    world.game()->SetScene(4);  // the same level again
    EXPECT_EQ(world.Plays(c.music), plays) << "runs on unchanged";
  }
}

TEST_F(SwapSceneTest, SixScreensReadTheirOwnFiles) {
  BvSwapScene2 s2(board);
  BvSwapScene3 s3(board);
  BvSwapScene4 s4(board);
  BvSwapScene5 s5(board);
  BvSwapScene6 s6(board);
  const BvSwapScene* screens[] = {scene, &s2, &s3, &s4, &s5, &s6};
  for (int w = 0; w < 6; ++w)
    EXPECT_EQ(std::string(screens[w]->GetFile()), "swap" + std::to_string(w + 1) + ".xml");
}


// The board screen sets up the layout of the profile's world and level
// and names them on its score bar.
TEST_F(SwapSceneTest, TheBoardOfThePlayersWorldAndLevel) {
  struct Case {
    int worldNumber, level;
    int layout;
    const wchar_t* label;
  };
  const Case cases[] = {
      {0, 0, 0, L"World 1 - Level 1"},   {1, 3, 12, L"World 2 - Level 4"},
      {3, 2, 31, L"World 4 - Level 3"},  {5, 10, 59, L"World 6 - Level 11"},
      {2, 0, 20, L"World 3 - Level 1"},
  };
  BvLayoutBank* bank = world.game()->GetLayoutBank();
  ASSERT_NE(bank, nullptr);
  for (const Case& c : cases) {
    // Only the expected layout locks its first cell twice.
    BvLayoutCell marked;
    marked.back = 1;
    marked.front = 3;
    const BvLayoutCell plain = bank->GetCell(c.layout, 0, 0);
    bank->SetCell(c.layout, 0, 0, marked);
    Profile().world = c.worldNumber;
    Profile().level = c.level;
    world.game()->SetScene(4);
    EXPECT_EQ(Text(scene->GetLevelText()), c.label) << c.layout;
    Frames(70);  // the layout is set up one second in
    EXPECT_EQ(board->GetCell(0, 0).lockCounter, 2) << "world " << c.worldNumber << " level " << c.level
                                                   << ": layout " << c.layout;
    bank->SetCell(c.layout, 0, 0, plain);
  }
}

// The board screen opens from black; the score bar comes down from above
// the window and the spell panel up from below, each always moving
// towards where it comes to rest, wholly in the window, the bar at the
// top and the panel at the bottom; the score and the level sit side by
// side on the bar, over it; the menu label over its button.
TEST_F(SwapSceneTest, TheBarAndPanelSlideInAndTheTextsSitOnTheBar) {
  world.game()->SetScene(4);
  const BvLevelElement* score = scene->GetScoreText();
  const BvLevelElement* level = scene->GetLevelText();
  ASSERT_NE(score, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_LT(score->GetLocalPosition().X, level->GetLocalPosition().X) << "the score left of the level";
  EXPECT_NEAR(score->GetLocalPosition().Y, level->GetLocalPosition().Y, kPlacePx) << "on one line";
  EXPECT_EQ(level->GetTextAlign(), 1);
  ASSERT_NE(Element("btnmenu"), nullptr);
  const BvLevelElement* menuLabel = bv::test::FirstItem(Element("btnmenu")->GetChildren(), "the menu button's label");
  ASSERT_NE(menuLabel, nullptr);
  EXPECT_LE((menuLabel->GetPosition() - Element("btnmenu")->GetPosition()).getLength(), kPlacePx)
      << "centred on its button";
  EXPECT_TRUE(bv::test::DrawnOver(LookNow(menuLabel), LookNow(Element("btnmenu"))));

  bv::test::CoverRecorder cover(*world.game());
  Sampler sampler(world.game()->GetCurrentLevels(), cover.Recording(Step()), kFrameMs);
  const Track& bar = sampler.Follow(Element("scoregui"));
  const Track& panel = sampler.Follow(Element("sortgui"));
  const Track& scoreText = sampler.Follow(score);
  const Track& levelText = sampler.Follow(level);
  sampler.SampleEveryFrameUntil(4000);
  EXPECT_TRUE(bv::test::Uncovers(cover.Trace(), bv::test::kBlack));
  EXPECT_FALSE(bv::test::InWindow(bar.First())) << "the bar starts above the window";
  EXPECT_FALSE(bv::test::InWindow(panel.First())) << "the panel starts below it";
  EXPECT_TRUE(bar.Falls());
  EXPECT_TRUE(panel.Rises());
  for (const Track* part : {&bar, &panel}) {
    EXPECT_TRUE(part->MovesTowards(part->Last().at));
    // At rest from about a second and a quarter on: neither in one frame
    // nor still on its way when the visit is seconds old.
    const std::optional<float> rest = bv::test::StillFrom(*part);
    ASSERT_TRUE(rest.has_value()) << "comes to rest";
    EXPECT_TRUE(bv::test::AboutAsLong(*rest, kSlideInMs)) << "at rest after " << *rest << " ms";
    EXPECT_TRUE(bv::test::WhollyInWindow(part->Last()));
  }
  EXPECT_LT(bar.Last().screen.Y, 150.0f) << "the bar at the top";
  EXPECT_GT(panel.Last().screen.Y, 450.0f) << "the panel at the bottom";
  for (const Track* text : {&scoreText, &levelText}) {
    EXPECT_TRUE(text->DrawnOver(bar, 4000));
    EXPECT_LT(std::fabs(text->Last().screen.Y - bar.Last().screen.Y), bar.Last().size.Y / 2.0f) << "on the bar";
  }
}

// The board is driven every frame from the one in which the level is set
// up, one second into the visit, with "layout" at its own volume; not
// before.
TEST_F(SwapSceneTest, TheBoardRunsFromTheSetUpOn) {
  g_SoundManager->SetSoundVolume("layout", 0.7f);
  world.game()->SetScene(4);
  // This board has nothing to clear: it is won at once, and every frame
  // that drives it runs its won show's clock.
  int setUpFrame = -1;
  float before = board->GetLevelCompleteTimer();
  for (int frame = 0; frame < 100; ++frame) {
    const int plays = world.Plays("layout");
    Frames(1);
    const float driven = board->GetLevelCompleteTimer() - before;
    before = board->GetLevelCompleteTimer();
    if (setUpFrame < 0 && world.Plays("layout") > plays) {
      setUpFrame = frame;
      EXPECT_NEAR(scene->GetElapsed(), kBoardLaidOutMs, kMomentToleranceMs) << "set up one second in";
    }
    if (setUpFrame < 0) {
      EXPECT_EQ(driven, 0.0f) << "not driven before the set-up, frame " << frame;
    } else {
      EXPECT_FLOAT_EQ(driven, kFrameMs) << "driven in frame " << frame << ", set up in " << setUpFrame;
    }
  }
  EXPECT_GE(setUpFrame, 0) << "set up";
  EXPECT_TRUE(bv::test::AboutAsLoud(g_SoundManager->GetSoundVolume("layout"), 0.7f)) << "its own volume";
}

// The menu button clicks as it opens the pause menu over the frozen
// screen, and only without an open dialog (a recap or a frozen one); a
// press on the spell panel is left to the board, without that click. A
// press a button takes is used up.
TEST_F(SwapSceneTest, TheMenuButtonClicksAndOpensThePauseMenuOnlyWithoutADialog) {
  world.game()->SetScene(4);
  Frames(1);  // bodies are made
  struct Case {
    const char* what;
    const char* name;
    int mode;
    bool opens;  // the pause menu, with the click heard
    bool usedUp;
  };
  const Case cases[] = {
      {"the menu button under the recap", "btnmenu", 2, false, false},
      {"the menu button under a frozen dialog", "btnmenu", 1, false, false},
      {"the menu button", "btnmenu", 0, true, true},
      {"the spell panel", "sortgui", 0, false, true},
  };
  for (const Case& c : cases) {
    world.game()->SetGuiMode(c.mode);
    guis[0]->arguments.clear();
    g_SoundManager->SetSoundVolume("guiclick", 0.9f);
    const int clicks = world.Plays("guiclick");
    const BvLevelElement* button = Element(c.name);
    ASSERT_NE(button, nullptr) << c.what;
    world.MoveCursor(button->GetPosition().X, button->GetPosition().Y);
    world.PressLeft(true);
    scene->HandleButtons();
    EXPECT_EQ(guis[0]->arguments.size(), c.opens ? 1u : 0u) << c.what;
    EXPECT_EQ(world.game()->IsLeftButtonDown(), !c.usedUp) << c.what;
    world.PressLeft(false);
    EXPECT_EQ(world.Plays("guiclick"), clicks + (c.opens ? 1 : 0)) << c.what;
    if (c.opens) {
      EXPECT_EQ(world.game()->GetGuiMode(), 1) << "the pause menu, frozen";
      EXPECT_TRUE(bv::test::ClearlyQuieter(g_SoundManager->GetSoundVolume("guiclick"), 0.9f))
          << "the click softer than the sound at its own volume";
    }
  }
  world.game()->SetGuiMode(0);
}

}  // namespace
