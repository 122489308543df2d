// A monitor of the traffic of a test interface. Only its creation
// and destruction exist so far: monitoring itself is not built.
#pragma once

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FlumenInterface;

class InterfaceMonitor : public AbstractObject,
                   public Corvane::RPC::ClientObject<InterfaceMonitor>,
                   public proxy::Proxiable<InterfaceMonitor> {
public:
    // Sends "InterfaceMonitor.Create" with the interface's id; UnsupportedFeature
    // ("InterfaceMonitor") when the server does not offer it.
    explicit InterfaceMonitor(FlumenInterface& interface);
    ~InterfaceMonitor() override;

    bool Initialize() override;
    bool Finalize() override;

    // The test interface that created and owns the monitor.
    FlumenInterface& GetFlumenInterface();

private:
    FlumenInterface& interface_;
};

}  // namespace API
