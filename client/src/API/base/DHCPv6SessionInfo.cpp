/*
 * Keeps a DHCPv6 client's counter snapshot for a server-side session-information object. The
 * constructor has the protocol object create that object, then Impl fetches the first snapshot.
 * Every getter reads that snapshot without sending anything. RefreshImpl replaces it, and Finalize
 * drops Impl together with the snapshot.
 */
#include "flumen/api/DHCPv6SessionInfo.h"

#include "flumen/communication/DHCPv6Commands.h"
#include "flumen/api/DHCPv6Protocol.h"
#include "flumen/api/SessionCounterSnapshot.h"

namespace API {

namespace Info = Corvane::Communication::DHCPv6::SessionInfo;

struct DHCPv6SessionInfo::Impl {
    explicit Impl(DHCPv6SessionInfo& self) : self(self) {}

    // A throwing send skips Replace, which leaves the old snapshot in place.
    void refresh() { snapshot.Replace(self.send<Info::GetCurrentStats>()); }

    DHCPv6SessionInfo& self;
    Detail::SessionCounterSnapshot snapshot;
};

// The creation command is sent through the protocol object, and its answer becomes this object's
// id before impl_ is built.
DHCPv6SessionInfo::DHCPv6SessionInfo(DHCPv6Protocol& dhcp)
    : AbstractObject(dhcp, "DHCPv6SessionInfo"),
      Corvane::RPC::ClientObject<DHCPv6SessionInfo>(dhcp.getClient(), dhcp.send<Info::CreateSessionInfo>()),
      impl_(std::make_unique<Impl>(*this)) {
    // The snapshot is filled here, so the getters work before the first refresh.
    impl_->refresh();
}

DHCPv6SessionInfo::~DHCPv6SessionInfo() = default;

bool DHCPv6SessionInfo::Initialize() {
    RegisterAttribute("Refresh timestamp", &DHCPv6SessionInfo::RefreshTimestampGet);
    RegisterAttribute("Rx", &DHCPv6SessionInfo::RxGet);
    RegisterAttribute("Tx", &DHCPv6SessionInfo::TxGet);
    RegisterAttribute("Solicit.Timestamp.Last", &DHCPv6SessionInfo::SolicitTimestampLastGet);
    RegisterAttribute("Advertise.Timestamp.Last", &DHCPv6SessionInfo::AdvertiseTimestampLastGet);
    RegisterAttribute("Request.Timestamp.Last", &DHCPv6SessionInfo::RequestTimestampLastGet);
    RegisterAttribute("Reply.Timestamp.Last", &DHCPv6SessionInfo::ReplyTimestampLastGet);
    return AbstractObject::Initialize();
}

bool DHCPv6SessionInfo::Finalize() {
    // The snapshot getters cannot be used after this.
    impl_.reset();
    return AbstractObject::Finalize();
}

void DHCPv6SessionInfo::RefreshImpl() { impl_->refresh(); }

std::int64_t DHCPv6SessionInfo::RefreshTimestampGet() const { return impl_->snapshot.Timestamp(); }
// The key must match the counter's name in the server's stats reply.
std::int64_t DHCPv6SessionInfo::RxGet() const { return impl_->snapshot.Get("Rx"); }
std::int64_t DHCPv6SessionInfo::TxGet() const { return impl_->snapshot.Get("Tx"); }
std::int64_t DHCPv6SessionInfo::SolicitTimestampLastGet() const {
    return impl_->snapshot.Get("Solicit.Timestamp.Last");
}
std::int64_t DHCPv6SessionInfo::AdvertiseTimestampLastGet() const {
    return impl_->snapshot.Get("Advertise.Timestamp.Last");
}
std::int64_t DHCPv6SessionInfo::RequestTimestampLastGet() const {
    return impl_->snapshot.Get("Request.Timestamp.Last");
}
std::int64_t DHCPv6SessionInfo::ReplyTimestampLastGet() const { return impl_->snapshot.Get("Reply.Timestamp.Last"); }

}  // namespace API
