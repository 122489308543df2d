// The base of a port's layer 3 configuration (IPv4 or IPv6).
#pragma once

#include <string>

#include "flumen/api/FlumenObject.h"

namespace API {

class FlumenPort;

class Layer3Configuration : public AbstractObject {
public:
    Layer3Configuration(FlumenPort& port, const std::string& metaDataName);

    bool Initialize() override { return AbstractObject::Initialize(); }
    bool Finalize() override { return AbstractObject::Finalize(); }

    FlumenPort& PortGet() { return port_; }
    const FlumenPort& PortGet() const { return port_; }

    // An IPv4 address in dotted decimal or an IPv6 address; never throws.
    static bool IsValidLayer3Address(const std::string& address);

private:
    FlumenPort& port_;
};

}  // namespace API
