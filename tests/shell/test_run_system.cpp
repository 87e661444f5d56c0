#include "engine/shell/run_system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/message_box.h"
#include "engine/platform/quit_signal.h"
#include "engine/shell/globals.h"
#include "engine/shell/system.h"
#include "support/child_process.h"
#include "support/null_video.h"
#include "support/private_x_server.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

int g_sessions = 0;
bool g_sawDisplay = false;

void CountingSession(BvSystem& system) {
  ++g_sessions;
  g_sawDisplay = g_System == &system && system.displayReady && g_TimerReady;
  // As after an Alt+Enter: the mode actually used is what gets stored.
  system.config.musicVolume = 35;
}

class RunSystemTest : public ::testing::Test {
 protected:
  RunSystemTest() {
    bv::SetMessageBoxMode(bv::MessageBoxMode::Capture);
    bv::ClearShownMessages();
    g_sessions = 0;
    g_sawDisplay = false;
  }
  ~RunSystemTest() override { g_TimerReady = false; }
  std::string home = bv::test::MakeTempFolder("run_system");
  bv::test::ScopedEnv dataHome{"XDG_DATA_HOME", home.c_str()};
  fs::path configFile = fs::path(home) / "brasvolt" / "quorvel" / "config.dat";
};

TEST_F(RunSystemTest, RunsTheSessionAndWritesTheConfiguration) {
  bv::test::ScopedEnv nullDriver("QUORVEL_NULL_DRIVER", "1");
  RunSystem(CountingSession);
  EXPECT_EQ(g_sessions, 1);
  EXPECT_TRUE(g_sawDisplay);
  EXPECT_TRUE(bv::ShownMessages().empty());
  EXPECT_EQ(g_System, nullptr);
  ASSERT_TRUE(fs::exists(configFile));
  EXPECT_EQ(fs::file_size(configFile), 24u);
  EXPECT_EQ(bv::ReadConfigFile().musicVolume, 35);
}

TEST_F(RunSystemTest, DisplayFailureShowsItsErrorAndWritesNothing) {
  bv::test::ScopedEnv realDriver("QUORVEL_NULL_DRIVER", nullptr);
  bv::test::ScopedEnv noServer("DISPLAY", ":9999");
  RunSystem(CountingSession);
  EXPECT_EQ(g_sessions, 0);
  ASSERT_EQ(bv::ShownMessages().size(), 1u);
  EXPECT_EQ(bv::ShownMessages()[0].caption, "Error");
  EXPECT_EQ(bv::ShownMessages()[0].text,
            "Failed to initialize display mode, please make sure you have DirectX 9 or later "
            "installed on your computer.");
  EXPECT_FALSE(g_TimerReady);
  EXPECT_FALSE(fs::exists(configFile));
  EXPECT_EQ(g_System, nullptr);
}

// Stored settings the device can't be made with: the start falls back to a
// window with OpenGL, and that is what the configuration then holds.
TEST_F(RunSystemTest, FailingStoredSettingsFallBackToAWindowWithOpenGL) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "no DISPLAY";
  bv::test::ScopedEnv realDriver("QUORVEL_NULL_DRIVER", nullptr);
  BvSystem system;
  g_System = &system;
  system.config.fullScreen = 1;
  // Set in memory, past the file reader's check: a type no device has.
  system.config.driverType = 77;
  EXPECT_TRUE(bv::OpenStartDisplay(system));
  EXPECT_EQ(system.config.fullScreen, 0);
  EXPECT_EQ(system.config.driverType, bv::kDriverOpenGL);
  EXPECT_TRUE(system.displayReady);
  g_System = nullptr;
}

// A damaged "config.dat" (driver type 77) starts the game and is replaced by
// one that starts too.
TEST_F(RunSystemTest, DamagedDriverTypeStartsAndIsRewritten) {
  bv::test::ScopedEnv nullDriver("QUORVEL_NULL_DRIVER", "1");
  BvConfig damaged;
  damaged.fullScreen = 0;
  damaged.driverType = 77;
  ASSERT_TRUE(bv::WriteConfigFile(damaged));
  const bv::ConfigBytes damagedBytes = bv::EncodeConfig(damaged);
  RunSystem(CountingSession);
  EXPECT_EQ(g_sessions, 1);
  // The damaged file is kept as it was, and the player told where.
  ASSERT_EQ(bv::ShownMessages().size(), 1u);
  EXPECT_NE(bv::ShownMessages()[0].text.find("config.dat.bad"), std::string::npos);
  std::ifstream kept(configFile.string() + ".bad", std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(kept), {}),
            std::vector<uint8_t>(damagedBytes.begin(), damagedBytes.end()));
  ASSERT_EQ(fs::file_size(configFile), 24u);
  EXPECT_EQ(bv::ReadConfigFile().driverType, BvConfig().driverType);
}

// Longest a game asked to end may take to do so in these tests
// (milliseconds): a bound on a hung child, far above what ending takes.
constexpr int kEndTimeoutMs = 20000;

// The quits of a session, each as the player or the desktop makes it.
void EndByTerm(BvSystem&) { raise(SIGTERM); }
void EndByCtrlC(BvSystem&) { raise(SIGINT); }
void EndByClosingTheWindow(BvSystem& system) { system.CloseWindow(); }

// A game asked to end whose settings cannot be written (here a size limit on
// files, as a full disk): the alert of the shutdown goes to stderr, no box
// opens on the desktop (a display of the test's own, where boxes would
// open), and the game ends.
TEST_F(RunSystemTest, AfterAQuitAFailedSettingsWriteWaitsForNoClick) {
  bv::test::PrivateXServer server;
  ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
  struct Case {
    const char* what;
    bv::SessionRunner session;
  };
  const Case cases[] = {
      {"SIGTERM", EndByTerm},
      {"Ctrl+C", EndByCtrlC},
      {"window closed", EndByClosingTheWindow},
  };
  for (const Case& c : cases) {
    // stderr goes through a pipe: a file would be cut short by the limit.
    int printedPipe[2];
    ASSERT_EQ(pipe(printedPipe), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      // A group of its own: a box's helper process goes with it.
      setpgid(0, 0);
      if (dup2(printedPipe[1], 2) < 0) _exit(100);
      close(printedPipe[0]);
      setenv("DISPLAY", server.Display().c_str(), 1);
      setenv("QUORVEL_NULL_DRIVER", "1", 1);
      signal(SIGXFSZ, SIG_IGN);
      const rlimit small{10, 10};
      if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(101);
      bv::SetMessageBoxMode(bv::MessageBoxMode::Interactive);
      RunSystem(c.session);
      _exit(0);
    }
    ASSERT_GT(pid, 0);
    setpgid(pid, pid);
    close(printedPipe[1]);
    const int code = bv::test::WaitForExit(pid, kEndTimeoutMs);
    // Looked for before the group ends: a box still open goes with it.
    const std::string boxes =
        bv::test::RunOn(server.Display(), "xwininfo -root -tree | grep '\"Alert\"'");
    kill(-pid, SIGKILL);
    EXPECT_EQ(code, 0) << c.what << " (-1: the game waited for a click)";
    EXPECT_EQ(boxes, "") << c.what << ": a box opened";
    fcntl(printedPipe[0], F_SETFL, O_NONBLOCK);
    std::string printed;
    char buffer[4096];
    for (ssize_t n; (n = read(printedPipe[0], buffer, sizeof buffer)) > 0;)
      printed.append(buffer, size_t(n));
    close(printedPipe[0]);
    EXPECT_NE(printed.find("[Alert] Could not write the settings file"), std::string::npos)
        << c.what << ": " << printed;
  }
}

}  // namespace
