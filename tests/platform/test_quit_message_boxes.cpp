// Message boxes on a desktop of the test's own: none opens once a quit is
// under way, and one open when the quit comes closes. Kept apart from the headless message box tests, as it needs an
// X server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/choice_box.h"
#include "engine/platform/message_box.h"
#include "engine/platform/quit_signal.h"
#include "support/child_process.h"
#include "support/null_video.h"
#include "support/private_x_server.h"

namespace {

// Longest a child showing a message may take once a quit is under way, and
// longest wait for the box of one that has none (milliseconds).
constexpr int kChildTimeoutMs = 20000;

// Prints the boxes' windows on the display; fails when there is none. (The
// boxes name themselves in UTF-8 only, which xdotool's search does not read.)
constexpr const char* kBoxesShown = "xwininfo -root -tree | grep -E '\"(Alert|Question)\"'";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A game asked to end (SIGTERM, Ctrl+C, its window closed) must not wait for
// a click: on a desktop where boxes open (the interactive mode, a display of
// the test's own), an alert raised after the quit goes to stderr only and a
// question is answered as closed. Without a quit the same alert opens its
// box, which shows that the test would see one.
TEST(QuitMessageBoxes, OnceAQuitIsUnderWayNoBoxOpens) {
  bv::test::PrivateXServer server;
  ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
  struct Case {
    const char* what;
    void (*quit)();
    bool boxOpens;
  };
  const Case cases[] = {
      {"SIGTERM", [] { raise(SIGTERM); }, false},
      {"Ctrl+C", [] { raise(SIGINT); }, false},
      {"window closed", [] { bv::MarkQuitUnderWay(); }, false},
      {"no quit", [] {}, true},
  };
  constexpr int kYes = 1, kNo = 2;
  const std::string output = bv::test::MakeTempFolder("message_box_quit") + "/stderr.txt";
  for (const Case& c : cases) {
    const pid_t pid = fork();
    if (pid == 0) {
      // A group of its own: the box's own helper process goes with it.
      setpgid(0, 0);
      const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 2) < 0) _exit(100);
      setenv("DISPLAY", server.Display().c_str(), 1);
      bv::SetMessageBoxMode(bv::MessageBoxMode::Interactive);
      bv::InstallQuitSignalHandlers();
      c.quit();
      bv::ShowMessageBox("Alert", "Could not write the save file");
      _exit(bv::ShowChoiceBox("Question", "Play?", {{kYes, "Yes"}, {kNo, "No"}}, kYes, kNo));
    }
    ASSERT_GT(pid, 0);
    setpgid(pid, pid);
    if (c.boxOpens) {
      const std::string box = bv::test::RunOn(
          server.Display(), "for i in $(seq 200); do " + std::string(kBoxesShown) +
                                " && break; sleep 0.1; done");
      EXPECT_FALSE(box.empty()) << c.what << ": no box opened, so none would be seen";
      kill(-pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      continue;
    }
    const int answer = bv::test::WaitForExit(pid, kChildTimeoutMs);
    // Looked for before the group ends: a box still open goes with it.
    const std::string boxes = bv::test::RunOn(server.Display(), kBoxesShown);
    kill(-pid, SIGKILL);
    EXPECT_EQ(answer, kNo) << c.what << " (-1: it waited for a click)";
    EXPECT_EQ(boxes, "") << c.what << ": a box opened";
    const std::string printed = ReadAll(output);
    EXPECT_NE(printed.find("[Alert] Could not write the save file"), std::string::npos)
        << c.what << ": " << printed;
    EXPECT_NE(printed.find("[Question] Play?"), std::string::npos) << c.what << ": " << printed;
  }
}

// A box already open when the quit comes (the player gone, the desktop
// ending the session) closes: the game goes on to end instead of waiting for
// a click, with the question answered as closed.
TEST(QuitMessageBoxes, ABoxOpenWhenTheQuitComesCloses) {
  bv::test::PrivateXServer server;
  ASSERT_TRUE(server.Ok()) << "Xvfb did not start";
  constexpr int kYes = 1, kNo = 2, kAlertClosed = 42;
  struct Case {
    const char* what;
    int (*ask)();
    int answer;
  };
  const Case cases[] = {
      {"an alert",
       [] {
         bv::ShowMessageBox("Alert", "Could not write the save file");
         return kAlertClosed;
       },
       kAlertClosed},
      {"a question",
       [] { return bv::ShowChoiceBox("Question", "Play?", {{kYes, "Yes"}, {kNo, "No"}}, kYes, kNo); },
       kNo},
  };
  for (const Case& c : cases) {
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      setenv("DISPLAY", server.Display().c_str(), 1);
      bv::SetMessageBoxMode(bv::MessageBoxMode::Interactive);
      bv::InstallQuitSignalHandlers();
      _exit(c.ask());
    }
    ASSERT_GT(pid, 0);
    setpgid(pid, pid);
    const std::string box = bv::test::RunOn(
        server.Display(), "for i in $(seq 200); do " + std::string(kBoxesShown) + " && break; sleep 0.1; done");
    EXPECT_FALSE(box.empty()) << c.what << ": no box opened, so the quit closed none";
    kill(pid, SIGTERM);
    const int answer = bv::test::WaitForExit(pid, kChildTimeoutMs);
    // The server drops the box's window once it has seen its process go,
    // which on a busy machine may come a moment after the game ended.
    const std::string boxes = bv::test::RunOn(
        server.Display(), "for i in $(seq 50); do " + std::string(kBoxesShown) + " > /dev/null || break; sleep 0.1; done; " +
                                std::string(kBoxesShown));
    kill(-pid, SIGKILL);
    EXPECT_EQ(answer, c.answer) << c.what << " (-1: it waited for a click)";
    EXPECT_EQ(boxes, "") << c.what << ": the box stayed open";
  }
}

}  // namespace
