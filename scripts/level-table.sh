#!/usr/bin/env bash
# Writes the table of the shipped levels in docs/levels.md again: `cutpath levels
# --markdown --seed 1` (every level of the main scene: its solution, no input, its wrong
# cut, the chance-win rate from 200 random samples, the time its solution takes to win)
# between the "levels table" markers. Run it after changing a level or the lists.
#
# Builds the program as scripts/play.sh does, unless CUTPATH_BIN names one already built.
set -euo pipefail
cd "$(dirname "$0")/.."
CUTPATH_BIN=${CUTPATH_BIN:-$(scripts/build-game.sh)}
DOC=docs/levels.md
START='<!-- levels table: scripts/level-table.sh -->'
END='<!-- end of levels table -->'
table=$(mktemp)
trap 'rm -f "$table" "$table.doc"' EXIT
# The exit code says whether every level passes; the table is written either way.
status=0
"$CUTPATH_BIN" levels --markdown --seed 1 --samples 200 ${JOBS:+--jobs "$JOBS"} 2>/dev/null >"$table" || status=$?
[ -s "$table" ] || { echo "level-table: cutpath levels printed no table" >&2; exit 1; }
awk -v start="$START" -v end="$END" -v table="$table" '
  $0 == start { print; while ((getline line < table) > 0) print line; skipping = 1; next }
  $0 == end { skipping = 0 }
  !skipping' "$DOC" >"$table.doc"
mv "$table.doc" "$DOC"
echo "level table written to $DOC"
exit "$status"
