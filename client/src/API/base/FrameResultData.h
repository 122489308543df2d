// One sample of a frame's result history, cumulative or of one interval:
// the frame's share of what its stream sent, with the same counters as the
// stream's samples. Its history owns it; the history's description and
// refresh do not reach it.
#pragma once

#include "flumen/communication/FrameTypes.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TransmitResultData.h"

namespace API {

class FrameResultHistory;

class FrameResultData : public TransmitResultData<FrameResultData, Corvane::Communication::Frame::CounterMap>,
                        public proxy::Proxiable<FrameResultData> {
public:
    // Only the history makes its samples.
    FrameResultData(FrameResultHistory& history, const CounterMap& counters, ResultDataType type);
};

}  // namespace API
