/*
 * The handler only sets a sig_atomic_t flag; quit state combines that flag with a mark and an
 * optional poll.
 */
#include "engine/platform/quit_signal.h"

#include <atomic>
#include <csignal>

namespace bv {
namespace {

volatile std::sig_atomic_t g_quitSignal = 0;
QuitPoll g_quitPoll = nullptr;
std::atomic<bool> g_quitMarked{false};

void OnQuitSignal(int) { g_quitSignal = 1; }

}  // namespace

void InstallQuitSignalHandlers() {
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  // sa_flags stays 0, without SA_RESTART, so a blocking call cut by a signal fails with EINTR.
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalReceived() { return g_quitSignal != 0; }

void ClearQuitSignal() {
  g_quitSignal = 0;
  g_quitMarked = false;
}

void MarkQuitUnderWay() { g_quitMarked = true; }

bool QuitUnderWay() { return QuitSignalReceived() || g_quitMarked; }

void SetQuitPoll(QuitPoll poll) { g_quitPoll = poll; }

// Unlike QuitUnderWay, this ignores the mark and asks the poll instead.
bool QuitPending() { return QuitSignalReceived() || (g_quitPoll != nullptr && g_quitPoll()); }

}  // namespace bv
