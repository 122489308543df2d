// One set of a port's receive counters: broadcast frames, unicast frames or
// all frames. Its owner (the port's snapshot or one history sample) writes the
// counters; the set never talks to the server.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "flumen/communication/PortResultTypes.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FlumenPortResultRxData : public AbstractObject, public proxy::Proxiable<FlumenPortResultRxData> {
public:
    enum CounterType : std::int32_t { RxBroadcast = 0, RxUnicast = 1, RxAll = 2 };
    using CounterMap = Corvane::Communication::Port::CounterMap;

    FlumenPortResultRxData(AbstractObject& owner, CounterType type, CounterMap counters);

    // "Counter.Type", the counters and "ByteCount.WithCRC".
    const AttributeTable& ClassAttributes() const override;
    bool Initialize() override;
    bool Finalize() override;

    // Replaces every counter; the set keeps its type and identity.
    void SetResults(const CounterMap& counters) noexcept;

    CounterType CounterTypeGet() const { return type_; }

    // Each raises CounterUnavailable when the server did not report the counter.
    std::int64_t PacketCountGet() const;
    // Without the frame check sequence.
    std::int64_t ByteCountGet() const;
    // ByteCount plus 4 bytes of frame check sequence per packet.
    std::int64_t ByteCountWithCRCGet() const;
    // Server time at which the sample was taken, in nanoseconds since the epoch.
    std::int64_t TimestampGet() const;
    std::int64_t TimestampFirstGet() const;
    std::int64_t TimestampLastGet() const;
    std::int32_t FramesizeMinimumGet() const;
    std::int32_t FramesizeMaximumGet() const;
    std::int64_t IntervalDurationGet() const;

private:
    CounterType type_;
    CounterMap counters_;
};

// "RxBroadcast", "RxUnicast", "RxAll", or "UNKNOWN".
std::string ConvertCounterType(FlumenPortResultRxData::CounterType type);
std::ostream& operator<<(std::ostream& os, FlumenPortResultRxData::CounterType type);

}  // namespace API
