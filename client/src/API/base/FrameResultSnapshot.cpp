#include "FrameResultSnapshot.h"

#include "Frame.h"
#include "FrameMobile.h"
#include "FrameResultHistory.h"

namespace API {

FrameResultSnapshot::FrameResultSnapshot(Frame& frame)
    : TransmitResultSnapshot(frame, "FrameResultSnapshot", frame.getClient(), frame.getRemoteId()),
      history_([&frame]() -> FrameResultHistory& { return *frame.ResultHistoryGet(); }) {
    RefreshImpl();
}

FrameResultSnapshot::FrameResultSnapshot(FrameMobile& frame)
    : TransmitResultSnapshot(frame, "FrameResultSnapshot", frame.getClient(), frame.getRemoteId()),
      history_([&frame]() -> FrameResultHistory& { return *frame.ResultHistoryGet(); }) {
    RefreshImpl();
}

FrameResultSnapshot::~FrameResultSnapshot() = default;

void FrameResultSnapshot::CompleteCounters(CounterMap& counters) {
    CompleteIntervalDuration(counters, history_);
}

}  // namespace API
