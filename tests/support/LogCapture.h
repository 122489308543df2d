// Collects the records of the process-wide logger while it lives, at the
// threshold it is given, and restores the previous state afterwards. Records
// may come from any thread; one still being delivered when the capture ends
// lands in storage that outlives it.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "flumen/logging/Logger.h"

namespace Corvane::Testing {

class LogCapture {
public:
    explicit LogCapture(Logging::LogLevel threshold = Logging::TRACE);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Logging::LogRecord> records() const;
    // The texts of the records at exactly this level.
    std::vector<std::string> texts(Logging::LogLevel level) const;
    // True when a record at this level starts with the prefix.
    bool contains(Logging::LogLevel level, const std::string& prefix) const;
    // The texts of every level that start with the prefix, in order.
    std::vector<std::string> startingWith(const std::string& prefix) const;
    // Waits until such a record arrives.
    bool waitFor(Logging::LogLevel level, const std::string& prefix,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    void clear();

private:
    struct Store {
        std::mutex mutex;
        std::vector<Logging::LogRecord> records;
    };
    std::shared_ptr<Store> store_;
    Logging::LogLevel previousThreshold_;
};

}  // namespace Corvane::Testing
