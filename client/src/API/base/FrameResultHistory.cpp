#include "FrameResultHistory.h"

#include "Frame.h"

namespace API {

FrameResultHistory::FrameResultHistory(Frame& frame)
    : ResultHistoryImpl(frame, "FrameResultHistory", frame.getClient(), frame.getRemoteId(), "Frame History") {
    RefreshImpl();
}

}  // namespace API
