#!/usr/bin/env bash
# Draws the page's icons (app/web/icons/) from the game itself, as scripts/make-icon.sh draws
# the desktop's: packaging/icon-scene.json through `cutpath screenshot`, without a display.
#   icon-192.png, icon-512.png   the manifest's icons
#   apple-touch-icon.png         180 x 180, what iOS puts on the home screen
#   icon-maskable-512.png        the scene seen from farther back (a wider field of view), so
#                                that what matters lies in the middle 80 % a launcher's mask keeps
# Run by hand when the hero or the scene changes; the PNGs are kept in git.
# CUTPATH=/path/to/cutpath uses that program instead of building one.
set -euo pipefail
cd "$(dirname "$0")/.."
CUTPATH=${CUTPATH:-$(scripts/build-game.sh)}
OUT=app/web/icons
mkdir -p "$OUT"
shot() { "$CUTPATH" screenshot --scene "$1" --assets assets --screen "$2x$2" --at 0.5 --out "$OUT/$3"; }
shot packaging/icon-scene.json 192 icon-192.png
shot packaging/icon-scene.json 512 icon-512.png
shot packaging/icon-scene.json 180 apple-touch-icon.png
wide=$(mktemp --suffix=.json)
trap 'rm -f "$wide"' EXIT
sed 's/"fieldOfView": 40/"fieldOfView": 56/' packaging/icon-scene.json >"$wide"
grep -q '"fieldOfView": 56' "$wide" || { echo "web-icons: the icon scene's camera has no \"fieldOfView\": 40 to widen" >&2; exit 1; }
shot "$wide" 512 icon-maskable-512.png
ls -l "$OUT" >&2
