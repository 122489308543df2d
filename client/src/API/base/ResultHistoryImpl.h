// The generic result history: every result history of the API is this
// template with its own commands and sample class.
//
//   class TriggerBasicResultHistory
//       : public ResultHistoryImpl<TriggerBasicResultHistory, Trigger::GetHistoryCounters,
//                                  TriggerBasicResultData, TriggerSampling> {
//   public:
//       explicit TriggerBasicResultHistory(TriggerBasic& trigger)
//           : ResultHistoryImpl(trigger, "TriggerBasicResultHistory", trigger.getClient(),
//                               trigger.getRemoteId(), "TriggerBasic History") {
//           RefreshImpl();  // a history is never handed out without a first fetch
//       }
//   };
//
// The history command's record has `timestamp`, `interval` and `cumulative`
// (Corvane::Communication::CounterHistory), or is a record whose samples
// HistorySamples (below) pairs up; the sample class S offers
//
//   S(Derived& history, const SampleRecord& record, ResultDataType type);   // may ask the server
//   static std::optional<std::int64_t> SampleTime(const SampleRecord& record);
//   void UpdateCounters(const S& newer) noexcept;
//   bool HoldsCounters(const SampleRecord& record) const;   // optional: a re-sent sample is the same
//
// A merge is all-or-nothing: a sample without its time stamp makes the whole
// answer a malformed reply, and the new samples are all made before any list
// or the refresh time stamp changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AbstractRefreshableResult.h"
#include "ChildObject.h"
#include "ClientObject.h"
#include "Corvane/Communication/MalformedReply.h"
#include "Duration.h"
#include "RefreshableResultImpl.h"
#include "ResultDataType.h"
#include "ResultHistory.h"
#include "ResultSampleList.h"

