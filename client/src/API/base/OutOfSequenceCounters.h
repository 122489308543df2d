// The counters of an out-of-sequence result, read from its counter map: the
// snapshot and the samples of the history are this template over their map.
// Derived supplies
//
//   const CounterMap& CountersOf() const;     // the counters it holds
//   std::int64_t IntervalDurationGet() const;  // counter 190, or its own fallback
#pragma once

#include <cstdint>

#include "flumen/communication/OutOfSequenceTypes.h"
#include "flumen/api/ResultCounters.h"
#include "flumen/api/ResultInterfaces.h"
#include "flumen/api/WrappingArithmetic.h"

namespace API {

template <class Derived>
class OutOfSequenceCounters : public ResultOutOfSequence {
public:
    using CounterMap = Corvane::Communication::OutOfSequence::CounterMap;
    using CounterId = Corvane::Communication::OutOfSequence::CounterId;

    // Each raises CounterUnavailable (a DomainError naming the counter) when
    // the map lacks its counter.
    std::int64_t TimestampGet() const override { return Counter(CounterId::Timestamp); }
    std::int64_t TimestampFirstGet() const override { return Counter(CounterId::TimestampFirst); }
    std::int64_t TimestampLastGet() const override { return Counter(CounterId::TimestampLast); }
    std::int64_t PacketCountGet() const override { return Counter(CounterId::PacketCount); }
    std::int64_t ByteCountGet() const override { return Counter(CounterId::ByteCount); }
    // The low 32 bits of the counter, signed.
    std::int32_t FramesizeMaximumGet() const override {
        return Detail::CounterValue32(Counters(), CounterId::FramesizeMaximum);
    }
    std::int32_t FramesizeMinimumGet() const override {
        return Detail::CounterValue32(Counters(), CounterId::FramesizeMinimum);
    }
    std::int64_t PacketCountOutOfSequenceGet() const override { return Counter(CounterId::OutOfSequenceCount); }
    // The frames counted minus those with an invalid number, unclamped; the
    // frame count is looked up first.
    std::int64_t PacketCountValidGet() const override {
        const std::int64_t packets = PacketCountGet();
        return Detail::WrappingSubtract(packets, PacketCountInvalidGet());
    }
    std::int64_t PacketCountInvalidGet() const override { return Counter(CounterId::InvalidSequenceCount); }
    std::int64_t PacketCountMissingGet() const { return Counter(CounterId::MissingPacketCount); }
    std::int64_t BiggestSequenceNumberGapGet() const { return Counter(CounterId::BiggestSequenceGap); }

protected:
    // The description attributes of the counters.
    static void AddSequenceAttributes(AttributeTableOf<Derived>& attributes) {
        using Detail::CounterFormat;
        static constexpr auto kCounters = Detail::JoinCounterAttributes<CounterId>(
            Detail::kFrameCounterAttributes<CounterId>,
            {{"PacketCount.OutOfSequence", CounterId::OutOfSequenceCount, CounterFormat::Decimal}});
        static constexpr Detail::CounterAttribute<CounterId> kSequenceCounters[] = {
            {"PacketCount.Invalid", CounterId::InvalidSequenceCount, CounterFormat::Decimal},
            {"PacketCount.Missing", CounterId::MissingPacketCount, CounterFormat::Decimal},
            {"BiggestSequenceNumberGap", CounterId::BiggestSequenceGap, CounterFormat::Decimal},
        };
        auto counters = [](const Derived& result) -> const CounterMap& { return result.CountersOf(); };
        Detail::AddCounterAttributes(attributes, kCounters, counters);
        attributes.Add("PacketCount.Valid",
                       [](const Derived& result) { return std::to_string(result.PacketCountValidGet()); });
        Detail::AddCounterAttributes(attributes, kSequenceCounters, counters);
        attributes.Add("Interval.Duration", [](const Derived& result) {
            return MetaData::ToStringImpl(Duration(result.IntervalDurationGet()), MetaData::Identity<Duration>{});
        });
    }

private:
    const CounterMap& Counters() const { return static_cast<const Derived&>(*this).CountersOf(); }
    std::int64_t Counter(CounterId id) const { return Detail::CounterValue(Counters(), id); }
};

}  // namespace API
