#!/usr/bin/env bash
# Proves the Debian package on a clean system: makes a minimal Debian 12 (bookworm) with
# debootstrap in a folder, installs the .deb there with apt-get (which fetches the
# declared dependencies and nothing else), and runs the installed game inside a chroot:
# 60 headless frames with their events, then a screenshot on Mesa's software GL.
#   scripts/check-package.sh [cutpath_VERSION_ARCH.deb]
# Without an argument it builds the package first (scripts/package.sh). Needs root and
# network access to a Debian mirror ($DEBIAN_MIRROR, default deb.debian.org). The system
# is kept in $CUTPATH_CHECK_ROOT (default build-package/bookworm) for a next run; the
# screenshot is copied out beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "check-package.sh needs root (debootstrap, mount, chroot)" >&2
  exit 1
fi
deb=${1:-$(scripts/package.sh | tail -n 1)}
deb=$(realpath "$deb")
root=$(realpath -m "${CUTPATH_CHECK_ROOT:-build-package/bookworm}")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

if ! command -v debootstrap >/dev/null; then
  apt-get update -qq && apt-get install -y -qq --no-install-recommends debootstrap
fi
if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "Making a minimal bookworm in $root" >&2
  if grep -q " $root/" /proc/mounts; then
    echo "something is still mounted below $root; unmount it first" >&2
    exit 1
  fi
  rm -rf "$root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >&2
fi

# /proc lets the program find itself (and so its assets); /dev and /sys serve Mesa.
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap cleanup EXIT
for m in proc sys dev; do
  if ! mountpoint -q "$root/$m"; then
    if [ "$m" = proc ]; then mount -t proc proc "$root/proc"; else mount --rbind "/$m" "$root/$m"; fi
    mounted+=("$root/$m")
  fi
done

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

cp "$deb" "$root/tmp/"
in_root apt-get update -qq
# A fresh state each run: the package goes out with what apt-get brought in for it.
in_root apt-get purge -y -qq --auto-remove cutpath >/dev/null 2>&1 || true
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")"
in_root dpkg -s cutpath | grep -E '^(Version|Depends):'

# As a player's first start: no saved progress yet.
rm -rf "$root/root/.local/share/cutpath"
echo "== cutpath run --frames 60 --events" >&2
events=$(in_root cutpath run --frames 60 --events)
echo "$events"
grep -q '"event":"level_loaded"' <<<"$events" || { echo "no level_loaded event" >&2; exit 1; }

echo "== cutpath screenshot" >&2
in_root cutpath screenshot --out /tmp/first-level.png --screen 540x960 --at 1
shot=$(dirname "$root")/first-level-in-bookworm.png
cp "$root/tmp/first-level.png" "$shot"
echo "The package installs and runs on Debian 12; its screenshot: $shot"