namespace API {

// The four commands of a history's sampling settings, each addressed to the
// history's owner. With `Cached`, each getter asks the server once and each
// setter remembers what it set; -1 stands for a setting not known yet, so an
// answer or a setting of -1 makes the next getter ask again.
template <class GetDuration, class SetDuration, class GetLength, class SetLength, bool Cached>
struct SamplingCommands {
    using GetIntervalDuration = GetDuration;
    using SetIntervalDuration = SetDuration;
    using GetBufferLength = GetLength;
    using SetBufferLength = SetLength;
    static constexpr bool kCached = Cached;
};

// How a history record holds its samples: by default one counter map per
// sample, in the lists `interval` and `cumulative`. A record that holds more
// per sample specialises it with its own Sample type and the two lists of
// Samples (which may be views into the record, and may throw MalformedReply
// for a record whose parts do not pair up).
template <class Record>
struct HistorySamples {
    using Sample = typename Record::CounterMap;
    static const std::vector<Sample>& Interval(const Record& record) { return record.interval; }
    static const std::vector<Sample>& Cumulative(const Record& record) { return record.cumulative; }
};

template <class Derived, class Cmd, class S, class Sampling>
class ResultHistoryImpl : public AbstractRefreshableResult,
                          private RefreshableResultImpl<Derived, Cmd>,
                          public ResultHistory<S> {
    using Refresher = RefreshableResultImpl<Derived, Cmd>;
    friend Refresher;

public:
    using Record = typename Cmd::result_type;
    using Samples = HistorySamples<Record>;
    using SampleRecord = typename Samples::Sample;
    using Batch = typename Refresher::Batch;

    // A merge in two steps: every new sample is made before anything held
    // changes, so a malformed answer changes nothing. A re-sent sample that a
    // held one matches exactly needs no new object and is left out.
    struct PendingMerge {
        std::vector<std::int64_t> intervalTimes, cumulativeTimes;
        std::vector<ChildObject<S>> interval, cumulative;
        std::int64_t timestamp;
    };

    // Registers "Refresh.Timestamp", "Sampling.IntervalDuration" and
    // "Sampling.BufferLength" (the last two ask the server when printed). A
    // family whose description names the interval otherwise gives the name as
    // `Sampling::kIntervalDurationAttribute`.
    bool Initialize() override {
        RegisterAttributeImpl("Refresh.Timestamp", [this] { return DurationText(refreshTimestamp_); });
        const char* intervalName = "Sampling.IntervalDuration";
        if constexpr (requires { Sampling::kIntervalDurationAttribute; })
            intervalName = Sampling::kIntervalDurationAttribute;
        RegisterAttributeImpl(intervalName, [this] { return DurationText(SamplingIntervalDurationGet()); });
        RegisterAttributeImpl("Sampling.BufferLength",
                              [this] { return std::to_string(SamplingBufferLengthGet()); });
        return AbstractRefreshableResult::Initialize();
    }
    bool Finalize() override {
        Clear();
        return AbstractRefreshableResult::Finalize();
    }
    // One fetch of the server's buffer, merged into the lists.
    void RefreshImpl() override { Merge(target_.template send<Cmd>()); }

    std::int64_t SamplingIntervalDurationGet() const override {
        return CachedGet<typename Sampling::GetIntervalDuration>(intervalDuration_);
    }
    // When the server took it, the held samples are dropped: they were sampled otherwise.
    void SamplingIntervalDurationSet(std::int64_t nanoseconds) override {
        target_.template send<typename Sampling::SetIntervalDuration>(nanoseconds);
        if constexpr (Sampling::kCached) Remember(intervalDuration_, nanoseconds);
        Clear();
    }
    std::int64_t SamplingBufferLengthGet() const override {
        return CachedGet<typename Sampling::GetBufferLength>(bufferLength_);
    }
    void SamplingBufferLengthSet(std::int64_t length) override {
        target_.template send<typename Sampling::SetBufferLength>(length);
        if constexpr (Sampling::kCached) Remember(bufferLength_, length);
    }

    std::vector<S*> CumulativeGet() const override { return cumulative_.Get(); }
    S* CumulativeGetByIndex(std::size_t index) const override { return cumulative_.GetByIndex(index); }
    S* CumulativeGetByTime(std::int64_t timestamp) const override { return cumulative_.GetByTime(timestamp); }
    S* CumulativeLatestGet() const override { return cumulative_.Latest(); }
    std::size_t CumulativeLengthGet() const override { return cumulative_.Size(); }

    std::vector<S*> IntervalGet() const override { return interval_.Get(); }
    S* IntervalGetByIndex(std::size_t index) const override { return interval_.GetByIndex(index); }
    S* IntervalGetByTime(std::int64_t timestamp) const override { return interval_.GetByTime(timestamp); }
    S* IntervalLatestGet() const override { return interval_.LatestClosed(); }
    std::size_t IntervalLengthGet() const override { return interval_.Size(); }

    std::int64_t RefreshTimestampGet() const override { return refreshTimestamp_; }

    // Drops every sample (interval ones first, each list newest first); sends
    // nothing; the refresh time stamp stays.
    void Clear() noexcept {
        interval_.Clear();
        cumulative_.Clear();
    }

    // The history's part in a batched refresh.
    void AppendToBatch(Batch& batch) const { batch.Emplace(target_.getRemoteId()); }
    PendingMerge PrepareAccept(const Record& record) { return PrepareMerge(record); }
    void CommitAccept(PendingMerge&& pending) { CommitMerge(std::move(pending)); }

protected:
    // `logName` begins the warnings about samples that arrive out of order.
    ResultHistoryImpl(AbstractObject& parent, const std::string& metaDataName, Corvane::RPC::Client& client,
                      Corvane::RPC::RemoteId id, const std::string& logName)
        : AbstractRefreshableResult(parent, metaDataName),
          target_(client, std::move(id)),
          cumulative_(logName),
          interval_(logName) {
        Refresher::RegisterRefreshFunction();
    }
    ~ResultHistoryImpl() override = default;

    // The owner's client and RemoteId, which every command of the history uses.
    const Corvane::RPC::AbstractClientObject& Target() const { return target_; }

private:
    using List = Detail::ResultSampleList<S>;
    static std::string DurationText(std::int64_t nanoseconds) {
        return MetaData::ToStringImpl(Duration(nanoseconds), MetaData::Identity<Duration>{});
    }

    template <class Get>
    std::int64_t CachedGet(std::optional<std::int64_t>& cache) const {
        if constexpr (Sampling::kCached) {
            if (cache) return *cache;
            const std::int64_t value = target_.template send<Get>();
            Remember(cache, value);
            return value;
        } else {
            return target_.template send<Get>();
        }
    }

    static constexpr std::int64_t kUnknown = -1;
    static void Remember(std::optional<std::int64_t>& cache, std::int64_t value) {
        if (value == kUnknown) cache.reset();
        else cache = value;
    }

    // The time of every sample of one list of the answer.
    static std::vector<std::int64_t> Times(const std::vector<SampleRecord>& records, const char* listName) {
        std::vector<std::int64_t> times;
        times.reserve(records.size());
        for (const SampleRecord& record : records) {
            std::optional<std::int64_t> time = S::SampleTime(record);
            if (!time)
                throw Corvane::Communication::MalformedReply(Corvane::Communication::WireName<Cmd>() + ": an " +
                                                             listName + " sample without its time stamp");
            times.push_back(*time);
        }
        return times;
    }

    // The new sample objects of one list (their times in `times`, which keeps
    // only theirs); nothing held changes.
    std::vector<ChildObject<S>> Make(const List& list, const std::vector<SampleRecord>& records,
                                     std::vector<std::int64_t>& times, ResultDataType type) {
        std::vector<ChildObject<S>> samples;
        std::vector<std::int64_t> kept;
        samples.reserve(records.size());
        kept.reserve(records.size());
        std::size_t cursor = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if constexpr (requires(const S& held) { held.HoldsCounters(records[i]); }) {
                const S* held = list.Find(times[i], cursor);
                if (held && held->HoldsCounters(records[i])) continue;
            }
            samples.emplace_back(new S(static_cast<Derived&>(*this), records[i], type));
            kept.push_back(times[i]);
        }
        times = std::move(kept);
        return samples;
    }

