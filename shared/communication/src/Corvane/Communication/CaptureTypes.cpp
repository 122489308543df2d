/*
 * Turns a capture status counter id into text, using a name table expanded from the same list that
 * defines the enum, so each enumerator has its entry.
 */
#include "flumen/communication/CaptureTypes.h"

#include <ostream>

namespace Corvane::Communication::Capture {
namespace {
constexpr Detail::CounterName kNames[] = {FLUMEN_CAPTURE_STATUS_INFO(FLUMEN_COUNTER_NAME)};
}

std::string ConvertStatusInfoId(StatusInfoId id) { return Detail::CounterText(kNames, static_cast<std::int32_t>(id), "StatusInfoId(", ")"); }

std::ostream& operator<<(std::ostream& os, StatusInfoId id) { return os << ConvertStatusInfoId(id); }

}  // namespace Corvane::Communication::Capture
