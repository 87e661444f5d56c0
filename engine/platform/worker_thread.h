#pragma once
// The edge of the game's worker threads (picture decoding, sound decoding).
// Nothing a worker does may end the game: a thread the system refuses is
// reported to the caller, which then does the work itself on its own
// thread, and what a job throws (std::bad_alloc from a large picture) is
// caught where the job runs, so the worker goes on with the next one.
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace bv {

// Tests only: what a worker meets (set before the workers start, read on
// every thread).
enum class WorkerFault {
  kNone,
  // Starting a thread throws std::system_error, as it does when the system
  // has no thread to give.
  kRefuseThreads,
  // Every job throws std::bad_alloc instead of running.
  kFailJobs,
};
void SetWorkerFaultForTesting(WorkerFault fault);
// Tests only: called on the worker before each job (null: nothing); it may
// block, count or throw.
using WorkerJobHook = void (*)();
void SetWorkerJobHookForTesting(WorkerJobHook hook);

namespace detail {
WorkerFault CurrentWorkerFault();
WorkerJobHook CurrentWorkerJobHook();
}  // namespace detail

// Runs one job on a worker thread; false when it threw (caught here).
template <typename Job>
bool RunWorkerJob(Job&& job) noexcept {
  try {
    if (WorkerJobHook hook = detail::CurrentWorkerJobHook()) hook();
    if (detail::CurrentWorkerFault() == WorkerFault::kFailJobs) throw std::bad_alloc();
    std::forward<Job>(job)();
    return true;
  } catch (...) {
    return false;
  }
}

// Starts body on a new thread held in thread; false, with thread left
// empty, when the system refuses one or memory runs short. Whatever body
// throws ends its thread there, never the game; a worker's loop should
// catch its jobs' failures itself (RunWorkerJob) so that it goes on.
template <typename Body>
bool StartWorkerThread(std::thread& thread, Body body) noexcept {
  try {
    if (detail::CurrentWorkerFault() == WorkerFault::kRefuseThreads)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    thread = std::thread([body = std::move(body)]() mutable {
      try {
        body();
      } catch (...) {
      }
    });
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace bv
