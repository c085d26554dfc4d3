// Reads the JSON lines of peer_bench and manifold_split.mjs on stdin; prints the markdown table.
import { readFileSync } from 'node:fs';

const rows = readFileSync(0, 'utf8').split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
const meshes = [...new Set(rows.map((r) => r.mesh))];
const find = (mesh, library) => rows.find((r) => r.mesh === mesh && r.library === library);
const ms = (r) => (r ? `${r.ms < 1 ? r.ms.toFixed(3) : r.ms.toFixed(1)} ms` : 'n/a');
const closed = (r) => (r ? (r.closed ? 'closed' : 'OPEN') : '');
console.log('| mesh (generic plane) | triangles | Cutpath, both halves capped | CGAL clip, one half | Manifold splitByPlane, both halves |');
console.log('|---|---|---|---|---|');
for (const mesh of meshes) {
    const ours = find(mesh, 'cutpath');
    const cell = (r) => (r && ours ? `${ms(r)} (${(r.ms / ours.ms).toFixed(0)}×), ${closed(r)}` : ms(r));
    console.log(`| ${mesh} | ${ours.triangles} | ${ms(ours)}, ${closed(ours)} | ${cell(find(mesh, 'cgal'))} | ${cell(find(mesh, 'manifold'))} |`);
}
