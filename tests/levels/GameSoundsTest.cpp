// The game's sounds as a player hears them: the main scene and a shipped level run as
// the executable runs them, with a sound output that the test pulls by hand after each
// frame (one frame's worth of mix), so every sound lands at a known place in the mix.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/cutting/Cutter.h"
#include "game/flow/Settings.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundRecipes.h"
#include "levels/SessionRun.h"
#include "platform/audio/Audio.h"
#include "platform/storage/StoredSettings.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "support/AllocationCounter.h"

using namespace levelstest;

namespace {

// An output that plays nothing by itself: the test pulls the mix.
struct PulledDevice final : engine::AudioDevice {
    void Lock() override {}
    void Unlock() override {}
};

constexpr int FRAMES_PER_PULL = engine::Mixer::SAMPLE_RATE / 60;  // one game frame of sound at 60 fps

// A level run with the sound output on: the mix pulled after every frame, in order, as mono.
struct HeardRun {
    SessionRun run;
    std::vector<float> mix;         // (left + right) / 2, FRAMES_PER_PULL per frame
    std::vector<size_t> cutStarts;  // where in `mix` each cut sound starts (the pull after its frame)
    std::vector<size_t> winStarts;  // likewise for the level's completion

    HeardRun() { engine::Audio::SetDevice(std::make_unique<PulledDevice>()); }
    ~HeardRun() {
        run.session.Close();  // the sound set lets go of its clips
        engine::Audio::SetDevice(nullptr);
    }

    bool Start(const std::string& level, const std::string& input, const std::string& inputText = "") {
        if (!run.Start(level, input, inputText)) return false;
        Cutter* cutter = run.session.GetScene().FindObjectOfType<Cutter>();
        cutter->OnCutIsMade.Subscribe([this](int) { cutStarts.push_back(mix.size()); });
        run.session.GetScene().FindObjectOfType<LevelManager>()->OnLevelCompleted.Subscribe(
            [this] { winStarts.push_back(mix.size()); });
        Pull();  // the frame the scene loaded in
        return true;
    }
    void RunUntil(double seconds) {
        while (engine::Time::Now() + 1e-9 < seconds) {
            run.session.RunFrame();
            Pull();
        }
    }
    void Pull() {
        std::vector<float> stereo(FRAMES_PER_PULL * engine::Mixer::CHANNELS);
        engine::Audio::GetMixer().Mix(stereo.data(), FRAMES_PER_PULL);
        for (int i = 0; i < FRAMES_PER_PULL; ++i) mix.push_back(0.5f * (stereo[i * 2] + stereo[i * 2 + 1]));
    }
    float Rms(size_t from, size_t frames) const {
        double s = 0;
        for (size_t i = from; i < from + frames && i < mix.size(); ++i) s += mix[i] * mix[i];
        return static_cast<float>(std::sqrt(s / static_cast<double>(frames)));
    }
    // How much of the mix from `at` on is `clip`: the normalised correlation over the clip's first `frames`.
    float Likeness(const engine::AudioClip& clip, size_t at, size_t frames) const {
        double dot = 0, a = 0, b = 0;
        for (size_t i = 0; i < frames && i < clip.Frames() && at + i < mix.size(); ++i) {
            dot += clip.samples[i] * mix[at + i];
            a += clip.samples[i] * clip.samples[i];
            b += mix[at + i] * mix[at + i];
        }
        return a > 0 && b > 0 ? static_cast<float>(dot / std::sqrt(a * b)) : 0.0f;
    }
};

const std::string LEVEL_01 = CUTPATH_SOURCE_DIR "/assets/levels/01.json";
const std::string SOLUTION_01 = CUTPATH_SOURCE_DIR "/assets/levels/01.solution.jsonl";
constexpr size_t TENTH = engine::Mixer::SAMPLE_RATE / 10;

TEST(GameSounds, TheCutAndTheWinJingleStandOutOfTheMusicWhereTheyHappen) {
    HeardRun heard;
    ASSERT_TRUE(heard.Start(LEVEL_01, SOLUTION_01)) << heard.run.error;
    heard.RunUntil(8.0);
    ASSERT_EQ(heard.cutStarts.size(), 1u);
    ASSERT_EQ(heard.winStarts.size(), 1u);
    const size_t cut = heard.cutStarts[0], win = heard.winStarts[0];
    const float music = heard.Rms(cut - 2 * TENTH, TENTH);  // the music alone, before the swipe's release
    EXPECT_GT(music, 0.002f) << "the music loop is playing";
    EXPECT_LT(music, 0.08f) << "and quiet";
    EXPECT_GT(heard.Rms(cut, TENTH), 4.0f * music);
    EXPECT_GT(heard.Likeness(SoundRecipes::Make(SoundId::Cut), cut, TENTH), 0.8f);
    EXPECT_GT(heard.Rms(win, 5 * TENTH), 4.0f * music);
    EXPECT_GT(heard.Likeness(SoundRecipes::Make(SoundId::Win), win, 5 * TENTH), 0.8f);
    // Between them, the hero's steps and the pieces landing: never silent, never louder than full scale.
    for (float s : heard.mix) ASSERT_LE(std::fabs(s), 1.0f);
}

TEST(GameSounds, TheSoundToggleSilencesTheGameAndIsStored) {
    HeardRun heard;
    // A tap on the sound toggle (top right, below the vibration toggle), another later.
    ASSERT_TRUE(heard.Start("", "", R"({"t": 0.5, "type": "tap", "x": 970, "y": 1630}
{"t": 1.5, "type": "tap", "x": 970, "y": 1630})"))
        << heard.run.error;
    heard.RunUntil(0.45);
    EXPECT_GT(heard.Rms(heard.mix.size() - TENTH, TENTH), 0.002f);  // the music
    EXPECT_TRUE(Settings::SoundEnabled());
    heard.RunUntil(1.0);
    EXPECT_FALSE(Settings::SoundEnabled());
    EXPECT_EQ(heard.Rms(heard.mix.size() - 3 * TENTH, 3 * TENTH), 0.0f);  // silent
    heard.RunUntil(2.0);
    EXPECT_TRUE(Settings::SoundEnabled());
    EXPECT_GT(heard.Rms(heard.mix.size() - 3 * TENTH, 3 * TENTH), 0.002f);  // the music is back
}

// Both toggles of the main scene, tapped twice each: the setting and the picture flip
// and come back; a stored "off" shows the off picture from the start.
TEST(GameSounds, TheTogglesFlipTheirSettingAndPictureAndFollowTheStoredValue) {
    struct Toggle {
        const char* object;
        const char* key;
        float x, y;  // where to tap, pixels of the 1080x1920 screen
        const char* on;
        const char* off;
    };
    const Toggle toggles[] = {
        {"UI/Vibration", Settings::VIBRATION, 970, 1800, "sprites/vibration_on.png", "sprites/vibration_off.png"},
        {"UI/SoundToggle", Settings::SOUND, 970, 1630, "sprites/sound_on.png", "sprites/sound_off.png"}};
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.object);
        const std::string tap = R"(, "type": "tap", "x": )" + std::to_string(t.x) + R"(, "y": )" + std::to_string(t.y);
        SessionRun run;
        ASSERT_TRUE(run.Start("", "", "{\"t\": 0.3" + tap + "}\n{\"t\": 0.8" + tap + "}\n")) << run.error;
        auto picture = [&] {
            return run.session.GetScene().FindByPath(t.object)->GetComponent<engine::Image>()->GetSprite().path;
        };
        auto stored = [&] { return engine::StoredSettings::Global().GetInt(t.key, -1); };
        run.RunUntil(0.2);
        EXPECT_EQ(picture(), t.on);
        EXPECT_EQ(stored(), -1);  // nothing stored yet: on
        run.RunUntil(0.6);
        EXPECT_EQ(picture(), t.off);
        EXPECT_EQ(stored(), 0);
        run.RunUntil(1.1);
        EXPECT_EQ(picture(), t.on);
        EXPECT_EQ(stored(), 1);
        engine::StoredSettings::Global().SetInt(t.key, 0);
        run.session.Close();  // saves

        SessionRun again;  // the next start, on the same data: "off" is shown from the first frame
        cutpath::RunOptions o;
        o.dataDir = run.dir.Path();
        std::string error;
        ASSERT_TRUE(again.session.Open(o, error) && again.session.LoadScene(error)) << error;
        again.RunUntil(0.1);
        EXPECT_EQ(again.session.GetScene().FindByPath(t.object)->GetComponent<engine::Image>()->GetSprite().path,
                  t.off);
    }
}

