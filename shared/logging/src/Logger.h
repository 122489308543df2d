// Process-wide logger of the library's internal diagnostics.
//
// A log statement checks the threshold first, so a record below it costs one
// comparison; a record that passes is built in a string stream and handed, as a
// (level, text) pair, to the one installed flush function. With no flush
// function installed every record is dropped.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace Corvane::Logging {

enum LogLevel : int { TRACE = 0, INFO = 1, WARNING = 2, ERROR = 3, CRITICAL = 4 };

using LogRecord = std::pair<LogLevel, std::string>;
using FlushFunction = std::function<void(const LogRecord&)>;

// "TRACE" .. "CRITICAL"; any other value is "UNKNOWN".
const char* ToString(LogLevel level);
std::ostream& operator<<(std::ostream& os, LogLevel level);
// Exact, case-sensitive; anything else throws std::logic_error("invalid enumerator: " + text).
LogLevel ParseLogLevel(const std::string& text);

class LoggerImpl;

class Logger {
public:
    Logger();
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // The logger of the process, made on first use. It is never destroyed, so
    // threads that still log while the process ends find it alive; at exit its
    // flush function is removed and later records are dropped.
    static Logger& Instance();

    bool isAllowed(LogLevel level) const;
    void setTreshold(LogLevel level);
    LogLevel getTreshold() const;

    // An empty function turns delivery off.
    void setFlushFunction(FlushFunction function);
    // Neither consults the threshold. An exception from the flush function is
    // swallowed: a log statement never throws.
    void flush(const LogRecord& record);
    void log(LogLevel level, const std::string& text);

private:
    std::unique_ptr<LoggerImpl> impl_;
};

namespace Detail {

bool IsAllowed(LogLevel level);
void SetTreshold(LogLevel level);
LogLevel GetTreshold();

// One record: collects its text and delivers it when it ends.
class LogHelper {
public:
    explicit LogHelper(LogLevel level) : level_(level) {}
    ~LogHelper();
    LogHelper(const LogHelper&) = delete;
    LogHelper& operator=(const LogHelper&) = delete;
    std::ostream& ss() { return stream_; }

private:
    LogLevel level_;
    std::ostringstream stream_;
};

}  // namespace Detail
}  // namespace Corvane::Logging

// FLUMEN_LOG(ERROR) << "text " << value;  -- the stream is built only when allowed.
#define FLUMEN_LOG(level)                                                        \
    if (!::Corvane::Logging::Detail::IsAllowed(::Corvane::Logging::level)) {     \
    } else                                                                       \
        ::Corvane::Logging::Detail::LogHelper(::Corvane::Logging::level).ss()
