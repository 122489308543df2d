/*
 * Builds a session's sample history over its HTTP session information's client and remote id, and
 * fetches the history once the base class has registered the attributes.
 */
#include "flumen/api/HTTPResultHistory.h"

#include "flumen/api/HTTPSessionInfo.h"

namespace API {

HTTPResultHistory::HTTPResultHistory(HTTPSessionInfo& session)
    : ResultHistoryImpl(session, "HTTPResultHistory", session.getClient(), session.getRemoteId(), "HTTP History",
                        kSessionHistoryAttributeNames),
      session_(session) {}

bool HTTPResultHistory::Initialize() {
    const bool initialized = ResultHistoryImpl::Initialize();
    Refresh();
    // Returns the base's result; a failed fetch throws out instead.
    return initialized;
}

}  // namespace API
