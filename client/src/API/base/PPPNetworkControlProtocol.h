// The base of a PPP link's network control protocols (IPCP, IPv6CP): views of
// the control protocol that the server's link runs, with no remote object of
// their own. Every command goes on the link's client with the link's id.
#pragma once

#include "flumen/api/FlumenObject.h"

namespace API {

class PPPNetworkControlProtocol : public AbstractObject {
public:
    using AbstractObject::AbstractObject;
};

}  // namespace API
