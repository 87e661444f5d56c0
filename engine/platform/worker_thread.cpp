/*
 * Keeps the test fault and job hook as atomics, read by the header's templates at each thread
 * start and job.
 */
#include "engine/platform/worker_thread.h"

#include <atomic>

namespace bv {
namespace {

std::atomic<WorkerFault> g_Fault{WorkerFault::kNone};
std::atomic<WorkerJobHook> g_JobHook{nullptr};

}  // namespace

void SetWorkerFaultForTesting(WorkerFault fault) { g_Fault.store(fault); }

void SetWorkerJobHookForTesting(WorkerJobHook hook) { g_JobHook.store(hook); }

namespace detail {

WorkerFault CurrentWorkerFault() { return g_Fault.load(std::memory_order_relaxed); }

WorkerJobHook CurrentWorkerJobHook() { return g_JobHook.load(); }

}  // namespace detail
}  // namespace bv
