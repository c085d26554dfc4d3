#pragma once
// Open-addressing hash map for small trivially copyable keys and values, made to be reused: Clear() is
// O(1) (it advances a generation stamp instead of touching the slots), and the slot array only grows,
// so after warm-up a map that is cleared and refilled with no more entries than before never allocates.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Hasher: a type with `static uint64_t Hash(const Key&)`; Key needs operator==.
template <class Key, class Value, class Hasher>
class StampedHashMap {
public:
    // Forgets every entry; the slot memory is kept.
    void Clear() {
        count_ = 0;
        if (++stamp_ == 0) {  // the stamp wrapped: slots from 2^32 clears ago would look alive
            for (Slot& s : slots_) s.stamp = 0;
            stamp_ = 1;
        }
    }

    size_t Size() const { return count_; }

    // The value stored for `key`, or nullptr. The pointer is valid until the next Insert or Clear.
    const Value* Find(const Key& key) const {
        if (slots_.empty()) return nullptr;
        for (size_t i = Hasher::Hash(key) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.stamp != stamp_) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

    // Stores `value` for a key that is not in the map yet and returns the stored value (valid until the
    // next Insert or Clear). Inserting a key twice is a programmer error.
    Value& Insert(const Key& key, const Value& value) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Hasher::Hash(key) & mask_;
        while (slots_[i].stamp == stamp_) {
            assert(!(slots_[i].key == key));
            i = (i + 1) & mask_;
        }
        slots_[i] = Slot{key, value, stamp_};
        ++count_;
        return slots_[i].value;
    }

private:
    struct Slot {
        Key key;
        Value value;
        uint32_t stamp;  // the slot is alive when this equals the map's stamp_
    };

    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{Key{}, Value{}, 0});
        mask_ = slots_.size() - 1;
        const uint32_t oldStamp = stamp_;
        stamp_ = 1;
        count_ = 0;
        for (const Slot& s : old) {
            if (s.stamp == oldStamp) Insert(s.key, s.value);
        }
    }

    std::vector<Slot> slots_;  // power-of-two length, linear probing
    size_t mask_ = 0;          // slots_.size() - 1
    size_t count_ = 0;         // live entries
    uint32_t stamp_ = 1;       // generation of live slots; never 0 (0 marks never-used slots)
};

// 64-bit finaliser (splitmix64) for building hashes of small keys.
inline uint64_t MixHash(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

}  // namespace engine
