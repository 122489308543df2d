/*
 * Implements the port's latency distribution analyser. Impl holds the snapshots already handed
 * out, the history made on first use and the cached range. The constructor reads the range into
 * that cache and destroys the server object when that fails. RangeGet then answers from the cache,
 * while the bucket width and count are asked on every call. Finalize releases the server object
 * before the results, and FrameTagSet forwards a transmit tag's settings and then drops what the
 * receive tag had read.
 */
#include "flumen/api/LatencyDistribution.h"

#include <optional>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/MalformedReply.h"
#include "flumen/api/FrameTagFormat.h"
#include "flumen/api/FrameTagMetrics.h"
#include "flumen/api/FrameTagRx.h"
#include "flumen/api/FrameTagTx.h"
#include "flumen/api/HandedOutObjects.h"
#include "flumen/api/LatencyDistributionResultHistory.h"
#include "flumen/api/LatencyDistributionResultSnapshot.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace CT = Corvane::Communication::Latency::Tracker;

struct LatencyDistribution::Impl {
    // Every snapshot that ResultGet made; the newest is the current one.
    HandedOutObjects<LatencyDistributionResultSnapshot> snapshots;
    std::optional<ChildObject<LatencyDistributionResultHistory>> history;
    Detail::CachedSetting<LatencyDistributionRange> range;
};

// Turns the two-value answer into (minimum, maximum); for example {0, 1000000000} gives [0, 1 s).
// Any other count throws MalformedReply, naming the command and the number of values received.
LatencyDistributionRange Detail::LatencyRangeOf(const std::vector<std::int64_t>& answer) {
    if (answer.size() != 2)
        throw Corvane::Communication::MalformedReply(Corvane::Communication::WireName<CT::GetRange>() + ": " +
                                                     std::to_string(answer.size()) + " values instead of 2");
    return {answer[0], answer[1]};
}

LatencyDistribution::LatencyDistribution(FlumenPort& port) : LatencyAnalyser(port, "LatencyDistribution") {
    try {
        // Impl is made inside the try, so a failed allocation also destroys the server object.
        impl_ = std::make_unique<Impl>();
        // Only fills the range cache; the returned value is not needed here.
        RangeGet();
    } catch (...) {
        // The server object exists already: it must not outlive its failed proxy.
        DestroyRemote();
        throw;
    }
}

LatencyDistribution::~LatencyDistribution() = default;

bool LatencyDistribution::Initialize() { return InitializeAnalyser(); }

bool LatencyDistribution::Finalize() {
    // The server object goes first, while impl_ still exists; the snapshots and the history are
    // dropped afterwards.
    DestroyRemote();
    impl_.reset();
    return Latency::Finalize();
}

void LatencyDistribution::FilterSet(const std::string& filter) { SendFilter(filter); }

LatencyDistributionResultSnapshot* LatencyDistribution::ResultGet() {
    return impl_->snapshots.Replace(
        ChildObject<LatencyDistributionResultSnapshot>(new LatencyDistributionResultSnapshot(*this)));
}

LatencyDistributionResultHistory* LatencyDistribution::ResultHistoryGet() {
    // If the history's constructor throws, emplace is never reached, so history stays empty and
    // the next call tries again.
    if (!impl_->history) impl_->history.emplace(new LatencyDistributionResultHistory(*this));
    return impl_->history->Get();
}

void LatencyDistribution::ResultClear() { send<CT::Reset>(); }

void LatencyDistribution::RangeSet(std::int64_t minimum, std::int64_t maximum) {
    impl_->range.Set<CT::SetRange>(*this, minimum, maximum);
}

LatencyDistributionRange LatencyDistribution::RangeGet() const {
    return impl_->range.Get<CT::GetRange>(*this, &Detail::LatencyRangeOf);
}

std::int64_t LatencyDistribution::RangeMinimumGet() const { return RangeGet().first; }

std::int64_t LatencyDistribution::RangeMaximumGet() const { return RangeGet().second; }

std::int64_t LatencyDistribution::BucketWidthGet() const { return send<CT::GetBucketWidth>(); }

std::int32_t LatencyDistribution::BucketCountGet() const { return send<CT::GetBucketCount>(); }

void LatencyDistribution::FrameTagSet(FrameTagTx& tag) {
    // What the receive tag read of format and metrics before is stale now,
    // also when a later step fails.
    auto forgetReceiveTag = [this] {
        FrameTagRx* receiveTag = FrameTagGet();
        receiveTag->MetricsDestroy();
        receiveTag->FormatDestroy();
    };
    try {
        SetTagFormat(tag.FormatGet()->GetPacketTagFormat());
        SetTagMetrics(tag.MetricsGet()->GetPacketTagMetrics());
        SetTagPosition(tag.PositionGet());
    } catch (...) {
        forgetReceiveTag();
        throw;
    }
    // Also run on success, so the receive tag reads its format and metrics again after the change.
    forgetReceiveTag();
}

}  // namespace API
