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
SEED=1       # the run's generator (chips, shakes, poses): the same plays and pictures every time
LIMIT=30     # game seconds a level may take
SETTLED=1.6  # seconds from a level's outcome until its screen has popped in and settled
OUT="$BUILD/play"
rm -rf "$OUT"
mkdir -p "$OUT"

# The level files of the level manager's full list in assets/scenes/main.json, in play order.
scene_levels() {
  awk '/"levels": \[/ { inside = 1; next } inside && /\]/ { exit } inside' assets/scenes/main.json |
    grep -o '@levels/[^"]*' | sed 's|^@|assets/|'
}

# The game time of the first event named $1 in the event lines on stdin ("" when none).
event_time() { sed -n "s/.*\"event\":\"$1\".*\"time\":\([0-9.]*\).*/\1/p" | head -n 1; }

# A picture at $1; the rest are options of `cutpath screenshot`. Its log is shown only on failure.
shot() {
  local out=$1 log
  shift
  if ! log=$("$CUTPATH" screenshot --seed "$SEED" --screen "$SIZE" --out "$out" "$@" 2>&1); then
    echo "$log" >&2
    return 1
  fi
}

echo "No display here: playing every level with its solution, headless." >&2
levels=$(scene_levels)
total=0 won=0 seconds=0 pictures=()
for level in $levels; do
  n=$(basename "$level" .json)
  solution="${level%.json}.solution.jsonl"
  total=$((total + 1))
  events=$("$CUTPATH" run --seed "$SEED" --level "$level" --input "$solution" --seconds "$LIMIT" --events "$@" \
    2>/dev/null | grep -v '"event":"frame"' || true)
  cuts=$(grep -c '"event":"cut_made"' <<<"$events" || true)
  [ "$cuts" = 1 ] && plural="" || plural="s"
  at=$(event_time level_completed <<<"$events")
  if [ -n "$at" ]; then
    won=$((won + 1))
    seconds=$(awk "BEGIN { print $seconds + $at }")
    printf '%2d %s: won in %.1f s with %d cut%s\n' "$total" "$level" "$at" "$cuts" "$plural"
  else
    at=$(event_time level_not_passed <<<"$events")
    if [ -n "$at" ]; then
      printf '%2d %s: NOT WON, lost at %.1f s after %d cut%s\n' "$total" "$level" "$at" "$cuts" "$plural"
    else
      at=$LIMIT
      printf '%2d %s: NOT WON in %d s (%d cut%s)\n' "$total" "$level" "$LIMIT" "$cuts" "$plural"
    fi
  fi
  shot "$OUT/$n-start.png" --level "$level" --at 0.3
  shot "$OUT/$n-end.png" --level "$level" --input "$solution" --at "$(awk "BEGIN { print $at + $SETTLED }")"
  pictures+=("$OUT/$n-start.png" "$OUT/$n-end.png")
done
printf '%d of %d levels won with their solutions, in %.1f s of game time in all\n' "$won" "$total" "$seconds"

SHEET="$OUT/contact-sheet.png"
"$CUTPATH" sheet --out "$SHEET" --columns 6 --title "Cutpath: every level at its start and its end" "${pictures[@]}"
echo "Contact sheet of every level (start and end): $(cd "$OUT" && pwd)/$(basename "$SHEET")"
[ "$won" = "$total" ]
