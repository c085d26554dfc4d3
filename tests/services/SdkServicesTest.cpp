// The SDK sinks: process-wide slots, the local JSON-lines files (typed
// parameters in insertion order, flushing on send, keys masked) and MaskSecret.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TempDir.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/DebugLog.h"
#include "platform/services/Haptics.h"
#include "platform/services/LocalAnalyticsService.h"
#include "platform/services/LocalAttributionService.h"
#include "platform/services/LocalSocialService.h"
#include "platform/services/SecretMask.h"
#include "platform/services/SocialService.h"

using namespace engine;
using engine::testing::ReadFile;
using engine::testing::TempDir;
using OrderedJson = nlohmann::ordered_json;

namespace {

// Parses each line as its own JSON document, so a half-written or blank line throws and fails the
// calling test. A missing file reads as empty text and gives an empty vector. The ordered JSON
// type keeps keys as they stand in the file, and its comparisons depend on that order.
std::vector<OrderedJson> Lines(const std::string& path) {
    std::vector<OrderedJson> out;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) out.push_back(OrderedJson::parse(line));
    return out;
}

}  // namespace

// The slots are process-wide, so the order matters: the no-op services are used first, then a
// counting service is installed, and the final reset leaves the analytics slot as other tests
// expect it.
TEST(SdkServices, SlotsHoldNoOpServicesUntilSetAndAfterReset) {
    GetAnalyticsService().ReportEvent("dropped", {{"k", 1}});
    GetAnalyticsService().SendEventsBuffer();
    EXPECT_TRUE(GetSocialService().IsInitialized());
    bool completed = false;
    // The flag is read right after this call, so the no-op service must run the callback before
    // Init returns.
    GetSocialService().Init([&completed] { completed = true; });
    EXPECT_TRUE(completed);
    GetAttributionService().SetDevKey("k");

    // A service that counts what reaches it and tells when the slot has let it go, so that the
    // test never looks at a service after the slot destroyed it.
    struct CountingService final : AnalyticsService {
        // The counters and the flag live in the test body and are held by reference, so they can
        // still be read once the slot has destroyed the service.
        CountingService(int& r, int& s, bool& d) : reports(r), sends(s), destroyed(d) {}
        ~CountingService() override { destroyed = true; }
        void ReportEvent(const std::string&, const AnalyticsParameters&) override { ++reports; }
        void SendEventsBuffer() override { ++sends; }
        int& reports;
        int& sends;
        bool& destroyed;
    };
    int reports = 0, sends = 0;
    bool destroyed = false;
    SetAnalyticsService(std::make_unique<CountingService>(reports, sends, destroyed));
    GetAnalyticsService().ReportEvent("e", {});
    GetAnalyticsService().SendEventsBuffer();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(sends, 1);
    SetAnalyticsService(nullptr);
    EXPECT_TRUE(destroyed) << "the slot destroys the service it held when it is reset";
    GetAnalyticsService().ReportEvent("after", {{"k", 1}});  // the no-op service again
    GetAnalyticsService().SendEventsBuffer();
    // Still 1 and 1: the two calls after the reset went to the no-op service.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(sends, 1);
}

// SetDevice passes ownership both ways: it takes the new device and returns the one it replaced,
// or null if the slot was empty. Counting pulses per device shows which one was installed at each
// step.
TEST(SdkServices, TheHapticsSlotHandsBackTheDeviceItHeld) {
    struct CountingDevice final : HapticsDevice {
        explicit CountingDevice(int& count) : pulses(count) {}
        void Pulse(HapticPulse) override { ++pulses; }
        int& pulses;
    };
    Haptics::Pulse(HapticPulse::Success);  // no device: nothing happens
    int first = 0, second = 0;
    // The null result also requires that no earlier test in this process left a device behind.
    EXPECT_EQ(Haptics::SetDevice(std::make_unique<CountingDevice>(first)), nullptr);
    Haptics::Pulse(HapticPulse::Failure);
    // The windowed game puts its own device in and the one it found back when it ends.
    std::unique_ptr<HapticsDevice> previous = Haptics::SetDevice(std::make_unique<CountingDevice>(second));
    ASSERT_NE(previous, nullptr);
    Haptics::Pulse(HapticPulse::Success);
    // The Failure pulse went to the first device and the Success pulse to the second; a replaced
    // device receives nothing.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The returned second device is a temporary that dies with this statement, so the next pulse
    // raises only the first count, from 1 to 2.
    EXPECT_NE(Haptics::SetDevice(std::move(previous)), nullptr);
    Haptics::Pulse(HapticPulse::Success);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    // Empties the slot again, so no device holding a reference to this test's locals outlives it.
    EXPECT_NE(Haptics::SetDevice(nullptr), nullptr);
    Haptics::Pulse(HapticPulse::Success);
    EXPECT_EQ(first, 2);
}

