/*
 * Passes the history, the counter map and the sample type to the shared transmit-result base under
 * the name FrameResultData.
 */
#include "flumen/api/FrameResultData.h"

#include "flumen/api/FrameResultHistory.h"

namespace API {

FrameResultData::FrameResultData(FrameResultHistory& history, const CounterMap& counters, ResultDataType type)
    : TransmitResultData(history, "FrameResultData", counters, type) {}

}  // namespace API
