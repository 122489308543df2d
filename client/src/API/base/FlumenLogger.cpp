/*
 * Implements the process-wide logger. It keeps a list of non-owned channel references and six
 * per-level switches. Log formats a line once and offers it to each open channel. Every
 * level-taking operation goes through CheckedIndex, which throws for values above TRACE.
 */
#include "flumen/api/FlumenLogger.h"

#include <algorithm>
#include <stdexcept>

namespace API::Logging {

namespace Detail {
const std::array<std::string, 6> logLevelName{"DEPRECATED", "ERROR", "WARNING", "INFO", "DEBUG", "TRACE"};
}  // namespace Detail

namespace {

// Because the enum is unsigned, any value above TRACE (5) throws, so indexes 0..5 are always valid
// for both arrays.
std::size_t CheckedIndex(FlumenLogger::LogLevel level) {
    if (static_cast<unsigned>(level) > FlumenLogger::TRACE)
        throw std::out_of_range("FlumenLogger: invalid log level " + std::to_string(static_cast<unsigned>(level)));
    return static_cast<std::size_t>(level);
}

// Built when the library is loaded.
[[maybe_unused]] FlumenLogger& gLoadTimeLogger = FlumenLogger::GetInstance();

}  // namespace

FlumenLogger::FlumenLogger() = default;

FlumenLogger& FlumenLogger::GetInstance() {
    // Allocated and never deleted, so the logger outlives other static objects that may log during
    // their destruction.
    static FlumenLogger* instance = new FlumenLogger;
    return *instance;
}

void FlumenLogger::AddLogChannel(Channel::LogChannel& channel) { channels_.emplace_back(channel); }

void FlumenLogger::RemoveLogChannel(Channel::LogChannel& channel) {
    // Entries are matched by address, so every registration of that very object is removed, and
    // none of an equal one.
    std::erase_if(channels_, [&channel](const auto& entry) { return &entry.get() == &channel; });
}

void FlumenLogger::Log(LogLevel level, const std::string& message) {
    if (channels_.empty()) return;
    const std::string line = "[" + LogLevelName(level) + "] " + message;
    // By index: a channel may add or remove channels while it writes.
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        Channel::LogChannel& channel = channels_[i].get();
        try {
            if (channel.IsOpen()) channel.Log(line);
        } catch (...) {
            // A broken channel must not break the caller or the other channels.
        }
    }
}

void FlumenLogger::Enable(LogLevel level) { enabled_[CheckedIndex(level)] = true; }

void FlumenLogger::Disable(LogLevel level) { enabled_[CheckedIndex(level)] = false; }

bool FlumenLogger::IsEnabled(LogLevel level) const { return enabled_[CheckedIndex(level)]; }

const std::string& FlumenLogger::LogLevelName(LogLevel level) { return Detail::logLevelName[CheckedIndex(level)]; }

}  // namespace API::Logging
