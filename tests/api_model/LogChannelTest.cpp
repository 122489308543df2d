// The API's own logger and its channels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "flumen/api/FileLogChannel.h"
#include "flumen/api/FlumenLogger.h"

using API::Logging::FlumenLogger;
using API::Logging::Channel::FileLogChannel;
using API::Logging::Channel::LogChannel;

namespace {

// Lines are kept in memory, each prefixed with the channel's name, so the tests can tell channels
// apart. The constructor turns timestamps off so that lines compare exactly.
class MemoryChannel : public LogChannel {
public:
    explicit MemoryChannel(std::string name = "") : name(std::move(name)) { DisableTimestamp(); }
    bool IsOpen() const override { return open; }
    // The throw comes before recording, so a failing channel keeps no line.
    void LogToChannel(const std::string& line) override {
        if (throws) throw std::runtime_error("channel failure");
        lines.push_back(name + line);
    }
    std::vector<std::string> lines;
    std::string name;
    // IsOpen reports this flag; the logger sends nothing to a channel that reports closed.
    bool open = true;
    bool throws = false;
};

// Registers channels with the process logger and takes them out again.
class LoggerTest : public ::testing::Test {
protected:
    // The logger is a single process-wide instance, so every channel a test registers must leave
    // again in TearDown. Otherwise later tests would write to channels that no longer exist.
    FlumenLogger& logger = FlumenLogger::GetInstance();
    std::vector<LogChannel*> registered;
    void add(LogChannel& channel) {
        logger.AddLogChannel(channel);
        registered.push_back(&channel);
    }
    // A channel added twice appears twice in registered. The twice-registered test shows that
    // removing a channel that is absent changes nothing, so repeated removal is harmless.
    void TearDown() override {
        for (LogChannel* channel : registered) logger.RemoveLogChannel(*channel);
    }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name combines the pid with a per-process counter, so several files in one test and parallel
// test processes never share a path. Any leftover file is removed before use and again on
// destruction.
class TempFile {
public:
    TempFile() : path_((std::filesystem::temp_directory_path() /
                        ("flumen-log-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + ".txt"))
                           .string()) {
        std::filesystem::remove(path_);
    }
    ~TempFile() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::string path_;
};

}  // namespace

// By default the levels up to WARNING (DEPRECATED, ERROR, WARNING) are on and INFO, DEBUG and
// TRACE are off. The test flips two switches and then restores them, because the logger is shared
// with later tests.
TEST_F(LoggerTest, LevelsAndTheirSwitches) {
    const std::vector<std::pair<FlumenLogger::LogLevel, const char*>> levels = {
        {FlumenLogger::DEPRECATED, "DEPRECATED"}, {FlumenLogger::ERROR, "ERROR"}, {FlumenLogger::WARNING, "WARNING"},
        {FlumenLogger::INFO, "INFO"},             {FlumenLogger::DEBUG, "DEBUG"}, {FlumenLogger::TRACE, "TRACE"}};
    for (const auto& [level, name] : levels) {
        EXPECT_EQ(FlumenLogger::LogLevelName(level), name);
        EXPECT_EQ(logger.IsEnabled(level), level <= FlumenLogger::WARNING) << name;
    }
    logger.Enable(FlumenLogger::DEBUG);
    logger.Disable(FlumenLogger::ERROR);
    EXPECT_TRUE(logger.IsEnabled(FlumenLogger::DEBUG));
    EXPECT_FALSE(logger.IsEnabled(FlumenLogger::ERROR));
    logger.Disable(FlumenLogger::DEBUG);
    logger.Enable(FlumenLogger::ERROR);

    // The test expects 6 to be outside the valid levels, so the name lookup, Enable and IsEnabled
    // each throw std::out_of_range.
    const auto invalid = static_cast<FlumenLogger::LogLevel>(6);
    EXPECT_THROW(FlumenLogger::LogLevelName(invalid), std::out_of_range);
    EXPECT_THROW(logger.Enable(invalid), std::out_of_range);
    EXPECT_THROW(logger.IsEnabled(invalid), std::out_of_range);
}

// The switches do not filter Log: TRACE is off, yet the line reaches both open channels as
// "[TRACE] deep detail". The closed channel gets nothing.
TEST_F(LoggerTest, LinesGoToEveryOpenChannelWhateverTheSwitch) {
    MemoryChannel first("1:"), closed("x:"), second("2:");
    closed.open = false;
    add(first);
    add(closed);
    add(second);
    ASSERT_FALSE(logger.IsEnabled(FlumenLogger::TRACE));
    logger.Log(FlumenLogger::TRACE, "deep detail");
    EXPECT_EQ(first.lines, std::vector<std::string>{"1:[TRACE] deep detail"});
    EXPECT_EQ(second.lines, std::vector<std::string>{"2:[TRACE] deep detail"});
    EXPECT_TRUE(closed.lines.empty());
}

// This relies on every earlier test's TearDown having removed its channels, so that the logger
// really has none.
TEST_F(LoggerTest, WithNoChannelNothingIsBuilt) {
    // An invalid level would throw while the line is built.
    EXPECT_NO_THROW(logger.Log(static_cast<FlumenLogger::LogLevel>(9), "nothing"));
}

// Channel a registered twice receives each line twice. A single RemoveLogChannel takes out both
// registrations, since a keeps 2 lines. Removing a channel that was never added leaves b working.
TEST_F(LoggerTest, ATwiceRegisteredChannelGetsEveryLineTwiceAndLeavesWhole) {
    MemoryChannel a("a:"), b("b:");
    add(a);
    add(b);
    add(a);
    logger.Log(FlumenLogger::ERROR, "one");
    EXPECT_EQ(a.lines, (std::vector<std::string>{"a:[ERROR] one", "a:[ERROR] one"}));
    logger.RemoveLogChannel(a);
    logger.Log(FlumenLogger::WARNING, "two");
    EXPECT_EQ(a.lines.size(), 2u);
    EXPECT_EQ(b.lines, (std::vector<std::string>{"b:[ERROR] one", "b:[WARNING] two"}));
    MemoryChannel stranger;
    logger.RemoveLogChannel(stranger);
    logger.Log(FlumenLogger::INFO, "three");
    EXPECT_EQ(b.lines.back(), "b:[INFO] three");
}

// The broken channel is registered first; its exception is swallowed and the line still reaches
// the healthy channel after it.
TEST_F(LoggerTest, AFailingChannelDoesNotStopTheOthers) {
    MemoryChannel broken, healthy("h:");
    broken.throws = true;
    add(broken);
    add(healthy);
    EXPECT_NO_THROW(logger.Log(FlumenLogger::ERROR, "still"));
    EXPECT_EQ(healthy.lines, std::vector<std::string>{"h:[ERROR] still"});
}

// A stamped line is the local time, then " - ", then the usual "[LEVEL] text".
TEST_F(LoggerTest, ATimeStampedLineStartsWithTheLocalTime) {
    MemoryChannel channel;
    channel.EnableTimestamp();
    add(channel);
    logger.Log(FlumenLogger::ERROR, "stamped");
    ASSERT_EQ(channel.lines.size(), 1u);
    const std::string& line = channel.lines[0];
    const std::string suffix = " - [ERROR] stamped";
    ASSERT_GT(line.size(), suffix.size());
    EXPECT_EQ(line.substr(line.size() - suffix.size()), suffix);
    // In the C locale "%x %X" is "MM/DD/YY HH:MM:SS".
    EXPECT_TRUE(std::regex_match(line.substr(0, line.size() - suffix.size()),
                                 std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)")))
        << line;
}

// The file is opened for appending, so the "earlier" line survives and each logged line gets a
// trailing newline. The second part calls Log on the channel directly, bypassing the logger, with
// the timestamp on.
TEST(FileLogChannel, AppendsLinesAndKeepsEarlierContents) {
    TempFile file;
    { std::ofstream(file.path()) << "earlier\n"; }
    FileLogChannel channel(file.path());
    ASSERT_TRUE(channel.IsOpen());
    EXPECT_EQ(channel.GetFileName(), file.path());
    channel.DisableTimestamp();
    FlumenLogger::GetInstance().AddLogChannel(channel);
    FlumenLogger::GetInstance().Log(FlumenLogger::WARNING, "disk is full");
    FlumenLogger::GetInstance().RemoveLogChannel(channel);
    // Flushed at once: readable while the channel is still open.
    EXPECT_EQ(ReadFile(file.path()), "earlier\n[WARNING] disk is full\n");

    channel.EnableTimestamp();
    channel.Log("[INFO] later");
    const std::string text = ReadFile(file.path());
    EXPECT_NE(text.find(" - [INFO] later\n"), std::string::npos);
}

// A default-made channel is closed, and logging to it drops the line silently. SetFileName
// switches files, so "to second" lands only in the second file. Opening "" and Close both leave
// the channel closed with an empty name.
TEST(FileLogChannel, OpeningAndClosing) {
    TempFile first, second;
    FileLogChannel channel;
    EXPECT_FALSE(channel.IsOpen());
    channel.Log("dropped");

    channel.OpenLogFile(first.path());
    channel.DisableTimestamp();
    channel.Log("to first");
    channel.SetFileName(second.path());
    channel.Log("to second");
    EXPECT_EQ(ReadFile(first.path()), "to first\n");
    EXPECT_EQ(ReadFile(second.path()), "to second\n");

    channel.OpenLogFile("");
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.GetFileName(), "");

    channel.OpenLogFile(first.path());
    channel.Close();
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.GetFileName(), "");
}

// A failed open keeps the requested name while IsOpen stays false. CloseLogFile on such a channel
// also keeps the name, and the dropped line raises nothing.
TEST(FileLogChannel, AFileThatCannotBeOpenedLeavesTheChannelClosedWithItsName) {
    const std::string path = "/nonexistent-flumen-dir/log.txt";
    FileLogChannel channel(path);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.GetFileName(), path);
    channel.Log("dropped");
    channel.CloseLogFile();
    EXPECT_EQ(channel.GetFileName(), path);
}
