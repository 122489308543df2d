/*
 * Writes log lines to a channel and prefixes each with local time while time stamps are on.
 */
#include "flumen/api/LogChannel.h"

#include <ctime>

namespace API::Logging::Channel {

void LogChannel::Log(const std::string& line) {
    if (!timestamp_) {
        LogToChannel(line);
        return;
    }
    LogToChannel(getLocalTime() + " - " + line);
}

std::string LogChannel::getLocalTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buffer[80] = {};
    // A failed conversion gives an empty stamp, so the line is then written starting with " - ".
    if (localtime_r(&now, &local) == nullptr) return std::string();
    // strftime returns 0 when the text does not fit in the 80-byte buffer, which also leaves the
    // stamp empty.
    const std::size_t length = std::strftime(buffer, sizeof buffer, timeFormat_.c_str(), &local);
    return std::string(buffer, length);
}

}  // namespace API::Logging::Channel
