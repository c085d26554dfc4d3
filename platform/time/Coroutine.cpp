/*
 * Runs timed sequences for a scene: Start() takes a suspended coroutine, stores it with its owner
 * and resumes it at once. Each co_await writes a wake time or wake frame into the promise, and
 * ResumeDue() compares these with Time. Ended entries only lose their handle; Compact() erases
 * them later, so indexes hold while a body is running.
 */
#include "platform/time/Coroutine.h"

#include <cstdlib>

#include "platform/time/Time.h"

namespace engine {

namespace {
// Tolerance of the wake-time test: frame times summed in doubles may fall a
// hair short of a wait that ends exactly on a frame.
constexpr double WAKE_EPSILON = 1e-6;
}  // namespace

// An exception leaving a sequence's body ends the process here, so Resume() has no throw to handle
// and `running` cannot stay set.
void Coroutine::promise_type::unhandled_exception() { std::abort(); }

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const noexcept {
    // Clearing wakeFrame matters: ResumeDue() requires both limits, and the promise still holds
    // those of the previous wait.
    h.promise().wakeTime = Time::Now() + seconds;
    h.promise().wakeFrame = 0;
}

void WaitForNextFrame::await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wakeTime = 0.0;
    h.promise().wakeFrame = Time::FrameCount() + 1;
}

CoroutineScheduler::~CoroutineScheduler() {
    for (Entry& e : entries_) {
        if (e.handle) e.handle.destroy();
    }
}

void CoroutineScheduler::Start(ObjectId owner, Coroutine coroutine) {
    Coroutine::Handle h = coroutine.Release();
    if (!h) return;
    // Stored before the first resume, so a StopAll() or CountOf() made by the body already finds
    // it.
    entries_.push_back({h, owner});
    Resume(entries_.size() - 1);
}

void CoroutineScheduler::Resume(size_t index) {
    entries_[index].running = true;
    Coroutine::Handle h = entries_[index].handle;
    h.resume();
    // `entries_` may have grown during resume(): index again.
    Entry& e = entries_[index];
    e.running = false;
    // Covers both a body that finished and one whose owner was stopped during the resume;
    // StopAll() leaves the latter's frame alive because it is still executing.
    if (e.stopped || h.done()) {
        h.destroy();
        e.handle = {};
        needsCompact_ = true;
    }
}

void CoroutineScheduler::StopAll(ObjectId owner) {
    for (Entry& e : entries_) {
        if (e.owner != owner || !e.handle) continue;
        e.stopped = true;
        if (!e.running) {
            e.handle.destroy();
            e.handle = {};
            needsCompact_ = true;
        }
    }
}

void CoroutineScheduler::ResumeDue() {
    // The count is fixed up front, and Resume(i) comes last in the loop because it may reallocate
    // `entries_` and leave `e` dangling.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.handle || e.stopped || e.running) continue;
        if (!Object::IsAlive(e.owner)) {
            e.handle.destroy();
            e.handle = {};
            needsCompact_ = true;
            continue;
        }
        const Coroutine::promise_type& p = e.handle.promise();
        if (Time::FrameCount() < p.wakeFrame) continue;
        if (Time::Now() + WAKE_EPSILON < p.wakeTime) continue;
        Resume(i);
    }
    Compact();
}

void CoroutineScheduler::DropDead() {
    for (Entry& e : entries_) {
        if (e.handle && !e.running && !Object::IsAlive(e.owner)) {
            e.handle.destroy();
            e.handle = {};
            needsCompact_ = true;
        }
    }
    Compact();
}

void CoroutineScheduler::Compact() {
    if (!needsCompact_) return;
    for (const Entry& e : entries_) {
        // needsCompact_ stays set here, so a later call does the erasing.
        if (e.running) return;  // a resume is under way further up the stack
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    needsCompact_ = false;
}

size_t CoroutineScheduler::Count() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.handle && !e.stopped ? 1 : 0;
    return n;
}

size_t CoroutineScheduler::CountOf(ObjectId owner) const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.handle && !e.stopped && e.owner == owner ? 1 : 0;
    return n;
}

}  // namespace engine
