/*
 * Gives frame counter ids their names from the frame counter list; an id outside it, such as 999,
 * prints as "Frame.CounterId(999)", also when streamed.
 */
#include "flumen/communication/FrameTypes.h"

#include <ostream>

namespace Corvane::Communication::Frame {
namespace {
constexpr Detail::CounterName kNames[] = {FLUMEN_FRAME_COUNTERS(FLUMEN_COUNTER_NAME)};
}

std::string ConvertCounterId(CounterId id) {
    return Detail::CounterText(kNames, static_cast<std::int32_t>(id), "Frame.CounterId(", ")");
}

std::ostream& operator<<(std::ostream& os, CounterId id) { return os << ConvertCounterId(id); }

}  // namespace Corvane::Communication::Frame
