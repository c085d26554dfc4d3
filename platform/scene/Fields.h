#pragma once
// Field reflection. Each component type lists its scene fields once:
//
//   void Level::Fields(FieldVisitor& v) {
//       v("availableNumberOfCuts", availableNumberOfCuts);
//       v("character", character);   // Ref<Character>
//   }
//
// The one list serves the scene-file loader (JSON by field name), Instantiate
// (copies every listed field, remapping references into the copied tree) and
// inspection (dumps a scene). A type T is usable as a field when FieldTraits<T>
// is defined; this header covers numbers, bool, strings, the math types,
// enums, Ref<T> and std::vector of any field type. Other modules add traits for
// their own types (meshes, sprites, ...).

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

using Json = nlohmann::json;
class GameObject;
class Transform;

// Old id → new id of every object copied by one Instantiate.
using CloneMap = std::unordered_map<ObjectId, ObjectId>;

// What a field reader needs while a file is being loaded.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    // Records a failure; `reason` is appended to the current JSON path.
    virtual void Fail(const std::string& reason) = 0;
    // Queues the reference `text` ("#Root/Child" or "@levels/01.json") for
    // resolution once the whole file is built; `bind` receives the object the
    // text names and returns an error text, empty on success.
    virtual void DeferReference(const std::string& text, std::function<std::string(GameObject*)> bind) = 0;
    // Extends the JSON path for nested values (array elements).
    virtual void PushPath(const std::string& segment) = 0;
    virtual void PopPath() = 0;
};

// What a field writer needs while dumping: the path text of an object.
class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    virtual std::string PathOf(ObjectId id) = 0;
};

// Per-type operations of a field, built from FieldTraits<T>.
struct FieldOps {
    const char* kind;  // what the JSON must hold, for messages ("a number", "a reference")
    bool (*read)(void* field, const Json& j, FieldReadContext& ctx);
    Json (*write)(const void* field, FieldWriteContext& ctx);
    void (*copy)(void* dst, const void* src, const CloneMap& map);
};

template <class T, class Enable = void>
struct FieldTraits;  // specialise: static const char* KIND; Read, Write, Copy

template <class T>
const FieldOps& FieldOpsFor() {
    static const FieldOps ops{
        FieldTraits<T>::KIND,
        [](void* f, const Json& j, FieldReadContext& c) { return FieldTraits<T>::Read(*static_cast<T*>(f), j, c); },
        [](const void* f, FieldWriteContext& c) { return FieldTraits<T>::Write(*static_cast<const T*>(f), c); },
        [](void* d, const void* s, const CloneMap& m) {
            FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), m);
        }};
    return ops;
}

// Receives the listed fields of one component, in declaration order.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, void* field, const FieldOps& ops) = 0;
    template <class T>
    void operator()(const char* name, T& field) {
        Visit(name, &field, FieldOpsFor<T>());
    }
};

// ---- traits of the basic field types ---------------------------------------

