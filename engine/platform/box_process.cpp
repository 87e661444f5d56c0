#include "engine/platform/box_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "engine/platform/quit_signal.h"

namespace bv {
namespace {

// How often the waiting game looks for the answer or a quit (milliseconds):
// well under the second a quit may take.
constexpr long kPollMs = 20;

void SleepPoll() {
  timespec pause{0, kPollMs * 1000000L};
  nanosleep(&pause, nullptr);  // a signal cutting it short is fine
}

[[noreturn]] void AnswerAndEnd(int answerPipe, const std::function<int()>& ask) {
  // A group of its own, so that ending it ends SDL's box process too; and
  // gone with the game should the game die first.
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int answer = ask();
  ssize_t written;
  do {
    written = write(answerPipe, &answer, sizeof answer);
  } while (written < 0 && errno == EINTR);
  _exit(0);
}

}  // namespace

int AnswerInOwnProcess(const std::function<int()>& ask, int closedAnswer) {
  int answerPipe[2];
  if (pipe(answerPipe) != 0) return ask();
  const pid_t child = fork();
  if (child < 0) {
    close(answerPipe[0]);
    close(answerPipe[1]);
    return ask();
  }
  if (child == 0) {
    close(answerPipe[0]);
    AnswerAndEnd(answerPipe[1], ask);
  }
  close(answerPipe[1]);
  // Set from both sides: the kill below must reach the group whichever ran first.
  setpgid(child, child);
  int status = 0;
  bool ended = false;
  while (!ended) {
    const pid_t waited = waitpid(child, &status, WNOHANG);
    if (waited == child || (waited < 0 && errno != EINTR)) {
      ended = true;
    } else if (QuitUnderWay()) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      close(answerPipe[0]);
      return closedAnswer;
    } else {
      SleepPoll();
    }
  }
  int answer = closedAnswer;
  ssize_t got;
  do {
    got = read(answerPipe[0], &answer, sizeof answer);
  } while (got < 0 && errno == EINTR);
  close(answerPipe[0]);
  return got == static_cast<ssize_t>(sizeof answer) ? answer : closedAnswer;
}

}  // namespace bv
