/*
 * Client proxy of the server's IGMP protocol on an IPv4 configuration. Construction sends the
 * create command through the configuration and adopts the returned remote id. Sessions of every
 * version are made through AddMembershipSession with the session create command and kept in one
 * child list. Finalize releases that list and the counters, then sends the destroy without
 * awaiting a reply.
 */
#include "flumen/api/IGMPProtocol.h"

#include "flumen/communication/IGMPCommands.h"
#include "flumen/api/IGMPMemberSession.h"
#include "flumen/api/IPv4Configuration.h"
#include "flumen/api/MulticastMembership.h"
#include "flumen/api/MulticastProtocolInfo.h"

namespace API {

namespace IGMPCC = Corvane::Communication::IGMP;

struct IGMPProtocol::Impl {
    IGMPProtocol& self;
    // Released after the sessions.
    Detail::CountersSlot<IGMPProtocolInfo> counters;
    // Declared after counters, so at destruction the sessions are released first and the counters
    // afterwards.
    ChildObjects<IGMPMemberSession> sessions;

    template <class Session>
    Session* Add(IGMPCC::Version version, const std::string& group) {
        return Detail::AddMembershipSession<IGMPCC::CreateSession, Session, Corvane::IPv4Address>(self, sessions,
                                                                                                version, group);
    }
};

// The create command runs while the bases are built; if it throws, construction fails before the
// Impl exists.
IGMPProtocol::IGMPProtocol(IPv4Configuration& configuration)
    : AbstractObject(configuration, "IGMPProtocol"),
      ClientObject<IGMPProtocol>(configuration.getClient(), configuration.send<IGMPCC::Create>()),
      impl_(new Impl{*this, {}, {}}) {}

IGMPProtocol::~IGMPProtocol() = default;

bool IGMPProtocol::Initialize() { return AbstractObject::Initialize(); }

// Resetting the Impl first releases the sessions and counters before the protocol's own destroy is
// sent.
bool IGMPProtocol::Finalize() {
    impl_.reset();
    getClient().send_no_return<IGMPCC::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

IGMPv1MemberSession* IGMPProtocol::SessionV1Add(const std::string& group) {
    return impl_->Add<IGMPv1MemberSession>(IGMPCC::Version::V1, group);
}

IGMPv2MemberSession* IGMPProtocol::SessionV2Add(const std::string& group) {
    return impl_->Add<IGMPv2MemberSession>(IGMPCC::Version::V2, group);
}

IGMPv3MemberSession* IGMPProtocol::SessionV3Add(const std::string& group) {
    return impl_->Add<IGMPv3MemberSession>(IGMPCC::Version::V3, group);
}

std::vector<IGMPMemberSession*> IGMPProtocol::SessionGet() { return impl_->sessions.Get(); }

IGMPProtocolInfo* IGMPProtocol::ProtocolInfoGet() { return impl_->counters.Get(*this); }

void IGMPProtocol::ProtocolInfoDestroy(IGMPProtocolInfo& info) {
    impl_->counters.Destroy(info, "IGMPProtocol", "IGMPProtocolInfo");
}

// All three overloads remove from the same list, whichever version the session has.
void IGMPProtocol::SessionDestroy(IGMPv1MemberSession& session) { impl_->sessions.Remove(session); }
void IGMPProtocol::SessionDestroy(IGMPv2MemberSession& session) { impl_->sessions.Remove(session); }
void IGMPProtocol::SessionDestroy(IGMPv3MemberSession& session) { impl_->sessions.Remove(session); }

}  // namespace API
