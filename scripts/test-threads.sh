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
step="${1:-all}"
case "$step" in
  all|build|run) ;;
  *) echo "usage: $0 [build|run]" >&2; exit 2 ;;
esac
if [ "$step" != run ]; then
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON
  cmake --build build-tsan -j"$(nproc)" --target quorvel_tests
fi
[ "$step" = build ] && exit 0

reports="$PWD/build-tsan/thread-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export QUORVEL_MESSAGES="${QUORVEL_MESSAGES:-stderr}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$reports/tsan"

# Suites that open an X server and OpenGL, found from the test files (as
# scripts/test-sanitizers.sh finds them).
display_suites=$(grep -l 'support/private_display.h\|support/private_x_server.h\|support/gl_texture_fixture.h' tests/*/test_*.cpp \
  | xargs grep -ho 'TEST\(_F\|_P\)\?( *[A-Za-z0-9_]*' | sed 's/.*( *//' | sort -u | paste -sd'|')

status=0
# (A parameterised suite's name comes after its instantiation's, as in
# ScreenDepths/BoardRenderSavings.)
env -u DISPLAY ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" \
  -E "^e2e_|^content\\.|^([A-Za-z0-9_]+/)?($display_suites)\\." || status=1

if compgen -G "$reports/*" > /dev/null; then
  echo "thread sanitizer reports:" >&2
  for report in "$reports"/*; do
    echo "== $report" >&2
    cat "$report" >&2
  done
  status=1
fi
[ "$status" -eq 0 ] && echo "thread sanitizer run: no reports, every test passed"
exit "$status"
