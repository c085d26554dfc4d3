#include "platform/core/Object.h"

#include <vector>

namespace engine {

namespace {
using Slot = detail::ObjectSlot;

struct ObjectTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
    // Objects that outlive the table (static ones destroyed after it) resolve to null.
    ~ObjectTable() {
        detail::objectSlots = nullptr;
        detail::objectSlotCount = 0;
    }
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
        detail::objectSlots = t.slots.data();
        detail::objectSlotCount = t.slots.size();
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

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
