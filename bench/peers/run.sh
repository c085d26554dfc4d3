#!/usr/bin/env bash
# Cutpath's split + cap against CGAL's plane clip and manifold-3d's splitByPlane on the same meshes and
# planes, run one after another on this machine; prints the README's comparison table (time per split,
# median, and each peer's time as a multiple of Cutpath's). Needs Debian's libcgal-dev and node with
# npm (manifold-3d is installed into bench/peers/node_modules from the npm registry on first run).
# Not part of the default build or the test command.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${CUTPATH_PEER_BUILD:-build-peers}
if ! dpkg -s libcgal-dev >/dev/null 2>&1; then
    echo "bench/peers/run.sh needs CGAL: apt-get install libcgal-dev" >&2
    exit 1
fi
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "bench/peers/run.sh needs node and npm: apt-get install nodejs npm" >&2
    exit 1
fi
if [ ! -d bench/peers/node_modules/manifold-3d ]; then
    (cd bench/peers && npm install --no-audit --no-fund >/dev/null)
fi
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCUTPATH_PEER_BENCH=ON -DCUTPATH_TESTS=OFF \
    -DCUTPATH_WINDOWED=OFF >/dev/null
cmake --build "$BUILD" --target peer_bench -j "${JOBS:-4}" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$BUILD/bench/peers/peer_bench" "$out" >"$out/results.jsonl"
node bench/peers/manifold_split.mjs "$out" sphere10k torus10k torus160k torus1M >>"$out/results.jsonl"
node bench/peers/table.mjs <"$out/results.jsonl"
