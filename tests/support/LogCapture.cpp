/*
 * Captures log records in memory for tests. The constructor points the process-wide logger's flush
 * function at a store shared through a pointer that the lambda captures, then sets the threshold;
 * the destructor restores the earlier threshold and empties the flush function. records copies the
 * list under the store's mutex, and texts, startingWith and contains filter such a copy by level
 * or prefix. waitFor polls contains every 5 ms until a match or the timeout.
 */
#include "LogCapture.h"

#include <thread>

namespace Corvane::Testing {

LogCapture::LogCapture(Logging::LogLevel threshold)
    : store_(std::make_shared<Store>()), previousThreshold_(Logging::Detail::GetTreshold()) {
    // The lambda holds its own copy of the shared pointer, so the store lives as long as the
    // logger keeps the function, even past this object.
    Logging::Logger::Instance().setFlushFunction([store = store_](const Logging::LogRecord& record) {
        std::lock_guard lock(store->mutex);
        store->records.push_back(record);
    });
    Logging::Detail::SetTreshold(threshold);
}

LogCapture::~LogCapture() {
    Logging::Detail::SetTreshold(previousThreshold_);
    // An empty function unhooks the store from the logger.
    Logging::Logger::Instance().setFlushFunction({});
}

std::vector<Logging::LogRecord> LogCapture::records() const {
    std::lock_guard lock(store_->mutex);
    return store_->records;
}

std::vector<std::string> LogCapture::texts(Logging::LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& record : records())
        if (record.first == level) texts.push_back(record.second);
    return texts;
}

std::vector<std::string> LogCapture::startingWith(const std::string& prefix) const {
    std::vector<std::string> texts;
    for (const auto& record : records())
        if (record.second.rfind(prefix, 0) == 0) texts.push_back(record.second);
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
        // Gives false once the deadline passes with no match; a zero timeout still checks once,
        // because contains runs before the deadline is read.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void LogCapture::clear() {
    std::lock_guard lock(store_->mutex);
    store_->records.clear();
}

}  // namespace Corvane::Testing
