/*
 * Implements the IPv6 echo session, the twin of the IPv4 one with hop limit and traffic class.
 * Unlike the IPv4 session, it creates its own server side while its ClientObject base is built.
 * Setters send through KeptSetting members and getters read only the kept values. The session
 * information is made lazily and released in Finalize before the waiting destroy command.
 */
#include "flumen/api/ICMPv6EchoSession.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/ICMPCommands.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/ICMPv6EchoSessionInfo.h"
#include "flumen/api/ICMPv6Protocol.h"
#include "flumen/address/IPv6Address.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;
namespace V6 = CC::ICMPv6;

namespace {

// Runs inside the constructor's base initializer, before impl_ exists, so it may use only the
// protocol and the port.
Corvane::RPC::RemoteId CreateEchoSession(ICMPv6Protocol& protocol, int identifier) {
    FlumenPort& port = protocol.PortGet();
    return port.getClient().send<V6::CreateSession>(port.getRemoteId(), std::int32_t{identifier});
}

}  // namespace

// The member order matters: the constructor's aggregate list follows it, with identifier last.
struct ICMPv6EchoSession::Impl {
    std::optional<ChildObject<ICMPv6EchoSessionInfo>> sessionInfo;
    ICMPv6Protocol& protocol;
    Detail::KeptSetting<std::string> remoteAddress;
    Detail::KeptSetting<int> dataSize{56};
    Detail::KeptSetting<long long> echoLoopInterval{1000000000};
    Detail::KeptSetting<long long> echoLoopCount{std::numeric_limits<long long>::max()};
    Detail::KeptSetting<int> hopLimit{128};
    Detail::KeptSetting<int> trafficClass{0};
    int identifier;
};

// The remote id is the result of the create send, so a failed creation throws before any member is
// built and leaves no local object.
ICMPv6EchoSession::ICMPv6EchoSession(ICMPv6Protocol& protocol, int identifier)
    : AbstractObject(protocol, "ICMPv6EchoSession"),
      Corvane::RPC::ClientObject<ICMPv6EchoSession>(protocol.PortGet().getClient(),
                                                    CreateEchoSession(protocol, identifier)),
      impl_(new Impl{std::nullopt, protocol, {}, 56, 1000000000, std::numeric_limits<long long>::max(), 128, 0,
                     identifier}) {}

ICMPv6EchoSession::~ICMPv6EchoSession() = default;

// The traffic class and remote address are not sent, so the server keeps its own until their
// setters run.
bool ICMPv6EchoSession::Initialize() {
    send<V6::SetDataSize>(std::int32_t{impl_->dataSize.Get()});
    send<V6::SetEchoLoopCount>(std::int64_t{impl_->echoLoopCount.Get()});
    send<V6::SetEchoLoopInterval>(std::int64_t{impl_->echoLoopInterval.Get()});
    send<V6::SetHopLimit>(std::int32_t{impl_->hopLimit.Get()});
    RegisterAttribute("PacketSize", &ICMPv6EchoSession::DataSizeGet);
    RegisterAttribute("Remote Address", &ICMPv6EchoSession::RemoteAddressGet);
    return AbstractObject::Initialize();
}

bool ICMPv6EchoSession::Finalize() {
    // The session information dies first. The destroy then uses only the ClientObject base,
    // because impl_ is null from here on.
    impl_.reset();
    // This send waits; if it throws, AbstractObject::Finalize below is not reached.
    send<V6::DestroySession>();
    return AbstractObject::Finalize();
}

// Nothing to fetch for the session itself; its counters are refreshed through SessionInfoGet.
void ICMPv6EchoSession::RefreshImpl() {}

void ICMPv6EchoSession::RemoteAddressSet(const std::string& address) {
    // Checked before sending, so a rejected text leaves the kept address as it was.
    if (!Corvane::IPv6Address::IsValidAddress(address)) throw PrivateExceptions::BadIPAddress(address);
    impl_->remoteAddress.Set<V6::SetDestinationIP>(*this, address);
}

std::string ICMPv6EchoSession::RemoteAddressGet() const { return impl_->remoteAddress.Get(); }

void ICMPv6EchoSession::DataSizeSet(int size) {
    impl_->dataSize.Set<V6::SetDataSize>(*this, std::int32_t{size});
}

int ICMPv6EchoSession::DataSizeGet() const { return impl_->dataSize.Get(); }

void ICMPv6EchoSession::HopLimitSet(int hopLimit) {
    impl_->hopLimit.Set<V6::SetHopLimit>(*this, std::int32_t{hopLimit});
}

int ICMPv6EchoSession::HopLimitGet() const { return impl_->hopLimit.Get(); }

void ICMPv6EchoSession::TrafficClassSet(int trafficClass) {
    impl_->trafficClass.Set<V6::SetTrafficClass>(*this, std::int32_t{trafficClass});
}

int ICMPv6EchoSession::TrafficClassGet() const { return impl_->trafficClass.Get(); }

void ICMPv6EchoSession::EchoLoopIntervalSet(long long interval) {
    impl_->echoLoopInterval.Set<V6::SetEchoLoopInterval>(*this, std::int64_t{interval});
}

long long ICMPv6EchoSession::EchoLoopIntervalGet() const { return impl_->echoLoopInterval.Get(); }

void ICMPv6EchoSession::EchoLoopCountSet(long long count) {
    impl_->echoLoopCount.Set<V6::SetEchoLoopCount>(*this, std::int64_t{count});
}

long long ICMPv6EchoSession::EchoLoopCountGet() const { return impl_->echoLoopCount.Get(); }

// Fixed at construction; it is the value sent with the create command.
int ICMPv6EchoSession::IdentifierGet() const { return impl_->identifier; }

void ICMPv6EchoSession::EchoRequestSend() { send<V6::SendEchoRequest>(); }

void ICMPv6EchoSession::EchoStatisticsClear() { send<V6::ClearStats>(); }

void ICMPv6EchoSession::EchoLoopStart() { send<V6::StartEchoLoop>(); }

void ICMPv6EchoSession::EchoLoopStop() { send<V6::StopEchoLoop>(); }

ICMPv6EchoSessionInfo* ICMPv6EchoSession::SessionInfoGet() {
    // A throw from the first snapshot skips emplace, so the optional stays empty and the next call
    // retries.
    if (!impl_->sessionInfo) impl_->sessionInfo.emplace(new ICMPv6EchoSessionInfo(*this));
    return impl_->sessionInfo->Get();
}

ICMPv6Protocol& ICMPv6EchoSession::GetICMPv6Protocol() { return impl_->protocol; }

// The const overload lets const code reach the protocol without a cast.
const ICMPv6Protocol& ICMPv6EchoSession::GetICMPv6Protocol() const { return impl_->protocol; }

}  // namespace API
