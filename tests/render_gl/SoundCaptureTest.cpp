// `cutpath play` heard through SDL's disk audio driver: the first level played with
// its shipped solution (world-space lines, so any window size wins it) in a 540x960
// window SDL keeps off screen, a quarter of the phone's pixels to draw in software; the mix SDL writes holds
// the cut and the win jingle, each found where it best fits and louder than silence
// ever gets; and with the stored "Sound" setting off the same run writes silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/Settings.h"
#include "game/sound/SoundRecipes.h"
#include "platform/audio/Mixer.h"
#include "platform/storage/StoredSettings.h"
#include "render_gl/ChildProcess.h"
#include "render_gl/OffscreenGame.h"
#include "support/TempDir.h"

namespace rendergl {

using engine::testing::ReadFile;
using engine::testing::TempDir;

namespace {

constexpr float AUDIBLE = 0.02f;         // RMS (of full scale 1) that silence never reaches

// Plays the first level with its solution; the mix goes to `rawFile`. Returns the exit code.
int PlayHeard(TempDir& tmp, const std::string& data, const std::string& rawFile, double seconds) {
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk",
                                          "SDL_DISKAUDIOFILE=" + rawFile};
    return RunProgram({CUTPATH_EXECUTABLE, "play", "--level", AssetPath("levels/01.json"), "--input",
                       AssetPath("levels/01.solution.jsonl"), "--screen", "540x960", "--data-dir", data, "--events",
                       "--seconds", std::to_string(seconds)},
                      env, tmp / "events.txt", tmp / "err.txt", OUTER_LIMIT_SECONDS);
}

// The capture (interleaved float stereo, as the game opens the device) as mono.
std::vector<float> ReadMono(const std::string& path) {
    const std::string bytes = ReadFile(path);
    std::vector<float> stereo(bytes.size() / sizeof(float));
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(float));
    std::vector<float> mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (stereo[i * 2] + stereo[i * 2 + 1]);
    return mono;
}

using Complex = std::complex<double>;

// In-place radix-2 FFT (size a power of two); inverse without the 1/n.
void Fft(std::vector<Complex>& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = 2.0 * M_PI / static_cast<double>(len) * (inverse ? 1.0 : -1.0);
        const Complex step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            Complex w(1.0);
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const Complex u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

struct Match {
    size_t at = 0;          // frame of the capture where the pattern starts
    double likeness = 0.0;  // normalised correlation there, -1..1
    double gain = 0.0;      // the pattern's level there (1: as made)
    float rms = 0.0f;       // the capture's RMS over the pattern's span
};

// Where `pattern` fits `signal` best, among spans that are not near silence.
Match BestMatch(const std::vector<float>& signal, const std::vector<float>& pattern) {
    size_t n = 1;
    while (n < signal.size() + pattern.size()) n <<= 1;
    std::vector<Complex> s(n), p(n);
    for (size_t i = 0; i < signal.size(); ++i) s[i] = signal[i];
    for (size_t i = 0; i < pattern.size(); ++i) p[i] = pattern[i];
    Fft(s, false);
    Fft(p, false);
    for (size_t i = 0; i < n; ++i) s[i] *= std::conj(p[i]);
    Fft(s, true);  // s[k] * n = sum_i signal[k + i] * pattern[i]
    double patternEnergy = 0;
    for (float v : pattern) patternEnergy += static_cast<double>(v) * v;
    std::vector<double> prefix(signal.size() + 1, 0.0);  // running energy of the signal
    for (size_t i = 0; i < signal.size(); ++i) prefix[i + 1] = prefix[i] + static_cast<double>(signal[i]) * signal[i];
    Match best;
    const size_t len = pattern.size();
    for (size_t k = 0; k + len <= signal.size(); ++k) {
        const double energy = prefix[k + len] - prefix[k];
        if (energy < static_cast<double>(AUDIBLE) * AUDIBLE * static_cast<double>(len) * 0.25) continue;
        const double dot = s[k].real() / static_cast<double>(n);
        const double likeness = dot / std::sqrt(patternEnergy * energy);
        if (likeness > best.likeness) {
            best = {k, likeness, dot / patternEnergy, static_cast<float>(std::sqrt(energy / static_cast<double>(len)))};
        }
    }
    return best;
}

TEST(SoundCapture, TheCutAndTheWinJingleAreInTheMixAndTheSoundToggleSilencesIt) {
    TempDir tmp;
    const std::string raw = tmp / "mix.raw";
    ASSERT_EQ(PlayHeard(tmp, tmp / "data", raw, 7.5), 0) << ReadFile(tmp / "err.txt");
    const std::string events = ReadFile(tmp / "events.txt");
    ASSERT_NE(events.find("\"cut_made\""), std::string::npos) << events;
    ASSERT_NE(events.find("\"level_completed\""), std::string::npos) << "the solution missed\n" << events;
    const std::vector<float> mix = ReadMono(raw);
    ASSERT_GT(mix.size(), static_cast<size_t>(engine::Mixer::SAMPLE_RATE * 5)) << "the capture is too short";

    const engine::AudioClip cut = SoundRecipes::Make(SoundId::Cut);
    const engine::AudioClip win = SoundRecipes::Make(SoundId::Win);
    const Match c = BestMatch(mix, cut.samples), w = BestMatch(mix, win.samples);
    const double rate = engine::Mixer::SAMPLE_RATE;
    EXPECT_GT(c.likeness, 0.8) << "cut best at " << c.at / rate << " s";
    EXPECT_NEAR(c.gain, 1.0, 0.3);
    EXPECT_GT(c.rms, AUDIBLE);
    EXPECT_GT(w.likeness, 0.8) << "win best at " << w.at / rate << " s";
    EXPECT_NEAR(w.gain, 1.0, 0.3);
    EXPECT_GT(w.rms, AUDIBLE);
    EXPECT_GT(w.at, c.at + static_cast<size_t>(2.0 * rate)) << "the win comes seconds after the cut";

    // The same run with the sound switched off in the stored settings: not a sample above silence.
    const std::string mutedData = tmp / "muted";
    std::filesystem::create_directories(mutedData);
    engine::StoredSettings& store = engine::StoredSettings::Global();
    ASSERT_TRUE(store.Open(mutedData));
    store.SetInt(Settings::SOUND, 0);
    store.Close();
    const std::string mutedRaw = tmp / "muted.raw";
    ASSERT_EQ(PlayHeard(tmp, mutedData, mutedRaw, 2.0), 0) << ReadFile(tmp / "err.txt");
    ASSERT_NE(ReadFile(tmp / "events.txt").find("\"cut_made\""), std::string::npos);
    const std::vector<float> silent = ReadMono(mutedRaw);
    ASSERT_GT(silent.size(), static_cast<size_t>(rate));
    float peak = 0.0f;
    for (float v : silent) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, AUDIBLE);
    EXPECT_EQ(peak, 0.0f);
}

}  // namespace
}  // namespace rendergl
