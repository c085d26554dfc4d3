#include "platform/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}
}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index];
    s.object = this;
    id_ = (static_cast<uint64_t>(s.generation) << 32) | (static_cast<uint64_t>(index) + 1);
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = Table();
    const uint32_t index = static_cast<uint32_t>(id_ & 0xffffffffu) - 1;
    Slot& s = t.slots[index];
    s.object = nullptr;
    ++s.generation;  // every id handed out for this slot so far now resolves to null
    t.freeSlots.push_back(index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id == NULL_OBJECT_ID) return nullptr;
    const ObjectTable& t = Table();
    const uint64_t index = (id & 0xffffffffu) - 1;
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == static_cast<uint32_t>(id >> 32) ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
