/*
 * Runs a telnet client on the test server through a proxy. The base ClientObject sends CT::Create
 * before the constructor body runs. Impl then holds the port, the port's IP version, three cached
 * settings and the byte counters copied in by RefreshImpl. Other calls either go to the server or
 * read the cache. Finalize drops Impl before it destroys the server's client.
 */
#include "flumen/api/TelnetClient.h"

#include <optional>

#include "flumen/communication/RangedValue.h"
#include "flumen/communication/TCPCommands.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/address/IPv4Address.h"
#include "flumen/address/IPv6Address.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/TryInstantiate.h"

namespace API {

namespace CT = Corvane::Communication::Telnet::Client;

// State held behind the proxy; Finalize releases it.
struct TelnetClient::Impl {
    FlumenPort* port = nullptr;
    bool portIsIPv4 = true;
    mutable Detail::CachedSetting<std::string> remoteAddress{std::string()};  // "": not known, ask
    // No initial value: it stays unknown until it is set or read from the server.
    mutable Detail::CachedSetting<std::int32_t> remotePort;
    mutable Detail::CachedSetting<std::int32_t> localPort;
    // Copied only by RefreshImpl, so it stays 0 until the first refresh.
    std::int64_t rxBytes = 0;
    std::int64_t txBytes = 0;
};

TelnetClient::TelnetClient(FlumenPort& port)
    : AbstractObject(port, "TelnetClient"),
      ClientObject<TelnetClient>(port.getClient(), port.send<CT::Create>()) {
    // The remote client was already made by the base initializer, so a throw from here on would
    // leave it orphaned unless destroyed.
    try {
        impl_ = std::make_unique<Impl>();
        impl_->port = &port;
        // A port with no IPv4 layer is taken as IPv6, and RemoteAddressSet checks addresses
        // against that version. An error from reading the layer still destroys the remote client.
        impl_->portIsIPv4 = port.Layer3IPv4Get() != nullptr;
    } catch (...) {
        // The remote client exists already: it must not outlive its failed proxy.
        getClient().send_no_return<CT::Destroy>(getRemoteId());
        throw;
    }
}

TelnetClient::~TelnetClient() = default;

// Attributes read through the getters, so reading "RemoteAddress" or a port may ask the server,
// while the byte counters show the last refresh.
bool TelnetClient::Initialize() {
    RegisterAttribute("RemoteAddress", &TelnetClient::RemoteAddressGet);
    RegisterAttribute("RemotePort", &TelnetClient::RemotePortGet);
    RegisterAttribute("LocalPort", &TelnetClient::LocalPortGet);
    RegisterAttribute("RxBytes", &TelnetClient::RxBytesGet);
    RegisterAttribute("TxBytes", &TelnetClient::TxBytesGet);
    return AbstractObject::Initialize();
}

// Impl goes first, so the cached settings and port pointer are gone before the server-side client
// is destroyed. Destroy is not waited for.
bool TelnetClient::Finalize() {
    impl_.reset();
    getClient().send_no_return<CT::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

// A single round trip fetches both counters, and both fields are written only after it succeeds.
void TelnetClient::RefreshImpl() {
    const auto [rx, tx] = send<CT::GetByteCounters>();
    impl_->rxBytes = rx;
    impl_->txBytes = tx;
}

FlumenPort* TelnetClient::PortGet() const { return impl_->port; }

// The address is checked locally against the port's IP version, so a bad literal is never sent or
// cached.
void TelnetClient::RemoteAddressSet(const std::string& address) {
    if (impl_->portIsIPv4) {
        if (!Corvane::IPv4Address::IsValidAddress(address)) throw PrivateExceptions::BadIPv4Address(address);
    } else if (!Corvane::IPv6Address::IsValidAddress(address)) {
        throw PrivateExceptions::BadIPv6Address(address);
    }
    impl_->remoteAddress.Set<CT::SetRemoteAddress>(*this, address);
}

std::string TelnetClient::RemoteAddressGet() const { return impl_->remoteAddress.Get<CT::GetRemoteAddress>(*this); }

void TelnetClient::RemotePortSet(std::int32_t port) {
    // Values below 1 raise here, before anything is sent or cached. For example, 0 is refused and
    // 23 passes.
    const std::int32_t checked = try_instantiate<Corvane::Communication::PositiveInt32>(*impl_->port->ServerGet(), port);
    impl_->remotePort.Set<CT::SetRemotePort>(*this, checked);
}

std::int32_t TelnetClient::RemotePortGet() const { return impl_->remotePort.Get<CT::GetRemotePort>(*this); }

void TelnetClient::LocalPortSet(std::int32_t port) {
    const std::int32_t checked = try_instantiate<Corvane::Communication::PositiveInt32>(*impl_->port->ServerGet(), port);
    impl_->localPort.Set<CT::SetLocalPort>(*this, checked);
}

std::int32_t TelnetClient::LocalPortGet() const { return impl_->localPort.Get<CT::GetLocalPort>(*this); }

void TelnetClient::Open() { send<CT::Open>(); }

void TelnetClient::Send(const std::string& data) { send<CT::Send>(data); }

std::string TelnetClient::Receive() const { return send<CT::Receive>(); }

// Does not wait for a reply, so a server-side failure never reaches the caller.
void TelnetClient::Close() { getClient().send_no_return<CT::Close>(getRemoteId()); }

TCPConnectionState TelnetClient::ConnectionStateGet() const {
    // The server's integer is cast directly, with no range check.
    return static_cast<TCPConnectionState>(send<CT::GetConnectionState>());
}

std::int64_t TelnetClient::RxBytesGet() const { return impl_->rxBytes; }

std::int64_t TelnetClient::TxBytesGet() const { return impl_->txBytes; }

}  // namespace API
