// One set of a basic trigger's counters: a sample of its history (cumulative
// or of one interval) or the current figures of its snapshot. It sends
// nothing, except that a map without its interval duration takes the
// sampling interval of the trigger's history when it is made.
#pragma once

#include <cstdint>
#include <optional>

#include "flumen/api/AttributeTable.h"
#include "flumen/api/CounterResultData.h"
#include "flumen/communication/TriggerTypes.h"
#include "flumen/api/Duration.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultInterfaces.h"

namespace API {

class TriggerBasicResultHistory;
class TriggerBasicResultSnapshot;

class TriggerBasicResultData : public CounterResultData<Corvane::Communication::Trigger::CounterMap>,
                               public ResultCounters,
                               public proxy::Proxiable<TriggerBasicResultData> {
public:
    // A sample of `history`; the interval duration falls back on the history's.
    TriggerBasicResultData(TriggerBasicResultHistory& history, CounterMap counters, ResultDataType type);
    // The figures of `snapshot`; the interval duration falls back on the
    // trigger's history, which is made for it when there is none yet.
    TriggerBasicResultData(TriggerBasicResultSnapshot& snapshot, CounterMap counters, ResultDataType type);

    // Adds "Interval.Duration" to the table of class C, read from the figures
    // that `figures(object)` gives when it is printed (IntervalDurationGet,
    // fallback included).
    template <class C, class Figures>
    static void AddIntervalDurationAttribute(AttributeTableOf<C>& attributes, Figures figures) {
        attributes.Add("Interval.Duration", [figures](const C& object) {
            return MetaData::ToStringImpl(Duration(figures(object).IntervalDurationGet()), MetaData::Identity<Duration>{});
        });
    }

    bool Finalize() override;
    void RefreshImpl() override {}

    // Each raises CounterUnavailable (a DomainError naming the counter) when
    // the map lacks its counter.
    std::int64_t TimestampGet() const override;
    std::int64_t TimestampFirstGet() const override;
    std::int64_t TimestampLastGet() const override;
    std::int64_t PacketCountGet() const override;
    std::int64_t ByteCountGet() const override;
    // The low 32 bits of the counter, signed.
    std::int32_t FramesizeMaximumGet() const override;
    std::int32_t FramesizeMinimumGet() const override;
    // Nanoseconds: the map's own, else the history's sampling interval taken
    // when the object was made from a map without one (a newer map of the
    // same sample, which lacks it too, keeps that value).
    std::int64_t IntervalDurationGet() const;

    // The history of the trigger the figures belong to: the parent history,
    // or the history of the snapshot's trigger (made on first use);
    // NullPointerException without either.
    TriggerBasicResultHistory* ResultHistoryGet();

    // Replaces every counter.
    void update(const CounterMap& counters) noexcept { UpdateCounters(counters); }

    // "Snapshot.Type", the counters and "Interval.Duration".
    const AttributeTable& ClassAttributes() const override;

private:
    // Set when the map the object was made from lacked its interval duration.
    std::optional<std::int64_t> historyIntervalDuration_;
};

}  // namespace API
