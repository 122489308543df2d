// What the streams of a port and of other senders share: how many frames go
// out, the gap between two of them, the wait before the first, and results.
#pragma once

#include <cstdint>

namespace API {

class StreamResultHistory;
class StreamResultSnapshot;

class AbstractStream {
public:
    virtual std::int64_t NumberOfFramesGet() const = 0;
    virtual void NumberOfFramesSet(std::int64_t frames) = 0;
    // Nanoseconds.
    virtual std::int64_t InterFrameGapGet() const = 0;
    virtual void InterFrameGapSet(std::int64_t gap) = 0;
    virtual std::int64_t InitialTimeToWaitGet() const = 0;
    virtual void InitialTimeToWaitSet(std::int64_t wait) = 0;
    virtual void ResultClear() = 0;
    virtual StreamResultSnapshot* ResultGet() = 0;
    virtual StreamResultHistory* ResultHistoryGet() = 0;
    virtual ~AbstractStream() = default;
};

}  // namespace API
