#include "platform/mesh/MeshFilter.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter);

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    OnMeshChanged.Invoke();
}

namespace {
bool ReadPolygon(const Json& j, std::vector<Vector2>& out, FieldReadContext& c) {
    if (!j.is_array() || j.size() < 3) {
        c.Fail("a polygon is an array of at least 3 [x, y] points");
        return false;
    }
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        c.PushPath(std::to_string(i));
        Vector2 p;
        const bool ok = FieldTraits<Vector2>::Read(p, j[i], c);
        c.PopPath();
        if (!ok) return false;
        out.push_back(p);
    }
    return true;
}
}  // namespace

bool FieldTraits<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& f, const Json& j, FieldReadContext& c) {
    if (j.is_null()) {
        f.reset();
        return true;
    }
    if (j.is_object() && j.contains("box")) {
        Vector3 size;
        c.PushPath("box");
        const bool ok = FieldTraits<Vector3>::Read(size, j["box"], c);
        c.PopPath();
        if (!ok) return false;
        if (size.x <= 0 || size.y <= 0 || size.z <= 0) {
            c.Fail("box sizes must be positive");
            return false;
        }
        int segments = 1;
        if (j.contains("segments")) {
            c.PushPath("segments");
            const bool sok = FieldTraits<int32_t>::Read(segments, j["segments"], c) && segments >= 1 && segments <= 256;
            if (!sok) c.Fail("segments is a whole number 1..256");
            c.PopPath();
            if (!sok) return false;
        }
        f = std::make_shared<Mesh>(Mesh::Box(size, segments));
        return true;
    }
    if (j.is_object() && j.contains("prism")) {
        std::vector<Vector2> outline;
        c.PushPath("prism");
        bool ok = ReadPolygon(j["prism"], outline, c);
        c.PopPath();
        if (!ok) return false;
        float depth = 1.0f;
        if (j.contains("depth")) {
            c.PushPath("depth");
            ok = FieldTraits<float>::Read(depth, j["depth"], c) && depth > 0;
            if (!ok) c.Fail("depth must be a positive number");
            c.PopPath();
            if (!ok) return false;
        }
        std::vector<std::vector<Vector2>> holes;
        if (j.contains("holes")) {
            c.PushPath("holes");
            if (!j["holes"].is_array()) {
                c.Fail("holes is an array of polygons");
                c.PopPath();
                return false;
            }
            for (size_t i = 0; i < j["holes"].size(); ++i) {
                c.PushPath(std::to_string(i));
                holes.emplace_back();
                ok = ReadPolygon(j["holes"][i], holes.back(), c);
                c.PopPath();
                if (!ok) break;
            }
            c.PopPath();
            if (!ok) return false;
        }
        f = std::make_shared<Mesh>(holes.empty() ? Mesh::Prism(outline, depth) : Mesh::Prism(outline, holes, depth));
        return true;
    }
    c.Fail(std::string("expected ") + KIND);
    return false;
}

Json FieldTraits<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& f, FieldWriteContext&) {
    if (!f) return nullptr;
    return Json{{"triangles", f->TriangleCount()}};
}

}  // namespace engine
