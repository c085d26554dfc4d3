#!/usr/bin/env bash
# Draws the pictures in docs/screenshots/ with `cutpath screenshot` (no display needed):
# every level of the main scene at its start (NN-start.png) and once its solution has
# won it, with the completion screen up (NN-solved.png), and the failure screen after a
# level's wrong cut (failure.png). The moments are read from the game's own events, so
# the pictures follow the levels as they change.
#
#   scripts/screenshots.sh [OUT_DIR]     (default docs/screenshots)
#
# Builds the program as scripts/play.sh does, unless CUTPATH_BIN names one already built.
# CUTPATH_SCREENSHOT_SIZE sets the pictures' size (default 360x640, a third of the
# 1080x1920 phone screen the layout is made for).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-docs/screenshots}
SIZE=${CUTPATH_SCREENSHOT_SIZE:-360x640}
FAILING_LEVEL=assets/levels/05.json  # its wrong cut loses it
SETTLED=1.6  # seconds from a level's outcome until its screen has popped in and settled

if [ -z "${CUTPATH_BIN:-}" ]; then
  scripts/install-deps.sh
  BUILD=${CUTPATH_BUILD:-build}
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCUTPATH_TESTS=OFF -DCUTPATH_BENCH=OFF >/dev/null
  cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target cutpath
  CUTPATH_BIN="$BUILD/app/cutpath"
fi

SEED=1  # the run's generator (chips, shakes, poses): the same pictures every time

# The game time of the first event named $2 in a headless run of level $1 with input $3.
event_time() {
  "$CUTPATH_BIN" run --seed "$SEED" --level "$1" --input "$3" --screen "$SIZE" --seconds 30 --events 2>/dev/null |
    sed -n "s/.*\"event\":\"$2\".*\"time\":\([0-9.]*\).*/\1/p" | head -n 1
}

# A picture at $1; the rest are options of `cutpath screenshot`. Its log is shown only on failure.
shot() {
  local out=$1 log
  shift
  if ! log=$("$CUTPATH_BIN" screenshot --seed "$SEED" --screen "$SIZE" --out "$out" "$@" 2>&1); then
    echo "$log" >&2
    exit 1
  fi
}

mkdir -p "$OUT"
for level in assets/levels/[0-9][0-9].json; do
  n=$(basename "$level" .json)
  solution="${level%.json}.solution.jsonl"
  shot "$OUT/$n-start.png" --level "$level" --at 0.3
  won=$(event_time "$level" level_completed "$solution")
  if [ -z "$won" ]; then
    echo "screenshots: $solution does not win $level" >&2
    exit 1
  fi
  shot "$OUT/$n-solved.png" --level "$level" --input "$solution" --at "$(awk "BEGIN { print $won + $SETTLED }")"
done

wrong="${FAILING_LEVEL%.json}.wrong.jsonl"
lost=$(event_time "$FAILING_LEVEL" level_not_passed "$wrong")
if [ -z "$lost" ]; then
  echo "screenshots: $wrong does not lose $FAILING_LEVEL" >&2
  exit 1
fi
shot "$OUT/failure.png" --level "$FAILING_LEVEL" --input "$wrong" --at "$(awk "BEGIN { print $lost + $SETTLED }")"
echo "screenshots written to $OUT"
