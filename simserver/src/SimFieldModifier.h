// A field modifier of the stand-in: a server object of its own on a frame,
// rewriting bytes [offset, offset + length) of each copy sent. Its value
// range stays ordered: a new minimum, maximum or initial value moves the
// other values of the range with it (minimum <= initial <= maximum).
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"

namespace Flumen::Sim {

class SimFieldModifier : public SimObject {
public:
    SimFieldModifier(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId frame,
                     bool incremental)
        : SimObject(server, std::move(id)), frame(std::move(frame)), incremental(incremental) {}

    const Corvane::RPC::RemoteId frame;
    const bool incremental;
    // A new modifier counts the last byte of a 60-byte frame from 0 to 255.
    std::int32_t offset = 59;
    std::int32_t length = 1;
    std::int64_t initialValue = 0, minimum = 0, maximum = 255, step = 1;

    void setMinimum(std::int64_t value) {
        minimum = value;
        maximum = std::max(maximum, value);
        initialValue = std::clamp(initialValue, minimum, maximum);
    }
    void setMaximum(std::int64_t value) {
        maximum = value;
        minimum = std::min(minimum, value);
        initialValue = std::clamp(initialValue, minimum, maximum);
    }
    void setInitialValue(std::int64_t value) {
        initialValue = value;
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
};

}  // namespace Flumen::Sim
