/*
 * Backs a DHCPv4 client's session information with a server-side object. The constructor has the
 * protocol object create it, and then the private Impl fetches the first counter snapshot. The
 * count and timestamp getters read that snapshot locally, while the address, lease, transaction
 * and option getters send one command on every call. RefreshImpl replaces the snapshot through the
 * same Impl. The snapshot getters need Impl, which Finalize drops.
 */
#include "flumen/api/DHCPv4SessionInfo.h"

#include "flumen/communication/DHCPv4Commands.h"
#include "flumen/api/DHCPv4Protocol.h"
#include "flumen/api/Duration.h"
#include "flumen/api/SessionCounterSnapshot.h"

namespace API {

namespace Info = Corvane::Communication::DHCPv4::SessionInfo;

struct DHCPv4SessionInfo::Impl {
    explicit Impl(DHCPv4SessionInfo& self) : self(self) {}

    // When the send throws, Replace is never reached, so the earlier snapshot stays as it was.
    void refresh() { snapshot.Replace(self.send<Info::GetCurrentStats>()); }

    // Back reference to the owner, so that the stats command goes out under this session
    // information's remote id.
    DHCPv4SessionInfo& self;
    Detail::SessionCounterSnapshot snapshot;
};

// The creation command goes through the protocol object while the ClientObject base is being
// built, and its answer becomes this object's id. impl_ is constructed after both bases, so the
// refresh below already has an id to send with.
DHCPv4SessionInfo::DHCPv4SessionInfo(DHCPv4Protocol& dhcp)
    : AbstractObject(dhcp, "DHCPv4SessionInfo"),
      Corvane::RPC::ClientObject<DHCPv4SessionInfo>(dhcp.getClient(), dhcp.send<Info::CreateSessionInfo>()),
      impl_(std::make_unique<Impl>(*this)) {
    // The first snapshot is taken here, so the counter getters have data before any refresh. If it
    // throws, the construction fails as a whole.
    impl_->refresh();
}

DHCPv4SessionInfo::~DHCPv4SessionInfo() = default;

bool DHCPv4SessionInfo::Initialize() {
    RegisterAttribute("Refresh timestamp", &DHCPv4SessionInfo::RefreshTimestampGet);
    RegisterAttribute("Rx", &DHCPv4SessionInfo::RxGet);
    RegisterAttribute("Tx", &DHCPv4SessionInfo::TxGet);
    RegisterAttribute("SiAddr", &DHCPv4SessionInfo::SiAddrGet);
    RegisterAttribute("GiAddr", &DHCPv4SessionInfo::GiAddrGet);
    RegisterAttribute("DHCPServer", &DHCPv4SessionInfo::DHCPServerAddrGet);
    // Sends its own command and shows the nanoseconds as Duration text, instead of reading
    // LeaseTimeGet's raw number.
    RegisterAttributeImpl("LeaseTime", [this] { return Duration(send<Info::GetLeaseTime>()).toString(); });
    RegisterAttribute("TransactionID", &DHCPv4SessionInfo::TransactionIDGet);
    RegisterAttribute("Discover.Timestamp.Last", &DHCPv4SessionInfo::DiscoverTimestampLastGet);
    RegisterAttribute("Offer.Timestamp.Last", &DHCPv4SessionInfo::OfferTimestampLastGet);
    RegisterAttribute("Request.Timestamp.Last", &DHCPv4SessionInfo::RequestTimestampLastGet);
    RegisterAttribute("Ack.Timestamp.Last", &DHCPv4SessionInfo::AckTimestampLastGet);
    return AbstractObject::Initialize();
}

bool DHCPv4SessionInfo::Finalize() {
    // Destroys the snapshot; the counter getters cannot be used after this.
    impl_.reset();
    return AbstractObject::Finalize();
}

void DHCPv4SessionInfo::RefreshImpl() { impl_->refresh(); }

std::int64_t DHCPv4SessionInfo::RefreshTimestampGet() const { return impl_->snapshot.Timestamp(); }
// The key must match the counter's name in the server's stats reply.
std::int64_t DHCPv4SessionInfo::RxGet() const { return impl_->snapshot.Get("Rx"); }
std::int64_t DHCPv4SessionInfo::TxGet() const { return impl_->snapshot.Get("Tx"); }
std::int64_t DHCPv4SessionInfo::DiscoverTimestampLastGet() const {
    return impl_->snapshot.Get("Discover.Timestamp.Last");
}
std::int64_t DHCPv4SessionInfo::OfferTimestampLastGet() const { return impl_->snapshot.Get("Offer.Timestamp.Last"); }
std::int64_t DHCPv4SessionInfo::RequestTimestampLastGet() const {
    return impl_->snapshot.Get("Request.Timestamp.Last");
}
std::int64_t DHCPv4SessionInfo::AckTimestampLastGet() const { return impl_->snapshot.Get("Ack.Timestamp.Last"); }

// Nothing is cached: each call asks the server again.
std::string DHCPv4SessionInfo::SiAddrGet() const { return send<Info::GetSiAddr>(); }
std::string DHCPv4SessionInfo::GiAddrGet() const { return send<Info::GetGiAddr>(); }
std::string DHCPv4SessionInfo::DHCPServerAddrGet() const { return send<Info::GetDHCPServerAddr>(); }
std::int64_t DHCPv4SessionInfo::LeaseTimeGet() const { return send<Info::GetLeaseTime>(); }
std::int64_t DHCPv4SessionInfo::TransactionIDGet() const { return send<Info::GetTransactionID>(); }
std::map<std::int64_t, std::string> DHCPv4SessionInfo::DHCPOptionGet() const {
    return send<Info::GetDHCPOptions>();
}

}  // namespace API
