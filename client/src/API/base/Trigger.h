// The base of the receivers that count frames: the basic and the
// size-distribution triggers of a port, and the trigger of a wireless
// endpoint. It adds nothing to a receiver but its place in the class tree.
#pragma once

#include <string>

#include "flumen/api/Rx.h"

namespace API {

class Trigger : public Rx {
public:
    ~Trigger() override;

    bool Initialize() override = 0;
    bool Finalize() override = 0;

protected:
    Trigger(AbstractObject& parent, const std::string& metaDataName);
};

}  // namespace API
