// The base of every latency analyser (basic and distribution, on a port or a
// wireless endpoint): a receiver that reads the time-stamp tag that the sender
// put into its frames, never the sequence-number tag.
#pragma once

#include <string>

#include "flumen/api/TaggedRx.h"

namespace API {

class Latency : public TaggedRx {
public:
    ~Latency() override;

    bool Initialize() override = 0;
    bool Finalize() override = 0;

protected:
    Latency(AbstractObject& parent, const std::string& metaDataName);
};

}  // namespace API
