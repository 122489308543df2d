// The state and the log level of a wireless endpoint's agent, with their
// texts and their wire codes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "flumen/communication/MobileDeviceCommands.h"

namespace API {

enum class DeviceStatus : std::int32_t { Unavailable = 0, Available = 1, Reserved = 2, Starting = 3, Running = 4 };

enum class LogLevel : std::int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Critical = 4 };

// "Unavailable" ... "Running"; another value writes "(Invalid: <value>)".
std::ostream& operator<<(std::ostream& out, DeviceStatus status);
// "Debug" ... "Critical"; another value throws InvalidEnumException<LogLevel>.
std::ostream& operator<<(std::ostream& out, LogLevel level);
std::string ConvertToString(LogLevel level);
// The level named by `text` in any letter case; ParseEnumException otherwise.
LogLevel ConvertLogLevelFromString(const std::string& text);

namespace Detail {
// Wire code to status; an unknown code throws InvalidEnumException<DeviceState>.
DeviceStatus ConvertDeviceState(Corvane::Communication::MobileDevice::DeviceState code);
// Wire code to level; an unknown code throws InvalidEnumException<MobileDevice::LogLevel>.
LogLevel ConvertLogLevel(Corvane::Communication::MobileDevice::LogLevel code);
// (level + 1) * 100; Debug and any value outside the enumeration give Debug's 100.
Corvane::Communication::MobileDevice::LogLevel ConvertLogLevel(LogLevel level);
}  // namespace Detail

}  // namespace API
