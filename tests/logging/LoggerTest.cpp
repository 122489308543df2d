// The process-wide logger: threshold, level texts, delivery to the flush function.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "flumen/logging/Logger.h"

using namespace Corvane::Logging;

namespace {

// Restores the process-wide logger after each test.
class LoggerTest : public ::testing::Test {
protected:
    // SetUp saves the process-wide threshold so that TearDown can put it back, because several
    // tests change it and each test must start from the threshold it found.
    void SetUp() override { previous_ = Detail::GetTreshold(); }
    void TearDown() override {
        // Clearing the flush function comes first, because the function installed by capture holds
        // `this`, and this fixture is destroyed after the test; a later log call would otherwise
        // reach a dead object.
        Logger::Instance().setFlushFunction({});
        Detail::SetTreshold(previous_);
    }

    // Each delivered record is appended under mutex_, because RecordsFromSeveralThreads calls this
    // function from four threads at once.
    void capture() {
        Logger::Instance().setFlushFunction([this](const LogRecord& record) {
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(record);
        });
    }
    // Returns a copy taken under the lock, so the caller can index it freely while other threads
    // may still be appending.
    std::vector<LogRecord> records() {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }

private:
    LogLevel previous_ = WARNING;
    std::mutex mutex_;
    std::vector<LogRecord> records_;
};

// Listed in ascending order, which matches the `level >= threshold` checks in the tests that loop
// over it.
const LogLevel kLevels[] = {TRACE, INFO, WARNING, ERROR, CRITICAL};

}  // namespace

// A level passes when it is at or above WARNING, so TRACE and INFO are refused and WARNING, ERROR
// and CRITICAL pass; a freshly constructed Logger starts with the same threshold.
TEST_F(LoggerTest, InitialState) {
    EXPECT_EQ(Detail::GetTreshold(), WARNING);
    const Logger fresh;
    EXPECT_EQ(fresh.getTreshold(), WARNING);
    for (LogLevel level : kLevels) {
        EXPECT_EQ(Detail::IsAllowed(level), level >= WARNING) << level;
        EXPECT_EQ(fresh.isAllowed(level), level >= WARNING) << level;
    }
}

TEST_F(LoggerTest, ThresholdDecidesWhichLevelsPass) {
    for (LogLevel threshold : kLevels) {
        Detail::SetTreshold(threshold);
        EXPECT_EQ(Detail::GetTreshold(), threshold);
        // For example, with the threshold at ERROR, TRACE, INFO and WARNING are refused, while
        // ERROR and CRITICAL pass.
        for (LogLevel level : kLevels) EXPECT_EQ(Detail::IsAllowed(level), level >= threshold) << threshold << " " << level;
    }
}

TEST_F(LoggerTest, LevelTexts) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "TRACE"}, {1, "INFO"},     {2, "WARNING"}, {3, "ERROR"},
                 {4, "CRITICAL"}, {5, "UNKNOWN"}, {100, "UNKNOWN"}, {-1, "UNKNOWN"}};
    for (const auto& c : cases) {
        // Values outside 0..4, such as -1, 5 and 100, are cast to LogLevel anyway and must read
        // UNKNOWN, both from ToString and from operator<<.
        const auto level = static_cast<LogLevel>(c.value);
        EXPECT_STREQ(ToString(level), c.text);
        std::ostringstream os;
        os << level;
        EXPECT_EQ(os.str(), c.text);
    }
}

TEST_F(LoggerTest, ParseLogLevel) {
    for (LogLevel level : kLevels) EXPECT_EQ(ParseLogLevel(ToString(level)), level);
    // Parsing is exact and case-sensitive. Lowercase text, UNKNOWN, the empty string and padded
    // text all throw logic_error, and what() is "invalid enumerator: " followed by the input.
    for (const char* text : {"error", "UNKNOWN", "", " ERROR", "ERROR "}) {
        try {
            ParseLogLevel(text);
            ADD_FAILURE() << "parsed '" << text << "'";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("invalid enumerator: ") + text);
        }
    }
}

