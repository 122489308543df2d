// The checks of the TCP settings that the stand-in's HTTP clients and servers
// share: a TCP port, a receive window scale and a congestion-avoidance algorithm.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "Corvane/Communication/ServerErrors.h"

namespace Flumen::Sim {

// InvalidPortNumber above 65535.
inline std::int32_t CheckedTcpPort(std::int32_t port) {
    if (port > 65535) throw Corvane::Communication::InvalidPortNumber(port);
    return port;
}

// InvalidWindowScaleFactor outside 0..maximum; the kinds of object differ in their maximum.
inline std::int32_t CheckedWindowScale(std::int32_t scale, std::int32_t maximum) {
    if (scale < 0 || scale > maximum) throw Corvane::Communication::InvalidWindowScaleFactor(scale);
    return scale;
}

// InvalidCongestionAvoider for an algorithm the stand-in does not know.
inline std::string CheckedCongestionAvoider(const std::string& text) {
    static constexpr std::array<const char*, 5> kKnown = {"none", "newreno", "newreno-with-cubic", "sack",
                                                          "sack-with-cubic"};
    if (std::find(kKnown.begin(), kKnown.end(), text) == kKnown.end())
        throw Corvane::Communication::InvalidCongestionAvoider(text);
    return text;
}

}  // namespace Flumen::Sim
