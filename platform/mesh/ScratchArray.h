#pragma once
// Growable array for hot loops: room is checked once per batch of writes, then writes are plain stores.
// Elements past the used count stay allocated, so refilling a cleared array never allocates again.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// T must be cheap to value-initialise and copy (it is created when the array grows, not when written).
template <class T>
class ScratchArray {
public:
    void Clear() { count_ = 0; }
    size_t Count() const { return count_; }
    // Makes room for `more` elements past Count(); call before Push() or Append().
    void Reserve(size_t more) {
        if (count_ + more > storage_.size()) Grow(count_ + more);
    }
    // Adds one element; only after Reserve() made room for it.
    void Push(const T& value) { storage_[count_++] = value; }
    T& operator[](size_t i) { return storage_[i]; }
    const T& operator[](size_t i) const { return storage_[i]; }
    std::span<const T> Items() const { return {storage_.data(), count_}; }

private:
    // Kept out of the hot loop: runs only while the array is still warming up.
    [[gnu::noinline]] void Grow(size_t needed) { storage_.resize(std::max(needed, storage_.size() * 2 + 64)); }

    std::vector<T> storage_;  // its size is the capacity in use
    size_t count_ = 0;        // elements in use
};

}  // namespace engine
