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
//   void UpdateCounters(SampleRecord&& record) noexcept;    // optional: a held sample takes a newer record
//
// A merge is all-or-nothing: a sample without its time stamp makes the whole
// answer a malformed reply, and the new samples are all made before any list
// or the refresh time stamp changes. Since every answer re-sends the server's
// whole buffer, a merge makes objects only for the samples it appends: a held
// sample takes the newer record itself (where S can), and a sample that no
// held one matches and that is older than the newest held one is dropped
// unmade (with the list's warning).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "flumen/api/AbstractRefreshableResult.h"
#include "flumen/api/ChildObject.h"
#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/MalformedReply.h"
#include "flumen/api/Duration.h"
#include "flumen/api/RefreshableResultImpl.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/ResultDataType.h"
#include "flumen/api/ResultHistory.h"
#include "flumen/api/ResultSampleList.h"

namespace API {

// The four commands of a history's sampling settings, each addressed to the
// history's owner; `Cached` as described at Detail::HistorySampling.
template <class GetDuration, class SetDuration, class GetLength, class SetLength, bool Cached>
struct SamplingCommands {
    using GetIntervalDuration = GetDuration;
    using SetIntervalDuration = SetDuration;
    using GetBufferLength = GetLength;
    using SetBufferLength = SetLength;
    static constexpr bool kCached = Cached;
};

// The names under which a history describes its refresh time stamp (a
// duration text, or decimal with `timestampInDecimal`) and sampling settings.
struct HistoryAttributeNames {
    const char* refreshTimestamp = "Refresh.Timestamp";
    const char* intervalDuration = "Sampling.IntervalDuration";
    const char* bufferLength = "Sampling.BufferLength";
    bool timestampInDecimal = false;
};

// The names of the histories of an HTTP session and of its TCP view.
inline constexpr HistoryAttributeNames kSessionHistoryAttributeNames{
    "Refresh timestamp", "Sampling interval duration", "Sampling buffer length", true};

// For a history without sampling commands of its own: its owner keeps the
// sampling settings.
struct NoSampling {};

// Which interval sample a history's IntervalLatestGet answers.
enum class IntervalLatest {
    LastClosed,  // the last but one: the server's last sample is still running
    Newest,      // the last one
};

namespace Detail {

// The sampling operations of a history (Sampling: its SamplingCommands).
// With `Cached`, each getter asks the server once and each setter remembers
// what it set; -1 stands for a setting not known yet, so an answer or a
// setting of -1 makes the next getter ask again.
template <class Derived, class S, class Sampling, class Base>
class HistorySampling : public ResultHistory<S> {
public:
    std::int64_t SamplingIntervalDurationGet() const override {
        return CachedGet<typename Sampling::GetIntervalDuration>(intervalDuration_);
    }
    // When the server took it, the held samples are dropped: they were sampled otherwise.
    void SamplingIntervalDurationSet(std::int64_t nanoseconds) override {
        Detail::SendChanging(
            [&] { Self().Target().template send<typename Sampling::SetIntervalDuration>(nanoseconds); },
            intervalDuration_);
        if constexpr (Sampling::kCached) Remember(intervalDuration_, nanoseconds);
        Self().Clear();
    }
    std::int64_t SamplingBufferLengthGet() const override {
        return CachedGet<typename Sampling::GetBufferLength>(bufferLength_);
    }
    void SamplingBufferLengthSet(std::int64_t length) override {
        Detail::SendChanging([&] { Self().Target().template send<typename Sampling::SetBufferLength>(length); },
                             bufferLength_);
        if constexpr (Sampling::kCached) Remember(bufferLength_, length);
    }

protected:
    static constexpr bool kSampled = true;

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }

    template <class Get>
    std::int64_t CachedGet(std::optional<std::int64_t>& cache) const {
        if constexpr (Sampling::kCached) {
            if (cache) return *cache;
            const std::int64_t value = Self().Target().template send<Get>();
            Remember(cache, value);
            return value;
        } else {
            return Self().Target().template send<Get>();
        }
    }

    static constexpr std::int64_t kUnknown = -1;
    static void Remember(std::optional<std::int64_t>& cache, std::int64_t value) {
        if (value == kUnknown) cache.reset();
        else cache = value;
    }

