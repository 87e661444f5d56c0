#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer in build-tsan/ and runs, without a
# display, those that draw nothing (the game's own threads among them); any
# report or failed test fails the run. "build" only builds, "run" only runs.
# See docs/testing.md, "The sanitizer passes".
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
