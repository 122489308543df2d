/*
 * Builds a stream's result history under either kind of stream, with the same client, remote id
 * and "Stream History" description, and fetches the history once in each constructor.
 */
#include "flumen/api/StreamResultHistory.h"

#include "flumen/api/Stream.h"
#include "flumen/api/StreamMobile.h"

namespace API {

StreamResultHistory::StreamResultHistory(Stream& stream)
    : ResultHistoryImpl(stream, "StreamResultHistory", stream.getClient(), stream.getRemoteId(), "Stream History") {
    RefreshImpl();
}

StreamResultHistory::StreamResultHistory(StreamMobile& stream)
    : ResultHistoryImpl(stream, "StreamResultHistory", stream.getClient(), stream.getRemoteId(), "Stream History") {
    RefreshImpl();
}

}  // namespace API
