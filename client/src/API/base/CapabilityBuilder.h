// The capabilities of a port: what its server reports, completed with the
// entries that older servers do not report, whose values follow from the
// server's version, its hardware series and the port's physical interface.
// Built on first use and kept for the port's life.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flumen/api/Capability.h"
#include "flumen/api/ChildObjects.h"
#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/Capabilities.h"

namespace API::Detail {

// "major.minor.patch"; the patch is all the text after the second dot. Fewer
// than two dots: std::logic_error "Unknown version format"; a part that is not
// a decimal number: boost::bad_lexical_cast.
void ParseServerVersion(const std::string& text, std::int64_t& major, std::int64_t& minor, std::int64_t& patch);

// The first capability whose name equals `name` exactly; UnsupportedConfig
// "Capability <name> is not available!" when there is none.
Capability* FindCapabilityByName(const std::vector<Capability*>& capabilities, const std::string& name);
// False for an unknown name; else the boolean, an integer above 0, or a text
// that is not empty.
bool CapabilityIsSupported(const std::vector<Capability*>& capabilities, const std::string& name);

class PortCapabilities {
public:
    // What a build asks of the port, each only when needed.
    struct Sources {
        std::function<std::string()> serverVersion;
        std::function<std::string()> serverSeries;
        // The port's physical interface type: 0 trunk, 1 non-trunk, 2 USB.
        std::function<std::int32_t()> interfaceType;
    };

    // Does nothing once built. Otherwise asks the server with
    // "Port.CapabilitiesGet" when it knows the command, adds every
    // compatibility entry whose id the report lacks (in its own kind), and
    // makes one Capability per entry under `port`: booleans, integers, texts.
    // A failed build leaves nothing built, so the next call builds anew.
    void Build(AbstractObject& port, const Corvane::RPC::AbstractClientObject& target, const Sources& sources);

    bool Built() const { return !capabilities_.empty(); }
    // Every capability, in list order; the port keeps owning them.
    std::vector<Capability*> ListGet() const { return capabilities_.Get(); }
    // The first capability whose name equals `name` exactly; UnsupportedConfig
    // "Capability <name> is not available!" when there is none.
    Capability* GetByName(const std::string& name) const;
    // False for an unknown name; else the boolean, an integer above 0, or a
    // text that is not empty.
    bool IsSupported(const std::string& name) const;
    // What the server reported, completed.
    const Corvane::Communication::CapabilityList& TransportedGet() const { return transported_; }

private:
    Corvane::Communication::CapabilityList transported_;
    ChildObjects<Capability> capabilities_;
};

}  // namespace API::Detail
