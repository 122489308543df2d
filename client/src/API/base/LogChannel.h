// A destination of the API's log lines, optionally stamped with local time.
#pragma once

#include <string>

namespace API::Logging::Channel {

class LogChannel {
public:
    LogChannel() = default;
    virtual ~LogChannel() = default;

    // True when the channel can take lines.
    virtual bool IsOpen() const = 0;

    // Writes `line`, prefixed by the local time and " - " while the time stamp is on.
    void Log(const std::string& line);
    void EnableTimestamp() { timestamp_ = true; }
    void DisableTimestamp() { timestamp_ = false; }
    // The current local time in the C library's "%x %X" form.
    std::string getLocalTime() const;

    // Writes one finished line.
    virtual void LogToChannel(const std::string& line) = 0;

private:
    bool timestamp_ = true;
    std::string timeFormat_ = "%x %X";
};

}  // namespace API::Logging::Channel
