// The bases of a port's layer objects: layer 2 (Ethernet), layer 2.5 (VLAN
// tags, PPPoE clients, stacked in the order added) and layer 3 (IPv4 or IPv6).
// Each keeps its port, which owns it and is its parent. The port enforces the
// layer rules (layer 2 first, one layer 2, one layer 3).
#pragma once

#include <string>

#include "flumen/api/FlumenObject.h"

namespace API {

class FlumenPort;

class Layer2Configuration : public AbstractObject {
public:
    Layer2Configuration(FlumenPort* port, const std::string& metaDataName);

    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }

    // The layer's own address (for Ethernet the MAC address text).
    virtual void AddressSet(const std::string& address) = 0;
    virtual std::string AddressGet() const = 0;

    FlumenPort* PortGet() const { return port_; }

private:
    FlumenPort* port_;
};

}  // namespace API
