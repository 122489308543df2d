// One IEEE 802.1Q VLAN tag of a port, a layer 2.5 configuration: the tag's ID,
// priority, drop eligible indicator and protocol id (TPID). Each tag added to
// a port stacks on the ones before it.
//
// Servers of two generations: one that stacks tags addresses each tag by its
// position on the port; an older one has one tag per port and no TPID command,
// so the client keeps the TPID itself. The generation is chosen once per tag,
// when it is made. ID, priority and drop eligible are cached once the server
// confirmed them; the TPID of a stacking server is asked every time.
//
// There is no command that removes a tag: it stays on the server's port until
// the port is destroyed, even after the proxy is removed from the port.
#pragma once

#include <memory>
#include <string>

#include "flumen/api/Layer25Configuration.h"
#include "flumen/api/Proxy.h"

namespace API {

class FlumenPort;

class VLANTag : public Layer25Configuration, public proxy::Proxiable<VLANTag> {
public:
    // Sends "VLAN.AddVLANTag" and, on a stacking server, "VLAN.GetCount" for
    // the tag's position; a failure of either passes out.
    explicit VLANTag(FlumenPort& port);
    ~VLANTag() override;

    // Registers "ID", "TPID", "Priority" and "DropEligible".
    bool Initialize() override;
    // Sends nothing.
    bool Finalize() override;

    // Values are not checked here: the server judges them. A refused set
    // keeps the value last confirmed.
    int IDGet() const;
    void IDSet(int id);
    int PriorityGet() const;
    void PrioritySet(int priority);
    bool DropEligibleGet() const;
    void DropEligibleSet(bool dropEligible);
    // A stacking server's answer must be 0 or more (InvalidConfig otherwise).
    int ProtocolIDGet() const;
    void ProtocolIDSet(int tpid);

private:
    // "0x" and at least four lower-case hex digits.
    std::string ProtocolIDText() const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
