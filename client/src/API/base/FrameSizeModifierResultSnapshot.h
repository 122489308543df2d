// The counts of what a frame size modifier sent: the frame's counters and the
// number of frames sent at each size. Fetched with
// "Frame.GetFrameSizeModifierResult" when made and on every refresh, singly or
// in a batch; a record is stored whole or not at all.
#pragma once

#include <cstdint>

#include "flumen/communication/FrameSizeModifierCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultInterfaces.h"
#include "flumen/api/ResultSnapshotImpl.h"
#include "flumen/api/SizeDistributionFigures.h"

namespace API {

class FrameSizeModifier;

class FrameSizeModifierResultSnapshot
    : public ResultSnapshotImpl<FrameSizeModifierResultSnapshot,
                                Corvane::Communication::Frame::GetFrameSizeModifierResult>,
      public proxy::Proxiable<FrameSizeModifierResultSnapshot>,
      public ResultCountersSizeDistribution {
    using Base = ResultSnapshotImpl<FrameSizeModifierResultSnapshot,
                                    Corvane::Communication::Frame::GetFrameSizeModifierResult>;
    friend Base;

public:
    using CounterMap = Corvane::Communication::Frame::CounterMap;
    using CounterId = Corvane::Communication::Frame::CounterId;

    // Below the modifier, on its frame's client and id; fetches once (its
    // errors pass on). Only the modifier makes it.
    explicit FrameSizeModifierResultSnapshot(FrameSizeModifier& modifier);
    ~FrameSizeModifierResultSnapshot() override;

    // The counters and "Refresh.Timestamp".
    const AttributeTable& ClassAttributes() const override;
    bool Finalize() override;

    // Each raises CounterUnavailable (a DomainError naming the counter) when
    // the last record lacks its counter.
    std::int64_t TimestampGet() const override;
    std::int64_t TimestampFirstGet() const override;
    std::int64_t TimestampLastGet() const override;
    std::int64_t PacketCountGet() const override;
    std::int64_t ByteCountGet() const override;
    std::int32_t FramesizeMaximumGet() const override;
    std::int32_t FramesizeMinimumGet() const override;
    std::int64_t IntervalDurationGet() const;
    // Frames sent at `size` bytes; 0 for a size never sent.
    std::int64_t PacketCountGet(std::int32_t size) const override;
    // No counter backs these: always 0.
    std::int64_t PacketCountBelowMinimumGet() const override { return 0; }
    std::int64_t PacketCountAboveMaximumGet() const override { return 0; }

    // Local only: no counters, no sizes, a refresh time stamp of 0.
    void Clear();

private:
    using Figures = Detail::SizeDistributionFigures<CounterMap>;
    // A record without an interval duration takes the sampling interval of
    // the frame's history (made for it when there is none); a failure there,
    // or no room for the counter, stores nothing.
    Figures PrepareResult(const Record& record);
    void CommitResult(Figures&& figures) noexcept;

    FrameSizeModifier& modifier_;
    Figures figures_;
};

}  // namespace API
