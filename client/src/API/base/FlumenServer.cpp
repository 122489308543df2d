/*
 * Connects to one server and keeps its physical interfaces, users and service info as children of
 * a private Impl, which also owns the RPC client and the error translator. Construction opens the
 * client and records a set-up deadline; Initialize then reads the interfaces within what remains
 * of it and only afterwards hands the client to the translator. Interfaces are matched by MAC
 * address on every update, and new ones get a name numbered per type. Port, dump and monitor calls
 * resolve an interface by name and delegate to it, and bulk port start and stop first check that
 * every port belongs to this server.
 */
#include "flumen/api/FlumenServer.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <map>
#include <optional>

#include "flumen/api/AbstractRefreshableResult.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/rpc/Client.h"
#include "flumen/communication/ServerCommands.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenServerServiceInfo.h"
#include "flumen/api/InterfaceMonitor.h"
#include "flumen/api/LivePointers.h"
#include "flumen/logging/Logger.h"
#include "flumen/api/PacketDump.h"
#include "flumen/api/PhysicalInterface.h"
#include "flumen/api/RemoteErrorTranslator.h"
#include "flumen/api/Schedule.h"
#include "flumen/api/User.h"

namespace API {

namespace CC = Corvane::Communication;
using Corvane::Communication::Server::PhysicalInterfaceDescriptor;

namespace {

// The physical interface types that a connection knows how to name, by the
// type text a server reports (compared exactly).
enum class InterfaceTypeEnum { Trunk, NonTrunk, USB };

// The lookup is exact and case-sensitive: "Trunk" or "usb " gives nullopt.
std::optional<InterfaceTypeEnum> ConvertToInterfaceTypeEnum(const std::string& text) {
    static const std::map<std::string, InterfaceTypeEnum> table = {
        {"trunk", InterfaceTypeEnum::Trunk},
        {"nontrunk", InterfaceTypeEnum::NonTrunk},
        {"usb", InterfaceTypeEnum::USB},
    };
    const auto entry = table.find(text);
    if (entry == table.end()) return std::nullopt;
    return entry->second;
}

std::string InterfaceTypeToString(const std::string& text) {
    // Only the three known texts pass through; any other text reads "unknown".
    return ConvertToInterfaceTypeEnum(text) ? text : "unknown";
}

// Whole seconds, rounded toward zero and kept within the client's range.
std::int32_t TimeoutSeconds(std::int64_t nanoseconds) {
    // Integer division truncates toward zero: 2.5e9 ns gives 2 and -1.5e9 ns gives -1.
    const std::int64_t seconds = nanoseconds / 1000000000;
    // The clamp keeps the cast from wrapping: 3e18 ns is 3e9 s and becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// When the set-up must be over: the client's own rule for its time-out.
std::chrono::steady_clock::time_point SetUpDeadline(std::int32_t seconds) {
    constexpr std::int32_t kClientDefaultSeconds = 10;
    // Zero or negative seconds fall back to 10, so a timeout of 0 gives a deadline 10 s from now.
    return std::chrono::steady_clock::now() + std::chrono::seconds(seconds > 0 ? seconds : kClientDefaultSeconds);
}

}  // namespace

class FlumenServer::Impl {
public:
    // Members initialise in declaration order, so setUpDeadline is taken before client is
    // constructed and connecting counts against the set-up time.
    Impl(FlumenServer& self, Flumen& root, const std::string& host, int port, std::int64_t timeout)
        : server(self),
          root(root),
          host(host),
          port(port),
          translator(host),
          setUpDeadline(SetUpDeadline(TimeoutSeconds(timeout))),
          client(host, static_cast<std::uint16_t>(port), TimeoutSeconds(timeout)) {
        // Made once the client exists; ServiceInfoGet relies on this optional always being filled.
        serviceInfo.emplace(new FlumenServerServiceInfo(self, host, port));
    }

    // The first interface query, bounded by what is left of the set-up time.
    void ReadFirstInterfaces() {
        // Sent asynchronously so that the wait can be bounded by the deadline rather than by the
        // client's own time-out.
        auto reply = client.do_send_async<CC::Server::GetInterfaces>({});
        // If the deadline passes first, ConnectionTimeout is thrown for this host and port;
        // otherwise get() passes on any error the request raised.
        if (reply.wait_until(setUpDeadline) != std::future_status::ready)
            throw Corvane::RPC::Client::ConnectionTimeout(host, port);
        AddInterfaces(reply.get());
    }