// Plain values copy as they are.
template <class T>
struct ValueFieldTraits {
    static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<bool> : ValueFieldTraits<bool> {
    static constexpr const char* KIND = "a boolean";
    static bool Read(bool& f, const Json& j, FieldReadContext& c);
    static Json Write(const bool& f, FieldWriteContext&) { return f; }
};

template <>
struct FieldTraits<int32_t> : ValueFieldTraits<int32_t> {
    static constexpr const char* KIND = "an integer";
    static bool Read(int32_t& f, const Json& j, FieldReadContext& c);
    static Json Write(const int32_t& f, FieldWriteContext&) { return f; }
};

template <>
struct FieldTraits<uint32_t> : ValueFieldTraits<uint32_t> {
    static constexpr const char* KIND = "an unsigned integer (or a list of layer numbers)";
    static bool Read(uint32_t& f, const Json& j, FieldReadContext& c);
    static Json Write(const uint32_t& f, FieldWriteContext&) { return f; }
};

template <>
struct FieldTraits<float> : ValueFieldTraits<float> {
    static constexpr const char* KIND = "a number";
    static bool Read(float& f, const Json& j, FieldReadContext& c);
    static Json Write(const float& f, FieldWriteContext&) { return f; }
};

template <>
struct FieldTraits<std::string> : ValueFieldTraits<std::string> {
    static constexpr const char* KIND = "a string";
    static bool Read(std::string& f, const Json& j, FieldReadContext& c);
    static Json Write(const std::string& f, FieldWriteContext&) { return f; }
};

template <>
struct FieldTraits<Vector2> : ValueFieldTraits<Vector2> {
    static constexpr const char* KIND = "an array of 2 numbers";
    static bool Read(Vector2& f, const Json& j, FieldReadContext& c);
    static Json Write(const Vector2& f, FieldWriteContext&) { return Json::array({f.x, f.y}); }
};

template <>
struct FieldTraits<Vector3> : ValueFieldTraits<Vector3> {
    static constexpr const char* KIND = "an array of 3 numbers";
    static bool Read(Vector3& f, const Json& j, FieldReadContext& c);
    static Json Write(const Vector3& f, FieldWriteContext&) { return Json::array({f.x, f.y, f.z}); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> : ValueFieldTraits<Quaternion> {
    static constexpr const char* KIND = "an array of 3 Euler angles in degrees";
    static bool Read(Quaternion& f, const Json& j, FieldReadContext& c);
    static Json Write(const Quaternion& f, FieldWriteContext&);
};

template <>
struct FieldTraits<Color> : ValueFieldTraits<Color> {
    static constexpr const char* KIND = "a colour: [r, g, b] or [r, g, b, a] in 0..1, or \"#rrggbb\" / \"#rrggbbaa\"";
    static bool Read(Color& f, const Json& j, FieldReadContext& c);
    static Json Write(const Color& f, FieldWriteContext&) { return Json::array({f.r, f.g, f.b, f.a}); }
};

// Enumerations are stored as their 32-bit integer values.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : ValueFieldTraits<E> {
    static constexpr const char* KIND = "an integer (enumeration value)";
    static bool Read(E& f, const Json& j, FieldReadContext& c) {
        int32_t v = 0;
        if (!FieldTraits<int32_t>::Read(v, j, c)) return false;
        f = static_cast<E>(v);
        return true;
    }
    static Json Write(const E& f, FieldWriteContext&) { return static_cast<int32_t>(f); }
};

// First component of `go` that `match` accepts, or nullptr (GameObject.cpp).
Object* FindComponentOf(const GameObject* go, bool (*match)(Object*));
// The transform of `go`, as an Object (GameObject.cpp).
Object* TransformOf(const GameObject* go);
std::string DescribeMissingTarget(const char* wanted);

// Resolves the object that a reference text names to the T the field wants:
// the scene object itself, its transform, or its first component of type T.
template <class T>
T* ResolveReferenceTarget(GameObject* go) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return go;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return static_cast<T*>(TransformOf(go));
    } else {
        return dynamic_cast<T*>(FindComponentOf(go, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }));
    }
}

template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* KIND = "a reference: \"#Root/Child\", \"@file.json\" or null";
    static bool Read(Ref<T>& f, const Json& j, FieldReadContext& c) {
        if (j.is_null()) {
            f.Reset();
            return true;
        }
        if (!j.is_string()) {
            c.Fail(std::string("expected ") + KIND);
            return false;
        }
        Ref<T>* field = &f;
        c.DeferReference(j.get<std::string>(), [field](GameObject* go) -> std::string {
            T* t = ResolveReferenceTarget<T>(go);
            if (!t) return DescribeMissingTarget(T::TYPE_NAME);
            *field = Ref<T>(t);
            return {};
        });
        return true;
    }
    static Json Write(const Ref<T>& f, FieldWriteContext& c) {
        if (!f.GetObject()) return nullptr;
        return c.PathOf(f.Id());
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& m) {
        const auto it = m.find(s.Id());
        d.SetId(it != m.end() ? it->second : s.Id());
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr const char* KIND = "an array";
    static bool Read(std::vector<T>& f, const Json& j, FieldReadContext& c) {
        if (!j.is_array()) {
            c.Fail(std::string("expected an array of ") + FieldTraits<T>::KIND);
            return false;
        }
        f.clear();
        f.resize(j.size());  // stable storage: deferred references point into it
        for (size_t i = 0; i < j.size(); ++i) {
            c.PushPath(std::to_string(i));
            const bool ok = FieldTraits<T>::Read(f[i], j[i], c);
            c.PopPath();
            if (!ok) return false;
        }
        return true;
    }
    static Json Write(const std::vector<T>& f, FieldWriteContext& c) {
        Json out = Json::array();
        for (const T& v : f) out.push_back(FieldTraits<T>::Write(v, c));
        return out;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(d[i], s[i], m);
    }
};

}  // namespace engine
