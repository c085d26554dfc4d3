/*
 * Renders tone recipes into a clip. Render sizes the buffer, then AddTone adds each tone to it
 * frame by frame: glide and vibrato set the pitch, the oscillator gives a sample, the low-pass and
 * then the high-pass shape it, and envelope and gain scale it. One noise generator serves the
 * tones in turn, so reordering or lengthening a noise tone changes the noise that later ones get.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Mixer.h"

namespace engine {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double RELEASE_DECAY = 6.907755278982137;  // ln(1000): -60 dB over the release

// xorshift32: the noise of one clip, from its recipe's seed.
class Noise {
public:
    // xorshift never leaves a zero state, so a zero seed is replaced.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// The polyBLEP correction of a unit step at phase 0 (t: phase 0..1, dt: phase step).
double PolyBlep(double t, double dt) {
    // Smooths the jump over one phase step on either side. With dt 0 neither branch is taken for
    // phases in 0..1, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Waveform wave, double phase, double dt, Noise& noise) {
    switch (wave) {
        case Waveform::Sine: return std::sin(TWO_PI * phase);
        case Waveform::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Waveform::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // The falling edge lies at phase 0.5, so the phase is shifted by half and the
            // correction subtracted.
            v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
            return v;
        }
        case Waveform::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Waveform::Noise: return noise.Next();
    }
    return 0.0;
}

// The comparisons pass over stages of zero length before dividing by them. With attack 0.005, hold
// 0 and release 0.1, s = 0.055 is halfway through the release: exp(-3.45), about 0.032.
double Envelope(const Tone& t, double s) {
    if (s < 0.0) return 0.0;
    if (s < t.attack) return s / t.attack;
    s -= t.attack;
    if (s < t.hold) return 1.0;
    s -= t.hold;
    if (s >= t.release) return 0.0;
    return std::exp(-RELEASE_DECAY * s / t.release);
}

// Exponential glide from a to b over a fraction f (0..1); b <= 0 means no glide.
double Glide(double a, double b, double f) { return b > 0.0 && a > 0.0 ? a * std::pow(b / a, f) : a; }

// One-pole coefficient for a cutoff in Hz.
double OnePole(double hz, double rate) { return 1.0 - std::exp(-TWO_PI * hz / rate); }

void AddTone(const Tone& tone, Noise& noise, std::vector<float>& out, size_t loopFrames) {
    const double rate = Mixer::SAMPLE_RATE;
    const size_t first = static_cast<size_t>(std::max(0.0, std::round(tone.start * rate)));
    const size_t frames = static_cast<size_t>(std::ceil(tone.Length() * rate));
    double phase = 0.0, low = 0.0, highIn = 0.0, highOut = 0.0;
    const double highA = tone.highPassHz > 0.0f ? std::exp(-TWO_PI * tone.highPassHz / rate) : 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double s = static_cast<double>(i) / rate;
        const double f = frames > 1 ? static_cast<double>(i) / static_cast<double>(frames - 1) : 0.0;
        double hz = Glide(tone.fromHz, tone.toHz, f);
        if (tone.vibratoHz > 0.0f) hz *= std::exp2(tone.vibratoCents / 1200.0 * std::sin(TWO_PI * tone.vibratoHz * s));
        // Half a cycle per frame, 24000 Hz here, is the highest pitch; the limit also lets one
        // subtraction wrap the phase.
        const double dt = std::clamp(hz / rate, 0.0, 0.5);
        double v = Oscillator(tone.wave, phase, dt, noise);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        if (tone.lowPassHz > 0.0f) {
            low += OnePole(Glide(tone.lowPassHz, tone.lowPassToHz, f), rate) * (v - low);
            v = low;
        }
        if (tone.highPassHz > 0.0f) {
            highOut = highA * (highOut + v - highIn);
            highIn = v;
            v = highOut;
        }
        size_t at = first + i;
        if (loopFrames > 0) at %= loopFrames;
        out[at] += static_cast<float>(v * Envelope(tone, s) * tone.gain);
    }
}

}  // namespace

AudioClip Synth::Render(std::span<const Tone> tones, uint32_t noiseSeed, float loopSeconds) {
    const double rate = Mixer::SAMPLE_RATE;
    size_t frames = 0;
    for (const Tone& t : tones) {
        // The extra frame covers start and length being rounded separately: at 0.6 and 0.3 frames
        // AddTone starts at 1 and writes 1, needing 2, while ceil(0.9) is 1.
        frames = std::max(frames, static_cast<size_t>(std::ceil((std::max(0.0f, t.start) + t.Length()) * rate)) + 1);
    }
    const size_t loopFrames = loopSeconds > 0.0f ? static_cast<size_t>(std::round(loopSeconds * rate)) : 0;
    AudioClip clip;
    clip.samples.assign(loopFrames > 0 ? loopFrames : frames, 0.0f);
    Noise noise(noiseSeed);
    for (const Tone& t : tones) AddTone(t, noise, clip.samples, loopFrames);
    return clip;
}

// Twelve notes double the frequency: note 81 gives 880 Hz.
float Synth::NoteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

}  // namespace engine