    void AddInterfaces(const std::vector<PhysicalInterfaceDescriptor>& records) {
        for (const PhysicalInterfaceDescriptor& record : records) {
            // A known MAC address updates the existing object in place, so repeated queries
            // neither duplicate an interface nor rename it.
            if (PhysicalInterface* known = FindByMacAddress(record.getMACAddress())) {
                known->updateDescriptor(record);
                continue;
            }
            const std::string& typeText = record.getInterfaceType();
            const std::optional<InterfaceTypeEnum> type = ConvertToInterfaceTypeEnum(typeText);
            // Unknown types are logged and skipped without taking a number from any counter.
            if (!type) {
                FLUMEN_LOG(ERROR) << "Failed to generate name for interface of type " << typeText << ". "
                                  << "Interface address: " << record.getMACAddress();
                FLUMEN_LOG(ERROR) << "Please update your client to use this interface.";
                continue;
            }
            // Pre-increment, so the first trunk becomes "trunk-1" and the second "trunk-2"; USB
            // interfaces are numbered separately as "usb-1" onward.
            const std::int32_t number = ++CounterOf(*type);
            const std::string name = InterfaceTypeToString(typeText) + "-" + std::to_string(number);
            physicalInterfaces.Add(new PhysicalInterface(server, record, name));
        }
    }

    PhysicalInterface* FindByMacAddress(const std::string& macAddress) const {
        // Linear scan over the current physical interfaces; the first match is returned.
        for (PhysicalInterface* physical : physicalInterfaces.Get())
            if (physical->MacAddressGet() == macAddress) return physical;
        return nullptr;
    }

    // USB breaks out of the switch to the return below, so each enumerator maps to its own counter
    // and a reference is always returned.
    std::int32_t& CounterOf(InterfaceTypeEnum type) {
        switch (type) {
            case InterfaceTypeEnum::Trunk:
                return trunkCount;
            case InterfaceTypeEnum::NonTrunk:
                return nonTrunkCount;
            case InterfaceTypeEnum::USB:
                break;
        }
        return usbCount;
    }

    // Releases the children before the connection closes (see Finalize).
    void Finalize() {
        // The translator lets go of the client first. The children and the service info follow,
        // while the client itself lives until Impl is destroyed.
        Detail::RemoteErrorTranslator::Finalize(client);
        users.Clear();
        physicalInterfaces.Clear();
        serviceInfo.reset();
    }

