/*
 * Both constructors hand the frame's client and remote id to the shared history base with the
 * label "Frame History", then fetch the history once.
 */
#include "flumen/api/FrameResultHistory.h"

#include "flumen/api/Frame.h"
#include "flumen/api/FrameMobile.h"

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
