// A stream's latest cumulative transmit counters: frames and bytes sent, the
// times of the snapshot and of the first and last frame, the smallest and
// largest frame, the interval duration. Fetched with "Stream.GetCounters" when
// made and on every refresh, singly or in a batch.
#pragma once

#include "flumen/communication/StreamCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TransmitResultSnapshot.h"

namespace API {

class Stream;
class StreamMobile;

class StreamResultSnapshot
    : public TransmitResultSnapshot<StreamResultSnapshot, Corvane::Communication::Stream::GetCounters>,
      public proxy::Proxiable<StreamResultSnapshot> {
public:
    // Below the stream, with its client and id; fetches the counters once
    // (its errors pass on). Only the stream makes it.
    explicit StreamResultSnapshot(Stream& stream);
    // The same below a stream of a wireless endpoint.
    explicit StreamResultSnapshot(StreamMobile& stream);
    ~StreamResultSnapshot() override;

    // Below a port's stream, a record without an interval duration takes the
    // sampling interval of the stream's history, which is made for it when
    // there is none yet. Below a wireless endpoint's stream the counter stays
    // missing until a record brings it.
    void CompleteCounters(CounterMap& counters);

private:
    // The port's stream that owns the snapshot; null below a wireless endpoint.
    Stream* const stream_;
};

}  // namespace API
