#include "StreamResultSnapshot.h"

#include "Stream.h"

namespace API {

StreamResultSnapshot::StreamResultSnapshot(Stream& stream)
    : TransmitResultSnapshot(stream, "StreamResultSnapshot", stream.getClient(), stream.getRemoteId()) {
    RefreshImpl();
}

StreamResultSnapshot::~StreamResultSnapshot() = default;

}  // namespace API
