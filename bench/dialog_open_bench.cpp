// Frames around a dialog's opening: the real game on one screen (the title
// menu; the first board screen, World 1's, with the player at World 2's
// first board, "-world 1 -level 0"; or World 1's hidden-object level,
// "-world 0 -level 1") with its own window and fresh user folder, run frame
// by frame as the game's loop runs them (the message pump, update, the scene
// manager, the level passes, the fade, the swap; paced to 75 Hz). Each of
// the screen's dialogs is opened as the game opens it (BvGame::ShowGui with
// its mode and argument), left open for a second, closed (its Hide, then the
// fade-out), and the screen rests a second before the next. Prints one line
// per opening with the longest of the twelve frames from the opening on (the
// opening frame and those that take in its pictures; the frame's work, pump
// to swap, wall time in ms) and which frame it was, and the median frame of
// the screen without a dialog:
//
//   open <screen> <dialog number> <name> <longest ms> <frame index>
//   median <screen> <ms> <frames>
//   rest <screen> <median longest ms> <worst longest ms> <windows>
//
// The rest line measures the screen without a dialog as the openings are
// measured: the longest frame of each 12 consecutive frames of rest, the
// median over those windows and the worst. It is the floor the openings'
// figures stand on (the machine's and the display's own unevenness).
//
// With QV_BENCH_TRACE=1 each opening's line is followed by its measured
// frames one by one, the monotonic clock's time of the opening and of each
// frame's start in seconds (as `perf record -k CLOCK_MONOTONIC` stamps its
// samples, so that a profile can be cut frame by frame).
//
//   xvfb-run -a -s "-screen 0 1024x768x24" ./build/bench/dialog_open_bench
//       title|board|hidden [openings of each dialog, default 3]
//
// Runs from the build folder (the game finds data/ there).
// bench/dialog_bench.py runs it for this build and a baseline commit's.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if __has_include("engine/resources/frame_clear.h")
#include "engine/resources/frame_clear.h"
#endif
#include "engine/resources/quad_renderer.h"
#include "engine/shell/command_line.h"
#include "engine/shell/game_host.h"
#include "engine/shell/globals.h"
#include "engine/shell/run_system.h"
#include "engine/shell/system.h"
#include "game/core/achievement.h"
#include "game/core/game.h"
#include "game/core/profile.h"
#include "game/gui/gui.h"
#include "game/scenes/scene.h"

namespace {

constexpr float kStepMs = 1000.0f / 75.0f;
// Frames before the first opening: the screen's entrance is over and it is at
// rest, as the median frame measures it. The title menu glides in and its
// buttons fade in until about 6.8 s (a player can open none of its dialogs
// before); an opening in the middle of that measured the entrance's frames.
constexpr int kSettleFrames = 600;
constexpr int kOpenFrames = 75;     // a second with the dialog open
// Frames measured from the opening on: the opening frame and those that
// take in its pictures (a longer window mostly measures the machine's
// other load on a shared machine).
constexpr int kMeasuredFrames = 12;
constexpr int kCloseLimit = 400;    // frames a dialog may take to fade out
constexpr int kRestFrames = 75;     // a second without a dialog between openings

struct Dialog {
  int number;
  const char* name;
  int mode;        // 1 scene frozen, 2 scene running, 3 over the live board
  bool sceneArg;   // the argument is the current scene (the recaps)
  bool achievement;
  intptr_t arg;
};

struct Screen {
  const char* key;
  int scene;
  const char* words;
  std::vector<Dialog> dialogs;
};

const Screen kScreens[] = {
    {"title", 2, "",
     {{1, "options", 2, false, false, 0},
      {2, "new player", 2, false, false, 0},
      {3, "players", 2, false, false, 0},
      {4, "quit", 2, false, false, 0},
      {9, "trophies", 2, false, false, 0}}},
    {"board", 4, "-world 1 -level 0 -layout 0",
     {{0, "pause", 1, false, false, 0},
      {5, "board recap", 2, true, false, 0},
      {7, "achievement", 3, false, true, 0},
      {8, "tutorial", 1, false, false, 1},
      {10, "time's up", 1, false, false, 0}}},
    {"hidden", 10, "-world 0 -level 1", {{6, "hidden recap", 2, true, false, 0}}},
};

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1.0e6;
}

const Screen* g_Screen = nullptr;
int g_Openings = 3;
std::vector<double> g_RestFrames;
std::vector<double> g_RestWindows;  // the longest frame of each window of rest
bool g_Reached = false;

// The frame's scene begun as the game's loop begins it: in a build with
// the drawing savings through the frame clear (the colour clear owed, so
// that the screen's cached picture can cover it), else cleared at once.
bool BeginScene() {
  const irr::video::SColor black(255, 0, 0, 0);
#if __has_include("engine/resources/frame_clear.h")
  return bv::TheFrameClear().BeginScene(g_Driver, g_SceneManager, black);
#else
  return g_Driver->beginScene(true, true, black);
#endif
}

// One frame of the game's loop; its work in ms (pump to swap). Paced: it
// ends no sooner than 1/75 s after it began.
double Frame(BvGame* game) {
  const double start = NowMs();
  g_System->wheel = 0.0f;
  g_System->PumpMessages();
  game->SetLastFrameMs(kStepMs);
  if (BeginScene()) {
    game->Update();
    if (g_SceneManager) g_SceneManager->drawAll();
    game->Render();
    game->DrawFade();
  }
  bv::FlushQuads(g_Driver);
  g_Driver->endScene();
  const double work = NowMs() - start;
  const double due = start + kStepMs;
  const double left = due - NowMs();
  if (left > 0) usleep(useconds_t(left * 1000.0));
  return work;
}