TEST(SdkServices, LocalAnalyticsWritesTypedParametersInOrderAndFlushesOnSend) {
    TempDir dir;
    const std::string path = dir / LocalAnalyticsService::FILE_NAME;
    {
        LocalAnalyticsService service(dir.Path());
        EXPECT_EQ(service.FilePath(), path);
        // Keys deliberately out of alphabetical order: the file must keep the given order.
        service.ReportEvent("level_finish", {{"level", 3},
                                             {"level_diff", std::monostate{}},
                                             {"result", std::string("win")},
                                             {"time", 2.0f},
                                             {"level_random", false},
                                             {"another", 0.5f}});
        EXPECT_EQ(ReadFile(path), "");  // buffered until the send request
        service.SendEventsBuffer();
        // Two lines for one event, because the send request is recorded as a call of its own.
        const auto lines = Lines(path);
        ASSERT_EQ(lines.size(), 2u);
        const OrderedJson& event = lines[0];
        EXPECT_EQ(event["call"], "report_event");
        EXPECT_EQ(event["event"], "level_finish");
        // Only the JSON type is checked here, since the value is not fixed by the test.
        EXPECT_TRUE(event["time"].is_string());
        // JSON numbers compare by value, so 2 would equal 2.0; the "type" entry is what tells an
        // int from a float. Array order counts too: sorting by key would put "another" first and
        // fail.
        const OrderedJson expectedParams = OrderedJson::parse(R"([
            {"key":"level","type":"int","value":3},
            {"key":"level_diff","type":"null","value":null},
            {"key":"result","type":"string","value":"win"},
            {"key":"time","type":"float","value":2.0},
            {"key":"level_random","type":"bool","value":false},
            {"key":"another","type":"float","value":0.5}])");
        EXPECT_EQ(event["params"], expectedParams);
        EXPECT_EQ(lines[1]["call"], "send_events_buffer");
    }
    // A new service appends to the same file.
    LocalAnalyticsService again(dir.Path());
    again.ReportEvent("level_start", {});
    again.SendEventsBuffer();
    // Two lines from the first service plus a report and a send make 4; a service that truncated
    // the file on opening would leave 2.
    EXPECT_EQ(Lines(path).size(), 4u);
}

// The file is read while the service is still alive and without any send request, so each call
// must have reached the disk by itself.
TEST(SdkServices, LocalSocialWritesEveryCallAtOnce) {
    TempDir dir;
    LocalSocialService service(dir.Path());
    EXPECT_FALSE(service.IsInitialized());
    int completions = 0;
    // Adds 1 if the service already reports itself initialized inside the callback, otherwise 100.
    // A total of 1 therefore proves both a single call and the right order.
    service.Init([&] { completions += service.IsInitialized() ? 1 : 100; });
    EXPECT_EQ(completions, 1);
    service.ActivateApp();
    service.LogAppEvent("rewarded_shown: True");
    const auto lines = Lines(dir / LocalSocialService::FILE_NAME);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["call"], "init");
    EXPECT_EQ(lines[1]["call"], "activate_app");
    EXPECT_EQ(lines[2]["call"], "log_app_event");
    EXPECT_EQ(lines[2]["event"], "rewarded_shown: True");
}

TEST(SdkServices, LocalAttributionNeverWritesTheKeyInClear) {
    TempDir dir;
    // The text searched for below is the middle of this key, outside the last four characters that
    // a mask may show.
    const std::string key = "Zq1jhoccvFerFid8559";
    {
        LocalAttributionService service(dir.Path());
        service.SetDevKey(key);
        service.SetIsDebug(false);
        service.InitSdk(key, "AppsFlyerTrackerCallbacks");
    }
    const std::string path = dir / LocalAttributionService::FILE_NAME;
    const std::string text = ReadFile(path);
    // Searches the raw text rather than parsed fields, so a leak under any name in any line is
    // caught.
    EXPECT_EQ(text.find("secretDevKey"), std::string::npos) << text;
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["call"], "set_dev_key");
    EXPECT_EQ(lines[0]["devKey"], "****0042");
    EXPECT_EQ(lines[1]["call"], "set_is_debug");
    EXPECT_EQ(lines[1]["isDebug"], false);
    EXPECT_EQ(lines[2]["call"], "init_sdk");
    EXPECT_EQ(lines[2]["devKey"], "****0042");
    EXPECT_EQ(lines[2]["callbackObject"], "AppsFlyerTrackerCallbacks");
}

TEST(SdkServices, UnwritableDirectoryCostsOneLogLineAndNothingElse) {
    // Must exist before the service, so that a line logged during construction is counted as well.
    Debug::ScopedCapture capture;
    LocalAnalyticsService service("/nonexistent-cutpath-dir/sub");
    service.ReportEvent("e", {{"k", 1}});
    service.SendEventsBuffer();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("cannot open event file /nonexistent-cutpath-dir/sub/analytics_events.jsonl"),
              std::string::npos);
}

// The last four characters appear only from nine characters on: "12345678" gives "****", while
// "123456789" gives "****6789". The stars stay at four whatever the length, and an empty secret
// stays empty.
TEST(SdkServices, MaskSecretShowsAtMostTheLastFourCharacters) {
    struct Case {
        const char* secret;
        const char* masked;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "****"},
        {"12345678", "****"},
        {"123456789", "****6789"},
        {"JNLMSIW9LXUYPDMTZCJ73ICFDTHVS12D", "****S12D"},
    };
    for (const Case& c : cases) EXPECT_EQ(MaskSecret(c.secret), c.masked) << c.secret;
}
