// The base of every result object: an API object whose figures live on a
// server and are fetched by its refresh, singly or in a batch.
#pragma once

#include "flumen/api/FlumenObject.h"

namespace API {

class AbstractRefreshableResult : public AbstractObject {
public:
    using AbstractObject::AbstractObject;
};

}  // namespace API
