// The commands of a test interface and of the observers created on one.
#include <stdexcept>

#include "CommandArea.h"
#include "flumen/communication/CaptureCommands.h"
#include "flumen/communication/InterfaceCommands.h"
#include "SimPort.h"
#include "SimServer.h"

namespace {

namespace CC = Corvane::Communication;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimServer;

// Finds the configured test interface for the id; an id with none throws std::runtime_error naming
// it, so each command below refuses an unknown interface.
const Flumen::Sim::TestInterfaceConfig& TestInterface(const SimServer& sim, const RemoteId& id) {
    if (const auto* interface = sim.config().findTestInterface(id)) return *interface;
    throw std::runtime_error("Unknown test interface: " + id.toString());
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Interface) {
    // Speed and switch id are read from the configuration on each call; no object is created.
    sim.command<CC::Interface::GetSpeed>(
        [&sim](const RemoteId& id) { return TestInterface(sim, id).speedBitsPerSecond; });
    sim.command<CC::Interface::GetSwitchId>([&sim](const RemoteId& id) { return TestInterface(sim, id).switchId; });

    sim.command<CC::PacketDump::Create>([&sim](ClientSession& session, const RemoteId& interface) {
        // Called only for its check, so an unknown interface fails before a packet dump is
        // created.
        TestInterface(sim, interface);
        return sim.objects().create<Flumen::Sim::SimPacketDump>(&session, interface).getRemoteId();
    });
    sim.command<CC::InterfaceMonitor::Create>([&sim](ClientSession& session, const RemoteId& interface) {
        // The same check runs before the monitor is created; the monitor's remote id is returned
        // to the caller.
        TestInterface(sim, interface);
        return sim.objects().create<Flumen::Sim::SimInterfaceMonitor>(&session, interface).getRemoteId();
    });
}
