/*
 * Follows log messages to their three destinations: the innermost capture, the open file and
 * stderr. Each test holds a capture or redirects stderr where it logs, so expected messages can be
 * compared exactly and do not clutter the test output.
 */
#include <gtest/gtest.h>

#include "platform/services/DebugLog.h"
#include "support/TempDir.h"

using namespace engine;
using engine::testing::ReadFile;
using engine::testing::TempDir;

namespace {

TEST(DebugLog, OneCallIsOneLineWithNewlinesEscaped) {
    Debug::ScopedCapture capture;
    Debug::Log("plain");
    Debug::Log("two\nlines\r\n");
    Debug::Log("");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"plain", "two\\nlines\\r\\n", ""}));
}

TEST(DebugLog, AppendsToTheFileAcrossReopensAndStopsAfterClose) {
    TempDir tmp;
    const std::string path = tmp / Debug::LOG_FILE_NAME;
    Debug::ScopedCapture quiet;
    std::string error;
    ASSERT_TRUE(Debug::OpenFile(path, error)) << error;
    Debug::Log("first");
    // Flushed per line: the file holds the line before the file is closed.
    EXPECT_EQ(ReadFile(path), "first\n");
    // Opening the same path again without closing it first must keep "first" in the file rather
    // than truncate it.
    ASSERT_TRUE(Debug::OpenFile(path, error)) << error;
    Debug::Log("second\nhalf");
    Debug::CloseFile();
    Debug::Log("not in the file");
    EXPECT_EQ(ReadFile(path), "first\nsecond\\nhalf\n");
    // The capture does not depend on the file: it also holds the message logged after CloseFile.
    EXPECT_EQ(quiet.Lines().size(), 3u);
}

TEST(DebugLog, OpenFileReportsAPathThatCannotBeOpened) {
    TempDir tmp;
    std::string error;
    // The parent folder "missing" does not exist, and OpenFile is expected to fail rather than
    // create it.
    EXPECT_FALSE(Debug::OpenFile(tmp / "missing/cutpath.log", error));
    EXPECT_NE(error.find("missing/cutpath.log"), std::string::npos) << error;
}

TEST(DebugLog, StderrCopyCanBeSilencedAndCapturesNest) {
    ::testing::internal::CaptureStderr();
    Debug::Log("to stderr");
    {
        Debug::ScopedCapture outer;
        {
            Debug::ScopedCapture inner;
            Debug::Log("inner only");
        }
        Debug::Log("outer only");
        // Only the innermost capture receives a message, so "inner only" is absent here, and the
        // outer one takes over again once the inner scope ends.
        EXPECT_EQ(outer.Lines(), std::vector<std::string>{"outer only"});
    }
    Debug::Log("to stderr again");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to stderr\nto stderr again\n");
}

}  // namespace
