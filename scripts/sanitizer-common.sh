# Shared by scripts/test-sanitizers.sh and scripts/test-threads.sh, which
# source it: the build step, the reports folder, the suites that draw, and
# the verdict.

# Builds the tests in <folder> with the CMake <option> on, unless the step
# is "run"; ends the script after a "build" step.
sanitizer_build_step() {
  local step=$1 folder=$2 option=$3
  case "$step" in
    all|build|run) ;;
    *) echo "usage: $0 [build|run]" >&2; exit 2 ;;
  esac
  if [ "$step" != run ]; then
    cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-D$option=ON"
    cmake --build "$folder" -j"$(nproc)" --target quorvel_tests
  fi
  if [ "$step" = build ]; then exit 0; fi
}

# An empty reports folder, and the environment every sanitized run shares.
sanitizer_fresh_reports() {
  rm -rf "$1"
  mkdir -p "$1"
  export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
  export QUORVEL_MESSAGES="${QUORVEL_MESSAGES:-stderr}"
}

# A CTest pattern for the suites of the test files whose text matches the
# grep pattern; a parameterised suite's name comes after its
# instantiation's, as in ScreenDepths/BoardRenderSavings.
suites_of_files_matching() {
  local suites
  suites=$(grep -l "$1" tests/*/test_*.cpp \
    | xargs grep -ho 'TEST\(_F\|_P\)\?( *[A-Za-z0-9_]*' | sed 's/.*( *//' | sort -u | paste -sd'|')
  echo "^([A-Za-z0-9_]+/)?($suites)\\."
}

# The suites that open an X server and OpenGL.
drawing_suites() {
  suites_of_files_matching 'support/private_display.h\|support/private_x_server.h\|support/gl_texture_fixture.h'
}

# Prints every report in the folder; exits with 1 when there is one or the
# status says a test failed, else says the run was clean under the name.
sanitizer_verdict() {
  local reports=$1 status=$2 name=$3
  if compgen -G "$reports/*" > /dev/null; then
    echo "$name reports:" >&2
    for report in "$reports"/*; do
      echo "== $report" >&2
      cat "$report" >&2
    done
    status=1
  fi
  if [ "$status" -eq 0 ]; then echo "$name run: no reports, every test passed"; fi
  exit "$status"
}
