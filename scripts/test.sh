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

# build_and_test FOLDER CMAKE-OPTIONS...: configures, builds and runs ctest; prints each step's time.
# It builds with Ninja where it is installed (install-deps.sh installs it): Ninja starts a target's
# compiles before the libraries it links are archived, which keeps both cores of a small machine
# busy. A folder made earlier with Makefiles keeps them (CMake refuses to switch).
build_and_test() {
  local folder=$1 start generator=()
  shift
  if command -v ninja >/dev/null 2>&1 && [ ! -f "$folder/Makefile" ]; then
    generator=(-G Ninja)
  fi
  echo "== $folder: $*" >&2
  start=$(date +%s)
  cmake -S . -B "$folder" "${generator[@]}" "$@" >/dev/null
  cmake --build "$folder" -j "$JOBS"
  echo "== $folder: built in $(($(date +%s) - start)) s" >&2
  start=$(date +%s)
  ctest --test-dir "$folder" --output-on-failure -j "$JOBS"
  echo "== $folder: tested in $(($(date +%s) - start)) s" >&2
}

# The sanitizer build keeps line tables only (-g1): its reports still name file, line and
# function, and it compiles in about two thirds of the time of full debug information. It is
# optimised for debugging (-Og): it compiles as fast as -O0 and its tests run in about half the
# CPU time. The benchmarks are no tests: the Release build compiles them (and is the build they
# are for).
build_and_test "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCUTPATH_SANITIZE=ON -DCUTPATH_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -Og" "-DCMAKE_C_FLAGS_DEBUG=-g1 -Og"
build_and_test "$BUILD-release" -DCMAKE_BUILD_TYPE=Release -DCUTPATH_SANITIZE=OFF -DCUTPATH_BENCH=ON

# The page: the web build and its browser tests. The headless page's event lines are
# held to this build's `cutpath run`.
start=$(date +%s)
CUTPATH_BIN="$(cd "$BUILD" && pwd)/app/cutpath" CUTPATH_ASSETS="$(pwd)/assets" JOBS="$JOBS" scripts/web.sh test
echo "== web: built and tested in $(($(date +%s) - start)) s" >&2
