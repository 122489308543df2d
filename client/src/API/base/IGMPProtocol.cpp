#include "IGMPProtocol.h"

#include "ChildObjects.h"
#include "CountersSlot.h"
#include "MulticastProtocolInfo.h"
#include "Corvane/Communication/IGMPCommands.h"
#include "IGMPMemberSession.h"
#include "IPv4Configuration.h"

namespace API {

namespace IGMPCC = Corvane::Communication::IGMP;

struct IGMPProtocol::Impl {
    IGMPProtocol& self;
    // Released after the sessions.
    Detail::CountersSlot<IGMPProtocolInfo> counters;
    ChildObjects<IGMPMemberSession> sessions;

    template <class Session>
    Session* Add(IGMPCC::Version version, const std::string& group) {
        const Corvane::IPv4Address address = Corvane::IPv4Address::FromString(group);
        const Corvane::RPC::RemoteId id =
            self.send<IGMPCC::CreateSession>(static_cast<std::int32_t>(version), address);
        auto* session = new Session(self, id, address);
        sessions.Add(session);
        return session;
    }
};

IGMPProtocol::IGMPProtocol(IPv4Configuration& configuration)
    : AbstractObject(configuration, "IGMPProtocol"),
      ClientObject<IGMPProtocol>(configuration.getClient(), configuration.send<IGMPCC::Create>()),
      impl_(new Impl{*this, {}, {}}) {}

IGMPProtocol::~IGMPProtocol() = default;

bool IGMPProtocol::Initialize() { return AbstractObject::Initialize(); }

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

void IGMPProtocol::SessionDestroy(IGMPv1MemberSession& session) { impl_->sessions.Remove(session); }
void IGMPProtocol::SessionDestroy(IGMPv2MemberSession& session) { impl_->sessions.Remove(session); }
void IGMPProtocol::SessionDestroy(IGMPv3MemberSession& session) { impl_->sessions.Remove(session); }

}  // namespace API
