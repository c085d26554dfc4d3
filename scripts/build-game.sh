#!/usr/bin/env bash
# Installs what is missing and builds the game program alone (Release, no tests or
# benchmarks) in $CUTPATH_BUILD (default build/) with $JOBS jobs (default: all cores).
# Prints the program's path on stdout; the build's own output goes to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
BUILD=${CUTPATH_BUILD:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCUTPATH_TESTS=OFF -DCUTPATH_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target cutpath >&2
echo "$(cd "$BUILD/app" && pwd)/cutpath"
