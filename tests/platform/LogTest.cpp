/*
 * Checks the log's in-memory capture: order and levels, reading with and without emptying, the
 * size limit, searching and the optional echo to standard error. The capture and the echo switch
 * are static, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.hpp"

namespace mt {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    void TearDown() override {
        // Echo is turned on by one test and would otherwise stay on for the tests that follow.
        Log::SetEcho(false);
        Log::Clear();
    }
};

TEST_F(LogTest, KeepsLinesInOrderWithTheirLevels) {
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    Log::Write(LogLevel::Warning, "four");
    std::vector<LogEntry> expected{{LogLevel::Info, "one"},
                                   {LogLevel::Warning, "two"},
                                   {LogLevel::Error, "three"},
                                   {LogLevel::Warning, "four"}};
    EXPECT_EQ(Log::Peek(), expected);
    EXPECT_EQ(Log::Peek(), expected) << "Peek leaves the capture alone";
    // Take returns the lines and empties the capture in one call, whereas Peek above could be
    // repeated.
    EXPECT_EQ(Log::Take(), expected);
    EXPECT_TRUE(Log::Take().empty()) << "Take empties the capture";
    Log::Info("five");
    EXPECT_EQ(Log::Take(), (std::vector<LogEntry>{{LogLevel::Info, "five"}}));
}

TEST_F(LogTest, LevelNames) {
    EXPECT_STREQ(LogLevelName(LogLevel::Info), "info");
    EXPECT_STREQ(LogLevelName(LogLevel::Warning), "warning");
    EXPECT_STREQ(LogLevelName(LogLevel::Error), "error");
}

TEST_F(LogTest, CaptureKeepsTheNewestLines) {
    const std::size_t extra = 25;
    for (std::size_t i = 0; i < Log::capacity + extra; ++i) Log::Info("line " + std::to_string(i));
    auto lines = Log::Take();
    ASSERT_EQ(lines.size(), Log::capacity);
    EXPECT_EQ(lines.front().text, "line " + std::to_string(extra));
    EXPECT_EQ(lines.back().text, "line " + std::to_string(Log::capacity + extra - 1));
}

// The level must match exactly, while the text may be just a part of the line.
TEST_F(LogTest, ContainsMatchesLevelAndPartOfTheText) {
    Log::Warning("Cannot save progress in /some/folder");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Cannot save progress in /some/folder"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "/some/folder"));
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "/some/folder"));
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "/other/folder"));
    Log::Clear();
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "/some/folder"));
}

TEST_F(LogTest, EchoesToStandardErrorOnlyWhenAsked) {
    ::testing::internal::CaptureStderr();
    Log::Info("quiet");
    // Reading the captured output also ends that capture, so a new one is begun for the echoed
    // lines.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    Log::SetEcho(true);
    ::testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[info] hello\n[warning] careful\n[error] broken\n");
    // The four are "quiet", written before echo was on, and the three echoed lines.
    EXPECT_EQ(Log::Peek().size(), 4u) << "echoed lines are captured too";
}

}  // namespace
}  // namespace mt