    mutable std::optional<std::int64_t> intervalDuration_;
    mutable std::optional<std::int64_t> bufferLength_;
};

// Without sampling commands, only the samples; none of them when the
// history's Base declares them already.
template <class Derived, class S, class Base>
class HistorySampling<Derived, S, NoSampling, Base>
    : public std::conditional_t<std::is_base_of_v<ResultSampleHistory<S>, Base>, NoSampling, ResultSampleHistory<S>> {
protected:
    static constexpr bool kSampled = false;
};

}  // namespace Detail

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

// Base: AbstractRefreshableResult, or a class below it that declares the
// public face shared by several histories (made as Base(parent, name)).
template <class Derived, class Cmd, class S, class Sampling, IntervalLatest Latest = IntervalLatest::LastClosed,
          class Base = AbstractRefreshableResult>
class ResultHistoryImpl : public Base,
                          private RefreshableResultImpl<Derived, Cmd>,
                          public Detail::HistorySampling<Derived, S, Sampling, Base> {
    using Refresher = RefreshableResultImpl<Derived, Cmd>;
    using Sampler = Detail::HistorySampling<Derived, S, Sampling, Base>;
    friend Refresher;
    friend Sampler;

public:
    using Record = typename Cmd::result_type;
    using Samples = HistorySamples<Record>;
    using SampleRecord = typename Samples::Sample;
    using Batch = typename Refresher::Batch;

    // What one answer brings to one list: the new samples with their times,
    // and the held samples that take newer records.
    struct PendingList {
        std::vector<std::int64_t> times;
        std::vector<ChildObject<S>> samples;
        std::vector<std::pair<S*, SampleRecord>> updates;
    };
    // A merge in two steps: every new sample is made before anything held
    // changes, so a malformed answer changes nothing. A re-sent sample that a
    // held one matches exactly is left out.
    struct PendingMerge {
        PendingList interval, cumulative;
        std::int64_t timestamp;
    };

    // Registers the refresh time stamp and, with sampling commands, the two
    // sampling settings (which ask the server when printed) under the
    // history's attribute names.
    bool Initialize() override {
        this->RegisterAttributeImpl(attributeNames_.refreshTimestamp, [this] {
            return attributeNames_.timestampInDecimal ? std::to_string(refreshTimestamp_)
                                                      : DurationText(refreshTimestamp_);
        });
        if constexpr (Sampler::kSampled) {
            this->RegisterAttributeImpl(attributeNames_.intervalDuration,
                                        [this] { return DurationText(this->SamplingIntervalDurationGet()); });
            this->RegisterAttributeImpl(attributeNames_.bufferLength,
                                        [this] { return std::to_string(this->SamplingBufferLengthGet()); });
        }
        return Base::Initialize();
    }
    bool Finalize() override {
        Clear();
        return Base::Finalize();
    }
    // One fetch of the server's buffer, merged into the lists.
    void RefreshImpl() override { Merge(target_.template send<Cmd>()); }

    std::vector<S*> CumulativeGet() const override { return cumulative_.Get(); }
    S* CumulativeGetByIndex(std::size_t index) const override { return cumulative_.GetByIndex(index); }
    S* CumulativeGetByTime(std::int64_t timestamp) const override { return cumulative_.GetByTime(timestamp); }
    S* CumulativeLatestGet() const override { return cumulative_.Latest(); }
    std::size_t CumulativeLengthGet() const override { return cumulative_.Size(); }

    std::vector<S*> IntervalGet() const override { return interval_.Get(); }
    S* IntervalGetByIndex(std::size_t index) const override { return interval_.GetByIndex(index); }
    S* IntervalGetByTime(std::int64_t timestamp) const override { return interval_.GetByTime(timestamp); }
    S* IntervalLatestGet() const override {
        if constexpr (Latest == IntervalLatest::Newest) return interval_.Latest();
        else return interval_.LatestClosed();
    }
    std::size_t IntervalLengthGet() const override { return interval_.Size(); }

    std::int64_t RefreshTimestampGet() const override { return refreshTimestamp_; }

    // Drops every sample (cumulative ones first, each list newest first);
    // sends nothing; the refresh time stamp stays.
    void Clear() noexcept {
        cumulative_.Clear();
        interval_.Clear();
    }

    // The history's part in a batched refresh.
    void AppendToBatch(Batch& batch) const { batch.Emplace(target_.getRemoteId()); }
    PendingMerge PrepareAccept(const Record& record) { return PrepareMerge(record); }
    void CommitAccept(PendingMerge&& pending) { CommitMerge(std::move(pending)); }

protected:
    // `logName` begins the warnings about samples that arrive out of order.
    ResultHistoryImpl(AbstractObject& parent, const std::string& metaDataName, Corvane::RPC::Client& client,
                      Corvane::RPC::RemoteId id, const std::string& logName, HistoryAttributeNames names = {})
        : Base(parent, metaDataName),
          target_(client, std::move(id)),
          attributeNames_(names),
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

    // The time of every sample of one list of the answer.
    // `sampleKind` names a sample of the list with its article ("an interval").
    static std::vector<std::int64_t> Times(const std::vector<SampleRecord>& records, const char* sampleKind) {
        std::vector<std::int64_t> times;
        times.reserve(records.size());
        for (const SampleRecord& record : records) {
            std::optional<std::int64_t> time = S::SampleTime(record);
            if (!time)
                throw Corvane::Communication::MalformedReply(Corvane::Communication::WireName<Cmd>() + ": " +
                                                             sampleKind + " sample without its time stamp");
            times.push_back(*time);
        }
        return times;
    }

    static constexpr bool kUpdatesFromRecord =
        requires(S& held, SampleRecord&& record) { { held.UpdateCounters(std::move(record)) } noexcept; };

    // What one list of the answer brings (its times in `times`); nothing held
    // changes. An answer is the server's buffer, oldest first: the list is
    // searched from where the previous sample was found.
    PendingList Prepare(const List& list, const std::vector<SampleRecord>& records,
                        const std::vector<std::int64_t>& times, ResultDataType type) {
        PendingList pending;
        std::size_t cursor = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            S* held = list.Find(times[i], cursor);
            if (held) {
                if constexpr (requires { held->HoldsCounters(records[i]); }) {
                    if (held->HoldsCounters(records[i])) continue;
                }
                if constexpr (kUpdatesFromRecord) {
                    pending.updates.emplace_back(held, records[i]);
                    continue;
                }
            } else if (list.DropsUnheld(times[i], cursor)) {
                continue;
            }
            pending.samples.emplace_back(new S(static_cast<Derived&>(*this), records[i], type));
            pending.times.push_back(times[i]);
        }
        return pending;
    }

    PendingMerge PrepareMerge(const Record& record) {
        decltype(auto) interval = Samples::Interval(record);
        decltype(auto) cumulative = Samples::Cumulative(record);
        const std::vector<std::int64_t> intervalTimes = Times(interval, "an interval");
        const std::vector<std::int64_t> cumulativeTimes = Times(cumulative, "a cumulative");
        PendingMerge pending{Prepare(interval_, interval, intervalTimes, ResultDataType::Interval),
                             Prepare(cumulative_, cumulative, cumulativeTimes, ResultDataType::Cumulative),
                             record.timestamp};
        interval_.Reserve(pending.interval.samples.size());
        cumulative_.Reserve(pending.cumulative.samples.size());
        return pending;
    }

    static void Commit(List& list, PendingList& pending) noexcept {
        if constexpr (kUpdatesFromRecord) {
            for (auto& [held, record] : pending.updates) held->UpdateCounters(std::move(record));
        }
        std::size_t cursor = 0;
        for (std::size_t i = 0; i < pending.samples.size(); ++i)
            list.Place(pending.times[i], std::move(pending.samples[i]), cursor);
    }

    void CommitMerge(PendingMerge&& pending) noexcept {
        refreshTimestamp_ = pending.timestamp;
        Commit(interval_, pending.interval);
        Commit(cumulative_, pending.cumulative);
    }

    void Merge(const Record& record) { CommitMerge(PrepareMerge(record)); }

    Corvane::RPC::AbstractClientObject target_;
    HistoryAttributeNames attributeNames_;
    std::int64_t refreshTimestamp_ = 0;
    // Declared so that the interval samples go first when the history dies.
    List cumulative_;
    List interval_;
};

}  // namespace API
