#include "StreamResultHistory.h"

#include "Stream.h"

namespace API {

StreamResultHistory::StreamResultHistory(Stream& stream)
    : ResultHistoryImpl(stream, "StreamResultHistory", stream.getClient(), stream.getRemoteId(), "Stream History") {
    RefreshImpl();
}

}  // namespace API
