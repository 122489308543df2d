// A test interface: one member port of a trunk, or the single interface of a
// non-trunk or USB physical interface. Ports are created on it; it also owns
// the packet dumps and interface monitors made on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FlumenPort;
class InterfaceMonitor;
class PacketDump;
class PhysicalInterface;

class FlumenInterface : public AbstractObject,
                        public Corvane::RPC::ClientObject<FlumenInterface>,
                        public proxy::Proxiable<FlumenInterface> {
public:
    // Named after the physical interface, with "-<index>" for an index above 0.
    // Called by the physical interface, which owns the new object.
    FlumenInterface(PhysicalInterface& physicalInterface, const Corvane::RPC::RemoteId& id, int index);
    ~FlumenInterface() override;

    bool Initialize() override;
    // Releases the ports, then the packet dumps, then the interface monitors,
    // each newest first; nothing is sent for the interface itself.
    bool Finalize() override;

    const std::string& NameGet() const;
    PhysicalInterface& GetPhysicalInterface();
    // Bits per second; 1000000000 from a server that does not know the command.
    std::int64_t SpeedGet() const;
    // The switch id as a signed 32-bit value; 1 from a server that does not
    // know the command.
    std::int64_t SwitchIdGet() const;
    // The index on the physical interface: 1.. on a trunk, else 0.
    int PortIdGet() const;

    std::size_t PortCountGet() const;
    std::vector<FlumenPort*> PortGet();
    FlumenPort* PortCreate();
    // Destroys a port of this interface; any other object is left alone.
    void PortDestroy(FlumenPort& port);

    // UnsupportedFeature when the server does not offer them.
    PacketDump* PacketDumpCreate();
    void PacketDumpDestroy(PacketDump& dump);
    InterfaceMonitor* InterfaceMonitorCreate();
    void InterfaceMonitorDestroy(InterfaceMonitor& monitor);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
