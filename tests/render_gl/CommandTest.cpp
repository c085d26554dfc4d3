// `cutpath screenshot` and `cutpath play` as a person runs them: exit codes, the
// picture written, the errors.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render_gl/ChildProcess.h"
#include "render_gl/OffscreenGame.h"
#include "support/TempDir.h"

namespace rendergl {

using engine::testing::ReadFile;
using engine::testing::TempDir;

namespace {


std::vector<std::string> Cutpath(std::vector<std::string> words) {
    words.insert(words.begin(), CUTPATH_EXECUTABLE);
    return words;
}

TEST(ScreenshotCommand, WritesThePictureOfTheFrameAtTheAskedTime) {
    TempDir tmp;
    const std::string png = tmp / "shot.png";
    const int code =
        RunProgram(Cutpath({"screenshot", "--scene", DataPath("scene.json"), "--level", DataPath("levels/win.json"),
                            "--screen", "270x480", "--at", "1.5", "--out", png}),
                   {}, "", tmp / "err.txt", OUTER_LIMIT_SECONDS);
    ASSERT_EQ(code, 0) << ReadFile(tmp / "err.txt");
    EXPECT_NE(ReadFile(tmp / "err.txt").find("wrote " + png + " (270x480, frame 90, game time 1.5 s)"),
              std::string::npos)
        << ReadFile(tmp / "err.txt");
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    // The completion title (green, centre of the upper half) is up by then; PNG rows run top first.
    int green = 0;
    for (int y = 130; y < 190; ++y)
        for (int x = 20; x < 250; ++x) {
            const unsigned char* p = pixels + (y * w + x) * 4;
            green += (p[1] > 180 && p[0] < 110 && p[2] < 140) ? 1 : 0;
        }
    stbi_image_free(pixels);
    EXPECT_GT(green, 100);
}

// One seed: the same command twice prints the same events and draws the same picture,
// byte for byte; here a second after the first level is won (the celebration's
// particles in the air, the hero in his finish pose).
TEST(ScreenshotCommand, TheSameCommandWithOneSeedRepeatsByteForByte) {
    TempDir tmp;
    std::string pictures[2], events[2];
    for (int run = 0; run < 2; ++run) {
        const std::string png = tmp / ("shot" + std::to_string(run) + ".png");
        const std::string out = tmp / ("events" + std::to_string(run) + ".txt");
        const int code = RunProgram(Cutpath({"screenshot", "--level", CUTPATH_SOURCE_DIR "/assets/levels/01.json",
                                             "--input", CUTPATH_SOURCE_DIR "/assets/levels/01.solution.jsonl", "--seed",
                                             "5", "--events", "--at", "6.3", "--out", png}),
                                    {}, out, tmp / "err.txt", OUTER_LIMIT_SECONDS);
        ASSERT_EQ(code, 0) << ReadFile(tmp / "err.txt");
        pictures[run] = ReadFile(png);
        events[run] = ReadFile(out);
    }
    EXPECT_NE(events[0].find("\"level_completed\""), std::string::npos) << events[0];
    EXPECT_TRUE(events[0] == events[1]);
    EXPECT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the two pictures differ";
}

struct BadCall {
    const char* what;
    std::vector<std::string> words;
    int code;
    const char* message;  // part of the error line
};

TEST(ScreenshotCommand, RefusesBadCallsWithOneLine) {
    TempDir tmp;
    const std::string scene = DataPath("scene.json");
    const std::vector<BadCall> calls = {
        {"no --out", {"screenshot", "--scene", scene}, 2, "--out FILE.png is required"},
        {"negative time", {"screenshot", "--at", "-1", "--out", tmp / "a.png"}, 2, "--at takes a game time"},
        {"not a number", {"screenshot", "--at", "soon", "--out", tmp / "a.png"}, 2, "--at takes a game time"},
        {"run's length",
         {"screenshot", "--seconds", "2", "--out", tmp / "a.png"},
         2,
         "give the frame's game time with --at"},
        {"negative seed", {"screenshot", "--seed", "-1", "--out", tmp / "a.png"}, 2, "--seed takes a whole number"},
        {"seed too big",
         {"screenshot", "--seed", "18446744073709551616", "--out", tmp / "a.png"},
         2,
         "--seed takes a whole number"},
        {"unknown option", {"screenshot", "--fast", "--out", tmp / "a.png"}, 2, "unknown option \"--fast\""},
        {"missing scene", {"screenshot", "--scene", tmp / "none.json", "--out", tmp / "a.png"}, 1, "none.json"},
        {"unwritable picture",
         {"screenshot", "--scene", scene, "--screen", "64x64", "--out", tmp / "no/such/dir/a.png"},
         1,
         "cannot write"},
        {"a full disk",
         {"screenshot", "--scene", scene, "--screen", "64x64", "--out", "/dev/full"},
         1,
         "/dev/full: cannot write: No space left on device"},
    };
    for (const BadCall& c : calls) {
        const int code = RunProgram(Cutpath(c.words), {}, "", tmp / "err.txt", OUTER_LIMIT_SECONDS);
        const std::string err = ReadFile(tmp / "err.txt");
        EXPECT_EQ(code, c.code) << c.what << ": " << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find("cutpath screenshot: "), std::string::npos) << c.what;
    }
}

TEST(PlayCommand, SaysSoWhenThereIsNoDisplay) {
    TempDir tmp;
    // No display, and no driver asked for: SDL would fall back on an invisible window.
    const int code =
        RunProgram(Cutpath({"play", "--scene", DataPath("scene.json"), "--data-dir", tmp.Path(), "--frames", "1"}),
                   {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, "", tmp / "err.txt", OUTER_LIMIT_SECONDS);
    const std::string err = ReadFile(tmp / "err.txt");
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("cutpath screenshot"), std::string::npos) << err;
}

// The lines of `text` that are event lines (the log shares the stream in some builds).
std::string EventLines(const std::string& text) {
    std::string out, line;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        line = text.substr(start, end - start);
        if (line.rfind("{\"event\"", 0) == 0) out += line + '\n';
        start = end + 1;
    }
    return out;
}

TEST(PlayCommand, AScriptPlaysInTheWindowAsItDoesHeadless) {
    // A losing cut of level 05, played in a 1080x1920 window drawn in software: its frames take
    // far longer than 1/60 s, and the replay must still lose on the same frames as the headless run.
    TempDir tmp;
    const std::vector<std::string> level = {
        "--level", AssetPath("levels/05.json"), "--input", AssetPath("levels/05.wrong.jsonl"), "--events", "--seconds",
        "4"};
    auto with = [&](const std::string& command, const std::string& data) {
        std::vector<std::string> words = {command, "--data-dir", tmp / data};
        words.insert(words.end(), level.begin(), level.end());
        return Cutpath(words);
    };
    ASSERT_EQ(RunProgram(with("run", "headless"), {}, tmp / "run.txt", tmp / "run-err.txt", OUTER_LIMIT_SECONDS), 0)
        << ReadFile(tmp / "run-err.txt");
    ASSERT_EQ(RunProgram(with("play", "window"), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"},
                         tmp / "play.txt", tmp / "play-err.txt", OUTER_LIMIT_SECONDS),
              0)
        << ReadFile(tmp / "play-err.txt");
    const std::string headless = EventLines(ReadFile(tmp / "run.txt"));
    ASSERT_NE(headless.find("\"level_not_passed\""), std::string::npos) << headless;
    EXPECT_EQ(EventLines(ReadFile(tmp / "play.txt")), headless);
}

}  // namespace
}  // namespace rendergl
