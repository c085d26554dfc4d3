#pragma once
// Field reflection. Each component type lists its scene fields once:
//
//   void Gate::Fields(FieldVisitor& v) {
//       v("openings", openings, AtLeast(0));
//       v("frame", frame, Required());   // Ref<Transform>
//       v("lock", lock, RequiredWhen("mode", mode, GateMode::Locked));
//   }
//
// The rules after a field say what a scene file must give it beyond its type: a
// reference that must be set (always, or while another field has a given value),
// a range for its numbers. The loader checks them on every component it built,
// once the whole load is built (so an include's "set" overrides count), and
// refuses the file with the place and the rule broken. Nothing else checks them:
// objects made in code are the code's business.
//
// The one list serves the scene-file loader (JSON by field name), Instantiate
// (copies every listed field, remapping references into the copied tree) and
// inspection (dumps a scene). A type T is usable as a field when FieldTraits<T>
// is defined; this header covers numbers, bool, strings, the math types,
// enums, Ref<T> and std::vector of any field type. Other modules add traits for
// their own types (meshes, sprites, ...). Traits read through FieldReader and
// write through FieldWriter; the JSON library stays inside the scene loader.

#include <cstdint>
#include <limits>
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
    // The numbers the value holds (at most MAX_NUMBERS), for range rules; nullptr: it holds none.
    size_t (*numbers)(const void* field, double* out);
    // For values that can be left unset (references, lists of them): true when the value, or an
    // element of it, is unset; `element` gets that element's index, or NO_ELEMENT for the value
    // itself. nullptr: the type is never unset.
    bool (*unset)(const void* field, size_t& element);
    size_t (*size)(const void* field);       // the elements of a list; nullptr for other types
    Object* (*referent)(const void* field);  // what a reference names now; nullptr for other types
    const char* target;  // what a set reference names ("Character"), for messages; nullptr for other types

    static constexpr size_t MAX_NUMBERS = 4;
    static constexpr size_t NO_ELEMENT = static_cast<size_t>(-1);
};

// Specialise for each field type T:
//   static constexpr const char* KIND;                        // e.g. "a number"
//   static bool Read(T& f, const FieldReader& value);         // on failure: return value.Fail(reason)
//   static void Write(const T& f, FieldWriter& out);          // writes exactly one value
//   static void Copy(T& dst, const T& src, const CloneMap&);  // for Instantiate
// and where range rules apply to it:
//   static size_t Numbers(const T& f, double* out);           // its numbers, at most FieldOps::MAX_NUMBERS
// and where it can be required (references):
//   static bool Unset(const T& f, size_t& element);           // see FieldOps::unset
//   static constexpr const char* TARGET;                      // the type a set value names
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
struct IsFieldList : std::false_type {};
template <class T>
struct IsFieldList<std::vector<T>> : std::true_type {};

template <class T>
const FieldOps& FieldOpsFor() {
    using Traits = FieldTraits<T>;
    static const FieldOps ops{
        Traits::KIND,
        [](void* f, const FieldReader& r) { return Traits::Read(*static_cast<T*>(f), r); },
        [](const void* f, FieldWriter& w) { Traits::Write(*static_cast<const T*>(f), w); },
        [](void* d, const void* s, const CloneMap& m) {
            Traits::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), m);
        },
        [] {
            size_t (*numbers)(const void*, double*) = nullptr;
            if constexpr (requires(const T& f, double* out) { Traits::Numbers(f, out); })
                numbers = [](const void* f, double* out) { return Traits::Numbers(*static_cast<const T*>(f), out); };
            return numbers;
        }(),
        [] {
            bool (*unset)(const void*, size_t&) = nullptr;
            if constexpr (requires(const T& f, size_t& e) { Traits::Unset(f, e); })
                unset = [](const void* f, size_t& e) { return Traits::Unset(*static_cast<const T*>(f), e); };
            return unset;
        }(),
        [] {
            size_t (*size)(const void*) = nullptr;
            if constexpr (IsFieldList<T>::value) size = [](const void* f) { return static_cast<const T*>(f)->size(); };
            return size;
        }(),
        [] {
            Object* (*referent)(const void*) = nullptr;
            if constexpr (requires(const T& f) { f.GetObject(); })
                referent = [](const void* f) -> Object* { return static_cast<const T*>(f)->GetObject(); };
            return referent;
        }(),
        [] {
            if constexpr (requires { Traits::TARGET; })
                return static_cast<const char*>(Traits::TARGET);
            else
                return static_cast<const char*>(nullptr);
        }()};
    return ops;
}

