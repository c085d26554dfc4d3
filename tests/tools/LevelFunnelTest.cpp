#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/tools/Canvas.h"
#include "app/tools/LevelFunnel.h"
#include "support/TempDir.h"

using namespace cutpath;

namespace {

// One sink line as LocalAnalyticsService writes it; `clock` is seconds after 12:00:00.
std::string Report(const char* event, int index, double clock, const char* result = nullptr, double time = 0) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "2024-05-01T12:%02d:%06.3fZ", static_cast<int>(clock) / 60,
                  std::fmod(clock, 60.0));
    std::string params = R"([{"key":"level","type":"int","value":1},{"key":"level_name","type":"int","value":)" +
                         std::to_string(index) + "}";
    if (result) {
        params += R"(,{"key":"result","type":"string","value":")" + std::string(result) +
                  R"("},{"key":"time","type":"float","value":)" + std::to_string(time) + "}";
    }
    return R"({"call":"report_event","event":")" + std::string(event) + R"(","params":)" + params + R"(],"time":")" +
           stamp + "\"}\n" + R"({"call":"send_events_buffer","time":")" + stamp + "\"}\n";
}

const FunnelLists LISTS{
    {"levels/01.json", "levels/02.json", "levels/03.json"}, {"levels/02.json", "levels/03.json"}, {"levels/01.json"}};

struct Expected {
    const char* level;
    int starts, wins, fails, restarts;
    double medianWin;
};

TEST(LevelFunnel, CountsStartsWinsFailsAndRestartsPerLevelAcrossTheSwitchToReplay) {
    std::string sink;
    sink += Report("level_start", 0, 0) + Report("level_finish", 0, 6, "win", 6);  // 01 won
    // 02: lost, then the failure screen's restart (its loss report and the start a frame later)
    sink += Report("level_start", 1, 10) + Report("level_finish", 1, 14, "lose") +
            Report("level_finish", 1, 20, "lose") + Report("level_start", 1, 20.02);
    // 02: the game screen's restart in the middle of play, then a win
    sink += Report("level_finish", 1, 23, "lose") + Report("level_start", 1, 23.02) +
            Report("level_finish", 1, 31, "win", 7);
    // 03: lost, the app closed; reopened minutes later on the same level: a fail, not a restart
    sink += Report("level_start", 2, 40) + Report("level_finish", 2, 45, "lose") + Report("level_start", 2, 400) +
            Report("level_finish", 2, 409, "win", 9);  // the last of the full list: replay from now on
    // replay pool index 0 is 02, index 1 is 03; index 5 is in neither list
    sink += Report("level_start", 0, 420) + Report("level_finish", 0, 424, "win", 4);
    sink += Report("level_start", 1, 430) + Report("level_finish", 1, 441, "win", 11);
    sink += Report("level_start", 5, 450) + "not json\n" + Report("level_finish", 5, 452, "lose");

    LevelFunnel funnel(LISTS);
    std::istringstream in(sink);
    funnel.Read(in);
    const Expected expected[] = {
        {"levels/01.json", 1, 1, 0, 0, 6},
        {"levels/02.json", 4, 2, 1, 2, 5.5},
        {"levels/03.json", 3, 2, 1, 0, 10},
        {"#5 (replay)", 1, 0, 1, 0, -1},
    };
    ASSERT_EQ(funnel.Rows().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const FunnelRow& r = funnel.Rows()[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.level);
        EXPECT_EQ(r.level, e.level);
        EXPECT_EQ(r.starts, e.starts);
        EXPECT_EQ(r.wins, e.wins);
        EXPECT_EQ(r.fails, e.fails);
        EXPECT_EQ(r.restarts, e.restarts);
        EXPECT_DOUBLE_EQ(r.MedianWinTime(), e.medianWin);
    }
    EXPECT_TRUE(funnel.Rows()[0].tutorial);
    EXPECT_FALSE(funnel.Rows()[1].tutorial);
    EXPECT_EQ(funnel.Unreadable(), 1);
    EXPECT_EQ(funnel.Reports(), 19);

    // Without the lists, levels are their indices; a second file starts in the full list again.
    LevelFunnel bare(FunnelLists{});
    std::istringstream a(Report("level_start", 2, 0)), b(Report("level_start", 2, 0));
    bare.Read(a);
    bare.Read(b);
    ASSERT_EQ(bare.Rows().size(), 1u);
    EXPECT_EQ(bare.Rows()[0].level, "#2");
    EXPECT_EQ(bare.Rows()[0].starts, 2);
}

