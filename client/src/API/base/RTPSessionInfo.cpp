/*
 * Backs a session's statistics object: the inbound results are rebuilt from the server's reply on
 * each InboundResultGet and each refresh, while the single outbound result is made on first
 * request and then reused. Both sit in Impl, so dropping Impl releases every child.
 */
#include "flumen/api/RTPSessionInfo.h"

#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/communication/RTPCommands.h"
#include "flumen/api/RTPInboundResult.h"
#include "flumen/api/RTPOutboundResult.h"
#include "flumen/api/RTPProtocol.h"

namespace API {

namespace CC = Corvane::Communication;

struct RTPSessionInfo::Impl {
    explicit Impl(RTPProtocol& session) : session(session) {}

    RTPProtocol& session;
    // Released in reverse order: the inbound results first, last one first.
    std::optional<ChildObject<RTPOutboundResult>> outbound;
    ChildObjects<RTPInboundResult> inbound;
};

RTPSessionInfo::RTPSessionInfo(RTPProtocol& session)
    : AbstractObject(session, "SessionInfo"), impl_(std::make_unique<Impl>(session)) {}

RTPSessionInfo::~RTPSessionInfo() = default;

bool RTPSessionInfo::Initialize() { return AbstractObject::Initialize(); }

bool RTPSessionInfo::Finalize() {
    // The children are released here, before the base class finalizes.
    impl_.reset();
    return AbstractObject::Finalize();
}

void RTPSessionInfo::RefreshImpl() { InboundResultGet(); }

std::vector<RTPInboundResult*> RTPSessionInfo::InboundResultGet() {
    // The results held go first: a fetch that fails leaves none.
    impl_->inbound.Clear();
    const std::vector<CC::RTP::InboundResult> sources = impl_->session.send<CC::RTP::GetInboundResults>();
    // Each reply entry becomes one result, handed its own counters and owned by the list.
    for (const CC::RTP::InboundResult& counters : sources) impl_->inbound.Add(new RTPInboundResult(*this, counters));
    return impl_->inbound.Get();
}

RTPOutboundResult* RTPSessionInfo::OutboundResultGet() {
    // The optional is filled only after construction succeeds, so a first fetch that throws leaves
    // it empty.
    if (!impl_->outbound) impl_->outbound.emplace(new RTPOutboundResult(*this));
    return impl_->outbound->Get();
}

RTPProtocol& RTPSessionInfo::GetRTPProtocol() { return impl_->session; }

}  // namespace API
