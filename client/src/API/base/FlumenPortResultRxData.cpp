/*
 * Holds one counter map and answers each getter by looking a CounterId up in it through
 * Detail::CounterValue. The owner replaces the whole map with SetResults. ByteCountWithCRCGet
 * derives a byte count that includes the frame check sequences from ByteCount and PacketCount. The
 * attribute table describes the type, the shared transmit counter attributes and that derived
 * count.
 */
#include "flumen/api/FlumenPortResultRxData.h"

#include <ostream>

#include "flumen/api/ResultCounters.h"
#include "flumen/api/WrappingArithmetic.h"

namespace API {
namespace {

using CounterId = Corvane::Communication::Port::CounterId;

// The length of a frame check sequence.
constexpr std::int64_t kCrcBytes = 4;

}  // namespace

FlumenPortResultRxData::FlumenPortResultRxData(AbstractObject& owner, CounterType type, CounterMap counters)
    : AbstractObject(owner, "FlumenPortResultRxData"), type_(type), counters_(std::move(counters)) {}

const AttributeTable& FlumenPortResultRxData::ClassAttributes() const {
    using RxData = FlumenPortResultRxData;
    // Built once, on the first call, and shared by every set; each lambda reads the set passed to
    // it.
    static const AttributeTable table = [] {
        AttributeTableOf<RxData> table;
        table.Add("Counter.Type", [](const RxData& set) { return ConvertCounterType(set.type_); });
        // Reuses the common counter attribute list; the accessor lambda gives it this set's map.
        Detail::AddCounterAttributes(table, Detail::kTransmitCounterAttributes<CounterId>,
                                     [](const RxData& set) -> const CounterMap& { return set.counters_; });
        table.Add("ByteCount.WithCRC", [](const RxData& set) {
            return MetaData::ToStringImpl(DataSize(set.ByteCountWithCRCGet()), MetaData::Identity<DataSize>{});
        });
        return table;
    }();
    return table;
}

bool FlumenPortResultRxData::Initialize() { return AbstractObject::Initialize(); }

bool FlumenPortResultRxData::Finalize() { return AbstractObject::Finalize(); }

// The whole map is replaced, so a counter missing from the new map is no longer reported by its
// getter.
void FlumenPortResultRxData::SetResults(const CounterMap& counters) noexcept { counters_ = counters; }

std::int64_t FlumenPortResultRxData::PacketCountGet() const {
    return Detail::CounterValue(counters_, CounterId::PacketCount);
}
std::int64_t FlumenPortResultRxData::ByteCountGet() const {
    return Detail::CounterValue(counters_, CounterId::ByteCount);
}
std::int64_t FlumenPortResultRxData::ByteCountWithCRCGet() const {
    const std::int64_t bytes = ByteCountGet();
    const std::int64_t packets = PacketCountGet();
    // Example: 1000 bytes in 10 packets give 1000 + 10 × 4 = 1040. The product and the sum go
    // through the Wrapping helpers rather than the plain operators.
    return Detail::WrappingAdd(bytes, Detail::WrappingMultiply(packets, kCrcBytes));
}
std::int64_t FlumenPortResultRxData::TimestampGet() const {
    return Detail::CounterValue(counters_, CounterId::Timestamp);
}
std::int64_t FlumenPortResultRxData::TimestampFirstGet() const {
    return Detail::CounterValue(counters_, CounterId::TimestampFirst);
}
std::int64_t FlumenPortResultRxData::TimestampLastGet() const {
    return Detail::CounterValue(counters_, CounterId::TimestampLast);
}
std::int32_t FlumenPortResultRxData::FramesizeMinimumGet() const {
    // Frame sizes are returned as 32-bit values, hence the 32-bit accessor here and in the next
    // getter.
    return Detail::CounterValue32(counters_, CounterId::FramesizeMinimum);
}
std::int32_t FlumenPortResultRxData::FramesizeMaximumGet() const {
    return Detail::CounterValue32(counters_, CounterId::FramesizeMaximum);
}
std::int64_t FlumenPortResultRxData::IntervalDurationGet() const {
    return Detail::CounterValue(counters_, CounterId::IntervalDuration);
}

std::string ConvertCounterType(FlumenPortResultRxData::CounterType type) {
    // Every enumerator has its case. A value outside them, possible since CounterType is a plain
    // int32-backed enum, reaches the final return.
    switch (type) {
        case FlumenPortResultRxData::RxBroadcast:
            return "RxBroadcast";
        case FlumenPortResultRxData::RxUnicast:
            return "RxUnicast";
        case FlumenPortResultRxData::RxAll:
            return "RxAll";
    }
    return "UNKNOWN";
}

std::ostream& operator<<(std::ostream& os, FlumenPortResultRxData::CounterType type) {
    // Streams the same text that ConvertCounterType gives, so logs and attributes agree.
    return os << ConvertCounterType(type);
}

}  // namespace API
