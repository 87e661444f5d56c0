#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer in build-tsan/ and runs the tests
# that start the game's own threads: the picture decoder's and the sound
# decoder's (every test that makes a system object or a sound manager on
# the real backend starts the latter). Those are the tests that draw
# nothing, run without DISPLAY, as the sanitizer script's first pass runs
# them; the tests that draw through OpenGL stay out, as Mesa's renderer
# threads are not built with the sanitizer and only make noise. Every
# process writes its reports to build-tsan/thread-reports/ (test programs
# and the children they start); any report, like any failed test, fails
# the run; nothing is suppressed. (Beside Mesa, under a virtual X server,
# the sanitizer reported races and lock-order inversions inside Mesa and
# Xlib, and a drawing test hung.) With "build" it only builds, with "run" it only runs the tests of an
# earlier build (as scripts/test.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer-common.sh
sanitizer_build_step "${1:-all}" build-tsan QV_TSAN

reports="$PWD/build-tsan/thread-reports"
sanitizer_fresh_reports "$reports"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$reports/tsan"

status=0
env -u DISPLAY ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" \
  -E "^e2e_|^content\\.|$(drawing_suites)" || status=1
sanitizer_verdict "$reports" "$status" "thread sanitizer"