TEST_F(LoggerTest, StatementDeliversItsTextOnce) {
    capture();
    const std::string name = "Port.Start";
    // One statement gives one record, with its streamed pieces joined, here "RPC: Port.Start 125".
    // A statement with nothing streamed still delivers a record with empty text.
    FLUMEN_LOG(ERROR) << "RPC: " << name << " " << 125;
    FLUMEN_LOG(CRITICAL);
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0], LogRecord(ERROR, "RPC: Port.Start 125"));
    EXPECT_EQ(records()[1], LogRecord(CRITICAL, ""));
}

TEST_F(LoggerTest, StatementsBelowTheThresholdBuildNothing) {
    capture();
    int formatted = 0;
    auto expensive = [&formatted] {
        ++formatted;
        return "text";
    };
    // At the WARNING threshold these statements do not evaluate their operands at all, so
    // expensive never runs and formatted stays 0.
    FLUMEN_LOG(INFO) << expensive();
    FLUMEN_LOG(TRACE) << expensive();
    EXPECT_EQ(formatted, 0);
    EXPECT_TRUE(records().empty());

    // Once the threshold is lowered to TRACE, the same statement runs expensive once and delivers
    // one record.
    Detail::SetTreshold(TRACE);
    FLUMEN_LOG(TRACE) << expensive();
    EXPECT_EQ(formatted, 1);
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(LoggerTest, ThresholdIsReadOnceAtTheStart) {
    capture();
    auto raise = [] {
        Detail::SetTreshold(CRITICAL);
        return "raised";
    };
    // raise lifts the threshold to CRITICAL while the operands are being evaluated. The record
    // still arrives, because WARNING was checked against the threshold before the operands ran.
    FLUMEN_LOG(WARNING) << raise();
    EXPECT_EQ(records(), std::vector<LogRecord>{LogRecord(WARNING, "raised")});
}

TEST_F(LoggerTest, LogAndFlushIgnoreTheThreshold) {
    capture();
    Detail::SetTreshold(CRITICAL);
    // log and flush go straight to the flush function even at a CRITICAL threshold, so both
    // records arrive in call order.
    Logger::Instance().log(INFO, "info");
    Logger::Instance().flush(LogRecord(TRACE, "trace"));
    EXPECT_EQ(records(), (std::vector<LogRecord>{{INFO, "info"}, {TRACE, "trace"}}));
}

TEST_F(LoggerTest, WithoutFlushFunctionRecordsAreDropped) {
    // With no flush function set, statements and log calls drop their records without failing.
    // Installing an empty function after capture removes the capturing one, so nothing is
    // recorded.
    FLUMEN_LOG(CRITICAL) << "dropped";
    Logger::Instance().log(ERROR, "dropped");

    capture();
    Logger::Instance().setFlushFunction({});
    FLUMEN_LOG(CRITICAL) << "dropped";
    EXPECT_TRUE(records().empty());
}

TEST_F(LoggerTest, ReplacingTheFlushFunctionReleasesTheOldOne) {
    auto token = std::make_shared<int>(0);
    // The lambda holds its own copy of token, so the count is 2 while the lambda is installed.
    // Replacing it with an empty function must destroy the lambda, which brings the count back to
    // 1.
    Logger::Instance().setFlushFunction([token](const LogRecord&) { ++*token; });
    EXPECT_EQ(token.use_count(), 2);
    Logger::Instance().log(ERROR, "x");
    EXPECT_EQ(*token, 1);
    Logger::Instance().setFlushFunction({});
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(LoggerTest, AThrowingFlushFunctionDoesNotEscape) {
    // An exception thrown by the flush function is kept inside the logger, both on the log path
    // and on the macro path.
    Logger::Instance().setFlushFunction([](const LogRecord&) { throw std::runtime_error("broken output"); });
    EXPECT_NO_THROW(Logger::Instance().log(ERROR, "x"));
    EXPECT_NO_THROW({ FLUMEN_LOG(ERROR) << "x"; });
}

TEST_F(LoggerTest, RecordsFromSeveralThreads) {
    capture();
    std::vector<std::thread> threads;
    // 4 threads times 500 statements gives 2000 records, and each must be delivered exactly once;
    // the count is checked only after every thread has joined.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) FLUMEN_LOG(ERROR) << "thread " << t << " record " << i;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(records().size(), 2000u);
}
