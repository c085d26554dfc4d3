// `cutpath build-flags`, through its entry function.

#include <sstream>

#include "FrameworkTest.h"
#include "framework/settings/BuildFlagsCommand.h"
#include "support/TempDir.h"

using namespace frameworktest;
using Tallowmere::Scripts::Settings::BUILD_FLAGS_USAGE_ERROR;
using Tallowmere::Scripts::Settings::RunBuildFlagsCommand;

namespace {

// Inherits the reset of stored keys around each test, since the command reads and writes the
// process-wide store.
class BuildFlagsCommandTest : public FrameworkTest {};

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Calls the command in this process with string streams in place of the console. The arguments
// start after the subcommand name.
Result RunCommand(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunBuildFlagsCommand(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST_F(BuildFlagsCommandTest, CommandLineTable) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;
        std::string errPart;  // empty: err must be empty
    };
    // Each row runs with remoteConfig and androidAppsFlyer stored as on. That is why android gets
    // FLAG_AF and ios does not: "A;FLAG_AF;B" for ios loses its old FLAG_AF, gets none back and
    // ends as "A;B;FLAG_REMOTE_CONFIG;". The last row puts a valid --set before a bad platform, to
    // show that the whole line is checked before anything is stored.
    const Case cases[] = {
        {{"--platform", "android"}, 0, "FLAG_REMOTE_CONFIG;FLAG_AF;\n", ""},
        {{"--platform", "ios"}, 0, "FLAG_REMOTE_CONFIG;\n", ""},
        {{"--platform", "ios", "--defines", "A;FLAG_AF;B"}, 0, "A;B;FLAG_REMOTE_CONFIG;\n", ""},
        {{"--defines", "X", "--platform", "android", "--data-dir", "/somewhere"},
         0,
         "X;FLAG_REMOTE_CONFIG;FLAG_AF;\n",
         ""},
        {{}, BUILD_FLAGS_USAGE_ERROR, "", "nothing to do"},
        {{"--platform"}, BUILD_FLAGS_USAGE_ERROR, "", "--platform needs a value"},
        {{"--platform", "windows"}, BUILD_FLAGS_USAGE_ERROR, "", "--platform must be ios or android, not \"windows\""},
        {{"--defines", "A"}, BUILD_FLAGS_USAGE_ERROR, "", "--defines needs --platform"},
        {{"--verbose"}, BUILD_FLAGS_USAGE_ERROR, "", "unknown option \"--verbose\""},
        {{"--set", "iOsAppsFlyer"}, BUILD_FLAGS_USAGE_ERROR, "", "--set wants NAME=0 or NAME=1"},
        {{"--set", "iOsAppsFlyer=2"}, BUILD_FLAGS_USAGE_ERROR, "", "--set wants NAME=0 or NAME=1"},
        {{"--set", "iOsFacebook=1"}, BUILD_FLAGS_USAGE_ERROR, "", "unknown switch \"iOsFacebook\""},
        {{"--set", "iOsAppsFlyer=1", "--platform", "mac"}, BUILD_FLAGS_USAGE_ERROR, "", "--platform must be"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        // Rows share one global store, so each starts from cleared keys; otherwise a value left by
        // one row could change the flags of the next.
        ClearFrameworkKeys();
        engine::StoredSettings::Global().SetInt("BuildSettings: remoteConfig", 1);
        engine::StoredSettings::Global().SetInt("BuildSettings: androidAppsFlyer", 1);
        const Result r = RunCommand(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, c.out);
        if (c.errPart.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
            // A refusal prints the usage text as well as the specific message.
            EXPECT_NE(r.err.find("usage: cutpath build-flags"), std::string::npos);
        }
        // A refused command line stores nothing.
        if (c.code != 0) {
            // The key was cleared at the top of the row, so its presence could only come from the
            // command.
            EXPECT_FALSE(engine::StoredSettings::Global().HasKey("BuildSettings: iOsAppsFlyer"));
        }
    }
}

TEST_F(BuildFlagsCommandTest, SetStoresEverySwitchAndFlushesTheStore) {
    engine::testing::TempDir dir;
    engine::StoredSettings& store = engine::StoredSettings::Global();
    // Backs the global store with files in the temporary directory, so that the reopening below
    // can show what was really written.
    ASSERT_TRUE(store.Open(dir.Path()));
    Result r = RunCommand(
        {"--set", "iOsAppsFlyer=1", "--set", "remoteConfig=1", "--set", "iOsAppsFlyer=0", "--set", "androidTenjin=1"});
    EXPECT_EQ(r.code, 0);
    // Each --set is echoed in command-line order, including the first iOsAppsFlyer value that a
    // later one replaces.
    EXPECT_EQ(r.out, "iOsAppsFlyer=1\nremoteConfig=1\niOsAppsFlyer=0\nandroidTenjin=1\n");
    // Nothing is left pending although the test has not flushed: the command does that itself.
    EXPECT_EQ(store.PendingCount(), 0u);
    // Read back from the file by a fresh open: all 21 keys written, the last --set of a name wins.
    store.Close();
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetInt("BuildSettings: iOsAppsFlyer", -1), 0);
    EXPECT_EQ(store.GetInt("BuildSettings: remoteConfig", -1), 1);
    // This switch was not named on the command line. The default of -1 tells a missing key from a
    // stored 0, so 0 proves that unnamed switches are written too.
    EXPECT_EQ(store.GetInt("BuildSettings: androidSuperSonic", -1), 0);
    // The new value is applied before the flags are made, and the switches stored by the first
    // command still count. FLAG_FA precedes FLAG_TENJIN although Tenjin was set earlier: flags
    // follow declaration order. The switch name has three o's; iOsFacebook with two is refused in
    // the table above.
    r = RunCommand({"--platform", "android", "--set", "androidFaceboook=1"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "androidFaceboook=1\nFLAG_REMOTE_CONFIG;FLAG_FA;FLAG_TENJIN;\n");
    // Closed while the directory object still exists, as the global store outlives this test.
    store.Close();
    ClearFrameworkKeys();  // the in-memory table of the closed store stays readable: empty it
}
