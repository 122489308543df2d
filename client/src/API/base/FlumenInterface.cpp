/*
 * Implements one test interface on a physical interface. It holds the parent, the index and a
 * derived name, and owns lists of ports, packet dumps and interface monitors, which are created
 * and destroyed through this object. Speed and switch id are asked of the server only when its
 * client knows the command; otherwise fixed defaults are returned.
 */
#include "flumen/api/FlumenInterface.h"

#include "flumen/api/ChildObjects.h"
#include "flumen/communication/InterfaceCommands.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/InterfaceMonitor.h"
#include "flumen/api/PacketDump.h"
#include "flumen/api/PhysicalInterface.h"

namespace API {

namespace CC = Corvane::Communication;

namespace {
// The default results for servers that lack the GetSpeed or GetSwitchId command.
constexpr std::int64_t kFallbackSpeed = 1000000000;
constexpr std::int64_t kFallbackSwitchId = 1;
}  // namespace

// The child lists in the order in which Finalize releases them.
struct FlumenInterface::Impl {
    PhysicalInterface& physicalInterface;
    const std::int32_t index;
    const std::string name;
    ChildObjects<FlumenPort> ports;
    ChildObjects<PacketDump> packetDumps;
    ChildObjects<InterfaceMonitor> interfaceMonitors;
};

// The name is built once. For example, physical interface "eth1" with index 2 gives "eth1-2", and
// index 0 gives "eth1". The braced values follow the order of Impl's fields.
FlumenInterface::FlumenInterface(PhysicalInterface& physicalInterface, const Corvane::RPC::RemoteId& id, int index)
    : AbstractObject(physicalInterface, "FlumenInterface"),
      Corvane::RPC::ClientObject<FlumenInterface>(physicalInterface.getClient(), id),
      impl_(new Impl{physicalInterface, index,
                     index > 0 ? physicalInterface.NameGet() + "-" + std::to_string(index) : physicalInterface.NameGet(),
                     {}, {}, {}}) {}

FlumenInterface::~FlumenInterface() = default;

bool FlumenInterface::Initialize() {
    RegisterAttribute("Name", &FlumenInterface::NameGet);
    return AbstractObject::Initialize();
}

bool FlumenInterface::Finalize() {
    // The children are cleared while impl_ still exists, then impl_ is dropped. The check lets a
    // repeated Finalize fall through to the base class only.
    if (impl_) {
        impl_->ports.Clear();
        impl_->packetDumps.Clear();
        impl_->interfaceMonitors.Clear();
        impl_.reset();
    }
    return AbstractObject::Finalize();
}

const std::string& FlumenInterface::NameGet() const { return impl_->name; }

PhysicalInterface& FlumenInterface::GetPhysicalInterface() { return impl_->physicalInterface; }

std::int64_t FlumenInterface::SpeedGet() const {
    // Testing for the command first keeps an unknown command from being sent to a server that
    // lacks it.
    if (!getClient().hasCommandImpl(CC::WireName<CC::Interface::GetSpeed>())) return kFallbackSpeed;
    return send<CC::Interface::GetSpeed>();
}

std::int64_t FlumenInterface::SwitchIdGet() const {
    if (!getClient().hasCommandImpl(CC::WireName<CC::Interface::GetSwitchId>())) return kFallbackSwitchId;
    // Switch ids are 32-bit values: only the low half of the answer counts.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(send<CC::Interface::GetSwitchId>()));
}

int FlumenInterface::PortIdGet() const { return impl_->index; }

std::size_t FlumenInterface::PortCountGet() const { return impl_->ports.size(); }

std::vector<FlumenPort*> FlumenInterface::PortGet() { return impl_->ports.Get(); }

FlumenPort* FlumenInterface::PortCreate() { return impl_->ports.Add(new FlumenPort(*this)); }

void FlumenInterface::PortDestroy(FlumenPort& port) { impl_->ports.Remove(port); }

PacketDump* FlumenInterface::PacketDumpCreate() { return impl_->packetDumps.Add(new PacketDump(*this)); }

void FlumenInterface::PacketDumpDestroy(PacketDump& dump) { impl_->packetDumps.Remove(dump); }

InterfaceMonitor* FlumenInterface::InterfaceMonitorCreate() {
    return impl_->interfaceMonitors.Add(new InterfaceMonitor(*this));
}

void FlumenInterface::InterfaceMonitorDestroy(InterfaceMonitor& monitor) { impl_->interfaceMonitors.Remove(monitor); }

}  // namespace API
