// A packet dump recorded by the server on a test interface. Only its creation
// and destruction exist so far: recording and downloading dumps is not built.
#pragma once

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FlumenInterface;

class PacketDump : public AbstractObject,
                   public Corvane::RPC::ClientObject<PacketDump>,
                   public proxy::Proxiable<PacketDump> {
public:
    // Sends "PacketDump.Create" with the interface's id; UnsupportedFeature
    // ("PacketDump") when the server does not offer it.
    explicit PacketDump(FlumenInterface& interface);
    ~PacketDump() override;

    bool Initialize() override;
    bool Finalize() override;

    // The test interface that created and owns the dump.
    FlumenInterface& GetFlumenInterface();

private:
    FlumenInterface& interface_;
};

}  // namespace API
