#!/usr/bin/env bash
# Installs the Debian packages Cutpath needs to build, test and play; does nothing
# when they are all present. Mesa's EGL and software GL let the game draw without a
# display (screenshots, CI); Xvfb and xdotool run the windowed test on a virtual display.
# Ninja and mold make the builds faster (the build falls back to Make and GNU ld without
# them). Uses apt-get as root, sudo otherwise, or prints the exact command when neither is
# possible.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build mold
  libgtest-dev libbenchmark-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core
  libegl-dev libegl-mesa0 libgl1-mesa-dri libglx-mesa0
  xvfb xdotool
)
# `install-deps.sh web`: also what the web build and its browser tests need: emscripten,
# dpkg-dev (apt-get source), tclsh (SQLite's amalgamation), Chromium, brotli (the page's
# precompressed files), and npm where the machine's node came without it.
if [ "${1:-}" = web ]; then
  PACKAGES+=(emscripten dpkg-dev tcl chromium brotli)
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "Please run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
