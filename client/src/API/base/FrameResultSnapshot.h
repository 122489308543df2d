// A frame's latest cumulative transmit counters: its share of what the stream
// sent, with the same counters as the stream's snapshot. Fetched with
// "Frame.GetCumulativeSnapshot" when made and on every refresh, singly or in a
// batch.
#pragma once

#include "flumen/communication/TransmitResultCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TransmitResultSnapshot.h"

namespace API {

class Frame;
class FrameMobile;
class FrameResultHistory;

class FrameResultSnapshot
    : public TransmitResultSnapshot<FrameResultSnapshot, Corvane::Communication::Frame::GetCumulativeSnapshot>,
      public proxy::Proxiable<FrameResultSnapshot> {
public:
    // Below the frame, with its client and id; fetches the counters once
    // (its errors pass on). Only the frame makes it.
    explicit FrameResultSnapshot(Frame& frame);
    // The same below a frame of a wireless endpoint.
    explicit FrameResultSnapshot(FrameMobile& frame);
    ~FrameResultSnapshot() override;

    // Below a port's frame, a record without an interval duration takes the
    // sampling interval of the frame's history, which is made for it when
    // there is none yet. Below a wireless endpoint's frame the counter stays
    // missing until a record brings it.
    void CompleteCounters(CounterMap& counters);

private:
    // The port's frame that owns the snapshot; null below a wireless endpoint.
    Frame* const frame_;
};

}  // namespace API
