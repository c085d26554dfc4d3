#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it.
#
# Where there is a display it opens the game in a window (extra words go to `cutpath play`,
# e.g. `scripts/play.sh --level assets/levels/03.json`).
#
# Where there is none it plays every level of the main scene's full list in order, headless,
# each with its own solution (NN.solution.jsonl), printing one line a level ("won in T s
# with N cuts") and a summary; then it draws a contact sheet of every level at its start
# and at its end (`cutpath screenshot`, `cutpath sheet`, no display needed) and says where.
# Extra words go to each level's `cutpath run` (e.g. `--screen 720x1280`). The exit code is
# 1 when a level is not won.
#
# CUTPATH_BUILD names the build folder (default build), CUTPATH_SHEET_SIZE the size of each
# picture on the sheet (default 270x480, a quarter of the 1080x1920 phone screen).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${CUTPATH_BUILD:-build}
CUTPATH=$(CUTPATH_BUILD="$BUILD" scripts/build-game.sh)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$CUTPATH" play "$@"
fi

SIZE=${CUTPATH_SHEET_SIZE:-270x480}
