#include "FrameResultData.h"

#include "FrameResultHistory.h"

namespace API {

FrameResultData::FrameResultData(FrameResultHistory& history, const CounterMap& counters, ResultDataType type)
    : TransmitResultData(history, "FrameResultData", counters, type) {}

}  // namespace API
