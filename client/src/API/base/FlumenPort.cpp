/*
 * Implements the port proxy, whose calls go to the server through the interface's connection under
 * the port's remote id. Construction creates the server port before the private state. Finalize
 * releases that state, and with it every child, before it destroys the server port. The private
 * Impl keeps one slot or list per child kind, and its member order sets the order in which
 * children are released. Layer 2.5 and layer 3 objects can be made only once a layer 2 exists, and
 * every capability query passes through Impl::BuiltCapabilities.
 */
#include "flumen/api/FlumenPort.h"

#include <optional>

#include "flumen/api/CapabilityBuilder.h"
#include "flumen/api/CaptureRawPacket.h"
#include "flumen/api/ChildObject.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/communication/PortCommands.h"
#include "flumen/api/EthernetConfiguration.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/FlumenPortResultHistory.h"
#include "flumen/api/FlumenPortResultSnapshot.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/FlumenServerServiceInfo.h"
#include "flumen/api/IPv4Configuration.h"
#include "flumen/api/IPv6Configuration.h"
#include "flumen/api/Layer3Configuration.h"
#include "flumen/api/PPPoEClient.h"
#include "flumen/api/PhysicalInterface.h"
#include "flumen/api/HTTPClient.h"
#include "flumen/api/HTTPMultiClient.h"
#include "flumen/api/HTTPMultiServer.h"
#include "flumen/api/HTTPServer.h"
#include "flumen/api/LatencyBasic.h"
#include "flumen/api/LatencyDistribution.h"
#include "flumen/api/OutOfSequence.h"
#include "flumen/api/Stream.h"
#include "flumen/api/TriggerBasic.h"
#include "flumen/api/TriggerSizeDistribution.h"
#include "flumen/api/TCPTunnel.h"
#include "flumen/api/TelnetClient.h"
#include "flumen/api/RTCPProtocol.h"
#include "flumen/api/RTPProtocol.h"
#include "flumen/api/Utils.h"
#include "flumen/api/VLANTag.h"

namespace API {

namespace CC = Corvane::Communication;

struct FlumenPort::Impl {
    // Both references stay bound for the Impl's whole life; the port owns the Impl through impl_,
    // so the port outlives it.
    Impl(FlumenPort& port, FlumenInterface& interface) : port(port), interface(interface) {}

    // The local halves of ResultClear: the history, then the snapshot, for
    // the result objects that exist.
    void ClearLocalResults() {
        // Neither result object is created here, so a ResultClear before any ResultGet or
        // ResultHistoryGet touches only the server counters.
        if (resultHistory) (*resultHistory)->Clear();
        if (resultSnapshot) (*resultSnapshot)->Clear();
    }

    // The layer 3 of family T (made by T(port), which may ask the server);
    // layer 2 comes first, and there is one layer 3 of either family.
    template <class T>
    T* SetLayer3() {
        // The layer 2 check comes first, so a port with neither layer reports Layer2NotSet and
        // never a layer 3 error.
        if (!layer2) throw PrivateExceptions::Layer2NotSet();
        if (layer3) throw PrivateExceptions::Layer3AlreadySet();
        // The object is built before the slot is filled, so if T's constructor throws, layer3
        // stays empty and a later Set may try again.
        ChildObject<Layer3Configuration> handle(new T(port));
        layer3 = handle;
        // The handle holds the T just made, so the downcast from Layer3Configuration is exact.
        return static_cast<T*>(handle.Get());
    }
    // The layer 3 as family T, or null when it is of the other family.
    template <class T>
    T* GetLayer3() const {
        if (!layer3) throw PrivateExceptions::Layer3NotSet();
        // dynamic_cast yields null when the stored layer 3 is of the other family; for example,
        // Layer3IPv4Get on a port whose layer 3 came from Layer3IPv6Set returns null.
        return dynamic_cast<T*>(layer3->Get());
    }
    // A layer 2.5 object of kind T added to `list`; needs layer 2.
    template <class T>
    T* AddLayer25(ChildObjects<T>& list) {
        if (!layer2) throw PrivateExceptions::Layer2NotSet();
        // The check comes before construction, so without a layer 2 no T is created at all.
        return list.Add(new T(port));
    }

