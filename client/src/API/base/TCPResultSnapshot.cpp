#include "TCPResultSnapshot.h"

#include "TCPSessionInfo.h"

namespace API {

TCPResultSnapshot::TCPResultSnapshot(TCPSessionInfo& session)
    : Base(session, "TCPResultSnapshot", session.getClient(), session.getRemoteId()) {
    RefreshImpl();
}

TCPResultSnapshot::~TCPResultSnapshot() = default;

bool TCPResultSnapshot::Initialize() {
    RegisterTCPAttributes(*this, true);
    return Base::Initialize();
}

}  // namespace API