    FlumenServer& server;
    Flumen& root;
    const std::string host;
    const int port;
    Detail::RemoteErrorTranslator translator;
    // Physical interfaces named so far, per type; never decremented.
    std::int32_t nonTrunkCount = 0;
    std::int32_t trunkCount = 0;
    std::int32_t usbCount = 0;
    const std::chrono::steady_clock::time_point setUpDeadline;
    // Destroyed after the children below, which send through it.
    Corvane::RPC::Client client;
    ChildObjects<PhysicalInterface> physicalInterfaces;
    ChildObjects<User> users;
    std::optional<ChildObject<FlumenServerServiceInfo>> serviceInfo;
};

FlumenServer::FlumenServer(Flumen& root, const std::string& host, int port, std::int64_t timeout)
    : AbstractObject(root, "FlumenServer"), impl_(std::make_unique<Impl>(*this, root, host, port, timeout)) {
    FLUMEN_LOG(TRACE) << "Created FlumenServer " << static_cast<const void*>(this);
}

FlumenServer::~FlumenServer() {
    FLUMEN_LOG(TRACE) << "Destroyed FlumenServer " << static_cast<const void*>(this);
    // Destroys Impl and its client here, after the trace line. After Finalize, impl_ is already
    // null.
    impl_.reset();
}

bool FlumenServer::Initialize() {
    // If the base fails, no query is sent.
    if (!AbstractObject::Initialize()) return false;
    // A timeout or query error throws out of Initialize here.
    impl_->ReadFirstInterfaces();
    RegisterAttribute("Timestamp", &FlumenServer::TimestampGet);
    // Last: until here the connection's own errors reach ServerAdd untranslated.
    impl_->translator.Initialize<FlumenServerUnreachable>(impl_->client);
    return true;
}

bool FlumenServer::Finalize() {
    // impl_ is null after a first Finalize, so a second call goes straight to the base.
    if (impl_) {
        impl_->Finalize();
        impl_.reset();
    }
    return AbstractObject::Finalize();
}

// Synchronous, unlike the first read: bounded only by the client's own time-out, and merged by MAC
// address like the first.
void FlumenServer::Update() { impl_->AddInterfaces(impl_->client.send<CC::Server::GetInterfaces>()); }

// serviceInfo is always emplaced in Impl's constructor, so the optional is dereferenced without a
// check.
FlumenServerServiceInfo* FlumenServer::ServiceInfoGet() { return impl_->serviceInfo->Get(); }

Corvane::RPC::Client& FlumenServer::getClient() const { return impl_->client; }

Detail::ClientOwnerKind FlumenServer::ClientOwnerKindGet() const { return Detail::ClientOwnerKind::FlumenServer; }

void FlumenServer::HandleError(const Corvane::RPC::Exception& error) {
    // Rethrows the error, translated by the translator.
    impl_->translator.translate_and_rethrow_rpc_exception(error);
}

FlumenInterface* FlumenServer::InterfaceGetByName(const std::string& name) {
    const std::vector<FlumenInterface*> found = GetChildrenByType<FlumenInterface>(
        [&name](const FlumenInterface& interface) { return interface.NameGet() == name; });
    // No match raises UnknownFlumenInterface and duplicate names raise TechnicalError, so callers
    // only ever get exactly one interface.
    if (found.empty()) throw PrivateExceptions::UnknownFlumenInterface(name);
    if (found.size() > 1) throw TechnicalError("Detected interfaces with identical ids");
    return found.front();
}

std::vector<std::string> FlumenServer::InterfaceNamesGet() {
    std::vector<std::string> names;
    for (PhysicalInterface* physical : PhysicalInterfacesGet())
        for (FlumenInterface* interface : physical->FlumenInterfaceGet()) names.push_back(interface->NameGet());
    return names;
}

std::vector<PhysicalInterface*> FlumenServer::PhysicalInterfacesGet() { return impl_->physicalInterfaces.Get(); }

std::vector<PhysicalInterface*> FlumenServer::PhysicalInterfacesGetByType(PhysicalInterfaceType type) {
    std::vector<PhysicalInterface*> found;
    for (PhysicalInterface* physical : PhysicalInterfacesGet())
        if (physical->TypeGet() == type) found.push_back(physical);
    return found;
}

FlumenPort* FlumenServer::PortCreate(const std::string& interfaceName) {
    return InterfaceGetByName(interfaceName)->PortCreate();
}

FlumenPort* FlumenServer::PortCreate(FlumenInterface& interface) { return interface.PortCreate(); }

FlumenPort* FlumenServer::PortCreate(PhysicalInterface& physicalInterface, int index) {
    std::string name = physicalInterface.NameGet();
    // Only trunk interfaces take the index suffix: trunk "trunk-1" with index 3 resolves
    // "trunk-1-3", and for other types the index is ignored.
    if (physicalInterface.TypeGet() == PhysicalInterfaceType::Trunk) name += "-" + std::to_string(index);
    return PortCreate(name);
}

// The interface that owns the port destroys it.
void FlumenServer::PortDestroy(FlumenPort& port) { port.GetFlumenInterface().PortDestroy(port); }

std::vector<FlumenPort*> FlumenServer::PortGet() { return GetChildrenByType<FlumenPort>(); }

PacketDump* FlumenServer::PacketDumpCreate(const std::string& interfaceName) {
    return InterfaceGetByName(interfaceName)->PacketDumpCreate();
}

PacketDump* FlumenServer::PacketDumpCreate(FlumenInterface& interface) { return interface.PacketDumpCreate(); }

void FlumenServer::PacketDumpDestroy(PacketDump& dump) { dump.GetFlumenInterface().PacketDumpDestroy(dump); }

InterfaceMonitor* FlumenServer::InterfaceMonitorCreate(const std::string& interfaceName) {
    return InterfaceGetByName(interfaceName)->InterfaceMonitorCreate();
}

InterfaceMonitor* FlumenServer::InterfaceMonitorCreate(FlumenInterface& interface) {
    return interface.InterfaceMonitorCreate();
}

void FlumenServer::InterfaceMonitorDestroy(InterfaceMonitor& monitor) {
    monitor.GetFlumenInterface().InterfaceMonitorDestroy(monitor);
}

namespace {

// The ids of ports that must all be live ports of `server`: another server's
// port id could address someone else's port there.
std::vector<Corvane::RPC::RemoteId> PortIdsOf(const FlumenServer& server, const std::vector<FlumenPort*>& ports,
                                              const std::string& operation) {
    // Every pointer is checked to be live before any is dereferenced below.
    Detail::CheckLivePointers(ports, operation);
    std::vector<Corvane::RPC::RemoteId> ids;
    ids.reserve(ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
        // Any foreign port throws before anything is sent, naming its position, e.g. "PortsStart:
        // entry 2 is a port of another server".
        if (ports[i]->ServerGet() != &server)
            throw PrivateExceptions::InvalidArgumentException(operation + ": entry " + std::to_string(i) +
                                                              " is a port of another server");
        // The ids keep the order of the ports.
        ids.push_back(ports[i]->getRemoteId());
    }
    return ids;
}

}  // namespace

void FlumenServer::PortsStart(const std::vector<FlumenPort*>& ports) {
    // All ids are collected and checked first, then sent in a single request.
    impl_->client.send<CC::Server::StartPorts>(PortIdsOf(*this, ports, "PortsStart"));
}

void FlumenServer::PortsStop(const std::vector<FlumenPort*>& ports) {
    impl_->client.send<CC::Server::StopPorts>(PortIdsOf(*this, ports, "PortsStop"));
}

// Takes every FlumenPort child of this server, so the server check in PortIdsOf always passes.
void FlumenServer::PortsStartAll() { PortsStart(PortGet()); }

void FlumenServer::PortsStopAll() { PortsStop(PortGet()); }

void FlumenServer::SchedulesStart(const std::vector<Schedule*>& schedules) {
    Detail::CheckLivePointers(schedules, "SchedulesStart");
    // Started one at a time; if one throws, the later schedules are not started.
    for (Schedule* schedule : schedules) schedule->Start();
}

void FlumenServer::SchedulesStop(const std::vector<Schedule*>& schedules) {
    Detail::CheckLivePointers(schedules, "SchedulesStop");
    for (Schedule* schedule : schedules) schedule->Stop();
}

// Collects every refreshable result below this server and hands them to the root in one call.
void FlumenServer::ResultsRefreshAll() { impl_->root.ResultsRefresh(GetChildrenByType<AbstractRefreshableResult>()); }

// The server is asked every time; nothing is cached.
std::int64_t FlumenServer::TimestampGet() const { return impl_->client.send<CC::Server::GetCurrentTimestamp>(); }

std::vector<User*> FlumenServer::UsersGet() {
    // The previous users go first, whatever becomes of the request.
    impl_->users.Clear();
    // If this request throws, the user list stays empty.
    const auto usersByInterface = impl_->client.send<CC::Server::GetUsers>();
    const std::vector<FlumenInterface*> interfaces = GetChildrenByType<FlumenInterface>();
    for (const auto& [interfaceId, names] : usersByInterface) {
        try {
            // Each reported interface id is matched against the remote ids of this server's
            // interfaces.
            const auto interface = std::find_if(interfaces.begin(), interfaces.end(), [&](const FlumenInterface* i) {
                return i->getRemoteId() == interfaceId;
            });
            // Ids that match no local interface are skipped without a log.
            if (interface == interfaces.end()) continue;
            for (const std::string& name : names) impl_->users.Add(new User(*interface, name));
        } catch (const std::exception& error) {
            FLUMEN_LOG(ERROR) << "Failed to get users for " << interfaceId.toString() << ". Reason: " << error.what();
        }
    }
    // Returns only the users made in this call.
    return impl_->users.Get();
}

}  // namespace API
