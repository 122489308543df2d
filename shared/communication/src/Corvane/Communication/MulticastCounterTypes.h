// The counter snapshot of multicast membership (IGMP and MLD, protocol-wide
// and per session): a time stamp and a map from counter identifier to count.
// Identifiers the client does not know stay in the map unread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "flumen/communication/CounterRecords.h"
#include "flumen/communication/StaticMap.h"

namespace Corvane::Communication::Multicast {

inline constexpr std::size_t kCounterCapacity = 64;
using CounterMap = StaticMap<std::int32_t, std::int64_t, kCounterCapacity>;
using Result = CounterSnapshot<CounterMap>;

}  // namespace Corvane::Communication::Multicast