// What a scene file must give a field beyond its type (see the top of this file). Made by
// Required(), RequiredWhen(), Positive(), AtLeast() and InRange(); holds no owned memory,
// so listing fields stays free of allocations.
struct FieldRules {
    bool required = false;                // the value (every element of a list) must be set
    size_t minElements = 0;               // a required list holds at least this many
    const char* whenField = nullptr;      // required only while this other field ...
    int64_t whenValue = 0;                // ... has this value,
    const char* whenValueName = nullptr;  // ... named so (an enumeration's name), or nullptr;
    bool whenHolds = true;                // and whether it has it now
    // A required reference names an object that also carries this component (a test and its name).
    bool (*carries)(const GameObject* target) = nullptr;
    const char* carriesName = nullptr;
    // A set reference names nothing on an object that carries this component, nor under one (what
    // a cut destroys: the test finds such an object at or above the target), named so.
    bool (*onRefused)(const GameObject* target) = nullptr;
    const char* onRefusedName = nullptr;
    bool withinOwnObject = false;  // a set reference names the component's own object or one under it
    double min = -std::numeric_limits<double>::infinity();  // every number of the value >= min
    double max = std::numeric_limits<double>::infinity();   // ... and <= max
    bool minExclusive = false;                              // > min instead of >= min
    bool maxExclusive = false;                              // < max instead of <= max
    const char* aboveField = nullptr;  // every number of the value > this other field of the component ...
    double aboveValue = 0;             // ... whose value is this now

    bool HasRange() const {
        return min != -std::numeric_limits<double>::infinity() || max != std::numeric_limits<double>::infinity();
    }
    // The requirement applies now (always, or its condition holds).
    bool RequiredNow() const { return required && whenHolds; }
};

// A reference (or a list of them, each element, at least `minElements` of them) that the scene must set.
constexpr FieldRules Required(size_t minElements = 0) {
    FieldRules r;
    r.required = true;
    r.minElements = minElements;
    return r;
}
// First component of `go` that `match` accepts, or nullptr (GameObject.cpp).
Object* FindComponentOf(const GameObject* go, bool (*match)(Object*));
// Whether `go` or an object above it carries a component that `match` accepts (GameObject.cpp).
bool FindOnOrAbove(const GameObject* go, bool (*match)(Object*));

// A reference the scene must set, to an object that also carries a C (a transform that must be
// a UI rectangle's).
template <class C>
constexpr FieldRules RequiredWith() {
    FieldRules r = Required();
    r.carries = [](const GameObject* go) {
        return FindComponentOf(go, [](Object* o) { return dynamic_cast<C*>(o) != nullptr; }) != nullptr;
    };
    r.carriesName = C::TYPE_NAME;
    return r;
}

// A reference the scene must set, to nothing on or under an object carrying a C (a door's point
// may not ride on a block that a cut destroys).
template <class C>
constexpr FieldRules RequiredOffA() {
    FieldRules r = Required();
    r.onRefused = [](const GameObject* go) {
        return FindOnOrAbove(go, [](Object* o) { return dynamic_cast<C*>(o) != nullptr; });
    };
    r.onRefusedName = C::TYPE_NAME;
    return r;
}

// A reference the scene must set, to the component's own object or one under it (what a cut copies
// with the object, so that each piece's reference names its own).
constexpr FieldRules RequiredWithinOwnObject() {
    FieldRules r = Required();
    r.withinOwnObject = true;
    return r;
}

// Numbers above 0 (masses, sizes, radii).
constexpr FieldRules Positive() {
    FieldRules r;
    r.min = 0;
    r.minExclusive = true;
    return r;
}
// Numbers of `min` or more (budgets, counts).
constexpr FieldRules AtLeast(double min) {
    FieldRules r;
    r.min = min;
    return r;
}
// Numbers of `max` or less.
constexpr FieldRules AtMost(double max) {
    FieldRules r;
    r.max = max;
    return r;
}
// Numbers in [min, max].
constexpr FieldRules InRange(double min, double max) {
    FieldRules r;
    r.min = min;
    r.max = max;
    return r;
}

// Numbers strictly between `min` and `max` (an angle of view).
constexpr FieldRules Between(double min, double max) {
    FieldRules r = InRange(min, max);
    r.minExclusive = true;
    r.maxExclusive = true;
    return r;
}

// Numbers greater than another number field of the same component: `otherName`, whose value is
// `other` (a far clipping plane beyond the near one).
template <class V>
constexpr FieldRules GreaterThanField(const char* otherName, const V& other) {
    FieldRules r;
    r.aboveField = otherName;
    r.aboveValue = static_cast<double>(other);
    return r;
}

// The names of an enumeration's values 0, 1, ... in order, for messages and for the range an
// enumeration field accepts. Specialise next to each enumeration used as a field:
//   template <> struct engine::EnumNames<HoldingType> {
//       static constexpr const char* NAMES[] = {"Static", "Movable"};
//   };
template <class E>
struct EnumNames;

// Required while `other` (the field named `otherName`, an enumeration or an integer) equals `wanted`.
template <class V>
constexpr FieldRules RequiredWhen(const char* otherName, const V& other, const V& wanted) {
    FieldRules r = Required();
    r.whenField = otherName;
    r.whenValue = static_cast<int64_t>(wanted);
    r.whenHolds = other == wanted;
    if constexpr (requires { EnumNames<V>::NAMES; }) {
        const auto index = static_cast<size_t>(r.whenValue);
        if (index < std::size(EnumNames<V>::NAMES)) r.whenValueName = EnumNames<V>::NAMES[index];
    }
    return r;
}