TEST(GameSounds, PlayingASoundAllocatesNothing) {
    HeardRun heard;
    ASSERT_TRUE(heard.Start(LEVEL_01, "")) << heard.run.error;
    heard.RunUntil(0.2);
    std::vector<float> stereo(FRAMES_PER_PULL * engine::Mixer::CHANNELS);
    const long before = testsupport::Allocations();
    for (int i = 0; i < 100; ++i) {
        GameSounds::Play(i % 2 ? SoundId::Landing : SoundId::StepLeft, 0.5f, 0.2f);
        engine::Audio::GetMixer().Mix(stereo.data(), FRAMES_PER_PULL);
    }
    EXPECT_EQ(testsupport::Allocations(), before);
    EXPECT_GT(engine::Audio::GetMixer().ActiveVoices(), 1);
}

// Headless, as `cutpath run` plays: no output, so no sound set is made and nothing is mixed.
TEST(GameSounds, AHeadlessRunMakesNoSound) {
    engine::Audio::SetDevice(nullptr);
    SessionRun run;
    ASSERT_TRUE(run.Start(LEVEL_01, SOLUTION_01)) << run.error;
    run.RunUntil(7.0, "completed");
    ASSERT_EQ(run.Count("completed"), 1);
    std::vector<float> stereo(TENTH * engine::Mixer::CHANNELS, -1.0f);
    engine::Audio::GetMixer().Mix(stereo.data(), static_cast<int>(TENTH));
    for (float s : stereo) ASSERT_EQ(s, 0.0f);
    EXPECT_EQ(engine::Audio::GetMixer().ActiveVoices(), 0);
}

}  // namespace
