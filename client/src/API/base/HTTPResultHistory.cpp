#include "HTTPResultHistory.h"

#include "HTTPSessionInfo.h"

namespace API {

namespace {
constexpr HistoryAttributeNames kHistoryAttributes{"Refresh timestamp", "Sampling interval duration",
                                                   "Sampling buffer length", true};
}

HTTPResultHistory::HTTPResultHistory(HTTPSessionInfo& session)
    : ResultHistoryImpl(session, "HTTPResultHistory", session.getClient(), session.getRemoteId(), "HTTP History",
                        kHistoryAttributes),
      session_(session) {}

bool HTTPResultHistory::Initialize() {
    const bool initialized = ResultHistoryImpl::Initialize();
    Refresh();
    return initialized;
}

}  // namespace API
