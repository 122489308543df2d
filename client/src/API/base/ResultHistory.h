// What every result history offers: its cumulative and interval samples
// (oldest first) and the server time of the last answer it merged; most also
// offer the server's sampling settings. S is the class of one sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace API {

// The samples alone, for a history whose sampling settings belong to its owner.
template <class S>
class ResultSampleHistory {
public:
    // Position 0 is the oldest sample. GetByIndex past the end, GetByTime
    // without a sample of exactly that time and Latest of an empty list raise
    // OutOfRange.
    virtual std::vector<S*> CumulativeGet() const = 0;
    virtual S* CumulativeGetByIndex(std::size_t index) const = 0;
    virtual S* CumulativeGetByTime(std::int64_t timestamp) const = 0;
    virtual S* CumulativeLatestGet() const = 0;
    virtual std::size_t CumulativeLengthGet() const = 0;

    virtual std::vector<S*> IntervalGet() const = 0;
    virtual S* IntervalGetByIndex(std::size_t index) const = 0;
    virtual S* IntervalGetByTime(std::int64_t timestamp) const = 0;
    // As a rule the last closed interval: the last but one sample (the last
    // is still running).
    virtual S* IntervalLatestGet() const = 0;
    virtual std::size_t IntervalLengthGet() const = 0;

    virtual std::int64_t RefreshTimestampGet() const = 0;

    virtual ~ResultSampleHistory() = default;
};

template <class S>
class ResultHistory : public ResultSampleHistory<S> {
public:
    // The duration of one sample on the server, in nanoseconds.
    virtual std::int64_t SamplingIntervalDurationGet() const = 0;
    // Takes effect on the server for everyone; the samples held so far are dropped.
    virtual void SamplingIntervalDurationSet(std::int64_t nanoseconds) = 0;
    // The number of samples the server keeps before they are fetched.
    virtual std::int64_t SamplingBufferLengthGet() const = 0;
    virtual void SamplingBufferLengthSet(std::int64_t length) = 0;
};

}  // namespace API