// Lines that a hand or another tool wrote: each is skipped with its number and why, and the
// reports around them still count; none stops the reading.
TEST(LevelFunnel, SkipsABadLineWithItsNumberAndReadsOn) {
    struct BadLine {
        const char* text;
        const char* reason;
    };
    const BadLine bad[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"call": 5, "event": "level_start"})", "\"call\" is not a string"},
        {R"({"call": "report_event", "event": {"name": "level_start"}})", "\"event\" is not a string"},
        {R"({"call": "report_event", "event": "level_start", "params": [{"key": 7, "value": 0}]})",
         "its \"level_name\" is not a 32-bit whole number"},
        {R"({"call": "report_event", "event": "level_start", "params": [{"key": "level_name", "value": 4294967296}]})",
         "its \"level_name\" is not a 32-bit whole number"},
        {R"({"call": "report_event", "event": "level_finish", "params": [{"key": "level_name", "value": -1e3}]})",
         "its \"level_name\" is not a 32-bit whole number"},
    };
    std::string sink = Report("level_start", 0, 0);  // lines 1 and 2
    for (const BadLine& b : bad) sink += std::string(b.text) + "\n";
    // A result that is no text is no win; a parameter whose key is no text is no parameter.
    sink += R"({"call": "report_event", "event": "level_finish", "params": [{"key": "level_name", "value": 0},)"
            R"( {"key": "result", "value": 1}, {"key": [], "value": "win"}]})"
            "\n";
    LevelFunnel funnel(LISTS);
    std::istringstream in(sink);
    const std::vector<SkippedLine> skipped = funnel.Read(in);
    ASSERT_EQ(skipped.size(), std::size(bad));
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_EQ(skipped[i].line, static_cast<int>(i) + 3);
        EXPECT_EQ(skipped[i].reason, bad[i].reason) << bad[i].text;
    }
    EXPECT_EQ(funnel.Unreadable(), static_cast<int>(std::size(bad)));
    EXPECT_EQ(funnel.Reports(), 2);
    EXPECT_EQ(funnel.Rows()[0].starts, 1);
    EXPECT_EQ(funnel.Rows()[0].wins, 0);
    EXPECT_EQ(funnel.Rows()[0].fails, 1);
}

TEST(LevelFunnel, ReadsTheSinksClock) {
    EXPECT_DOUBLE_EQ(ParseUtcTime("1970-01-01T00:01:02.5Z"), 62.5);
    EXPECT_DOUBLE_EQ(ParseUtcTime("2024-05-01T12:00:00.123Z") - ParseUtcTime("2024-05-01T11:59:59.123Z"), 1.0);
    EXPECT_LT(ParseUtcTime("yesterday"), 0.0);
}

TEST(Canvas, FillsTextsAndWritesAPng) {
    Canvas canvas(200, 60, Rgb{255, 255, 255});
    std::string error;
    EXPECT_FALSE(canvas.LoadFont("/nonexistent.ttf", error));
    EXPECT_EQ(error, "/nonexistent.ttf: cannot read the font");
    ASSERT_TRUE(canvas.LoadFont(CUTPATH_SOURCE_DIR "/assets/fonts/DejaVuSans-Bold.ttf", error)) << error;
    canvas.FillRect(-10, -10, 30, 30, Rgb{200, 0, 0});  // clipped at the corner
    EXPECT_EQ(canvas.At(19, 19).r, 200);
    EXPECT_EQ(canvas.At(20, 20).r, 255);
    const int width = canvas.Text(30, 40, 24, "Funnel", Rgb{0, 0, 0});
    EXPECT_EQ(width, canvas.TextWidth(24, "Funnel"));
    EXPECT_GT(width, 50);
    int inked = 0;
    for (int y = 15; y < 45; ++y)
        for (int x = 30; x < 30 + width; ++x) inked += canvas.At(x, y).g < 128 ? 1 : 0;
    EXPECT_GT(inked, 100);
    engine::testing::TempDir dir;
    ASSERT_TRUE(canvas.SavePng(dir / "c.png", error)) << error;
    EXPECT_EQ(engine::testing::ReadFile(dir / "c.png").substr(1, 3), "PNG");
    EXPECT_FALSE(canvas.SavePng(dir / "missing/c.png", error));
}

}  // namespace
