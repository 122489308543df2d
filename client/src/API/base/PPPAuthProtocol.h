// The base of a PPP link's authentication protocols (PAP, CHAP): objects
// under the link that hold credentials and pass them to the server's link.
#pragma once

#include "flumen/api/FlumenObject.h"

namespace API {

class PPPAuthProtocol : public AbstractObject {
public:
    using AbstractObject::AbstractObject;
};

}  // namespace API
