// A capture of the frames a port receives. Only its creation and destruction
// exist so far: capturing frames and saving them is not built.
#pragma once

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FlumenPort;

class CaptureRawPacket : public AbstractObject,
                         public Corvane::RPC::ClientObject<CaptureRawPacket>,
                         public proxy::Proxiable<CaptureRawPacket> {
public:
    // Sends "Capture.Add" with the port's id. Created through the port's
    // RxCaptureBasicAdd, which owns it.
    explicit CaptureRawPacket(FlumenPort& port);
    ~CaptureRawPacket() override;

    bool Initialize() override;
    bool Finalize() override;

    FlumenPort& GetFlumenPort();

private:
    FlumenPort& port_;
};

}  // namespace API
