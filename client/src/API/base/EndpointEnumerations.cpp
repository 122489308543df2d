/*
 * Converts the endpoint status and log level enumerations to and from text and wire codes. Each of
 * the two tables pairs every enumerator with its text. Printing and text conversion scan a table
 * in order, and parsing a log level compares texts ignoring letter case. Wire log levels are whole
 * hundreds: 100 to 500 map to Debug through Critical by number / 100 - 1, and the reverse
 * direction multiplies (level + 1) by 100.
 */
#include "flumen/api/EndpointEnumerations.h"

#include <array>

#include "flumen/api/EnumConversion.h"

namespace API {

namespace MD = Corvane::Communication::MobileDevice;

namespace {

constexpr std::array<Detail::EnumText<DeviceStatus>, 5> kStatusTexts{{
    {DeviceStatus::Unavailable, "Unavailable"},
    {DeviceStatus::Available, "Available"},
    {DeviceStatus::Reserved, "Reserved"},
    {DeviceStatus::Starting, "Starting"},
    {DeviceStatus::Running, "Running"},
}};

constexpr std::array<Detail::EnumText<LogLevel>, 5> kLevelTexts{{
    {LogLevel::Debug, "Debug"},
    {LogLevel::Info, "Info"},
    {LogLevel::Warning, "Warning"},
    {LogLevel::Error, "Error"},
    {LogLevel::Critical, "Critical"},
}};

}  // namespace

std::ostream& operator<<(std::ostream& out, DeviceStatus status) {
    for (const auto& entry : kStatusTexts)
        if (entry.value == status) return out << entry.text;
    // An unlisted status is printed with its number instead of throwing, unlike LogLevel, which
    // goes through ConvertToString and throws.
    return out << "(Invalid: " << static_cast<long long>(status) << ")";
}

std::ostream& operator<<(std::ostream& out, LogLevel level) { return out << ConvertToString(level); }

std::string ConvertToString(LogLevel level) { return Detail::EnumToText<LogLevel>(kLevelTexts, level); }

LogLevel ConvertLogLevelFromString(const std::string& text) {
    // An empty prefix, so the ParseEnumException carries only the text as given.
    return Detail::EnumFromTextIgnoringCase<LogLevel>(kLevelTexts, text, "");
}

namespace Detail {

DeviceStatus ConvertDeviceState(MD::DeviceState code) {
    switch (code) {
        case MD::DeviceState::Unavailable:
            return DeviceStatus::Unavailable;
        case MD::DeviceState::Available:
            return DeviceStatus::Available;
        case MD::DeviceState::Reserved:
            return DeviceStatus::Reserved;
        case MD::DeviceState::Running:
            return DeviceStatus::Running;
        case MD::DeviceState::Starting:
            return DeviceStatus::Starting;
    }
    // Reached only for a code outside the switch's cases, such as a number cast in from the wire.
    throw InvalidEnumerator(code);
}

LogLevel ConvertLogLevel(MD::LogLevel code) {
    const auto number = static_cast<std::int32_t>(code);
    // For example, 300 gives 300 / 100 - 1 = 2, Warning; 250 fails the remainder test and 600
    // fails the range test, so both throw.
    if (number % 100 != 0 || number < 100 || number > 500) throw InvalidEnumerator(code);
    return static_cast<LogLevel>(number / 100 - 1);
}

MD::LogLevel ConvertLogLevel(LogLevel level) {
    const auto number = static_cast<std::int32_t>(level);
    // Debug (0) takes this branch as well, so it and any out-of-range value return
    // MD::LogLevel::Debug directly.
    if (number < 1 || number > 4) return MD::LogLevel::Debug;
    return static_cast<MD::LogLevel>((number + 1) * 100);
}

}  // namespace Detail

}  // namespace API
