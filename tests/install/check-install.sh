#!/usr/bin/env bash
# check-install.sh BUILD SOURCE: installs BUILD into a temporary prefix and runs the game there.
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/cutpath-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/cutpath share/cutpath/scenes/main.json share/cutpath/fonts/DejaVuSans-Bold.ttf \
         share/applications/cutpath.desktop share/icons/hicolor/256x256/apps/cutpath.png share/doc/cutpath/README.md; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
grep -qx "Exec=cutpath play" "$prefix/share/applications/cutpath.desktop"
grep -qx "Icon=cutpath" "$prefix/share/applications/cutpath.desktop"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/cutpath.desktop"; fi

# From another folder, with no asset option or variable: the assets come from the prefix.
cd "$prefix"
events=$(env -u CUTPATH_ASSETS "$prefix/bin/cutpath" run --frames 60 --events --data-dir "$prefix/data")
grep -q '"event":"level_loaded"' <<<"$events" || { echo "no level_loaded event: $events" >&2; exit 1; }
# The level files and solutions ship too: the first level's solution wins it.
events=$(env -u CUTPATH_ASSETS "$prefix/bin/cutpath" run --level "$prefix/share/cutpath/levels/01.json" \
  --input "$prefix/share/cutpath/levels/01.solution.jsonl" --seconds 12 --events --data-dir "$prefix/data")
grep -q '"event":"level_completed"' <<<"$events" || { echo "the first level was not won: $events" >&2; exit 1; }
# Those were the installed assets, not the source tree's: without the installed first level
# the main scene no longer loads.
rm "$prefix/share/cutpath/levels/01.json"
if error=$(env -u CUTPATH_ASSETS "$prefix/bin/cutpath" run --frames 1 --data-dir "$prefix/data" 2>&1); then
  echo "ran without its installed first level: the assets came from elsewhere" >&2
  exit 1
fi
grep -q "levels/01.json" <<<"$error" || { echo "unexpected failure: $error" >&2; exit 1; }
# The windowed program beside it draws a frame without a display (Mesa's EGL; the GL
# driver's own allocations left at exit are not ours to check).
if [ -x "$prefix/bin/cutpath-window" ]; then
  cp "$source/assets/levels/01.json" "$prefix/share/cutpath/levels/01.json"
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" env -u CUTPATH_ASSETS -u DISPLAY -u WAYLAND_DISPLAY \
    "$prefix/bin/cutpath" screenshot --out "$prefix/shot.png" --screen 270x480 --data-dir "$prefix/data"
  [ -s "$prefix/shot.png" ] || { echo "no screenshot" >&2; exit 1; }
fi
# The scene the icon is drawn from runs with the installed assets.
env -u CUTPATH_ASSETS "$prefix/bin/cutpath" run --scene "$source/packaging/icon-scene.json" \
  --assets "$prefix/share/cutpath" --frames 30 --data-dir "$prefix/data"
echo "installed and ran from $prefix"
