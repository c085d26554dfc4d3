/*
 * Packs each mesh into one interleaved vertex buffer and one index buffer, and hands back the GPU
 * copy for drawing. Get() finds or adds the entry and decides whether Upload() must run; Upload()
 * builds both arrays in scratch vectors, which keep their capacity between meshes, before passing
 * them to GL. Free() releases the GL objects for both Prune() and the destructor.
 */
#include "platform/render/gl/MeshCache.h"

#include "platform/render/gl/GlApi.h"

#include <cassert>

namespace engine::gl {

namespace {
constexpr int FLOATS_PER_VERTEX = 8;  // position 3, normal 3, uv 2

size_t IndexCount(const Mesh& mesh) {
    size_t n = 0;
    for (const auto& s : mesh.subMeshes) n += s.size();
    return n;
}
}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_) Free(entry.gpu);
}

const GpuMesh& MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    assert(mesh && "MeshCache::Get of no mesh");
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& e = it->second;
    // The map is keyed by address, so a new mesh allocated where a freed one lay finds the old
    // entry. Its expired owner gives it away even when both have the same counts.
    const bool stale = !added && e.owner.expired();  // a new mesh where a dead one lived
    const bool changed = e.gpu.vertexCount != mesh->VertexCount() || e.gpu.indexCount != IndexCount(*mesh);
    if (added || stale || changed) {
        e.owner = mesh;
        Upload(*mesh, e.gpu);
    }
    return e.gpu;
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const size_t n = mesh.VertexCount();
    // Normals or uvs whose count differs from the positions' are ignored as a whole, so the loop
    // never reads past their end; up and zero stand in.
    const bool hasNormals = mesh.normals.size() == n;
    const bool hasUvs = mesh.uvs.size() == n;
    vertexScratch_.resize(n * FLOATS_PER_VERTEX);
    for (size_t i = 0; i < n; ++i) {
        float* v = &vertexScratch_[i * FLOATS_PER_VERTEX];
        const Vector3 p = mesh.positions[i];
        const Vector3 nrm = hasNormals ? mesh.normals[i] : Vector3::Up();
        const Vector2 uv = hasUvs ? mesh.uvs[i] : Vector2{};
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = nrm.x, v[4] = nrm.y, v[5] = nrm.z;
        v[6] = uv.x, v[7] = uv.y;
    }
    indexScratch_.clear();
    gpu.subMeshes.clear();
    for (const auto& sub : mesh.subMeshes) {
        // The range is noted before its indices are appended: sub-meshes of 36 and 6 indices give
        // {0, 36} and {36, 6}.
        gpu.subMeshes.push_back({static_cast<uint32_t>(indexScratch_.size()), static_cast<uint32_t>(sub.size())});
        indexScratch_.insert(indexScratch_.end(), sub.begin(), sub.end());
    }
    gpu.cutFaceSubMesh = mesh.cutFaceSubMesh;
    gpu.vertexCount = n;
    gpu.indexCount = indexScratch_.size();

    // A repeated upload keeps its GL names and only replaces the contents.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // The vertex array records the index buffer binding, so it must be bound first and released
    // last.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)), vertexScratch_.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
    // 32 bytes per vertex: normals start at byte 12, uvs at byte 24.
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
}

void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    gpu = GpuMesh{};
}

void MeshCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
