// One sample of a stream's result history, cumulative or of one interval:
// frames and bytes sent, the sample's time, the times of the first and last
// frame, the smallest and largest frame, the interval duration. Its history
// owns it; the history's description and refresh do not reach it.
#pragma once

#include "flumen/communication/StreamTypes.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TransmitResultData.h"

namespace API {

class StreamResultHistory;

class StreamResultData : public TransmitResultData<StreamResultData, Corvane::Communication::Stream::CounterMap>,
                         public proxy::Proxiable<StreamResultData> {
public:
    // Only the history makes its samples.
    StreamResultData(StreamResultHistory& history, const CounterMap& counters, ResultDataType type);
};

}  // namespace API
