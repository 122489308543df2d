/*
 * Sets up a session's TCP history on the session's client and remote id.
 */
#include "flumen/api/TCPResultHistory.h"

#include "flumen/api/TCPSessionInfo.h"

namespace API {

TCPResultHistory::TCPResultHistory(TCPSessionInfo& session)
    : ResultHistoryImpl(session, "TCPResultHistory", session.getClient(), session.getRemoteId(), "TCP History",
                        kSessionHistoryAttributeNames),
      session_(session) {}

bool TCPResultHistory::Initialize() {
    // The base's registration runs first; a fetch error passes on, and the fetch does not change
    // the returned result.
    const bool initialized = ResultHistoryImpl::Initialize();
    RefreshImpl();
    return initialized;
}

}  // namespace API
