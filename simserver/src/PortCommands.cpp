// The commands of a port: creation on a test interface, maximum frame size,
// start and stop, counters, destruction, and the captures made on a port.
#include <stdexcept>
#include <string>

#include "CommandArea.h"
#include "flumen/communication/CaptureCommands.h"
#include "flumen/communication/PortCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "SimPort.h"
#include "SimServer.h"
#include "SimStream.h"

namespace {

namespace CC = Corvane::Communication;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimServer;

}  // namespace

// The port-scoped commands below find their port through sim.objects().get<SimPort>(id), the same
// registry that Create and Capture.Add add to.
FLUMEN_SIM_COMMAND_AREA(Port) {
    sim.command<CC::Port::Create>(
        [&sim](ClientSession& session, const RemoteId& interfaceId, const std::string& creator) {
            const auto* interface = sim.config().findTestInterface(interfaceId);
            // The interface id must name a test interface in the server configuration; otherwise
            // InvalidConfig is thrown before any port object is made.
            if (interface == nullptr) throw CC::InvalidConfig("Unknown test interface: " + interfaceId.toString());
            // The port's maximum frame size is copied from the test interface here, so it fixes
            // SetMDL's upper bound for the port's whole life.
            SimPort& port = sim.objects().create<SimPort>(&session, interfaceId, creator, &session,
                                                          interface->maximumMdl);
            // The port counts what the other ports send from now on, this instant included.
            port.counters.receive([&sim, id = port.getRemoteId()](std::int64_t after, std::int64_t upTo) {
                return sim.traffic().arrived(id, after, upTo);
            }, sim.clock().now() - 1);
            // The caller gets the id of the new port, which every other port command takes as its
            // first argument.
            return port.getRemoteId();
        });

    sim.command<CC::Port::Destroy>([&sim](const RemoteId& id) {
        SimPort& port = sim.objects().get<SimPort>(id);
        // The transmitter releases the port first, while the port and its children are still
        // registered.
        Flumen::Sim::SimTransmitter(sim).releasePort(id);
        // The children are the captures and the RTP and RTCP sessions whose Create commands pushed
        // their ids onto this list, so each one goes away with its port.
        for (const RemoteId& child : port.children) sim.objects().destroy(child);
        sim.objects().destroy(id);
    });

    sim.command<CC::Port::GetMDL>([&sim](const RemoteId& id) { return sim.objects().get<SimPort>(id).mdl; });
    sim.command<CC::Port::GetMaximumMDL>(
        [&sim](const RemoteId& id) { return sim.objects().get<SimPort>(id).maximumMdl; });
    sim.command<CC::Port::SetMDL>([&sim](const RemoteId& id, std::int32_t mdl) {
        // With maximumMdl 9000 and a request of 2^31, mdl arrives as -2147483648 and fails the
        // lower bound, and the message prints 2147483648 through the unsigned cast.
        SimPort& port = sim.objects().get<SimPort>(id);
        // A value of 2^31 or more arrives negative: out of range as well.
        if (mdl < SimPort::kMinimumMdl || mdl > port.maximumMdl)
            throw CC::InvalidConfig("MDL " + std::to_string(static_cast<std::uint32_t>(mdl)) + " outside " +
                                    std::to_string(SimPort::kMinimumMdl) + ".." + std::to_string(port.maximumMdl));
        // The value is stored only after the range check passes, so a rejected request leaves the
        // previous MDL in place.
        port.mdl = mdl;
    });

    sim.command<CC::Port::Start>([&sim](const RemoteId& id) {
        // Neither Start nor Stop checks the current flag, so a repeated call sets the same value
        // and calls the transmitter again.
        sim.objects().get<SimPort>(id).running = true;
        Flumen::Sim::SimTransmitter(sim).startPort(id);
    });
    sim.command<CC::Port::Stop>([&sim](const RemoteId& id) {
        sim.objects().get<SimPort>(id).running = false;
        Flumen::Sim::SimTransmitter(sim).stopPort(id);
    });
    // The counters restart at the current clock instant, the same clock that GetCounters samples.
    sim.command<CC::Port::ResetCounters>(
        [&sim](const RemoteId& id) { sim.objects().get<SimPort>(id).counters.reset(sim.clock().now()); });

    sim.command<CC::Capture::Add>([&sim](ClientSession& session, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        const RemoteId id = sim.objects().create<Flumen::Sim::SimCapture>(&session, portId).getRemoteId();
        // The id is recorded on the port so that Port.Destroy removes the capture and
        // RTCP.GetInboundCaptureId can find it.
        port.children.push_back(id);
        return id;
    });
}
