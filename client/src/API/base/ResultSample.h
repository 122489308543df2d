// A sample of a result history, or the figures a snapshot holds: an object
// below its owner (its parent) that the owner's description and refresh do not
// reach, because the owner lists its samples itself.
#pragma once

#include <string>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/ResultDataType.h"

namespace API {

class ResultSample : public AbstractObject {
public:
    bool Initialize() override { return AbstractObject::Initialize(); }

    // Cumulative or one interval; fixed at construction.
    ResultDataType TypeGet() const { return type_; }

protected:
    ResultSample(AbstractObject& owner, const std::string& metaDataName, ResultDataType type)
        : AbstractObject(owner, metaDataName), type_(type) {
        owner.UnregisterChild(this);
    }

private:
    ResultDataType type_;
};

}  // namespace API
