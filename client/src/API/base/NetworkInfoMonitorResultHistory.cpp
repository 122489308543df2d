/*
 * Keeps a time-ordered history of network-information monitor samples, filled by fetching the
 * agent's whole sample buffer and merging it into what is held. A refresh, or a direct
 * AcceptResult, runs in two steps. PrepareAccept reads every sample and builds the new objects
 * without touching held state. CommitAccept then stores the record's timestamp and places the
 * samples. Changing the sampling interval drops the held samples, and so does Clear. The interval
 * setting is cached in Impl beside the sample list.
 */
#include "flumen/api/NetworkInfoMonitorResultHistory.h"

#include <optional>
#include <utility>

#include "flumen/api/ChildObject.h"
#include "flumen/api/Duration.h"
#include "flumen/api/NetworkInfoMonitor.h"
#include "flumen/api/NetworkInfoMonitorResultData.h"
#include "flumen/api/NetworkInterface.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/ResultSampleList.h"

namespace API {

namespace MD = Corvane::Communication::MobileDevice;
using Sample = NetworkInfoMonitorResultData;

// The new samples of one record, made before anything held changes.
struct NetworkInfoMonitorResultHistory::PendingMerge {
    // The fetched record's own timestamp; it becomes the refresh timestamp only at commit.
    std::int64_t timestamp = 0;
    // Parallel to samples: times[i] is the timestamp of samples[i], in the order they were
    // accepted.
    std::vector<std::int64_t> times;
    std::vector<ChildObject<Sample>> samples;
};

// Shared state of one history: the monitor every command goes through, the last refresh time, the
// cached interval, and the owned samples.
class NetworkInfoMonitorResultHistory::Impl {
public:
    explicit Impl(NetworkInfoMonitor& monitor) : monitor(monitor), samples("NetworkInfoMonitor History") {}

    NetworkInfoMonitor& monitor;
    std::int64_t refreshTimestamp = 0;
    Detail::CachedSetting<std::int64_t> intervalDuration{-1};  // -1: not known, ask
    Detail::ResultSampleList<Sample> samples;
};

NetworkInfoMonitorResultHistory::NetworkInfoMonitorResultHistory(NetworkInfoMonitor& monitor)
    : AbstractRefreshableResult(monitor, "NetworkInfoMonitorResultHistory"), impl_(std::make_unique<Impl>(monitor)) {
    Refresher::RegisterRefreshFunction();
}

NetworkInfoMonitorResultHistory::~NetworkInfoMonitorResultHistory() = default;

bool NetworkInfoMonitorResultHistory::Initialize() {
    RegisterAttributeImpl("Sampling.IntervalDuration", [this] {
        return MetaData::ToStringImpl(Duration(SamplingIntervalDurationGet()), MetaData::Identity<Duration>{});
    });
    RegisterAttributeImpl("Refresh.Timestamp", [this] {
        return MetaData::ToStringImpl(Duration(RefreshTimestampGet()), MetaData::Identity<Duration>{});
    });
    return AbstractRefreshableResult::Initialize();
}

bool NetworkInfoMonitorResultHistory::Finalize() { return AbstractRefreshableResult::Finalize(); }

void NetworkInfoMonitorResultHistory::RefreshImpl() {
    AcceptResult(impl_->monitor.send<MD::NetworkInfoMonitorHistoryGet>());
}

std::int64_t NetworkInfoMonitorResultHistory::RefreshTimestampGet() const { return impl_->refreshTimestamp; }

std::int64_t NetworkInfoMonitorResultHistory::SamplingIntervalDurationGet() const {
    return impl_->intervalDuration.Get<MD::NetworkInfoMonitorIntervalDurationGet>(impl_->monitor);
}

void NetworkInfoMonitorResultHistory::SamplingIntervalDurationSet(std::int64_t nanoseconds) {
    impl_->intervalDuration.Set<MD::NetworkInfoMonitorIntervalDurationSet>(impl_->monitor, nanoseconds);
    // Runs after Set, so a rejected interval leaves the held samples in place; samples taken at
    // the old interval are not mixed with new ones.
    Clear();
}

void NetworkInfoMonitorResultHistory::Clear() { impl_->samples.Clear(); }

std::vector<Sample*> NetworkInfoMonitorResultHistory::IntervalGet() const { return impl_->samples.Get(); }
std::size_t NetworkInfoMonitorResultHistory::IntervalLengthGet() const { return impl_->samples.Size(); }
Sample* NetworkInfoMonitorResultHistory::IntervalGetByIndex(std::size_t index) const {
    return impl_->samples.GetByIndex(index);
}
Sample* NetworkInfoMonitorResultHistory::IntervalGetByTime(std::int64_t timestamp) const {
    return impl_->samples.GetByTime(timestamp);
}
Sample* NetworkInfoMonitorResultHistory::IntervalLatestGet() const { return impl_->samples.LatestClosed(); }

// Nothing held changes unless PrepareAccept returns; any throw while reading or allocating leaves
// the history as it was.
void NetworkInfoMonitorResultHistory::AcceptResult(const Record& record) { CommitAccept(PrepareAccept(record)); }

void NetworkInfoMonitorResultHistory::AppendToBatch(Refresher::Batch& batch) const {
    // A batched refresh contributes only the monitor's remote id.
    batch.Emplace(impl_->monitor.getRemoteId());
}

NetworkInfoMonitorResultHistory::PendingMerge NetworkInfoMonitorResultHistory::PrepareAccept(const Record& record) {
    // Computed once and handed to every sample read, rather than once per sample.
    const std::string command = Corvane::Communication::WireName<MD::NetworkInfoMonitorHistoryGet>();
    std::vector<Detail::NetworkInfoMonitorSampleValues> read;
    read.reserve(record.samples.size());
    for (const MD::NetworkInfoMonitorResultData& sample : record.samples)
        read.push_back(Detail::ReadNetworkInfoMonitorSample(sample, command));

    // Only the newest time may come again (the agent's running sample); an older one is known.
    std::optional<std::int64_t> newest;
    // Seeds the filter with the newest held time, so held history is never rewritten except at its
    // last sample.
    if (!impl_->samples.Empty()) newest = impl_->samples.Latest()->TimestampGet();
    PendingMerge pending{record.timestamp, {}, {}};
    pending.times.reserve(read.size());
    pending.samples.reserve(read.size());
    for (const Detail::NetworkInfoMonitorSampleValues& values : read) {
        // Equal times pass, older ones are skipped, and each kept time raises the bar. Example:
        // held newest 30, record times 10, 20, 30, 40 leaves 30 and 40 pending; 30 then reaches
        // Place together with the held sample of that time.
        if (newest && values.timestamp < *newest) continue;
        newest = values.timestamp;
        pending.times.push_back(values.timestamp);
        pending.samples.emplace_back(new Sample(*this, values, ResultDataType::Interval));
    }
    // Capacity is arranged here, while a failure can still leave the contents unchanged.
    impl_->samples.Reserve(pending.samples.size());
    return pending;
}

void NetworkInfoMonitorResultHistory::CommitAccept(PendingMerge&& pending) {
    // Set even when no sample was new, so it records the last fetch rather than the last change.
    impl_->refreshTimestamp = pending.timestamp;
    // One cursor is shared across all Place calls; pending times ascend, so each placement can
    // continue from where the last stopped.
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < pending.samples.size(); ++i)
        impl_->samples.Place(pending.times[i], std::move(pending.samples[i]), cursor);
}

}  // namespace API
