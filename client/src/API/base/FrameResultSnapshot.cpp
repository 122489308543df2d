/*
 * Both constructors fetch the counters at once. They differ only in frame_, which lets
 * CompleteCounters reach a port frame's history.
 */
#include "flumen/api/FrameResultSnapshot.h"

#include "flumen/api/Frame.h"
#include "flumen/api/FrameMobile.h"
#include "flumen/api/FrameResultHistory.h"

namespace API {

FrameResultSnapshot::FrameResultSnapshot(Frame& frame)
    : TransmitResultSnapshot(frame, "FrameResultSnapshot", frame.getClient(), frame.getRemoteId()), frame_(&frame) {
    RefreshImpl();
}

FrameResultSnapshot::FrameResultSnapshot(FrameMobile& frame)
    : TransmitResultSnapshot(frame, "FrameResultSnapshot", frame.getClient(), frame.getRemoteId()), frame_(nullptr) {
    RefreshImpl();
}

FrameResultSnapshot::~FrameResultSnapshot() = default;

void FrameResultSnapshot::CompleteCounters(CounterMap& counters) {
    // Passed as a callback, so the history is looked up, or made, only when
    // CompleteIntervalDuration calls it.
    if (frame_)
        CompleteIntervalDuration(counters, [this]() -> FrameResultHistory& { return *frame_->ResultHistoryGet(); });
}

}  // namespace API
