// audio_bench: what sound costs. The game synthesises its whole sound set once, when
// the scene loads with a sound output (BM_SynthesiseSoundSet: that pause); SDL's
// audio thread then pulls one mix per callback (BM_MixCallback: 512 frames, about
// 10.7 ms of sound, with every voice busy and the music under them).

#include <benchmark/benchmark.h>

#include <vector>

#include "game/sound/SoundRecipes.h"
#include "platform/audio/Mixer.h"

namespace {

void BM_SynthesiseSoundSet(benchmark::State& state) {
    size_t frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (size_t i = 0; i < SOUND_COUNT; ++i) frames += SoundRecipes::Make(static_cast<SoundId>(i)).Frames();
        benchmark::DoNotOptimize(frames);
    }
    state.counters["audio_seconds"] = static_cast<double>(frames) / engine::Mixer::SAMPLE_RATE;
}
BENCHMARK(BM_SynthesiseSoundSet)->Unit(benchmark::kMillisecond);

void BM_MixCallback(benchmark::State& state) {
    constexpr int FRAMES = 512;
    engine::Mixer mixer;
    const engine::AudioClip landing = SoundRecipes::Make(SoundId::Landing);
    const engine::AudioClip music = SoundRecipes::Make(SoundId::Music);
    mixer.PlayMusic(music, 0.5f, 0.0f);
    std::vector<float> out(FRAMES * engine::Mixer::CHANNELS);
    for (auto _ : state) {
        for (int v = 0; v < engine::Mixer::MAX_VOICES; ++v) mixer.Play(landing, 0.5f, 0.2f);  // all voices busy
        mixer.Mix(out.data(), FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["callback_ms"] = 1000.0 * FRAMES / engine::Mixer::SAMPLE_RATE;  // the time the mix must fit in
}
BENCHMARK(BM_MixCallback)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
