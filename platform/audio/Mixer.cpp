/*
 * Turns requests from the game's thread into finished stereo blocks on the device's thread. The
 * public calls push commands; Mix drains the ring through Apply, which starts voices or sets the
 * music gliding, then sums voices, stolen voices and music into the buffer before mute, master
 * gain and limiter. Clips are held by bare pointer, so a queued or playing clip must stay alive
 * and unchanged.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float LIMIT_KNEE = 0.8f;  // |sample| above which the limiter bends the mix

// Up to the knee a sample passes unchanged; above it tanh squeezes the excess into the remaining
// 0.2, joining at the same slope so there is no kink. An input of 1.0 gives 0.8 + 0.2 * tanh(1),
// about 0.95, and louder input levels off at 1.
float Limit(float x) {
    const float a = std::fabs(x);
    if (a <= LIMIT_KNEE) return x;
    const float bent = LIMIT_KNEE + (1.0f - LIMIT_KNEE) * std::tanh((a - LIMIT_KNEE) / (1.0f - LIMIT_KNEE));
    return x < 0.0f ? -bent : bent;
}
}  // namespace

void Mixer::Push(const Command& c) {
    const uint32_t w = written_.load(std::memory_order_relaxed);
    // Both counters run on and wrap as unsigned values, so their difference is the number of
    // pending commands even after a wrap; 128 divides 2^32, so the slot index stays in step too.
    if (w - read_.load(std::memory_order_acquire) >= COMMAND_CAPACITY) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    ring_[w % COMMAND_CAPACITY] = c;
    // Published only once the slot is filled: this release store pairs with Mix's acquire load,
    // which must not see the new count before the command.
    written_.store(w + 1, std::memory_order_release);
}

void Mixer::Play(const AudioClip& clip, float gain, float pan) {
    if (clip.Empty() || gain <= 0.0f || Muted()) return;
    Push({Op::Play, &clip, gain, std::clamp(pan, -1.0f, 1.0f), 0.0f});
}

void Mixer::PlayMusic(const AudioClip& clip, float gain, float fadeSeconds) {
    if (clip.Empty()) return;
    Push({Op::PlayMusic, &clip, gain, 0.0f, fadeSeconds});
}

void Mixer::SetMusicGain(float gain, float seconds) { Push({Op::MusicGain, nullptr, gain, 0.0f, seconds}); }

void Mixer::StopMusic(float fadeSeconds) { Push({Op::StopMusic, nullptr, 0.0f, 0.0f, fadeSeconds}); }

void Mixer::StartVoice(const AudioClip& clip, float gain, float pan) {
    // A free voice, else the one with the least left to play.
    Voice* chosen = &voices_[0];
    size_t leastLeft = SIZE_MAX;
    for (Voice& v : voices_) {
        if (!v.clip) {
            chosen = &v;
            break;
        }
        const size_t left = v.clip->Frames() - v.position;
        if (left < leastLeft) {
            leastLeft = left;
            chosen = &v;
        }
    }
    if (chosen->clip) Release(*chosen);
    // Equal-power pan: both sides at 1/sqrt(2) in the middle.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    *chosen = Voice{&clip, 0, gain * std::cos(angle) * 1.41421356f, gain * std::sin(angle) * 1.41421356f};
}

void Mixer::Release(const Voice& stolen) {
    // A free fading slot, else the one nearest silence.
    Voice* slot = &releasing_[0];
    for (Voice& r : releasing_) {
        if (!r.clip) {
            slot = &r;
            break;
        }
        if (r.release < slot->release) slot = &r;
    }
    *slot = stolen;
    // Position and gains came along in the copy, so the fade carries on from the very frame at
    // which the voice was taken.
    slot->release = RELEASE_FRAMES;
}

bool Mixer::MixVoice(Voice& v, float* out, size_t frames) {
    const float* s = v.clip->samples.data();
    size_t count = std::min(frames, v.clip->Frames() - v.position);
    if (v.release > 0) count = std::min(count, static_cast<size_t>(v.release));
    const float fadeStep = v.release > 0 ? 1.0f / static_cast<float>(RELEASE_FRAMES) : 0.0f;
    // The level is rebuilt from the frames left, so a fade continues across blocks: 240 left
    // starts at 1.0, 120 left at 0.5.
    float fade = v.release > 0 ? static_cast<float>(v.release) * fadeStep : 1.0f;
    for (size_t i = 0; i < count; ++i) {
        const float x = s[v.position + i] * fade;
        out[i * 2] += x * v.left;
        out[i * 2 + 1] += x * v.right;
        fade -= fadeStep;
    }
    v.position += count;
    if (v.release > 0) v.release -= static_cast<int>(count);
    const bool over = v.position >= v.clip->Frames() || (fadeStep > 0.0f && v.release <= 0);
    if (over) v = Voice{};
    return !over;
}

void Mixer::GlideMusic(float target, float seconds, bool stop) {
    music_.target = std::max(0.0f, target);
    // At least one frame, so zero seconds reaches the target on the next frame instead of dividing
    // by zero.
    const float frames = std::max(1.0f, seconds * static_cast<float>(SAMPLE_RATE));
    music_.step = (music_.target - music_.gain) / frames;
    music_.stopAtTarget = stop;
}

void Mixer::Apply(const Command& c) {
    switch (c.op) {
        case Op::Play: StartVoice(*c.clip, c.gain, c.pan); break;
        case Op::PlayMusic:
            music_ = Music{c.clip, 0, 0.0f, 0.0f, 0.0f, false};
            GlideMusic(c.gain, c.seconds, false);
            break;
        case Op::MusicGain:
            if (music_.clip) GlideMusic(c.gain, c.seconds, false);
            break;
        case Op::StopMusic:
            if (music_.clip) GlideMusic(0.0f, c.seconds, true);
            break;
    }
}

void Mixer::Mix(float* out, int frames) {
    const uint32_t written = written_.load(std::memory_order_acquire);
    uint32_t r = read_.load(std::memory_order_relaxed);
    for (; r != written; ++r) Apply(ring_[r % COMMAND_CAPACITY]);
    // Only now may Push reuse these slots; storing earlier would let it overwrite a command still
    // being applied.
    read_.store(r, std::memory_order_release);

    const size_t n = frames > 0 ? static_cast<size_t>(frames) : 0;
    std::fill(out, out + n * CHANNELS, 0.0f);
    int active = 0;
    for (Voice& v : voices_)
        if (v.clip && MixVoice(v, out, n)) ++active;
    for (Voice& v : releasing_)
        if (v.clip && MixVoice(v, out, n)) ++active;
    if (music_.clip) {
        const float* s = music_.clip->samples.data();
        const size_t length = music_.clip->Frames();
        for (size_t i = 0; i < n; ++i) {
            if (music_.gain != music_.target) {
                music_.gain += music_.step;
                // Catches a step that lands past the target, rising or falling, and sets the gain
                // to it exactly; the equality tests above and at the stop depend on that.
                if ((music_.step > 0.0f) == (music_.gain > music_.target)) music_.gain = music_.target;
            }
            const float x = s[music_.position] * music_.gain;
            out[i * 2] += x;
            out[i * 2 + 1] += x;
            if (++music_.position >= length) music_.position = 0;
        }
        if (music_.stopAtTarget && music_.gain == music_.target)
            music_ = Music{};
        else
            ++active;
    }
    activeVoices_.store(active, std::memory_order_relaxed);
    const float master = Muted() ? 0.0f : masterGain_.load(std::memory_order_relaxed);
    for (size_t i = 0; i < n * CHANNELS; ++i) out[i] = Limit(out[i] * master);
}

void Mixer::Reset() {
    // Catching up with the written count discards pending commands without applying them.
    read_.store(written_.load(std::memory_order_acquire), std::memory_order_release);
    voices_.fill(Voice{});
    releasing_.fill(Voice{});
    music_ = Music{};
    activeVoices_.store(0, std::memory_order_relaxed);
}

}  // namespace engine
