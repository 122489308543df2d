/*
 * Builds a stream's counter snapshot under either kind of stream and fetches the counters once at
 * construction. Only the port-stream constructor keeps the stream, which CompleteCounters needs to
 * fill a missing interval duration from the history.
 */
#include "flumen/api/StreamResultSnapshot.h"

#include "flumen/api/Stream.h"
#include "flumen/api/StreamMobile.h"
#include "flumen/api/StreamResultHistory.h"

namespace API {

StreamResultSnapshot::StreamResultSnapshot(Stream& stream)
    : TransmitResultSnapshot(stream, "StreamResultSnapshot", stream.getClient(), stream.getRemoteId()),
      stream_(&stream) {
    RefreshImpl();
}

StreamResultSnapshot::StreamResultSnapshot(StreamMobile& stream)
    : TransmitResultSnapshot(stream, "StreamResultSnapshot", stream.getClient(), stream.getRemoteId()),
      stream_(nullptr) {
    RefreshImpl();
}

void StreamResultSnapshot::CompleteCounters(CounterMap& counters) {
    if (stream_)
        CompleteIntervalDuration(counters, [this]() -> StreamResultHistory& { return *stream_->ResultHistoryGet(); });
}

StreamResultSnapshot::~StreamResultSnapshot() = default;

}  // namespace API
