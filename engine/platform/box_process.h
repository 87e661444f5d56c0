#pragma once
// Shows a desktop message box from a process of its own, so that a quit can
// close it: the game waits for the answer, but once a quit is under way
// (quit_signal.h) the box's process, and the one SDL shows the box from, are
// ended and the box counts as closed unanswered. Without a process to spare
// (fork refused) the box is shown here, as before.
#include <functional>

namespace bv {

// Runs ask() (which shows a box and returns the answer) in a child process
// and returns its answer; closedAnswer when a quit ended the box or the
// child ended without answering.
int AnswerInOwnProcess(const std::function<int()>& ask, int closedAnswer);

}  // namespace bv
