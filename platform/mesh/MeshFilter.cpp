/*
 * Turns a mesh field of a scene into a mesh, and a mesh back into a short description. Read clears
 * the pointer on null and otherwise picks the shape by key, box winning when both keys are
 * present. ReadBox and ReadPrism check every value before they build, which keeps the asserts in
 * Mesh::Box and Mesh::Prism true. The target pointer is assigned as their last step, so a failed
 * read leaves the previous mesh in place. Read does not raise OnMeshChanged; SetMesh does.
 */
#include "platform/mesh/MeshFilter.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter);

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    // Stored before the event is raised, so a listener that calls GetMesh sees the new mesh. The
    // event also fires for a null or unchanged pointer.
    mesh_ = std::move(mesh);
    OnMeshChanged.Invoke();
}

namespace {
bool ReadPolygon(const FieldReader& r, std::vector<Vector2>& out) {
    if (!r.IsArray() || r.Size() < 3) return r.Fail("a polygon is an array of at least 3 [x, y] points");
    out.assign(r.Size(), Vector2());
    // A bad point stops the loop with out partly filled; the callers pass local vectors and drop
    // them on failure.
    for (size_t i = 0; i < out.size(); ++i) {
        if (!FieldTraits<Vector2>::Read(out[i], r.Element(i))) return false;
    }
    return true;
}

// {"box": [x, y, z], "segments": n}
bool ReadBox(const FieldReader& r, const FieldReader& box, std::shared_ptr<Mesh>& f) {
    Vector3 size;
    if (!FieldTraits<Vector3>::Read(size, box)) return false;
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return r.Fail("box sizes must be positive");
    int segments = 1;
    if (const std::optional<FieldReader> s = r.Member("segments")) {
        if (!FieldTraits<int32_t>::Read(segments, *s)) return false;
        // The upper bound caps the size of the mesh: 256 segments already give 6 * 257 * 257 =
        // 396294 vertices and 786432 triangles.
        if (segments < 1 || segments > 256) return s->Fail("segments is a whole number 1..256");
    }
    f = std::make_shared<Mesh>(Mesh::Box(size, segments));
    return true;
}

// {"prism": [[x, y], ...], "depth": d, "holes": [[[x, y], ...], ...]}
bool ReadPrism(const FieldReader& r, const FieldReader& prism, std::shared_ptr<Mesh>& f) {
    std::vector<Vector2> outline;
    if (!ReadPolygon(prism, outline)) return false;
    float depth = 1.0f;
    if (const std::optional<FieldReader> d = r.Member("depth")) {
        if (!FieldTraits<float>::Read(depth, *d)) return false;
        if (depth <= 0) return d->Fail("depth must be a positive number");
    }
    std::vector<std::vector<Vector2>> holes;
    if (const std::optional<FieldReader> h = r.Member("holes")) {
        if (!h->IsArray()) return h->Fail("holes is an array of polygons");
        holes.resize(h->Size());
        for (size_t i = 0; i < holes.size(); ++i) {
            if (!ReadPolygon(h->Element(i), holes[i])) return false;
        }
    }
    f = std::make_shared<Mesh>(holes.empty() ? Mesh::Prism(outline, depth) : Mesh::Prism(outline, holes, depth));
    return true;
}
}  // namespace

bool FieldTraits<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& f, const FieldReader& r) {
    if (r.IsNull()) {
        f.reset();
        return true;
    }
    if (const std::optional<FieldReader> box = r.Member("box")) return ReadBox(r, *box, f);
    if (const std::optional<FieldReader> prism = r.Member("prism")) return ReadPrism(r, *prism, f);
    return r.Fail(std::string("expected ") + KIND);
}

void FieldTraits<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& f, FieldWriter& w) {
    if (!f) return w.Null();
    w.BeginObject();
    w.Key("triangles");
    w.Integer(static_cast<int64_t>(f->TriangleCount()));
    w.EndObject();
}

}  // namespace engine
