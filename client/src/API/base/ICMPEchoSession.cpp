/*
 * Implements the IPv4 echo session as a caching proxy over a server session that the protocol
 * already created and whose id it passes in. Initialize pushes the default settings, and each
 * setter sends its command through a KeptSetting. Getters and the registered attributes read only
 * those kept values, so reading costs no round trip. The session information is made lazily on the
 * first SessionInfoGet and owned through an optional ChildObject. Finalize drops all of this
 * before it sends the destroy command.
 */
#include "flumen/api/ICMPEchoSession.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "flumen/api/ChildObject.h"
#include "flumen/communication/ICMPCommands.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/ICMPEchoSessionInfo.h"
#include "flumen/api/ICMPProtocol.h"
#include "flumen/address/IPv4Address.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

namespace CC = Corvane::Communication;
namespace V4 = CC::ICMPv4;

struct ICMPEchoSession::Impl {
    // Empty until the first SessionInfoGet succeeds; it dies with the Impl in Finalize.
    std::optional<ChildObject<ICMPEchoSessionInfo>> sessionInfo;
    ICMPProtocol& protocol;
    int identifier;
    Detail::KeptSetting<std::string> remoteAddress;
    Detail::KeptSetting<int> dataSize{56};
    // Nanoseconds, so the default loop sends one request per second.
    Detail::KeptSetting<long long> echoLoopInterval{1000000000};
    Detail::KeptSetting<long long> echoLoopCount{std::numeric_limits<long long>::max()};
    Detail::KeptSetting<int> ttl{255};
    Detail::KeptSetting<int> typeOfService{0};
};

// Sends nothing. The aggregate lists only the first four members; the other settings take their
// default member initializers (56, one second, the largest long long, 255, 0).
ICMPEchoSession::ICMPEchoSession(ICMPProtocol& protocol, const Corvane::RPC::RemoteId& id, int identifier)
    : AbstractObject(protocol, "ICMPSession"),
      Corvane::RPC::ClientObject<ICMPEchoSession>(protocol.PortGet().getClient(), id),
      impl_(new Impl{std::nullopt, protocol, identifier, {}}) {}

ICMPEchoSession::~ICMPEchoSession() = default;

// The type of service and the remote address are not sent here, so the server keeps its own values
// for them until their setters run.
bool ICMPEchoSession::Initialize() {
    send<V4::SetDataSize>(std::int32_t{impl_->dataSize.Get()});
    send<V4::SetEchoLoopCount>(std::int64_t{impl_->echoLoopCount.Get()});
    send<V4::SetEchoLoopInterval>(std::int64_t{impl_->echoLoopInterval.Get()});
    send<V4::SetTTL>(std::int32_t{impl_->ttl.Get()});
    RegisterAttribute("PacketSize", &ICMPEchoSession::DataSizeGet);
    RegisterAttribute("DestinationIP", &ICMPEchoSession::RemoteAddressGet);
    return AbstractObject::Initialize();
}

// Resetting impl_ first releases the session information; after it no member of Impl may be
// touched. The destroy is therefore built from the ClientObject base's client and id only.
bool ICMPEchoSession::Finalize() {
    impl_.reset();
    getClient().send_no_return<V4::DestroySession>(getRemoteId());
    return AbstractObject::Finalize();
}

void ICMPEchoSession::RemoteAddressSet(const std::string& address) {
    // Checked before anything is sent, so a bad text leaves the kept address unchanged.
    if (!Corvane::IPv4Address::IsValidAddress(address)) throw PrivateExceptions::BadIPAddress(address);
    impl_->remoteAddress.Set<V4::SetDestinationIP>(*this, address);
}

std::string ICMPEchoSession::RemoteAddressGet() const { return impl_->remoteAddress.Get(); }

// Kept only once the server took it, so the getter never shows a refused size.
void ICMPEchoSession::DataSizeSet(int size) {
    impl_->dataSize.Set<V4::SetDataSize>(*this, std::int32_t{size});
}

int ICMPEchoSession::DataSizeGet() const { return impl_->dataSize.Get(); }

void ICMPEchoSession::TtlSet(int ttl) { impl_->ttl.Set<V4::SetTTL>(*this, std::int32_t{ttl}); }

int ICMPEchoSession::TtlGet() const { return impl_->ttl.Get(); }

// Declared const, yet it can set the value because impl_ is a pointer and constness does not pass
// through it.
void ICMPEchoSession::TypeOfServiceSet(int typeOfService) const {
    impl_->typeOfService.Set<V4::SetTypeOfService>(*this, std::int32_t{typeOfService});
}

int ICMPEchoSession::TypeOfServiceGet() const { return impl_->typeOfService.Get(); }

void ICMPEchoSession::EchoLoopIntervalSet(long long interval) {
    impl_->echoLoopInterval.Set<V4::SetEchoLoopInterval>(*this, std::int64_t{interval});
}

long long ICMPEchoSession::EchoLoopIntervalGet() const { return impl_->echoLoopInterval.Get(); }

void ICMPEchoSession::EchoLoopCountSet(long long count) {
    impl_->echoLoopCount.Set<V4::SetEchoLoopCount>(*this, std::int64_t{count});
}

long long ICMPEchoSession::EchoLoopCountGet() const { return impl_->echoLoopCount.Get(); }

// Fixed at construction; no command changes it afterwards.
int ICMPEchoSession::IdentifierGet() const { return impl_->identifier; }

// These four commands keep no client-side state; the loop and the counters live on the server.
void ICMPEchoSession::EchoRequestSend() { send<V4::SendEchoRequest>(); }

void ICMPEchoSession::EchoStatsClear() { send<V4::ClearStats>(); }

void ICMPEchoSession::EchoLoopStart() { send<V4::StartEchoLoop>(); }

void ICMPEchoSession::EchoLoopStop() { send<V4::StopEchoLoop>(); }

ICMPEchoSessionInfo* ICMPEchoSession::SessionInfoGet() {
    // If the first snapshot in the info constructor throws, emplace never runs and the optional
    // stays empty, so the next call tries again.
    if (!impl_->sessionInfo) impl_->sessionInfo.emplace(new ICMPEchoSessionInfo(*this));
    return impl_->sessionInfo->Get();
}

// Valid only until Finalize, which resets impl_.
ICMPProtocol& ICMPEchoSession::GetICMPProtocol() { return impl_->protocol; }

}  // namespace API
