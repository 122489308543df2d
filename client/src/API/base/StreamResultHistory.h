// A stream's transmit counters over time: the cumulative and interval samples
// that the server keeps in its buffer, fetched with "Stream.GetHistoryCounters"
// (singly or batched) and merged into the samples held here, which are kept
// until cleared.
#pragma once

#include "flumen/communication/TransmitResultCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistoryImpl.h"
#include "flumen/api/StreamResultData.h"

namespace API {

class Stream;
class StreamMobile;

// The stream's sampling settings are asked once and remembered.
using StreamSampling = SamplingCommands<
    Corvane::Communication::Stream::GetIntervalDuration, Corvane::Communication::Stream::SetIntervalDuration,
    Corvane::Communication::Stream::GetIntervalBufferLength,
    Corvane::Communication::Stream::SetIntervalBufferLength, true>;

class StreamResultHistory
    : public ResultHistoryImpl<StreamResultHistory, Corvane::Communication::Stream::GetHistoryCounters,
                               StreamResultData, StreamSampling>,
      public proxy::Proxiable<StreamResultHistory> {
public:
    // Below the stream; fetches the history once (its errors pass on). Only
    // the stream makes it.
    explicit StreamResultHistory(Stream& stream);
    // The same below a stream of a wireless endpoint.
    explicit StreamResultHistory(StreamMobile& stream);
};

}  // namespace API
