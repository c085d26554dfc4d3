#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the tests; then builds the page and runs its
# tests in headless Chromium (scripts/web.sh test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=${CUTPATH_TEST_BUILD:-build-test}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCUTPATH_SANITIZE=ON -DCUTPATH_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"

# The page: the web build and its browser tests. The headless page's event lines are
# held to this build's `cutpath run`.
CUTPATH_BIN="$(cd "$BUILD" && pwd)/app/cutpath" CUTPATH_ASSETS="$(pwd)/assets" JOBS="$JOBS" scripts/web.sh test
