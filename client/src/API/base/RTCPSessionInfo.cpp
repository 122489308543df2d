/*
 * Holds what an RTCP session reported: Fetch, run by the constructor and by every refresh, asks
 * the session for its inbound reports and wraps each as a child, then asks for the outbound result
 * and swaps in a new child for it. The getters hand out the held children and send nothing.
 */
#include "flumen/api/RTCPSessionInfo.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/communication/RTCPCommands.h"
#include "flumen/api/RTCPInboundResult.h"
#include "flumen/api/RTCPOutboundResult.h"
#include "flumen/api/RTCPProtocol.h"

namespace API {

namespace RTCP = Corvane::Communication::RTCP;

struct RTCPSessionInfo::Impl {
    explicit Impl(RTCPProtocol& session) : session(session) {}

    RTCPProtocol& session;
    // Released in reverse order: the outbound result first, then the
    // reports, last one first.
    ChildObjects<RTCPInboundResult> inbound;
    std::optional<ChildObject<RTCPOutboundResult>> outbound;
};

RTCPSessionInfo::RTCPSessionInfo(RTCPProtocol& session)
    : AbstractObject(session, "RTCPSessionInfo"), impl_(std::make_unique<Impl>(session)) {
    Fetch();
}

RTCPSessionInfo::~RTCPSessionInfo() = default;

bool RTCPSessionInfo::Initialize() { return AbstractObject::Initialize(); }

bool RTCPSessionInfo::Finalize() { return AbstractObject::Finalize(); }

void RTCPSessionInfo::RefreshImpl() { Fetch(); }

void RTCPSessionInfo::Fetch() {
    // Each fetch appends and drops nothing held earlier, so two fetches that return 3 reports each
    // leave 6 held.
    const std::vector<RTCP::InboundResult> reports = impl_->session.send<RTCP::GetInboundResults>();
    for (const RTCP::InboundResult& report : reports) impl_->inbound.Add(new RTCPInboundResult(*this, report));
    const RTCP::OutboundResult sent = impl_->session.send<RTCP::GetOutboundResult>();
    // The new child is built before the assignment, so a failing outbound send leaves the previous
    // outbound result in place, while the reports appended just before it stay.
    ChildObject<RTCPOutboundResult> outbound(new RTCPOutboundResult(*this, sent));
    impl_->outbound = std::move(outbound);
}

std::vector<RTCPInboundResult*> RTCPSessionInfo::InboundResultsGet() { return impl_->inbound.Get(); }

RTCPOutboundResult* RTCPSessionInfo::OutboundResultsGet() {
    return impl_->outbound ? impl_->outbound->Get() : nullptr;
}

RTCPProtocol& RTCPSessionInfo::GetRTCPProtocol() { return impl_->session; }

const RTCPProtocol& RTCPSessionInfo::GetRTCPProtocol() const { return impl_->session; }

}  // namespace API
