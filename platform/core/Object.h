#pragma once
// Base of every engine object (scene objects and components) and the weak,
// generation-checked handle `Ref<T>` that reads null once its target is gone.

#include <cassert>
#include <cstdint>
#include <functional>

namespace engine {

// 64-bit object id: low 32 bits are slot index + 1, high 32 bits the slot's
// generation. 0 is "no object". An id is never reused for another object.
using ObjectId = uint64_t;
inline constexpr ObjectId NULL_OBJECT_ID = 0;

class Object;

namespace detail {
// One entry of the process-wide object table.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The table's entries as Resolve reads them; Object.cpp keeps both in step with the table.
inline const ObjectSlot* objectSlots = nullptr;
inline uint64_t objectSlotCount = 0;
}  // namespace detail

// Registered in the process-wide object table for its whole life; the table
// entry dies with the C++ object, so ids of deleted objects resolve to null.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // The live object with this id, or nullptr once it has been deleted.
    static Object* Resolve(ObjectId id) {
        const uint64_t index = (id & 0xffffffffu) - 1;  // null ids wrap to the largest index
        if (index >= detail::objectSlotCount) return nullptr;
        const detail::ObjectSlot& s = detail::objectSlots[index];
        return s.generation == static_cast<uint32_t>(id >> 32) ? s.object : nullptr;
    }
    static bool IsAlive(ObjectId id) { return Resolve(id) != nullptr; }
    // Number of live objects (for leak checks in tests).
    static size_t LiveCount();

private:
    ObjectId id_;
};

// Untyped part of a Ref: the id of the target.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(ObjectId id) : id_(id) {}
    ObjectId Id() const { return id_; }
    Object* GetObject() const { return Object::Resolve(id_); }
    void Reset() { id_ = NULL_OBJECT_ID; }
    void SetId(ObjectId id) { id_ = id; }
    bool operator==(const RefBase& o) const { return id_ == o.id_; }

protected:
    ObjectId id_ = NULL_OBJECT_ID;
};

// Weak handle to a T. Get() gives the object, or nullptr once it is destroyed.
// Every reference a component keeps to another object is a Ref.
template <class T>
class Ref : public RefBase {
public:
    using Target = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target ? static_cast<const Object*>(target)->Id() : NULL_OBJECT_ID) {}
    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const {
        T* t = Get();
        assert(t && "dereferencing a null or dead Ref");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace engine
