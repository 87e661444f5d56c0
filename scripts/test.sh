#!/usr/bin/env bash
# Installs, builds and runs every test. Tests that need a window share one
# virtual X server; sound goes to OpenAL Soft's silent driver unless the
# caller chose another.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step's end, in seconds since the start: where the run's time goes.
step_done() { echo "== $1 at $SECONDS s"; }
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
step_done "plain build"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export QUORVEL_MESSAGES="${QUORVEL_MESSAGES:-stderr}"
# The sanitizer builds (address and undefined behaviour, then thread)
# compile beside the plain pass at the lowest priority, so the pass keeps
# the cores it needs and the builds take what is left. Once the pass is
# over, they are stopped and started again at normal priority: make goes
# on from the files it had finished. (Niced for its whole length, beside
# any other busy process a build got almost nothing: a fifth of it after
# twenty minutes beside a busy loop on every core.) They run in a process
# group of their own (job control, just for its start), so that stopping
# them stops their compilers too. They are not started under setsid: that
# would put them in a scheduling group of their own, and the kernel's
# automatic grouping shares the cores evenly between such groups whatever
# the nice value of the processes in them. Their output is shown after the
# pass.
asan_log=build/sanitizer-build.log
tsan_log=build/thread-sanitizer-build.log
set -m
nice -n 19 bash -c "bash scripts/test-sanitizers.sh build > $asan_log 2>&1;
  bash scripts/test-threads.sh build > $tsan_log 2>&1" &
asan_build=$!
set +m
stop_asan_build() { kill -TERM -- "-$asan_build" 2> /dev/null || true; }
trap stop_asan_build EXIT
plain=0
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
  ctest --test-dir build --output-on-failure -j"$(nproc)" || plain=$?
step_done "plain pass"
built=0
tsan_built=0
stop_asan_build
wait "$asan_build" || true
# Their make and compilers end a moment after the script: none may still
# write into build-asan/ or build-tsan/ when the builds start again.
while kill -0 -- "-$asan_build" 2> /dev/null; do sleep 0.2; done
trap - EXIT
# A build that had already finished only checks its files again here.
echo "== the plain pass is over: on at normal priority" | tee -a "$asan_log" >> "$tsan_log"
bash scripts/test-sanitizers.sh build >> "$asan_log" 2>&1 || built=$?
step_done "sanitizer build"
bash scripts/test-threads.sh build >> "$tsan_log" 2>&1 || tsan_built=$?
step_done "thread sanitizer build"
cat "$asan_log" "$tsan_log"
if [ "$plain" -ne 0 ]; then
  echo "plain test pass failed" >&2
  exit "$plain"
fi
if [ "$built" -ne 0 ]; then
  echo "sanitizer build failed" >&2
  exit "$built"
fi
if [ "$tsan_built" -ne 0 ]; then
  echo "thread sanitizer build failed" >&2
  exit "$tsan_built"
fi
# The address and undefined-behaviour sanitizer passes, then the thread
# sanitizer pass (docs/testing.md, "The sanitizer passes"): any report, like
# any failed test, fails the run.
status=0
bash scripts/test-sanitizers.sh run || status=$?
step_done "sanitizer passes"
bash scripts/test-threads.sh run || status=1
step_done "thread sanitizer pass"
exit "$status"
