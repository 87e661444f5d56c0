// A game asked to end on a desktop where boxes would open (a display of the
// test's own): a failed settings write at the end waits for no click. Kept
// apart from the headless start-up tests, as it needs an X server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/platform/message_box.h"
#include "engine/platform/quit_signal.h"
#include "engine/shell/run_system.h"
#include "engine/shell/system.h"
#include "support/child_process.h"
#include "support/null_video.h"
#include "support/private_x_server.h"
#include "support/scoped_env.h"

namespace {

class QuitUnderWay : public ::testing::Test {
 protected:
  std::string home = bv::test::MakeTempFolder("quit_under_way");
  bv::test::ScopedEnv dataHome{"XDG_DATA_HOME", home.c_str()};
};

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
TEST_F(QuitUnderWay, AFailedSettingsWriteWaitsForNoClick) {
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
