#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, Bullet, SQLite) with emscripten from
# Debian's source packages, once, into a prefix named after their versions:
#   build/web-deps/<hash>/{include,lib,lib/pkgconfig,share}
# and prints that folder on stdout. A prefix that is complete is used as it is; it
# is rebuilt only when a library's version, emscripten's or this recipe changes.
# nlohmann/json and stb are header-only: Debian's headers are copied in.
#
# Emscripten's own ports (-sUSE_SDL=2, -sUSE_BULLET=1) cannot be used: Debian's
# emscripten has a frozen cache. Sources come from `apt-get source`, through a
# deb-src entry copied from the machine's own apt sources for that one download and
# removed again afterwards.
#
# The prefixes and the downloaded sources are kept outside the work tree, in the machine's
# cache folder (~/.cache/cutpath/web-deps), so that a fresh clone on the same machine (CI, a
# second work tree) finds them built: only a new machine, or a new version, builds them.
# A prefix no build has used for PREFIX_DAYS days is deleted.
# Environment: CUTPATH_WEB_DEPS_DIR (default ${XDG_CACHE_HOME:-~/.cache}/cutpath/web-deps) is
# where prefixes and sources are kept; JOBS (default 6) the compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
DEPS_DIR=${CUTPATH_WEB_DEPS_DIR:-${XDG_CACHE_HOME:-${HOME:-$ROOT/build}/.cache}/cutpath/web-deps}  # (no HOME: the tree's build/)
PREFIX_DAYS=30
JOBS=${JOBS:-6}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's JS tools need the machine's node modules

log() { echo "web-deps: $*" >&2; }
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

# source package -> the binary package whose version it must match
SOURCES=(libsdl2:libsdl2-dev bullet:libbullet-dev sqlite3:libsqlite3-dev)
HEADER_PACKAGES=(nlohmann-json3-dev libstb-dev)

candidate() { apt-cache policy "$1" | awk '/Candidate:/ {print $2}'; }
# The source version of a binary package's version: a binary-only rebuild (+bN) has none of its own.
source_version() { sed -E 's/\+b[0-9]+$//' <<<"$1"; }

