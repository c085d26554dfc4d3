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
// their own types (meshes, sprites, ...). Traits read through FieldReader and
// write through FieldWriter; the JSON library stays inside the scene loader.

#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/FieldWriter.h"

namespace engine {

class GameObject;
class Transform;

// Old id → new id of every object copied by one Instantiate.
using CloneMap = std::unordered_map<ObjectId, ObjectId>;

// Per-type operations of a field, built from FieldTraits<T>.
struct FieldOps {
    const char* kind;                                     // what the file must hold, for messages ("a number")
    bool (*read)(void* field, const FieldReader& value);  // false after value.Fail(...)
    void (*write)(const void* field, FieldWriter& out);   // exactly one value
    void (*copy)(void* dst, const void* src, const CloneMap& map);
};

// Specialise for each field type T:
//   static constexpr const char* KIND;                        // e.g. "a number"
//   static bool Read(T& f, const FieldReader& value);         // on failure: return value.Fail(reason)
//   static void Write(const T& f, FieldWriter& out);          // writes exactly one value
//   static void Copy(T& dst, const T& src, const CloneMap&);  // for Instantiate
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
const FieldOps& FieldOpsFor() {
    static const FieldOps ops{
        FieldTraits<T>::KIND,
        [](void* f, const FieldReader& r) { return FieldTraits<T>::Read(*static_cast<T*>(f), r); },
        [](const void* f, FieldWriter& w) { FieldTraits<T>::Write(*static_cast<const T*>(f), w); },
        [](void* d, const void* s, const CloneMap& m) {
            FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), m);
        }};
    return ops;
}

// One listed field of a component, as a visitor receives it.
struct FieldInfo {
    const char* name;     // its key in scene files
    void* field;          // the component's member; valid for the visit
    const FieldOps* ops;  // how to read, write and copy it
};

// Receives the listed fields of one component, in declaration order.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const FieldInfo& info) = 0;
    template <class T>
    void operator()(const char* name, T& field) {
        Visit({name, &field, &FieldOpsFor<T>()});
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
    static bool Read(bool& f, const FieldReader& r);
    static void Write(const bool& f, FieldWriter& w) { w.Boolean(f); }
};

template <>
struct FieldTraits<int32_t> : ValueFieldTraits<int32_t> {
    static constexpr const char* KIND = "an integer";
    static bool Read(int32_t& f, const FieldReader& r);
    static void Write(const int32_t& f, FieldWriter& w) { w.Integer(f); }
};

template <>
struct FieldTraits<uint32_t> : ValueFieldTraits<uint32_t> {
    static constexpr const char* KIND = "an unsigned integer (or a list of layer numbers)";
    static bool Read(uint32_t& f, const FieldReader& r);
    static void Write(const uint32_t& f, FieldWriter& w) { w.Integer(f); }
};

template <>
struct FieldTraits<float> : ValueFieldTraits<float> {
    static constexpr const char* KIND = "a number";
    static bool Read(float& f, const FieldReader& r);
    static void Write(const float& f, FieldWriter& w) { w.Number(f); }
};

template <>
struct FieldTraits<std::string> : ValueFieldTraits<std::string> {
    static constexpr const char* KIND = "a string";
    static bool Read(std::string& f, const FieldReader& r);
    static void Write(const std::string& f, FieldWriter& w) { w.String(f); }
};

template <>
struct FieldTraits<Vector2> : ValueFieldTraits<Vector2> {
    static constexpr const char* KIND = "an array of 2 numbers";
    static bool Read(Vector2& f, const FieldReader& r);
    static void Write(const Vector2& f, FieldWriter& w) { w.Numbers(f.x, f.y); }
};

template <>
struct FieldTraits<Vector3> : ValueFieldTraits<Vector3> {
    static constexpr const char* KIND = "an array of 3 numbers";
    static bool Read(Vector3& f, const FieldReader& r);
    static void Write(const Vector3& f, FieldWriter& w) { w.Numbers(f.x, f.y, f.z); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> : ValueFieldTraits<Quaternion> {
    static constexpr const char* KIND = "an array of 3 Euler angles in degrees";
    static bool Read(Quaternion& f, const FieldReader& r);
    static void Write(const Quaternion& f, FieldWriter& w);
};

template <>
struct FieldTraits<Color> : ValueFieldTraits<Color> {
    static constexpr const char* KIND = "a colour: [r, g, b] or [r, g, b, a] in 0..1, or \"#rrggbb\" / \"#rrggbbaa\"";
    static bool Read(Color& f, const FieldReader& r);
    static void Write(const Color& f, FieldWriter& w) { w.Numbers(f.r, f.g, f.b, f.a); }
};

// Enumerations are stored as their 32-bit integer values.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : ValueFieldTraits<E> {
    static constexpr const char* KIND = "an integer (enumeration value)";
    static bool Read(E& f, const FieldReader& r) {
        int32_t v = 0;
        if (!FieldTraits<int32_t>::Read(v, r)) return false;
        f = static_cast<E>(v);
        return true;
    }
    static void Write(const E& f, FieldWriter& w) { w.Integer(static_cast<int32_t>(f)); }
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

// A reference is read as its text and bound once the whole file is built.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* KIND = "a reference: \"#Root/Child\", \"@file.json\" or null";
    static bool Read(Ref<T>& f, const FieldReader& r) {
        if (r.IsNull()) {
            f.Reset();
            return true;
        }
        if (!r.IsString()) return r.Fail(std::string("expected ") + KIND);
        Ref<T>* field = &f;
        r.DeferReference(r.String(), [field](GameObject* go) -> std::string {
            T* t = ResolveReferenceTarget<T>(go);
            if (!t) return DescribeMissingTarget(T::TYPE_NAME);
            *field = Ref<T>(t);
            return {};
        });
        return true;
    }
    static void Write(const Ref<T>& f, FieldWriter& w) {
        if (f.GetObject())
            w.Reference(f.Id());
        else
            w.Null();
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& m) {
        const auto it = m.find(s.Id());
        d.SetId(it != m.end() ? it->second : s.Id());
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr const char* KIND = "an array";
    static bool Read(std::vector<T>& f, const FieldReader& r) {
        if (!r.IsArray()) return r.Fail(std::string("expected an array of ") + FieldTraits<T>::KIND);
        f.clear();
        f.resize(r.Size());  // stable storage: deferred references point into it
        for (size_t i = 0; i < f.size(); ++i) {
            if (!FieldTraits<T>::Read(f[i], r.Element(i))) return false;
        }
        return true;
    }
    static void Write(const std::vector<T>& f, FieldWriter& w) {
        w.BeginArray();
        for (const T& v : f) FieldTraits<T>::Write(v, w);
        w.EndArray();
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(d[i], s[i], m);
    }
};

}  // namespace engine
