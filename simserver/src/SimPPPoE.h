// The stand-in server's PPPoE clients and their PPP links, and the access
// concentrator that every client of the server talks to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flumen/rpc/CommandCompletion.h"
#include "SimPort.h"

namespace Flumen::Sim {

// What the access concentrator offers and expects; set by "Sim." controls.
struct SimAccessConcentrator {
    // Nanoseconds from the start to the end of discovery, and from there to
    // the session being up.
    std::int64_t discoveryTime = 0;
    std::int64_t requestTime = 0;
    // The service names offered; an empty name asks for any and always matches.
    std::vector<std::string> services{"internet"};
    // The one account (peer id, password or CHAP secret); any credentials
    // pass while none is set.
    std::optional<std::pair<std::string, std::string>> account;
    std::int32_t lastSessionId = 0;
};

enum class SimPPPoEStatus : std::int32_t { Initial = 0, Discovering, Requesting, SessionActive, Terminated };

struct SimPPPoEClient : SimOwnedObject {
    using SimOwnedObject::SimOwnedObject;
    ~SimPPPoEClient() override;

    SimPPPoEStatus status = SimPPPoEStatus::Initial;
    std::string serviceName;
    std::int32_t sessionId = 0;
    // The PPP link made on top of the client, once there is one.
    std::optional<Corvane::RPC::RemoteId> link;
    // Starts waiting for the session, answered together.
    std::vector<Corvane::RPC::CommandCompletion> waiting;
    // Raised by every start and terminate: alarms of an older one do nothing.
    std::uint64_t generation = 0;
};

struct SimPPPLink : SimOwnedObject {
    using SimOwnedObject::SimOwnedObject;

    struct Ipcp {
        bool open = true;
        // Proposed to the peer; "0.0.0.0" asks the peer for one.
        std::string configured = "0.0.0.0";
        // Set while negotiated.
        std::optional<std::string> local;
        std::string remote = "0.0.0.0";
    };
    struct Ipv6cp {
        bool open = true;
        bool negotiated = false;
        std::string remote = "00:00:00:00:00:00:00:00";
    };

    std::optional<std::pair<std::string, std::string>> pap;  // peer id, password
    std::optional<std::string> chapSecret;
    Ipcp ipcp;
    Ipv6cp ipv6cp;
};

}  // namespace Flumen::Sim
