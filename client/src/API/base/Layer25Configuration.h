// The base of a port's layer 2.5 objects (VLAN tags, PPPoE clients).
#pragma once

#include <string>

#include "flumen/api/FlumenObject.h"

namespace API {

class FlumenPort;

class Layer25Configuration : public AbstractObject {
public:
    Layer25Configuration(FlumenPort& port, const std::string& metaDataName);

    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }

    FlumenPort& PortGet() { return port_; }
    const FlumenPort& PortGet() const { return port_; }

private:
    FlumenPort& port_;
};

}  // namespace API
