/*
 * Checks how the data folder is picked and created. Choose is tested as a pure function from a
 * table of inputs, Ensure against real folders in a temporary directory, and Resolve as the two
 * combined with the process environment. ScopedEnv changes that environment for one test and puts
 * it back, so the tests do not affect each other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/services/DataDirectory.h"
#include "support/TempDir.h"

using namespace engine;
using engine::testing::TempDir;

namespace {

struct ChooseCase {
    const char* name;
    const char* overridePath;
    const char* xdg;       // null: unset
    const char* home;      // null: unset
    const char* expected;  // empty: an error is expected
};

// An override is returned as given, while the other two sources get a suffix: "/xdg" becomes
// "/xdg/cutpath" and "/home/u" becomes "/home/u/.local/share/cutpath". An XDG value that is
// relative, empty or unset falls through to HOME.
const ChooseCase CHOOSE_CASES[] = {
    {"override wins over everything", "/opt/data", "/xdg", "/home/u", "/opt/data"},
    {"override may be relative", "saves", "/xdg", "/home/u", "saves"},
    {"absolute XDG_DATA_HOME", "", "/xdg", "/home/u", "/xdg/cutpath"},
    {"relative XDG_DATA_HOME is ignored", "", "xdg", "/home/u", "/home/u/.local/share/cutpath"},
    {"empty XDG_DATA_HOME is ignored", "", "", "/home/u", "/home/u/.local/share/cutpath"},
    {"unset XDG_DATA_HOME", "", nullptr, "/home/u", "/home/u/.local/share/cutpath"},
    {"nothing usable", "", "xdg", nullptr, ""},
    {"empty HOME", "", nullptr, "", ""},
};

TEST(DataDirectory, ChoosesOverrideThenXdgThenHome) {
    for (const ChooseCase& c : CHOOSE_CASES) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::string path = DataDirectory::Choose(c.overridePath, c.xdg, c.home, error);
        EXPECT_EQ(path, c.expected);
        // Path and error exclude each other: an empty path needs a message, and a chosen path must
        // leave the error empty.
        EXPECT_EQ(error.empty(), path != "") << error;
    }
}

TEST(DataDirectory, EnsureCreatesMissingParentsAndAcceptsAnExistingDirectory) {
    TempDir tmp;
    const std::string nested = tmp / "a/b/c";
    std::string error;
    ASSERT_TRUE(DataDirectory::Ensure(nested, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(DataDirectory::Ensure(nested, error)) << error;
}

TEST(DataDirectory, EnsureReportsAFileInTheWay) {
    TempDir tmp;
    engine::testing::WriteFile(tmp / "file", "x");
    // Two obstacles: the path itself is a regular file, or one of its parents is.
    for (const std::string& path : {tmp / "file", tmp / "file/below"}) {
        std::string error;
        EXPECT_FALSE(DataDirectory::Ensure(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, because setenv and unsetenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    // Empty optional means the variable was unset, which is restored differently from one set to
    // an empty string.
    std::optional<std::string> old_;
};

TEST(DataDirectory, ResolveReadsTheEnvironmentAndCreatesTheFolder) {
    TempDir tmp;
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", tmp.Path().c_str());
    std::string error;
    const std::string path = DataDirectory::Resolve("", error);
    EXPECT_EQ(path, tmp / ".local/share/cutpath") << error;
    EXPECT_TRUE(std::filesystem::is_directory(path));

    // Guards are destroyed in reverse order: this one returns the variable to unset, then the
    // first one restores the value from before the test.
    ScopedEnv xdgSet("XDG_DATA_HOME", (tmp / "xdg").c_str());
    EXPECT_EQ(DataDirectory::Resolve("", error), tmp / "xdg/cutpath") << error;
    EXPECT_EQ(DataDirectory::Resolve(tmp / "override", error), tmp / "override") << error;
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "override"));
}

}  // namespace
