// The API's own logger for native programs: it formats a message with its
// level and hands the line to every registered channel. Independent of the
// library's internal logging; nothing in the library writes through it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "flumen/api/LogChannel.h"

namespace API::Logging {

namespace Detail {
// The level names, indexed by level.
extern const std::array<std::string, 6> logLevelName;
}  // namespace Detail

class FlumenLogger {
public:
    enum LogLevel : unsigned { DEPRECATED = 0, ERROR = 1, WARNING = 2, INFO = 3, DEBUG = 4, TRACE = 5 };

    // The logger of the process; it exists from load time on and is never
    // destroyed, so it outlives everything that may log.
    static FlumenLogger& GetInstance();

    // The logger does not own its channels: a channel stays alive while it
    // is registered. The same channel may be registered more than once.
    void AddLogChannel(Channel::LogChannel& channel);
    // Removes every entry of `channel`; the others keep their order.
    void RemoveLogChannel(Channel::LogChannel& channel);

    // Delivers "[" level name "] " message to every open channel, whatever the
    // level's switch says. A channel that throws is skipped; a log call never
    // throws because of a channel.
    void Log(LogLevel level, const std::string& message);

    // The switches (DEPRECATED, ERROR and WARNING on at start) are for the
    // writers to consult before they call `Log`.
    void Enable(LogLevel level);
    void Disable(LogLevel level);
    bool IsEnabled(LogLevel level) const;

    // Throws std::out_of_range for a value that is not a level, like the
    // other operations that take a level.
    static const std::string& LogLevelName(LogLevel level);

    virtual ~FlumenLogger() = default;
    FlumenLogger(const FlumenLogger&) = delete;
    FlumenLogger& operator=(const FlumenLogger&) = delete;

private:
    FlumenLogger();

    std::array<bool, 6> enabled_{true, true, true, false, false, false};
    std::vector<std::reference_wrapper<Channel::LogChannel>> channels_;
};

}  // namespace API::Logging
