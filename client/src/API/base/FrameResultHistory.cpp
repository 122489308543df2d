#include "FrameResultHistory.h"

#include "Frame.h"
#include "FrameMobile.h"

namespace API {

FrameResultHistory::FrameResultHistory(Frame& frame)
    : ResultHistoryImpl(frame, "FrameResultHistory", frame.getClient(), frame.getRemoteId(), "Frame History") {
    RefreshImpl();
}

FrameResultHistory::FrameResultHistory(FrameMobile& frame)
    : ResultHistoryImpl(frame, "FrameResultHistory", frame.getClient(), frame.getRemoteId(), "Frame History") {
    RefreshImpl();
}

}  // namespace API
