/*
 * Makes a session's TCP snapshot, fetching it at once, and gives it the 41 attributes, rates
 * included.
 */
#include "flumen/api/TCPResultSnapshot.h"

#include "flumen/api/TCPSessionInfo.h"

namespace API {

TCPResultSnapshot::TCPResultSnapshot(TCPSessionInfo& session)
    : Base(session, "TCPResultSnapshot", session.getClient(), session.getRemoteId()) {
    // A failed fetch throws out of the constructor.
    RefreshImpl();
}

TCPResultSnapshot::~TCPResultSnapshot() = default;

const AttributeTable& TCPResultSnapshot::ClassAttributes() const {
    // Built once and shared by every snapshot.
    static const AttributeTable table = TCPAttributes(true);
    return table;
}

}  // namespace API
