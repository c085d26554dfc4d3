#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window where there is
# a display (extra words go to `cutpath play`, e.g. `scripts/play.sh --level
# assets/levels/03.json`); where there is none, it runs the game headless for 10 seconds
# of game time printing its events (extra words go to `cutpath run`) and then writes a
# screenshot of the first level without any display, and says where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=${CUTPATH_BUILD:-build}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCUTPATH_TESTS=OFF -DCUTPATH_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target cutpath
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD/app/cutpath" play "$@"
fi
echo "No display here: playing headless, then drawing a screenshot." >&2
"$BUILD/app/cutpath" run --events "$@"
SHOT="$BUILD/screenshots/first-level.png"
mkdir -p "$(dirname "$SHOT")"
"$BUILD/app/cutpath" screenshot --out "$SHOT" --at 1
echo "Screenshot of the first level: $(cd "$(dirname "$SHOT")" && pwd)/$(basename "$SHOT")"
