#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window where there is
# a display (extra words go to `cutpath play`, e.g. `scripts/play.sh --level
# assets/levels/03.json`); where there is none, it runs the game headless for 10 seconds
# of game time printing its events (extra words go to `cutpath run`) and then writes a
# screenshot of the first level without any display, and says where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${CUTPATH_BUILD:-build}
CUTPATH=$(CUTPATH_BUILD="$BUILD" scripts/build-game.sh)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$CUTPATH" play "$@"
fi
echo "No display here: playing headless, then drawing a screenshot." >&2
"$CUTPATH" run --events "$@"
SHOT="$BUILD/screenshots/first-level.png"
mkdir -p "$(dirname "$SHOT")"
"$CUTPATH" screenshot --out "$SHOT" --at 1
echo "Screenshot of the first level: $(cd "$(dirname "$SHOT")" && pwd)/$(basename "$SHOT")"