// One listed field of a component, as a visitor receives it.
struct FieldInfo {
    const char* name;     // its key in scene files
    void* field;          // the component's member; valid for the visit
    const FieldOps* ops;  // how to read, write and copy it
    FieldRules rules;     // what a scene file must give it
};

// Receives the listed fields of one component, in declaration order.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const FieldInfo& info) = 0;
    template <class T>
    void operator()(const char* name, T& field, const FieldRules& rules = {}) {
        Visit({name, &field, &FieldOpsFor<T>(), rules});
    }
};

// The rule of `info` that its value breaks, as a message naming `typeName`.`name` ("Rigidbody.mass
// must be greater than 0"), or empty when it keeps them all; `element` gets the index of the element
// at fault in a list, or FieldOps::NO_ELEMENT. `owner` is the object of the component listing it.
std::string BrokenFieldRule(const char* typeName, const FieldInfo& info, const GameObject* owner, size_t& element);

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

// Values holding one number, for range rules.
template <class T>
struct NumberFieldTraits : ValueFieldTraits<T> {
    static size_t Numbers(const T& f, double* out) {
        out[0] = static_cast<double>(f);
        return 1;
    }
};

template <>
struct FieldTraits<int32_t> : NumberFieldTraits<int32_t> {
    static constexpr const char* KIND = "an integer";
    static bool Read(int32_t& f, const FieldReader& r);
    static void Write(const int32_t& f, FieldWriter& w) { w.Integer(f); }
};

template <>
struct FieldTraits<uint32_t> : NumberFieldTraits<uint32_t> {
    static constexpr const char* KIND = "an unsigned integer (or a list of layer numbers)";
    static bool Read(uint32_t& f, const FieldReader& r);
    static void Write(const uint32_t& f, FieldWriter& w) { w.Integer(f); }
};

// Finite after narrowing to float: 1e39 is no float.
template <>
struct FieldTraits<float> : NumberFieldTraits<float> {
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
    static size_t Numbers(const Vector2& f, double* out) {
        out[0] = f.x;
        out[1] = f.y;
        return 2;
    }
};

template <>
struct FieldTraits<Vector3> : ValueFieldTraits<Vector3> {
    static constexpr const char* KIND = "an array of 3 numbers";
    static bool Read(Vector3& f, const FieldReader& r);
    static void Write(const Vector3& f, FieldWriter& w) { w.Numbers(f.x, f.y, f.z); }
    static size_t Numbers(const Vector3& f, double* out) {
        out[0] = f.x;
        out[1] = f.y;
        out[2] = f.z;
        return 3;
    }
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

// "expected one of 0 (Cottage), 1 (Forest), ..." for an enumeration's names.
std::string ExpectedEnumValue(const char* const* names, size_t count);

// Enumerations are stored as their integer values, one of those EnumNames<E> names.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : ValueFieldTraits<E> {
    static_assert(
        requires { EnumNames<E>::NAMES; }, "an enumeration field needs EnumNames<E> next to the enum");
    static constexpr const char* KIND = "an integer (enumeration value)";
    static bool Read(E& f, const FieldReader& r) {
        constexpr size_t COUNT = std::size(EnumNames<E>::NAMES);
        const std::optional<int64_t> v = r.Integer();
        if (!v || *v < 0 || static_cast<uint64_t>(*v) >= COUNT)
            return r.Fail(ExpectedEnumValue(EnumNames<E>::NAMES, COUNT));
        f = static_cast<E>(*v);
        return true;
    }
    static void Write(const E& f, FieldWriter& w) { w.Integer(static_cast<int64_t>(f)); }
};

// The transform of `go`, as an Object (GameObject.cpp).
Object* TransformOf(const GameObject* go);
// The object that holds `o`, a component or a transform; nullptr for anything else (GameObject.cpp).
const GameObject* HolderOf(const Object* o);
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
    static constexpr const char* TARGET = T::TYPE_NAME;
    static bool Unset(const Ref<T>& f, size_t& element) {
        element = FieldOps::NO_ELEMENT;
        return !f.GetObject();
    }
};

// A list names what its elements name.
template <class T, class = void>
struct ElementTarget {};
template <class T>
struct ElementTarget<T, std::void_t<decltype(FieldTraits<T>::TARGET)>> {
    static constexpr const char* TARGET = FieldTraits<T>::TARGET;
};

template <class T>
struct FieldTraits<std::vector<T>> : ElementTarget<T> {
    static constexpr const char* KIND = "an array";
    // A list is unset where one of its elements is (a null in a list of references).
    static bool Unset(const std::vector<T>& f, size_t& element) requires requires(const T& e, size_t& i) {
        FieldTraits<T>::Unset(e, i);
    }
    {
        size_t inner = 0;
        for (size_t i = 0; i < f.size(); ++i) {
            if (FieldTraits<T>::Unset(f[i], inner)) {
                element = i;
                return true;
            }
        }
        return false;
    }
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
