/*
 * Builds one history sample, passing its history, counters and sample type unchanged to
 * TransmitResultData.
 */
#include "flumen/api/StreamResultData.h"

#include "flumen/api/StreamResultHistory.h"

namespace API {

StreamResultData::StreamResultData(StreamResultHistory& history, const CounterMap& counters, ResultDataType type)
    : TransmitResultData(history, "StreamResultData", counters, type) {}

}  // namespace API