    // What a capability build asks of the port: its server's version and
    // series and the type of its physical interface.
    Detail::PortCapabilities::Sources CapabilitySources() const {
        // The three values are passed as callables and not fetched here, so the server and the
        // physical interface are asked only when Build calls them.
        FlumenPort& self = port;
        return {[&self] { return self.ServerGet()->ServiceInfoGet()->VersionGet(); },
                [&self] { return self.ServerGet()->ServiceInfoGet()->SeriesGet(); },
                [&self] {
                    // The physical interface type is handed over as a plain 32-bit integer.
                    return static_cast<std::int32_t>(self.GetFlumenInterface().GetPhysicalInterface().TypeGet());
                }};
    }
    Detail::PortCapabilities& BuiltCapabilities() {
        // Every capability query goes through this call, so any one of them may be the first and
        // bear the cost of the build.
        capabilities.Build(port, port, CapabilitySources());
        return capabilities;
    }

    FlumenPort& port;
    FlumenInterface& interface;

    // The children, one member per kind, in this order of kinds:
    //   result snapshot, result history,
    //   layer 2 configuration, VLAN tags, PPPoE clients, layer 3 configuration,
    //   HTTP servers, HTTP clients, multi-session HTTP clients and servers,
    //   RTP sessions, RTCP sessions, telnet clients, TCP tunnels, transmit streams,
    //   basic latency, latency distribution and out-of-sequence receivers,
    //   basic and size-distribution triggers,
    //   captures,
    //   transported capability list, capability objects.
    // Members go in reverse order, so the port releases its capabilities
    // first and its result snapshot last: a kind that joins the port takes its
    // place in this list.
    std::optional<ChildObject<FlumenPortResultSnapshot>> resultSnapshot;
    // The result objects are made lazily by ResultGet and ResultHistoryGet, so each slot is empty
    // until its first use.
    std::optional<ChildObject<FlumenPortResultHistory>> resultHistory;
    // The layer 2 and layer 3 slots are filled at most once and stay full until Finalize; each Set
    // method throws when its slot is already full.
    std::optional<ChildObject<Layer2Configuration>> layer2;
    ChildObjects<VLANTag> vlanTags;
    ChildObjects<PPPoEClient> pppoeClients;
    std::optional<ChildObject<Layer3Configuration>> layer3;
    ChildObjects<Stream> txStreams;
    ChildObjects<HTTPServer> httpServers;
    ChildObjects<HTTPClient> httpClients;
    ChildObjects<HTTPMultiClient> httpMultiClients;
    ChildObjects<HTTPMultiServer> httpMultiServers;
    ChildObjects<RTPProtocol> rtpSessions;
    ChildObjects<RTCPProtocol> rtcpSessions;
    ChildObjects<LatencyBasic> latencyBasics;
    ChildObjects<LatencyDistribution> latencyDistributions;
    ChildObjects<OutOfSequence> outOfSequenceReceivers;
    ChildObjects<TriggerBasic> basicTriggers;
    ChildObjects<TriggerSizeDistribution> sizeDistributionTriggers;
    ChildObjects<TelnetClient> telnetClients;
    ChildObjects<TCPTunnel> tunnels;
    ChildObjects<CaptureRawPacket> captures;
    // The transported capability list and the capability objects.
    Detail::PortCapabilities capabilities;
};

namespace {

// Runs while the ClientObject base is being built, before impl_ exists. Its result is the remote
// id that the port uses for every later send.
Corvane::RPC::RemoteId CreateRemotePort(const FlumenInterface& interface) {
    return interface.send<CC::Port::Create>(IdentifyUser());
}

}  // namespace

// AbstractObject is built first and registers the port under the interface. ClientObject is built
// next and sends the create request, so if that request fails there is no remote port to clean up.
FlumenPort::FlumenPort(FlumenInterface& interface)
    : AbstractObject(interface, "FlumenPort"),
      Corvane::RPC::ClientObject<FlumenPort>(interface.getClient(), CreateRemotePort(interface)) {
    // The server port exists by the time this runs, so a failure here has to undo it. The original
    // exception is the one that leaves the constructor.
    try {
        impl_ = std::make_unique<Impl>(*this, interface);
    } catch (...) {
        // The remote port exists already: it must not outlive its failed proxy.
        getClient().send_no_return<CC::Port::Destroy>(getRemoteId());
        throw;
    }
}

// Defined here, where Impl is a complete type, because std::unique_ptr<Impl> needs the full type
// to delete it.
FlumenPort::~FlumenPort() = default;

bool FlumenPort::Initialize() {
    // The two MDL getters each send a request, so every read of those attributes goes to the
    // server.
    RegisterAttribute("Name", &FlumenPort::InterfaceNameGet);
    RegisterAttribute("MDL", &FlumenPort::MDLGet);
    RegisterAttribute("Maximum MDL", &FlumenPort::MDLMaximumGet);
    // Ends with the base version, which only returns true.
    return AbstractObject::Initialize();
}

bool FlumenPort::Finalize() {
    // Detached first: a child that reaches back into the port while it is
    // released finds no children left instead of a half-destroyed list.
    std::unique_ptr<Impl> impl = std::move(impl_);
    // Resetting the local copy destroys the Impl's members in reverse declaration order, which
    // releases every child before the server port is destroyed.
    impl.reset();
    // Sent without waiting for a reply. From here on impl_ is null, and among the port's methods
    // only the Remove ones check for that.
    getClient().send_no_return<CC::Port::Destroy>(getRemoteId());
    return AbstractObject::Finalize();
}

// Reaches the interface through the Impl, so it needs impl_ to be set.
FlumenInterface& FlumenPort::GetFlumenInterface() { return impl_->interface; }

// The pointer is taken from a reference, so it is never null.
FlumenServer* FlumenPort::ServerGet() { return &impl_->interface.GetPhysicalInterface().GetFlumenServer(); }

std::string FlumenPort::InterfaceNameGet() const { return impl_->interface.NameGet(); }

std::int64_t FlumenPort::InterfaceSpeedGet() const { return impl_->interface.SpeedGet(); }

std::int64_t FlumenPort::InterfaceSwitchIdGet() const { return impl_->interface.SwitchIdGet(); }

// Each call is a request to the server; nothing is cached on the port.
std::uint32_t FlumenPort::MDLGet() const { return static_cast<std::uint32_t>(send<CC::Port::GetMDL>()); }

std::uint32_t FlumenPort::MDLMaximumGet() const {
    return static_cast<std::uint32_t>(send<CC::Port::GetMaximumMDL>());
}

void FlumenPort::MDLSet(std::uint32_t mdl) { send<CC::Port::SetMDL>(static_cast<std::int32_t>(mdl)); }

// Start and Stop each send a single command to the server port; no child is visited here.
void FlumenPort::Start() { send<CC::Port::Start>(); }

void FlumenPort::Stop() { send<CC::Port::Stop>(); }

FlumenPortResultSnapshot* FlumenPort::ResultGet() {
    // If the snapshot's constructor throws, emplace is never reached, the slot stays empty and the
    // next call builds it again. Once it exists, every call returns the same object.
    if (!impl_->resultSnapshot) impl_->resultSnapshot.emplace(new FlumenPortResultSnapshot(*this));
    return impl_->resultSnapshot->Get();
}

FlumenPortResultHistory* FlumenPort::ResultHistoryGet() {
    // Follows the same pattern as ResultGet: created on the first call and kept in its slot until
    // Finalize.
    if (!impl_->resultHistory) impl_->resultHistory.emplace(new FlumenPortResultHistory(*this));
    return impl_->resultHistory->Get();
}

void FlumenPort::ResultClear() {
    // The local objects are cleared before the server reset, so if the reset fails they stay
    // cleared while the server keeps its counters.
    impl_->ClearLocalResults();
    send<CC::Port::ResetCounters>();
}

// The pointers lead to capability objects that the Impl holds; as its last member, those are
// released first in Finalize.
std::vector<Capability*> FlumenPort::CapabilityListGet() const { return impl_->BuiltCapabilities().ListGet(); }

Capability* FlumenPort::CapabilityGetByName(const std::string& name) const {
    return impl_->BuiltCapabilities().GetByName(name);
}

bool FlumenPort::CapabilityIsSupported(const std::string& name) const {
    // An UnsupportedConfig anywhere in the look-up, the build included, means no.
    try {
        // Only UnsupportedConfig is turned into false; any other exception type passes to the
        // caller.
        return impl_->BuiltCapabilities().IsSupported(name);
    } catch (const PrivateExceptions::UnsupportedConfig&) {
        return false;
    }
}

EthernetConfiguration* FlumenPort::Layer2EthIISet() {
    // The handle is made before the slot is filled, so a throwing EthernetConfiguration
    // constructor leaves layer 2 unset.
    if (impl_->layer2) throw PrivateExceptions::Layer2AlreadySet();
    ChildObject<Layer2Configuration> handle(new EthernetConfiguration(this));
    impl_->layer2 = handle;
    return static_cast<EthernetConfiguration*>(handle.Get());
}

EthernetConfiguration* FlumenPort::Layer2EthIIGet() {
    if (!impl_->layer2) throw PrivateExceptions::Layer2NotSet();
    // The slot can hold any Layer2Configuration, so the cast checks that it is Ethernet before
    // returning it.
    auto* ethernet = dynamic_cast<EthernetConfiguration*>(impl_->layer2->Get());
    if (!ethernet) throw PrivateExceptions::Layer2EthIINotSet();
    return ethernet;
}

// The stream is constructed before Add sees it, so a throwing constructor means nothing is added.
Stream* FlumenPort::TxStreamAdd() { return impl_->txStreams.Add(new Stream(*this)); }

std::vector<Stream*> FlumenPort::TxStreamGet() { return impl_->txStreams.Get(); }

void FlumenPort::TxStreamRemove(Stream& stream) {
    // impl_ is null during and after Finalize, so a child that removes itself while being
    // released, or any later call, does nothing instead of dereferencing null. Every Remove below
    // follows this pattern.
    if (impl_) impl_->txStreams.Remove(stream);
}

HTTPClient* FlumenPort::ProtocolHttpClientAdd() { return impl_->httpClients.Add(new HTTPClient(*this)); }

std::vector<HTTPClient*> FlumenPort::ProtocolHttpClientGet() { return impl_->httpClients.Get(); }

void FlumenPort::ProtocolHttpClientRemove(HTTPClient& client) {
    if (impl_) impl_->httpClients.Remove(client);
}

HTTPServer* FlumenPort::ProtocolHttpServerAdd() { return impl_->httpServers.Add(new HTTPServer(*this)); }

std::vector<HTTPServer*> FlumenPort::ProtocolHttpServerGet() { return impl_->httpServers.Get(); }

void FlumenPort::ProtocolHttpServerRemove(HTTPServer& server) {
    if (impl_) impl_->httpServers.Remove(server);
}

HTTPMultiServer* FlumenPort::ProtocolHttpMultiServerAdd() {
    return impl_->httpMultiServers.Add(new HTTPMultiServer(*this));
}

std::vector<HTTPMultiServer*> FlumenPort::ProtocolHttpMultiServerGet() { return impl_->httpMultiServers.Get(); }

void FlumenPort::ProtocolHttpMultiServerRemove(HTTPMultiServer& server) {
    if (impl_) impl_->httpMultiServers.Remove(server);
}

HTTPMultiClient* FlumenPort::ProtocolHttpMultiClientAdd() {
    return impl_->httpMultiClients.Add(new HTTPMultiClient(*this));
}

std::vector<HTTPMultiClient*> FlumenPort::ProtocolHttpMultiClientGet() { return impl_->httpMultiClients.Get(); }

void FlumenPort::ProtocolHttpMultiClientRemove(HTTPMultiClient& client) {
    if (impl_) impl_->httpMultiClients.Remove(client);
}

RTPProtocol* FlumenPort::ProtocolRtpAdd() { return impl_->rtpSessions.Add(new RTPProtocol(*this)); }

std::vector<RTPProtocol*> FlumenPort::ProtocolRtpGet() { return impl_->rtpSessions.Get(); }

void FlumenPort::ProtocolRtpRemove(RTPProtocol& session) {
    if (impl_) impl_->rtpSessions.Remove(session);
}

RTCPProtocol* FlumenPort::ProtocolRtcpAdd() { return impl_->rtcpSessions.Add(new RTCPProtocol(*this)); }

std::vector<RTCPProtocol*> FlumenPort::ProtocolRtcpGet() { return impl_->rtcpSessions.Get(); }

void FlumenPort::ProtocolRtcpRemove(RTCPProtocol& session) {
    if (impl_) impl_->rtcpSessions.Remove(session);
}

// The receivers are constructed with the port alone; nothing here checks for a layer 2 or a layer
// 3.
LatencyBasic* FlumenPort::RxLatencyBasicAdd() { return impl_->latencyBasics.Add(new LatencyBasic(*this)); }

std::vector<LatencyBasic*> FlumenPort::RxLatencyBasicGet() { return impl_->latencyBasics.Get(); }

void FlumenPort::RxLatencyBasicRemove(LatencyBasic& analyser) {
    if (impl_) impl_->latencyBasics.Remove(analyser);
}

LatencyDistribution* FlumenPort::RxLatencyDistributionAdd() {
    return impl_->latencyDistributions.Add(new LatencyDistribution(*this));
}

std::vector<LatencyDistribution*> FlumenPort::RxLatencyDistributionGet() { return impl_->latencyDistributions.Get(); }

void FlumenPort::RxLatencyDistributionRemove(LatencyDistribution& analyser) {
    if (impl_) impl_->latencyDistributions.Remove(analyser);
}

TriggerBasic* FlumenPort::RxTriggerBasicAdd() { return impl_->basicTriggers.Add(new TriggerBasic(*this)); }

std::vector<TriggerBasic*> FlumenPort::RxTriggerBasicGet() { return impl_->basicTriggers.Get(); }

void FlumenPort::RxTriggerBasicRemove(TriggerBasic& trigger) {
    if (impl_) impl_->basicTriggers.Remove(trigger);
}

TriggerSizeDistribution* FlumenPort::RxTriggerSizeDistributionAdd() {
    return impl_->sizeDistributionTriggers.Add(new TriggerSizeDistribution(*this));
}

std::vector<TriggerSizeDistribution*> FlumenPort::RxTriggerSizeDistributionGet() {
    return impl_->sizeDistributionTriggers.Get();
}

void FlumenPort::RxTriggerSizeDistributionRemove(TriggerSizeDistribution& trigger) {
    if (impl_) impl_->sizeDistributionTriggers.Remove(trigger);
}

OutOfSequence* FlumenPort::RxOutOfSequenceBasicAdd() {
    return impl_->outOfSequenceReceivers.Add(new OutOfSequence(*this));
}

std::vector<OutOfSequence*> FlumenPort::RxOutOfSequenceBasicGet() { return impl_->outOfSequenceReceivers.Get(); }

void FlumenPort::RxOutOfSequenceBasicRemove(OutOfSequence& analyser) {
    if (impl_) impl_->outOfSequenceReceivers.Remove(analyser);
}

TCPTunnel* FlumenPort::TunnelTcpAdd() { return impl_->tunnels.Add(new TCPTunnel(*this)); }

std::vector<TCPTunnel*> FlumenPort::TunnelTcpGet() { return impl_->tunnels.Get(); }

void FlumenPort::TunnelTcpRemove(TCPTunnel& tunnel) {
    if (impl_) impl_->tunnels.Remove(tunnel);
}

TelnetClient* FlumenPort::ProtocolTelnetClientAdd() { return impl_->telnetClients.Add(new TelnetClient(*this)); }

std::vector<TelnetClient*> FlumenPort::ProtocolTelnetClientGet() { return impl_->telnetClients.Get(); }

void FlumenPort::ProtocolTelnetClientRemove(TelnetClient& client) {
    if (impl_) impl_->telnetClients.Remove(client);
}

CaptureRawPacket* FlumenPort::RxCaptureBasicAdd() { return impl_->captures.Add(new CaptureRawPacket(*this)); }

std::vector<CaptureRawPacket*> FlumenPort::RxCaptureBasicGet() { return impl_->captures.Get(); }

void FlumenPort::RxCaptureBasicRemove(CaptureRawPacket& capture) {
    if (impl_) impl_->captures.Remove(capture);
}

// Goes through AddLayer25, so unlike the plain Add methods it throws Layer2NotSet before anything
// is created.
VLANTag* FlumenPort::Layer25VlanAdd() { return impl_->AddLayer25(impl_->vlanTags); }

std::vector<VLANTag*> FlumenPort::Layer25VlanGet() { return impl_->vlanTags.Get(); }

void FlumenPort::Layer25VlanRemove(VLANTag& tag) {
    if (impl_) impl_->vlanTags.Remove(tag);
}

PPPoEClient* FlumenPort::Layer25PPPoEAdd() { return impl_->AddLayer25(impl_->pppoeClients); }

std::vector<PPPoEClient*> FlumenPort::Layer25PPPoEGet() { return impl_->pppoeClients.Get(); }

void FlumenPort::Layer25PPPoERemove(PPPoEClient& client) {
    if (impl_) impl_->pppoeClients.Remove(client);
}

// Both families share the one layer3 slot, so after Layer3IPv4Set a call to Layer3IPv6Set throws
// Layer3AlreadySet.
IPv4Configuration* FlumenPort::Layer3IPv4Set() { return impl_->SetLayer3<IPv4Configuration>(); }

IPv6Configuration* FlumenPort::Layer3IPv6Set() { return impl_->SetLayer3<IPv6Configuration>(); }

// Asking for the wrong family returns null instead of throwing; for example, Layer3IPv6Get on an
// IPv4 port returns null.
IPv4Configuration* FlumenPort::Layer3IPv4Get() { return impl_->GetLayer3<IPv4Configuration>(); }

IPv6Configuration* FlumenPort::Layer3IPv6Get() { return impl_->GetLayer3<IPv6Configuration>(); }

}  // namespace API
