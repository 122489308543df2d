/*
 * Prints RTP counter ids by name. The header's counter lists expand here into two tables of wire
 * value and printed name. Each operator<< hands its table and the id's number to
 * Detail::CounterText, whose last two arguments wrap a number with no name, e.g.
 * InboundResultId(16).
 */
#include "flumen/communication/RTPTypes.h"

#include <ostream>

#include "flumen/communication/CounterNames.h"

#define FLUMEN_RTP_COUNTER_NAME(Name, Value, Text) {Value, Text},

namespace Corvane::Communication::RTP {
namespace {
constexpr Detail::CounterName kInboundNames[] = {FLUMEN_RTP_INBOUND_COUNTERS(FLUMEN_RTP_COUNTER_NAME)};
constexpr Detail::CounterName kOutboundNames[] = {FLUMEN_RTP_OUTBOUND_COUNTERS(FLUMEN_RTP_COUNTER_NAME)};
}  // namespace

std::ostream& operator<<(std::ostream& os, InboundResultId id) {
    return os << Detail::CounterText(kInboundNames, static_cast<std::int32_t>(id), "InboundResultId(", ")");
}

std::ostream& operator<<(std::ostream& os, OutboundResultId id) {
    return os << Detail::CounterText(kOutboundNames, static_cast<std::int32_t>(id), "OutboundResultId(", ")");
}

}  // namespace Corvane::Communication::RTP
