#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: `cutpath run` plays the
# main scene headless for 10 seconds of game time and prints the game's events.
# Extra words are passed to `cutpath run` (see `cutpath --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=${CUTPATH_BUILD:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCUTPATH_TESTS=OFF -DCUTPATH_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target cutpath
exec "$BUILD/app/cutpath" run --events "$@"
