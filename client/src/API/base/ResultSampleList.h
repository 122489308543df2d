// One list of a result history: owned samples in strictly ascending order of
// their time stamps, merged from the server's buffer on every refresh.
//
// A sample S is an API object with `void UpdateCounters(const S& newer) noexcept`,
// which takes over the counters of another sample of the same time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/logging/Logger.h"

namespace API::Detail {

template <class S>
class ResultSampleList {
public:
    // `logName` begins the warnings about samples that cannot be placed,
    // for example "FlumenPort History".
    explicit ResultSampleList(std::string logName) : logName_(std::move(logName)) {}
    ResultSampleList(const ResultSampleList&) = delete;
    ResultSampleList& operator=(const ResultSampleList&) = delete;
    ~ResultSampleList() { Clear(); }

    // Room for `count` more samples, so that placing them cannot fail. The
    // room grows geometrically: a refresh that adds one sample does not move
    // every held one.
    void Reserve(std::size_t count) {
        const std::size_t needed = entries_.size() + count;
        if (needed > entries_.capacity()) entries_.reserve(std::max(needed, 2 * entries_.capacity()));
    }

    // Places a new sample taken at `time`; never duplicates a time:
    // - a sample of the same time as a held one updates the held one in place
    //   (it keeps its identity) and the new one is dropped;
    // - a sample newer than the newest is appended;
    // - any other sample would land between or before held ones: it is dropped
    //   with a warning.
    // Cannot fail once `Reserve` made room. The search starts at `cursor` (0,
    // or the position after the previous placement) and moves it on, so that
    // placing an answer in ascending order costs one binary search and then
    // one step per sample, whatever the list holds.
    void Place(std::int64_t time, ChildObject<S> sample, std::size_t& cursor) noexcept {
        const std::size_t i = LowerBound(time, cursor);
        if (i < entries_.size() && entries_[i].time == time) {
            entries_[i].sample->UpdateCounters(*sample);
            cursor = i + 1;
            return;
        }
        if (i == entries_.size()) {
            entries_.push_back(Entry{time, std::move(sample)});
            cursor = entries_.size();
            return;
        }
        cursor = i;
        WarnDropped(time, i);
    }

    // The held sample of exactly `time`, or null, searching from `cursor` as
    // Place does and moving it on.
    S* Find(std::int64_t time, std::size_t& cursor) const {
        const std::size_t i = LowerBound(time, cursor);
        cursor = i;
        return i < entries_.size() && entries_[i].time == time ? entries_[i].sample.Get() : nullptr;
    }

    // Whether a sample taken at `time` that no held sample matches would be
    // dropped by Place: it is older than the newest held one. Warns as Place
    // does, so that the caller need not make the sample at all.
    bool DropsUnheld(std::int64_t time, std::size_t cursor) const {
        if (entries_.empty() || time > entries_.back().time) return false;
        WarnDropped(time, LowerBound(time, cursor));
        return true;
    }

    // The samples, oldest first; the list keeps owning them.
    std::vector<S*> Get() const {
        std::vector<S*> samples;
        samples.reserve(entries_.size());
        for (const Entry& entry : entries_) samples.push_back(entry.sample.Get());
        return samples;
    }

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Position 0 is the oldest; OutOfRange at or past the end.
    S* GetByIndex(std::size_t index) const {
        if (index >= entries_.size()) throw PrivateExceptions::OutOfRange();
        return entries_[index].sample.Get();
    }

    // The sample of exactly this time; OutOfRange when there is none.
    S* GetByTime(std::int64_t time) const {
        const std::size_t i = LowerBound(time, 0);
        if (i < entries_.size() && entries_[i].time == time) return entries_[i].sample.Get();
        throw PrivateExceptions::OutOfRange();
    }

    // The newest sample; OutOfRange when empty.
    S* Latest() const {
        if (entries_.empty()) throw PrivateExceptions::OutOfRange();
        return entries_.back().sample.Get();
    }

    // The newest closed sample: the last but one, since the server's last
    // sample is still running; the only one when there is one; OutOfRange
    // when empty.
    S* LatestClosed() const {
        if (entries_.empty()) throw PrivateExceptions::OutOfRange();
        return entries_[entries_.size() >= 2 ? entries_.size() - 2 : 0].sample.Get();
    }

    // Finalises and deletes every sample, from the newest to the oldest.
    void Clear() noexcept {
        while (!entries_.empty()) {
            Entry last = std::move(entries_.back());
            entries_.pop_back();
        }
    }

private:
    // entries_[i] is the oldest held sample newer than `time`.
    void WarnDropped(std::int64_t time, std::size_t i) const noexcept {
        try {
            FLUMEN_LOG(WARNING) << logName_ << ": Cannot insert received snapshot @ " << time << "[ns] before "
                                << (i == 0 ? "first " : "") << "stored snapshot @ " << entries_[i].time << "[ns]";
        } catch (...) {
        }
    }

    // The position of the first held sample at or after `time`: `hint` when
    // it is that position, else a binary search on the side of `hint` where
    // it lies.
    std::size_t LowerBound(std::int64_t time, std::size_t hint) const {
        const auto begin = entries_.begin();
        const auto older = [](const Entry& entry, std::int64_t t) { return entry.time < t; };
        hint = std::min(hint, entries_.size());
        const auto search = [&](auto first, auto last) {
            return static_cast<std::size_t>(std::lower_bound(first, last, time, older) - begin);
        };
        if (hint < entries_.size() && entries_[hint].time < time) return search(begin + hint + 1, entries_.end());
        if (hint > 0 && entries_[hint - 1].time >= time) return search(begin, begin + (hint - 1));
        return hint;
    }

    struct Entry {
        std::int64_t time;
        ChildObject<S> sample;
    };

    std::string logName_;
    std::vector<Entry> entries_;
};

}  // namespace API::Detail
