// A frame's transmit counters over time: the cumulative and interval samples
// that the server keeps in its buffer, fetched with "Frame.GetHistoryCounters"
// (singly or batched) and merged into the samples held here, which are kept
// until cleared.
#pragma once

#include "flumen/communication/TransmitResultCommands.h"
#include "flumen/api/FrameResultData.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/ResultHistoryImpl.h"

namespace API {

class Frame;
class FrameMobile;

// The frame's sampling settings are asked once and remembered.
using FrameSampling = SamplingCommands<
    Corvane::Communication::Frame::GetIntervalDuration, Corvane::Communication::Frame::SetIntervalDuration,
    Corvane::Communication::Frame::GetIntervalBufferLength, Corvane::Communication::Frame::SetIntervalBufferLength,
    true>;

class FrameResultHistory
    : public ResultHistoryImpl<FrameResultHistory, Corvane::Communication::Frame::GetHistoryCounters,
                               FrameResultData, FrameSampling>,
      public proxy::Proxiable<FrameResultHistory> {
public:
    // Below the frame; fetches the history once (its errors pass on). Only
    // the frame makes it.
    explicit FrameResultHistory(Frame& frame);
    // The same below a frame of a wireless endpoint.
    explicit FrameResultHistory(FrameMobile& frame);
};

}  // namespace API
