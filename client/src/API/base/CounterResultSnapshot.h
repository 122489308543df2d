// The snapshot of a family that reports one counter map: each answer becomes a
// new figures object (class Data) that replaces the previous one, so objects
// handed out before a refresh or a Clear die with it. A family declares
//
//   class TriggerBasicResultSnapshot
//       : public CounterResultSnapshot<TriggerBasicResultSnapshot, Trigger::GetCounters, TriggerBasicResultData> {
//   public:
//       explicit TriggerBasicResultSnapshot(TriggerBasic& trigger)
//           : CounterResultSnapshot(trigger, "TriggerBasicResult", trigger.getClient(), trigger.getRemoteId()) {
//           RefreshImpl();
//       }
//       std::int64_t PacketCountGet() const { return DataGet().PacketCountGet(); }
//   };
//
// Data is made as Data(Derived& snapshot, CounterMap counters, ResultDataType type).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ResultDataType.h"
#include "flumen/api/ResultSnapshotImpl.h"

namespace API {

template <class Derived, class Cmd, class Data>
class CounterResultSnapshot : public ResultSnapshotImpl<Derived, Cmd> {
    using Base = ResultSnapshotImpl<Derived, Cmd>;
    friend Base;

public:
    using Record = typename Base::Record;

    bool Initialize() override { return Base::Initialize(); }
    bool Finalize() override {
        data_.reset();
        return Base::Finalize();
    }

    // The current figures; the snapshot keeps owning them, and a refresh or a
    // Clear replaces them.
    Data& DataGet() const { return *data_.value(); }

    // Local only: the refresh time stamp becomes 0 and the figures an empty
    // map's; sends nothing.
    void Clear() {
        ChildObject<Data> empty = MakeData(typename Data::CounterMap{});
        data_ = std::move(empty);
        Base::ResetRefreshTimestamp();
    }

protected:
    using Base::Base;

private:
    ChildObject<Data> MakeData(typename Data::CounterMap counters) {
        return ChildObject<Data>(
            new Data(static_cast<Derived&>(*this), std::move(counters), ResultDataType::Cumulative));
    }
    ChildObject<Data> PrepareResult(const Record& record) { return MakeData(record.counters); }
    void CommitResult(ChildObject<Data>&& data) noexcept { data_ = std::move(data); }

    std::optional<ChildObject<Data>> data_;
};

}  // namespace API
