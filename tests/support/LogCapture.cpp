#include "LogCapture.h"

#include <thread>

namespace Corvane::Testing {

LogCapture::LogCapture(Logging::LogLevel threshold) : previousThreshold_(Logging::Detail::GetTreshold()) {
    Logging::Logger::Instance().setFlushFunction([this](const Logging::LogRecord& record) {
        std::lock_guard lock(mutex_);
        records_.push_back(record);
    });
    Logging::Detail::SetTreshold(threshold);
}

LogCapture::~LogCapture() {
    Logging::Detail::SetTreshold(previousThreshold_);
    Logging::Logger::Instance().setFlushFunction({});
}

std::vector<Logging::LogRecord> LogCapture::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<std::string> LogCapture::texts(Logging::LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& record : records_)
        if (record.first == level) texts.push_back(record.second);
    return texts;
}

bool LogCapture::contains(Logging::LogLevel level, const std::string& prefix) const {
    for (const auto& text : texts(level))
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

bool LogCapture::waitFor(Logging::LogLevel level, const std::string& prefix, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!contains(level, prefix)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace Corvane::Testing
