// The records of a wireless endpoint's network-information monitor: the
// samples of the device's network information that the agent takes at a
// fixed interval, and the history reply that carries them, oldest first.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "flumen/communication/NetworkInfoTypes.h"
#include "flumen/rpc/Pack.h"

namespace Corvane::Communication::MobileDevice {

// One sample. A record too short to carry its time stamp leaves it empty: the
// reader treats that as a malformed reply.
struct NetworkInfoMonitorResultData {
    std::optional<std::int64_t> timestamp;
    std::int64_t intervalDuration = 0;
    NetworkInfoExt networkInfo;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.timestamp, s.intervalDuration, s.networkInfo);
    }
};

// The reply of "MobileDevice.NetworkInfoMonitorHistoryGet".
struct NetworkInfoMonitorResultHistory {
    std::int64_t timestamp = 0;
    std::vector<NetworkInfoMonitorResultData> samples;

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.timestamp, s.samples);
    }
};

}  // namespace Corvane::Communication::MobileDevice
