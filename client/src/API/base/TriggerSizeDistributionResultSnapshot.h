// A size-distribution trigger's current counters: frames and bytes counted,
// the times of the counters and of the first and last frame, the smallest and
// largest frame, the frames below and above the server's range, and the
// number of frames of each size. Fetched with "SizeDistribution.GetCounters"
// when made and on every refresh, singly or in a batch; an answer replaces
// everything, the sizes included.
#pragma once

#include <cstdint>

#include "flumen/communication/SizeDistributionCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultInterfaces.h"
#include "flumen/api/ResultSnapshotImpl.h"
#include "flumen/api/SizeDistributionFigures.h"

namespace API {

class TriggerSizeDistribution;

class TriggerSizeDistributionResultSnapshot
    : public ResultSnapshotImpl<TriggerSizeDistributionResultSnapshot,
                                Corvane::Communication::SizeDistribution::GetCounters>,
      public ResultCountersSizeDistribution,
      public proxy::Proxiable<TriggerSizeDistributionResultSnapshot> {
    using Base =
        ResultSnapshotImpl<TriggerSizeDistributionResultSnapshot, Corvane::Communication::SizeDistribution::GetCounters>;
    friend Base;

public:
    using CounterMap = Corvane::Communication::SizeDistribution::CounterMap;
    using CounterId = Corvane::Communication::SizeDistribution::CounterId;

    // Below the trigger, with its client and id; fetches once (its errors
    // pass on). Only the trigger makes it.
    explicit TriggerSizeDistributionResultSnapshot(TriggerSizeDistribution& trigger);
    ~TriggerSizeDistributionResultSnapshot() override;

    // The counters and "Refresh.Timestamp"; the sizes are not described.
    const AttributeTable& ClassAttributes() const override;
    bool Finalize() override;

    // Each raises CounterUnavailable (a DomainError naming the counter) when
    // the last answer lacks its counter.
    std::int64_t TimestampGet() const override;
    std::int64_t TimestampFirstGet() const override;
    std::int64_t TimestampLastGet() const override;
    std::int64_t PacketCountGet() const override;
    std::int64_t ByteCountGet() const override;
    // The low 32 bits of the counter, signed.
    std::int32_t FramesizeMaximumGet() const override;
    std::int32_t FramesizeMinimumGet() const override;
    std::int64_t PacketCountBelowMinimumGet() const override;
    std::int64_t PacketCountAboveMaximumGet() const override;
    // Frames of `size` bytes in the last answer; 0 for a size it did not list.
    std::int64_t PacketCountGet(std::int32_t size) const override;

    // Local only: no counters, no sizes, a refresh time stamp of 0.
    void Clear();

private:
    using Figures = Detail::SizeDistributionFigures<CounterMap>;
    Figures PrepareResult(const Record& record) { return Figures{record.counters, record.packetsPerSize}; }
    void CommitResult(Figures&& figures) noexcept { figures_ = std::move(figures); }

    Figures figures_;
};

}  // namespace API
