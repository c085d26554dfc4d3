#!/usr/bin/env bash
# Installs what is missing, then builds and tests: Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer, then Release (optimised, warnings as errors, as players get
# it), then the web page with its tests in headless Chromium (scripts/web.sh test).
# Build folders: $CUTPATH_TEST_BUILD (default build-test) and the same name with -release
# after it; $JOBS parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=${CUTPATH_TEST_BUILD:-build-test}
JOBS=${JOBS:-$(nproc)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# build_and_test FOLDER CMAKE-OPTIONS...
build_and_test() {
  local folder=$1
  shift
  echo "== $folder: $*" >&2
  cmake -S . -B "$folder" -DCUTPATH_BENCH=ON "$@" >/dev/null
  cmake --build "$folder" -j "$JOBS"
  ctest --test-dir "$folder" --output-on-failure -j "$JOBS"
}

build_and_test "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCUTPATH_SANITIZE=ON
build_and_test "$BUILD-release" -DCMAKE_BUILD_TYPE=Release -DCUTPATH_SANITIZE=OFF

# The page: the web build and its browser tests. The headless page's event lines are
# held to this build's `cutpath run`.
CUTPATH_BIN="$(cd "$BUILD" && pwd)/app/cutpath" CUTPATH_ASSETS="$(pwd)/assets" JOBS="$JOBS" scripts/web.sh test
