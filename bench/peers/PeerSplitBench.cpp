// Cutpath's split + cap of both halves against CGAL's plane clip (one half, closed with clip_volume) on
// the same meshes and planes; writes each mesh for manifold_split.mjs. Run through bench/peers/run.sh.
//
//   peer_bench OUT_DIR     one JSON line per mesh and library on stdout; OUT_DIR/NAME.mesh for node

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchShapes.h"
#include "platform/mesh/MeshSplitter.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;
using Clock = std::chrono::steady_clock;

// One mesh with its cut. RunCutpath and RunCgal both read it unchanged, so their timings describe
// the same geometry.
struct Case {
    std::string name;
    engine::Mesh mesh;
    engine::Plane plane;  // unit normal
    // Timed splits for Cutpath. RunCgal divides this by 20 but does at least 3: 400 becomes 20,
    // while 40 and 9 both become 3.
    int repetitions;
};

// Takes its own copy, so sorting leaves the caller's order alone. The list must not be empty. With
// an even count it returns the upper of the two middle values: for 400 times, index 200 after
// sorting.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Milliseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Vertices are added in mesh order, so v[i] is the handle for index i. Faces become neighbours by
// sharing handles, so the mesh must share its vertices to count as closed here. Only submesh 0 is
// read, which is where Sphere and Torus put every triangle.
SurfaceMesh ToCgal(const engine::Mesh& m) {
    SurfaceMesh out;
    std::vector<SurfaceMesh::Vertex_index> v;
    for (const engine::Vector3& p : m.positions) v.push_back(out.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
    for (size_t t = 0; t < m.subMeshes[0].size(); t += 3) {
        const std::vector<uint32_t>& s = m.subMeshes[0];
        out.add_face(v[s[t]], v[s[t + 1]], v[s[t + 2]]);
    }
    return out;
}

// Positions (float x, y, z) and triangles (uint32 triples), each block after its count, and the plane.
void WriteMesh(const std::string& path, const engine::Mesh& m, const engine::Plane& plane) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t vertices = static_cast<uint32_t>(m.positions.size());
    // Counts indices, not triangles: the torus of 10 000 triangles stores 30 000.
    const uint32_t indices = static_cast<uint32_t>(m.subMeshes[0].size());
    const float planeData[4] = {plane.normal.x, plane.normal.y, plane.normal.z, plane.distance};
    // The plane leads the file: normal, then distance, 16 bytes. The vertex count follows at
    // offset 16 and the positions start at 20. A reader must follow this order, in the machine's
    // own byte order.
    out.write(reinterpret_cast<const char*>(planeData), sizeof planeData);
    out.write(reinterpret_cast<const char*>(&vertices), 4);
    // Raw copy of the array, which relies on Vector3 being exactly three packed floats.
    out.write(reinterpret_cast<const char*>(m.positions.data()), 12 * vertices);
    out.write(reinterpret_cast<const char*>(&indices), 4);
    out.write(reinterpret_cast<const char*>(m.subMeshes[0].data()), 4 * indices);
}

void RunCutpath(const Case& c) {
    engine::MeshSplitter splitter;
    engine::Mesh positive, negative;
    // The halves made here are also the ones checked for closedness and volume below, so those
    // checks stay out of the timing.
    splitter.Split(c.mesh, c.plane, positive, negative);  // warm-up
    std::vector<double> times;
    for (int i = 0; i < c.repetitions; ++i) {
        // Empty pieces every round, so growing their storage is part of the measured time; they
        // are destroyed only after the time is taken.
        engine::Mesh a, b;
        const Clock::time_point start = Clock::now();
        splitter.Split(c.mesh, c.plane, a, b);
        times.push_back(Milliseconds(start));
    }
    const double volume = c.mesh.SignedVolume();
    const double halves = static_cast<double>(positive.SignedVolume()) + negative.SignedVolume();
    std::printf(
        "{\"mesh\":\"%s\",\"library\":\"cutpath\",\"triangles\":%zu,\"ms\":%.4f,\"halves\":2,\"closed\":%s,"
        "\"volumeError\":%.3g}\n",
        c.name.c_str(), c.mesh.TriangleCount(), Median(times),
        positive.CountOpenEdges() + negative.CountOpenEdges() == 0 ? "true" : "false",
        std::fabs(halves - volume) / volume);
}

void RunCgal(const Case& c) {
    const SurfaceMesh original = ToCgal(c.mesh);
    // CGAL keeps the negative side of its plane; ours is the same plane turned round, so that both keep
    // the half Cutpath calls positive.
    const Kernel::Plane_3 plane(-c.plane.normal.x, -c.plane.normal.y, -c.plane.normal.z, -c.plane.distance);
    std::vector<double> times;
    // One open result in any repetition keeps this false for the whole case.
    bool closed = true;
    double kept = 0.0;
    const int repetitions = std::max(3, c.repetitions / 20);
    for (int i = 0; i < repetitions; ++i) {
        SurfaceMesh m = original;  // clip works in place; the copy is not timed
        const Clock::time_point start = Clock::now();
        PMP::clip(m, plane, CGAL::parameters::clip_volume(true));
        times.push_back(Milliseconds(start));
        closed = closed && CGAL::is_closed(m);
        // Measured after the clock is read. Every repetition clips the same copy, so the last
        // volume stands for all.
        kept = CGAL::to_double(PMP::volume(m));
    }
    std::printf(
        "{\"mesh\":\"%s\",\"library\":\"cgal\",\"triangles\":%zu,\"ms\":%.4f,\"halves\":1,\"closed\":%s,"
        "\"keptVolume\":%.6g}\n",
        c.name.c_str(), c.mesh.TriangleCount(), Median(times), closed ? "true" : "false", kept);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: peer_bench OUT_DIR\n");
        return 2;
    }
    // Dividing normal and distance by the same length keeps the plane where it is: (1, 2, 3), of
    // length about 3.742, becomes about (0.267, 0.535, 0.802).
    const auto unit = [](engine::Plane p) {
        const float length = p.normal.Magnitude();
        return engine::Plane(p.normal / length, p.distance / length);
    };
    const std::vector<Case> cases = {
        {"sphere10k", engine::bench::Sphere(100, 50), unit(engine::bench::SphereCut()), 400},
        {"torus10k", engine::bench::Torus(100, 50), unit(engine::bench::TorusCut()), 400},
        {"torus160k", engine::bench::Torus(400, 200), unit(engine::bench::TorusCut()), 40},
        {"torus1M", engine::bench::Torus(1000, 500), unit(engine::bench::TorusCut()), 9},
    };
    for (const Case& c : cases) {
        // The stream creates no directories, so OUT_DIR must already exist.
        WriteMesh(std::string(argv[1]) + "/" + c.name + ".mesh", c.mesh, c.plane);
        RunCutpath(c);
        RunCgal(c);
        // Piped output is buffered in blocks; flushing shows each case's lines before the next,
        // slower one starts.
        std::fflush(stdout);
    }
    return 0;
}
