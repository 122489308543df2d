/*
 * Implements the process-wide logger: level names and their parsing, an atomic threshold, and one
 * replaceable flush function that receives every record. FLUMEN_LOG asks IsAllowed first and only
 * then builds a LogHelper, whose destructor hands the collected text to Logger::log. do_log copies
 * the flush pointer under the mutex and calls it outside the lock, so a concurrent replacement
 * never destroys a function mid-call.
 */
#include "flumen/logging/Logger.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <stdexcept>

namespace Corvane::Logging {

namespace {
constexpr const char* kLevelNames[] = {"TRACE", "INFO", "WARNING", "ERROR", "CRITICAL"};
}

const char* ToString(LogLevel level) {
    const int value = static_cast<int>(level);
    // The array index equals the enumerator value (TRACE 0 to CRITICAL 4), so a cast value such as
    // 7 yields "UNKNOWN" instead of reading past the array.
    return value >= 0 && value <= 4 ? kLevelNames[value] : "UNKNOWN";
}

std::ostream& operator<<(std::ostream& os, LogLevel level) { return os << ToString(level); }

LogLevel ParseLogLevel(const std::string& text) {
    for (int i = 0; i <= 4; ++i)
        if (text == kLevelNames[i]) return static_cast<LogLevel>(i);
    throw std::logic_error("invalid enumerator: " + text);
}

class LoggerImpl {
public:
    std::atomic<int> threshold{WARNING};
    // Guards the flush function: it may be replaced while another thread logs.
    std::mutex mutex;
    std::shared_ptr<const FlushFunction> flush;

    void do_log(const LogRecord& record) {
        std::shared_ptr<const FlushFunction> function;
        {
            std::lock_guard<std::mutex> lock(mutex);
            function = flush;
        }
        // A null pointer or an empty std::function both mean the record is dropped.
        if (!function || !*function) return;
        try {
            (*function)(record);
        } catch (...) {
            // A broken output function must not take the logging thread down.
        }
    }
};

Logger::Logger() : impl_(std::make_unique<LoggerImpl>()) {}
Logger::~Logger() = default;

Logger& Logger::Instance() {
    // Deliberately leaked: I/O threads may log while static destructors run.
    static Logger* instance = [] {
        auto* logger = new Logger();
        // Clearing the function at exit makes records logged during static destruction get
        // dropped.
        std::atexit([] { Logger::Instance().setFlushFunction({}); });
        return logger;
    }();
    return *instance;
}

bool Logger::isAllowed(LogLevel level) const {
    // With the threshold at WARNING (2), INFO (1) is refused and ERROR (3) passes.
    return static_cast<int>(level) >= impl_->threshold.load(std::memory_order_relaxed);
}
void Logger::setTreshold(LogLevel level) { impl_->threshold.store(level, std::memory_order_relaxed); }
LogLevel Logger::getTreshold() const { return static_cast<LogLevel>(impl_->threshold.load(std::memory_order_relaxed)); }

void Logger::setFlushFunction(FlushFunction function) {
    // The copy is made before the lock is taken; after the swap, `next` holds the old function,
    // which is released only after the lock is freed.
    auto next = function ? std::make_shared<const FlushFunction>(std::move(function)) : nullptr;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->flush.swap(next);
}

void Logger::flush(const LogRecord& record) { impl_->do_log(record); }
void Logger::log(LogLevel level, const std::string& text) { impl_->do_log(LogRecord(level, text)); }

namespace Detail {

bool IsAllowed(LogLevel level) { return Logger::Instance().isAllowed(level); }
void SetTreshold(LogLevel level) { Logger::Instance().setTreshold(level); }
LogLevel GetTreshold() { return Logger::Instance().getTreshold(); }

// A destructor must not throw, so any failure here is swallowed.
LogHelper::~LogHelper() {
    try {
        Logger::Instance().log(level_, stream_.str());
    } catch (...) {
    }
}

}  // namespace Detail
}  // namespace Corvane::Logging
