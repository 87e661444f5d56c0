#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them in two passes, without and then with a display;
# any report or failed test fails the run. "build" only builds, "run" only
# runs. What each pass runs and why: docs/testing.md, "The sanitizer passes".
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer-common.sh
sanitizer_build_step "${1:-all}" build-asan QV_SANITIZE

reports="$PWD/build-asan/sanitizer-reports"
sanitizer_fresh_reports "$reports"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
asan="halt_on_error=1:detect_stack_use_after_return=1:log_path=$reports/asan"

drawing="^e2e_|$(drawing_suites)"
# Suites with tests that skip themselves without DISPLAY run in both passes.
with_display="$drawing|$(suites_of_files_matching 'getenv("DISPLAY")')"
# The whole-game scenarios (CTest label whole_game) play for a quarter of
# an hour under the sanitizers; every screen they pass is also driven by a
# shorter scenario that runs here. The content checks (content.*) are
# Python reading the generated data, the same as the plain build's: they
# would only repeat the plain pass.

status=0
ASAN_OPTIONS="$asan:detect_leaks=1" env -u DISPLAY \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E "$drawing|^content\\." || status=1
# The scenarios draw at the display's rate and wait on it: four side by
# side (two processors each) kept half of the cores busy, so this pass
# runs twice as many.
ASAN_OPTIONS="$asan:detect_leaks=0" xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
  ctest --test-dir build-asan --output-on-failure -j"$((2 * $(nproc)))" -R "$with_display" -LE whole_game || status=1

sanitizer_verdict "$reports" "$status" "sanitizer"