versions=("emscripten $(emcc --version | sed -n 1p)")  # sed reads on: emcc fails on a closed pipe
for entry in "${SOURCES[@]}" "${HEADER_PACKAGES[@]/%/:}"; do
    bin=${entry#*:}
    name=${entry%%:*}
    [ -n "$bin" ] || bin=$name
    v=$(candidate "$bin")
    [ -n "$v" ] && [ "$v" != "(none)" ] || { log "apt knows no package $bin (run apt-get update)"; exit 1; }
    versions+=("$name $v")
done
# The prefix's name: the versions and the recipe (this script from "# --- recipe" on).
HASH=$( (printf '%s\n' "${versions[@]}"; sed -n '/^# --- recipe/,$p' "$0") | sha256sum | cut -c1-12)
PREFIX=$DEPS_DIR/$HASH
if [ -f "$PREFIX/.complete" ]; then
    touch "$PREFIX/.complete"  # in use: kept
    echo "$PREFIX"
    exit 0
fi

log "building the web libraries into $PREFIX:"
printf '  %s\n' "${versions[@]}" >&2
START=$(date +%s)
rm -rf "$PREFIX"
mkdir -p "$PREFIX" "$DEPS_DIR/src"

# --- sources -----------------------------------------------------------------------
fetch_sources() {
    local wanted=() entry name v
    for entry in "${SOURCES[@]}"; do
        name=${entry%%:*}
        v=$(source_version "$(candidate "${entry#*:}")")
        [ -f "$DEPS_DIR/src/$name-$v/.unpacked" ] || wanted+=("$name=$v")
    done
    [ ${#wanted[@]} -eq 0 ] && return 0
    command -v dpkg-source >/dev/null || "${SUDO[@]}" apt-get install -y -qq --no-install-recommends dpkg-dev >&2
    # deb-src twins of the machine's own entries (deb822 files and one-line lists alike)
    local stanzas=/etc/apt/sources.list.d/cutpath-web-src.sources lines=/etc/apt/sources.list.d/cutpath-web-src.list f
    trap '"${SUDO[@]}" rm -f '"$stanzas $lines"'' EXIT
    for f in /etc/apt/sources.list.d/*.sources; do
        if [ -f "$f" ] && [ "$f" != "$stanzas" ]; then sed -E 's/^Types:.*/Types: deb-src/' "$f"; echo; fi
    done | "${SUDO[@]}" tee "$stanzas" >/dev/null
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        if [ -f "$f" ] && [ "$f" != "$lines" ]; then sed -nE 's/^deb\s/deb-src /p' "$f"; fi
    done | "${SUDO[@]}" tee "$lines" >/dev/null
    "${SUDO[@]}" apt-get update -qq >&2
    local tmp
    tmp=$(mktemp -d "$DEPS_DIR/src/fetch.XXXX")
    (cd "$tmp" && apt-get source -qq "${wanted[@]}" >&2)
    "${SUDO[@]}" rm -f "$stanzas" "$lines"
    trap - EXIT
    "${SUDO[@]}" apt-get update -qq >&2  # the lists as they were, without the source entries
    for w in "${wanted[@]}"; do
        name=${w%%=*}
        v=${w#*=}
        local dir
        dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | while read -r d; do
            [ -f "$d/debian/changelog" ] && head -1 "$d/debian/changelog" | grep -q "^$name (" && echo "$d"
        done | head -1)
        [ -n "$dir" ] || { log "apt-get source $w gave no source tree"; exit 1; }
        rm -rf "$DEPS_DIR/src/$name-$v"
        mv "$dir" "$DEPS_DIR/src/$name-$v"
        touch "$DEPS_DIR/src/$name-$v/.unpacked"
    done
    rm -rf "$tmp"
}
fetch_sources
src_of() {
    local entry
    for entry in "${SOURCES[@]}"; do
        [ "${entry%%:*}" = "$1" ] && echo "$DEPS_DIR/src/$1-$(source_version "$(candidate "${entry#*:}")")"
    done
}

# --- recipe ------------------------------------------------------------------------
WORK=$PREFIX/.work
mkdir -p "$WORK"
FLAGS="-O2"

# cmake_library NAME SOURCE_DIR CMAKE_OPTIONS...: configures, builds and installs one CMake
# project of the sources into the prefix with emscripten, its output in $WORK/NAME.log.
cmake_library() {
    local name=$1 source=$2 started
    shift 2
    started=$(date +%s)
    local logfile=$WORK/$name.log
    { emcmake cmake -S "$source" -B "$WORK/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" "$@" &&
        cmake --build "$WORK/$name" -j "$JOBS" && cmake --install "$WORK/$name"; } >"$logfile" 2>&1 ||
        { tail -30 "$logfile" >&2; log "$name failed"; exit 1; }
    log "$name: $(($(date +%s) - started)) s"
}

# --- SDL2: video, touch, audio and events through SDL's emscripten backend; no threads ------------
SDL_OPTIONS=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_STATIC_PIC=OFF)
# SDL's configure runs ~160 checks one after another, each an emcc compile and link (~6 min on a
# busy machine). Their results depend only on SDL's version, emscripten's, the flags and the
# options: scripts/web-deps/sdl2-checks.cmake holds them from a full configure, under a key of
# those four, and is given to CMake (-C) when its key matches; any other combination runs the
# checks and leaves a fresh file in the prefix to put in its place.
SDL_CHECKS=$ROOT/scripts/web-deps/sdl2-checks.cmake
sdl_checks_key() {
    printf '%s\n' "libsdl2 $(source_version "$(candidate libsdl2-dev)")" "${versions[0]}" "$FLAGS" "${SDL_OPTIONS[*]}" |
        sha256sum | cut -c1-16
}

# write_sdl_checks CACHE OUT: the check results of an SDL configure's CMakeCache.txt as a CMake script.
write_sdl_checks() {
    {
        echo "# SDL2's configure-check results for the web build (scripts/web-deps.sh), written by it."
        echo "# key: $(sdl_checks_key)"
        sed -nE 's/^((HAVE_|LIBC_IS_|STDC_HEADERS)[A-Za-z0-9_]*):INTERNAL=(.*)$/set(\1 "\3" CACHE INTERNAL "")/p' "$1"
    } >"$2"
}

# True when $SDL_CHECKS holds the results for this SDL, emscripten, flags and options.
have_sdl_checks() { [ -f "$SDL_CHECKS" ] && [ "$(sed -n 's/^# key: //p' "$SDL_CHECKS")" = "$(sdl_checks_key)" ]; }

build_sdl() {
    local seed=()
    if have_sdl_checks; then
        seed=(-C "$SDL_CHECKS")
    else
        log "SDL2: no check results for this SDL and emscripten in $SDL_CHECKS: running every check"
    fi
    cmake_library SDL2 "$(src_of libsdl2)" "${seed[@]}" "${SDL_OPTIONS[@]}"
    if [ ${#seed[@]} -eq 0 ]; then
        write_sdl_checks "$WORK/SDL2/CMakeCache.txt" "$PREFIX/sdl2-checks.cmake"
        log "SDL2: its check results are in $PREFIX/sdl2-checks.cmake (copy it to $SDL_CHECKS to skip them)"
    fi
}

# --- Bullet: single precision; the four libraries CMake's FindBullet looks for ------------------
build_bullet() {
    cmake_library Bullet "$(src_of bullet)" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
        -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON
}

# --- SQLite: the amalgamation made from Debian's source; one thread ---------------------------
build_sqlite() {
    local sqlite_start
    sqlite_start=$(date +%s)
    mkdir -p "$WORK/sqlite"
    (cd "$WORK/sqlite" && "$(src_of sqlite3)/configure" --disable-tcl >"$WORK/sqlite.log" 2>&1 &&
        make sqlite3.c >>"$WORK/sqlite.log" 2>&1) || { tail -30 "$WORK/sqlite.log" >&2; exit 1; }
    # No WAL: a browser page has no shared memory, and one file is simpler to carry to IndexedDB.
    emcc $FLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
        -c "$WORK/sqlite/sqlite3.c" -o "$WORK/sqlite/sqlite3.o"
    mkdir -p "$PREFIX/lib" "$PREFIX/include"
    emar rcs "$PREFIX/lib/libsqlite3.a" "$WORK/sqlite/sqlite3.o"
    cp "$WORK/sqlite/sqlite3.h" "$WORK/sqlite/sqlite3ext.h" "$PREFIX/include/"
    log "SQLite: $(($(date +%s) - sqlite_start)) s"
}

# SQLite is one long compile on one core: it runs beside SDL and Bullet, which take $JOBS each in
# turn. (Without its check results SDL's configure is serial too, and also runs beside Bullet.)
build_sqlite &
sqlite_job=$!
if have_sdl_checks; then
    build_sdl
    build_bullet
else
    build_sdl &
    sdl_job=$!
    build_bullet
    wait "$sdl_job" || exit 1
fi
wait "$sqlite_job" || exit 1

# --- header-only: nlohmann/json (with its CMake package) and stb ---------------------------------
cp -r /usr/include/nlohmann "$PREFIX/include/"
mkdir -p "$PREFIX/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"
mkdir -p "$PREFIX/include/stb"
cp /usr/include/stb/*.h "$PREFIX/include/stb/"

printf '%s\n' "${versions[@]}" >"$PREFIX/versions.txt"
rm -rf "$WORK"
touch "$PREFIX/.complete"
# Prefixes no build has asked for in a month (other work trees on this machine may still use
# another recent one).
find "$DEPS_DIR" -mindepth 2 -maxdepth 2 -name .complete -mtime +"$PREFIX_DAYS" -printf '%h\0' | xargs -0 -r rm -rf
log "done in $(($(date +%s) - START)) s"
echo "$PREFIX"