    PendingMerge PrepareMerge(const Record& record) {
        decltype(auto) interval = Samples::Interval(record);
        decltype(auto) cumulative = Samples::Cumulative(record);
        PendingMerge pending{Times(interval, "interval"), Times(cumulative, "cumulative"), {}, {}, record.timestamp};
        pending.interval = Make(interval_, interval, pending.intervalTimes, ResultDataType::Interval);
        pending.cumulative = Make(cumulative_, cumulative, pending.cumulativeTimes, ResultDataType::Cumulative);
        interval_.Reserve(pending.interval.size());
        cumulative_.Reserve(pending.cumulative.size());
        return pending;
    }

    void CommitMerge(PendingMerge&& pending) {
        refreshTimestamp_ = pending.timestamp;
        // An answer is the server's buffer, oldest first: each list is walked once.
        std::size_t cursor = 0;
        for (std::size_t i = 0; i < pending.interval.size(); ++i)
            interval_.Place(pending.intervalTimes[i], std::move(pending.interval[i]), cursor);
        cursor = 0;
        for (std::size_t i = 0; i < pending.cumulative.size(); ++i)
            cumulative_.Place(pending.cumulativeTimes[i], std::move(pending.cumulative[i]), cursor);
    }

    void Merge(const Record& record) { CommitMerge(PrepareMerge(record)); }

    Corvane::RPC::AbstractClientObject target_;
    std::int64_t refreshTimestamp_ = 0;
    mutable std::optional<std::int64_t> intervalDuration_;
    mutable std::optional<std::int64_t> bufferLength_;
    // Declared so that the interval samples go first when the history dies.
    List cumulative_;
    List interval_;
};

}  // namespace API