void Rest(BvGame* game, int frames) {
  double windowLongest = 0.0;
  int windowFrames = 0;
  for (int f = 0; f < frames && !g_Quit; ++f) {
    const double ms = Frame(game);
    if (game->GetGuiMode() != 0) continue;
    g_RestFrames.push_back(ms);
    windowLongest = std::max(windowLongest, ms);
    if (++windowFrames == kMeasuredFrames) {
      g_RestWindows.push_back(windowLongest);
      windowLongest = 0.0;
      windowFrames = 0;
    }
  }
}

void Open(BvGame* game, const Dialog& dialog, int round) {
  static BvAchievement achievement;
  std::strncpy(achievement.id, "achievematches", sizeof achievement.id - 1);
  intptr_t arg = dialog.arg;
  if (dialog.sceneArg) arg = reinterpret_cast<intptr_t>(game->GetCurrentScene());
  if (dialog.achievement) arg = reinterpret_cast<intptr_t>(&achievement);
  // Opened between frames, as an input handler or the board would.
  const double start = NowMs();
  game->ShowGui(dialog.number, dialog.mode, arg);
  const double opening = NowMs() - start;
  double longest = 0.0;
  int at = -1;
  std::string frames;
  std::string starts;
  for (int f = 0; f < kOpenFrames && !g_Quit; ++f) {
    if (f < kMeasuredFrames) starts += " " + std::to_string(NowMs() / 1000.0);
    double ms = Frame(game);
    // The opening call belongs to the frame that follows it.
    if (f == 0) ms += opening;
    if (f < kMeasuredFrames) frames += " " + std::to_string(int(ms * 10 + 0.5) / 10.0).substr(0, 5);
    if (f < kMeasuredFrames && ms > longest) {
      longest = ms;
      at = f;
    }
  }
  if (BvGui* gui = static_cast<BvGui*>(game->GetGui(dialog.number))) {
    if (game->GetGuiMode() != 0) gui->Hide();
    for (int f = 0; f < kCloseLimit && game->GetGuiMode() != 0 && !g_Quit; ++f) Frame(game);
    if (game->GetGuiMode() != 0) gui->Close(0);
  }
  std::printf("open %s %d %s %.2f %d (round %d)\n", g_Screen->key, dialog.number, dialog.name,
              longest, at, round);
  // QV_BENCH_TRACE=1: the measured frames one by one.
  if (getenv("QV_BENCH_TRACE"))
    std::printf("  at %.3f s, opening %.2f, frames:%s\n  starts:%s\n", start / 1000.0, opening,
                frames.c_str(), starts.c_str());
  std::fflush(stdout);
}

void RunBench(BvSystem& system) {
  BvGameHost host(&system);
  host.LoadSaveGame();
  BvGame* game = host.GetGame();
  game->SetupCamera();
  game->EnsureLoaded();
  game->ApplyMouseCapture();
  game->LoadGlobalData();
  // No tip page of its own in between the openings.
  if (BvProfile* profile = game->GetCurrentProfile()) profile->showHints = 0;
  for (int f = 0; f < kSettleFrames && !g_Quit; ++f) Frame(game);
  g_Reached = game->GetCurrentSceneNumber() == g_Screen->scene;
  if (!g_Reached) return;
  for (int round = 0; round < g_Openings && !g_Quit; ++round) {
    for (const Dialog& dialog : g_Screen->dialogs) {
      Rest(game, kRestFrames);
      Open(game, dialog, round);
    }
  }
  Rest(game, kRestFrames);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string key = argc > 1 ? argv[1] : "title";
  for (const Screen& screen : kScreens)
    if (key == screen.key) g_Screen = &screen;
  if (!g_Screen) {
    std::printf("usage: dialog_open_bench title|board|hidden [openings]\n");
    return 2;
  }
  if (argc > 2) g_Openings = std::max(1, std::atoi(argv[2]));
  // (in the system's temporary folder: $TMPDIR, else /tmp)
  std::string folder = (std::filesystem::temp_directory_path() / "quorvel_dialog_bench_XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  setenv("QUORVEL_START_SCENE", std::to_string(g_Screen->scene).c_str(), 1);
  setenv("QUORVEL_SEED", "515", 0);
  setenv("QUORVEL_MESSAGES", "stderr", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  ParseCommandLine(g_Screen->words);
  RunSystem(RunBench);
  std::filesystem::remove_all(folder);
  if (!g_Reached) {
    std::printf("screen %s (scene %d) not reached (run from the build folder, with DISPLAY)\n",
                g_Screen->key, g_Screen->scene);
    return 1;
  }
  std::vector<double> rest = g_RestFrames;
  std::sort(rest.begin(), rest.end());
  const double median = rest.empty() ? 0.0 : rest[rest.size() / 2];
  std::printf("median %s %.2f %zu\n", g_Screen->key, median, rest.size());
  std::vector<double> windows = g_RestWindows;
  std::sort(windows.begin(), windows.end());
  if (!windows.empty())
    std::printf("rest %s %.2f %.2f %zu\n", g_Screen->key, windows[windows.size() / 2],
                windows.back(), windows.size());
  return 0;
}
