#include "StreamResultHistory.h"

#include "Stream.h"
#include "StreamMobile.h"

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
