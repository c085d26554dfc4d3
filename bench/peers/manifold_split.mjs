// manifold-3d's splitByPlane (both halves, capped) on the meshes peer_bench wrote; one JSON line per
// mesh on stdout. Run through bench/peers/run.sh:  node manifold_split.mjs DIR NAME...
import { readFileSync } from 'node:fs';
import Module from 'manifold-3d';

const wasm = await Module();
wasm.setup();
const { Manifold, Mesh } = wasm;

function readMesh(path) {
    const bytes = readFileSync(path);
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const plane = [0, 1, 2, 3].map((i) => view.getFloat32(4 * i, true));
    let at = 16;
    const vertices = view.getUint32(at, true);
    at += 4;
    const positions = new Float32Array(bytes.buffer.slice(bytes.byteOffset + at, bytes.byteOffset + at + 12 * vertices));
    at += 12 * vertices;
    const indices = view.getUint32(at, true);
    at += 4;
    const triangles = new Uint32Array(bytes.buffer.slice(bytes.byteOffset + at, bytes.byteOffset + at + 4 * indices));
    return { plane, positions, triangles };
}

const median = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];

const [dir, ...names] = process.argv.slice(2);
for (const name of names) {
    const { plane, positions, triangles } = readMesh(`${dir}/${name}.mesh`);
    const mesh = new Mesh({ numProp: 3, vertProperties: positions, triVerts: triangles });
    mesh.merge();
    const solid = new Manifold(mesh);
    // Our plane is n . p + d = 0 with the positive half first; manifold's offset is along the normal.
    const normal = plane.slice(0, 3);
    const offset = -plane[3];
    const repetitions = triangles.length / 3 > 200000 ? 5 : 15;
    const times = [];
    let halves = null;
    for (let i = 0; i < repetitions + 1; ++i) {
        const start = process.hrtime.bigint();
        const [above, below] = solid.splitByPlane(normal, offset);
        // Manifold evaluates lazily: asking for the triangle counts makes it do the work.
        above.numTri();
        below.numTri();
        const ms = Number(process.hrtime.bigint() - start) / 1e6;
        if (i > 0) times.push(ms);  // the first run warms up the module
        if (halves) halves.forEach((h) => h.delete());
        halves = [above, below];
    }
    const volume = solid.volume();
    const sum = halves[0].volume() + halves[1].volume();
    console.log(JSON.stringify({
        mesh: name, library: 'manifold', triangles: triangles.length / 3, ms: Number(median(times).toFixed(4)),
        halves: 2, closed: halves.every((h) => h.status() === 'NoError' && h.genus() >= 0),
        volumeError: Math.abs(sum - volume) / volume,
    }));
    halves.forEach((h) => h.delete());
    solid.delete();
}
