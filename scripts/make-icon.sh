#!/usr/bin/env bash
# Draws the desktop icon, packaging/cutpath.png (256 x 256), from the game itself: the
# scene packaging/icon-scene.json through `cutpath screenshot`, without any display.
# Run by hand when the hero or the scene changes; the PNG is kept in git.
set -euo pipefail
cd "$(dirname "$0")/.."
CUTPATH=$(scripts/build-game.sh)
"$CUTPATH" screenshot --scene packaging/icon-scene.json --assets assets --screen 256x256 --at 0.5 \
  --out packaging/cutpath.png
