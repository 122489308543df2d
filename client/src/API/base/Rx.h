// The base of every receiver: an object that analyses received traffic and
// selects the frames it looks at with a filter. A receiver sets the empty
// filter when its owner takes it.
#pragma once

#include <string>

#include "flumen/api/FlumenObject.h"

namespace API {

class Rx : public AbstractObject {
public:
    ~Rx() override;

    // Passes "" to the receiver's own FilterSet; subclasses call it last.
    bool Initialize() override = 0;
    bool Finalize() override = 0;

    virtual void FilterSet(const std::string& filter) = 0;
    virtual std::string FilterGet() const = 0;

protected:
    Rx(AbstractObject& parent, const std::string& metaDataName);
};

}  // namespace API
