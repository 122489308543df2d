// A capture's status counters and its captured frames.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "flumen/communication/CounterNames.h"
#include "flumen/communication/FastMap.h"

#define FLUMEN_CAPTURE_STATUS_INFO(X) \
    X(PacketCount, 100)               \
    X(ByteCount, 110)                 \
    X(ErrorCount, 120)                \
    X(Duration, 130)                  \
    X(State, 140)

namespace Corvane::Communication::Capture {

enum class StatusInfoId : std::int32_t { FLUMEN_CAPTURE_STATUS_INFO(FLUMEN_COUNTER_ENUMERATOR) };

// The capture's status: a bare map, no record around it.
using Status = FastMap<StatusInfoId, std::int64_t>;

// The entry's name; "StatusInfoId(<value>)" for any other value.
std::string ConvertStatusInfoId(StatusInfoId id);
std::ostream& operator<<(std::ostream& os, StatusInfoId id);

// One captured frame: LIST [INT64 time stamp (ns), STRING [raw bytes]].
struct FrameInfo {
    std::int64_t timestamp = 0;
    std::vector<std::uint8_t> bytes;

    FrameInfo() = default;
    FrameInfo(std::int64_t timestamp, std::vector<std::uint8_t> bytes) : timestamp(timestamp), bytes(std::move(bytes)) {}

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.timestamp, s.bytes);
    }
    friend bool operator==(const FrameInfo&, const FrameInfo&) = default;
};

// The captured frames in capture order.
struct CaptureResult {
    std::int64_t timestamp = 0;
    std::vector<FrameInfo> frames;

    CaptureResult() = default;
    CaptureResult(std::int64_t timestamp, std::vector<FrameInfo> frames) : timestamp(timestamp), frames(std::move(frames)) {}

    template <class S>
    static auto fields(S& s) {
        return std::tie(s.timestamp, s.frames);
    }
    friend bool operator==(const CaptureResult&, const CaptureResult&) = default;
};

}  // namespace Corvane::Communication::Capture
