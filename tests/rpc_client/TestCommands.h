// Command types the client tests send, declared the way the API declares its own.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/rpc/RemoteId.h"

namespace FlumenTest {

// tx defaults to -1 rather than 0, so a reply that leaves it out is visible in a test. fields
// yields rx and then tx, the order the two values are packed in.
struct Counters {
    std::int64_t rx = 0;
    std::int64_t tx = -1;
    template <class S>
    static auto fields(S& s) {
        return std::tie(s.rx, s.tx);
    }
};

}  // namespace FlumenTest

namespace Corvane::Communication {
using RPC::Command;
using RPC::RemoteId;

namespace HTTP::Client {
// A creation that takes a RemoteId and a string and names NoDestroy, so no destroy command is sent
// for the client it makes.
struct Create : RPC::Creation<RPC::NoDestroy, RemoteId, std::string> {};
}
namespace Latency::Basic {
struct GetCounters : Command<std::vector<std::int64_t>, RemoteId> {};
}
namespace Interface {
struct GetSpeed : Command<std::int64_t, RemoteId> {};
}
namespace Port {
// Destroy is declared before Create because Create names it as the command that ends the port it
// makes.
struct Destroy : Command<void, RemoteId> {};
struct Create : RPC::Creation<Destroy, RemoteId, std::string> {};
struct Start : Command<void, RemoteId> {};
struct Reset : Command<void, RemoteId> {};
struct GetCounters : Command<FlumenTest::Counters, RemoteId> {};
}  // namespace Port
namespace Capture {
// GetFrames takes an id, an int and a long long, which the batch tests pack as three separate
// columns.
struct GetFrames : Command<std::vector<std::string>, RemoteId, int, long long> {};
}
namespace Server {
// Takes no arguments, not even a RemoteId.
struct GetTime : Command<std::int64_t> {};
}
}  // namespace Corvane::Communication
