#pragma once
// Timed sequences as C++20 coroutines.
//
//   Coroutine Level::CheckMove() {
//       for (;;) { co_await WaitForSeconds(2); if (!character->IsMoved()) break; }
//   }
//   StartCoroutine(CheckMove());
//
// A started sequence runs at once up to its first wait. Waits are in game time
// (Time::Now) or one frame. Due sequences resume in the frame's coroutine step,
// in the order they were started. A sequence belongs to one owner object; it
// ends when its body returns, when the owner stops it, or when the owner dies.

#include <coroutine>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/time/CoroutineFrames.h"

namespace engine {

class CoroutineScheduler;

// Return type of a timed sequence. Move-only; owns the coroutine frame until
// it is handed to a scheduler.
class Coroutine {
public:
    struct promise_type {
        double wakeTime = 0.0;  // resume when Time::Now() reaches this (seconds)
        int wakeFrame = 0;      // ... and when Time::FrameCount() reaches this

        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from the recycled blocks of CoroutineFrames, not straight from the heap.
        static void* operator new(size_t bytes) { return CoroutineFrames::Allocate(bytes); }
        static void operator delete(void* frame, size_t bytes) { CoroutineFrames::Free(frame, bytes); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Wait a number of seconds of game time. May be built once and awaited many times.
struct WaitForSeconds {
    float seconds = 0.0f;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Wait until the coroutine step of the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Runs the sequences of one scene. Not copyable; sequences are destroyed with it.
class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;
    ~CoroutineScheduler();

    // Takes the sequence, runs it up to its first wait, keeps it if it is not done.
    void Start(ObjectId owner, Coroutine coroutine);
    // Ends every sequence of `owner`; safe from inside one of them (it ends when it next suspends).
    void StopAll(ObjectId owner);
    // Resumes, in start order, the sequences due now; sequences started during this call wait for the next.
    void ResumeDue();
    // Ends sequences whose owner has died.
    void DropDead();
    size_t Count() const;
    size_t CountOf(ObjectId owner) const;

private:
    struct Entry {
        Coroutine::Handle handle;
        ObjectId owner;
        bool running = false;  // inside resume(): destruction must wait
        bool stopped = false;  // asked to end
    };
    void Resume(size_t index);
    void Compact();
    std::vector<Entry> entries_;  // start order
    bool needsCompact_ = false;
};

}  // namespace engine
