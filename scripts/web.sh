#!/usr/bin/env bash
# The game in a browser (WebAssembly + WebGL2).
#
#   scripts/web.sh [serve] [PORT]   build the page, then serve it on a local port (default 8080)
#                                   as a static host should (scripts/web-serve.py: HTTP/1.1,
#                                   precompressed files, cache headers) and print the addresses
#                                   to open, on this machine and from a phone on the same network
#   scripts/web.sh build            build the page into build/web/ (index.html at its root)
#   scripts/web.sh test             build it, then run the browser tests (tests/web) in headless
#                                   Chromium; skipped, with a message, where no browser can be had
#
# Installs what is missing (emscripten and Chromium from Debian, puppeteer-core from npm),
# builds the libraries once into ~/.cache/cutpath/web-deps/ (scripts/web-deps.sh), then configures the
# project with cmake/toolchain-emscripten.cmake into build/web-cmake/.
# Environment: JOBS (default 6), CUTPATH_WEB_BUILD (build/web-cmake), CUTPATH_WEB_OUT
# (build/web), CUTPATH_WEB_BUILD_TYPE (Release), CHROMIUM (the browser for the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-6}
BUILD=${CUTPATH_WEB_BUILD:-$ROOT/build/web-cmake}
OUT=${CUTPATH_WEB_OUT:-$ROOT/build/web}
NODE_DIR=$ROOT/build/web-node  # npm packages of the browser tests
PUPPETEER=puppeteer-core@24.43.1
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

build() {
    scripts/install-deps.sh web
    local prefix start
    prefix=$(JOBS=$JOBS scripts/web-deps.sh)
    start=$(date +%s)
    # Built against other libraries, every object is stale and the cached paths point at a
    # prefix that is gone: such a build folder starts afresh.
    if [ -d "$BUILD" ] && [ "$(cat "$BUILD/web-deps-prefix.txt" 2>/dev/null)" != "$prefix" ]; then
        rm -rf "$BUILD"
    fi
    cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-emscripten.cmake" \
        -DCUTPATH_WEB_DEPS="$prefix" -DCMAKE_BUILD_TYPE="${CUTPATH_WEB_BUILD_TYPE:-Release}" \
        -DCUTPATH_WEB_OUT="$OUT" >/dev/null
    echo "$prefix" >"$BUILD/web-deps-prefix.txt"
    cmake --build "$BUILD" -j "$JOBS" --target cutpath_page
    precompress
    echo "web: the page is in $OUT ($(($(date +%s) - start)) s)" >&2
    sizes >&2
}

# The files a host sends compressed, each beside its .gz (and .br where Debian's brotli is
# installed: install-deps.sh web installs it), as scripts/web-serve.py and static hosts want them.
# A copy newer than its file is kept (brotli's best setting takes seconds on the wasm).
COMPRESSED=(index.html index.js index.wasm index.data sw.js manifest.webmanifest)
precompress() {
    local f
    for f in "${COMPRESSED[@]}"; do
        # (both tools give their copy the file's own time: touched, the copy is newer than it)
        [ "$OUT/$f.gz" -nt "$OUT/$f" ] || { gzip -9 -n -k -f "$OUT/$f" && touch "$OUT/$f.gz"; }
        if command -v brotli >/dev/null; then
            [ "$OUT/$f.br" -nt "$OUT/$f" ] || { brotli -q 11 -k -f "$OUT/$f" && touch "$OUT/$f.br"; }
        else
            rm -f "$OUT/$f.br"
        fi
    done
}

# What a phone downloads: each file as it is, gzipped and in brotli (as scripts/web-serve.py sends
# them), and the sum.
sizes() {
    local f raw zipped br total=0 totalZipped=0 totalBr=0
    for f in index.html index.js index.wasm index.data; do
        raw=$(stat -c %s "$OUT/$f")
        zipped=$(stat -c %s "$OUT/$f.gz")
        br=$(stat -c %s "$OUT/$f.br" 2>/dev/null || echo "$zipped")
        total=$((total + raw))
        totalZipped=$((totalZipped + zipped))
        totalBr=$((totalBr + br))
        printf 'web:   %-10s %9d bytes, %8d gzipped, %8d brotli\n' "$f" "$raw" "$zipped" "$br"
    done
    printf 'web:   %-10s %9d bytes, %8d gzipped, %8d brotli\n' "download" "$total" "$totalZipped" "$totalBr"
}

# The first address of this machine on its local network, for a phone beside it.
lan_address() { hostname -I 2>/dev/null | tr ' ' '\n' | grep -E '^[0-9]+\.' | grep -v '^127\.' | head -1; }

serve() {
    local port=${1:-${CUTPATH_WEB_PORT:-8080}} lan
    lan=$(lan_address || true)
    echo
    echo "Cutpath is served at http://localhost:$port/ (Ctrl-C stops it)."
    if [ -n "$lan" ]; then
        echo "From a phone on the same network: http://$lan:$port/"
    else
        echo "From a phone on the same network: http://<this computer's address>:$port/"
    fi
    echo "(the phone's browser needs WebGL2; allow port $port through this computer's firewall)"
    exec python3 scripts/web-serve.py "$OUT" "$port" --bind 0.0.0.0
}

find_chromium() {
    local c
    for c in "${CHROMIUM:-}" chromium chromium-browser google-chrome google-chrome-stable; do
        [ -n "$c" ] && command -v "$c" >/dev/null 2>&1 && { command -v "$c"; return 0; }
    done
    return 1
}

browser_tests() {
    local browser
    if ! browser=$(find_chromium); then
        echo "web tests: SKIPPED: no Chromium here (apt-get install chromium, or set CHROMIUM=/path/to/chrome)" >&2
        return 0
    fi
    if [ ! -f "$NODE_DIR/node_modules/puppeteer-core/package.json" ]; then
        mkdir -p "$NODE_DIR"
        (cd "$NODE_DIR" && npm install --no-audit --no-fund --silent --prefix . "$PUPPETEER" >&2)
    fi
    CHROMIUM=$browser CUTPATH_WEB_OUT=$OUT CUTPATH_WEB_NODE=$NODE_DIR node --test tests/web/
}

case "${1:-serve}" in
    build) build ;;
    serve)
        build
        serve "${2:-}"
        ;;
    test)
        build
        browser_tests
        ;;
    [0-9]*)
        build
        serve "$1"
        ;;
    *)
        echo "usage: scripts/web.sh [serve [PORT] | build | test]" >&2
        exit 2
        ;;
esac
