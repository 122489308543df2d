// The stand-in server's schedules: an action that fires once, its wait after
// its start, on the server's clock. One generic kind serves every owner (HTTP
// clients, multicast sessions, ...): the owner sets the action, the schedule
// only times it. Used on the server's I/O thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "ObjectRegistry.h"
#include "flumen/rpc/RemoteId.h"

namespace Flumen::Sim {

class SimServer;

class SimSchedule : public SimObject {
public:
    enum class State { Configured, Prepared, Started, Fired, Stopped };
    // What fires: the owner's part; the schedule is passed as it stands.
    using Action = std::function<void(SimServer&, SimSchedule&)>;

    SimSchedule(Corvane::RPC::Server& server, Corvane::RPC::RemoteId id, Corvane::RPC::RemoteId owner,
                Action action = {})
        : SimObject(server, std::move(id)), owner(std::move(owner)), action(std::move(action)) {}

    const Corvane::RPC::RemoteId owner;
    const Action action;
    std::int64_t initialTimeToWait = 0;
    State state = State::Configured;
    // How often it fired, and the clock time of the last firing.
    std::int64_t fireCount = 0;
    std::int64_t lastFireTime = 0;
    // A stop or a new start voids the alarm of the start before.
    std::uint64_t generation = 0;

    static std::string StateText(State state);
};

// An object that a schedule group starts and stops besides streams and
// schedules (an HTTP client): found among the ids of a group step.
class SimGroupMember {
public:
    virtual ~SimGroupMember() = default;
    virtual void groupPrepare(SimServer& sim) = 0;
    virtual void groupStart(SimServer& sim, std::int64_t now) = 0;
    virtual void groupStop(SimServer& sim, std::int64_t now) = 0;
};

// A schedule's course on the server's clock.
class SimScheduler {
public:
    explicit SimScheduler(SimServer& sim) : sim_(sim) {}

    void prepare(SimSchedule& schedule);
    // The action fires at `at` + the wait; a schedule that is waiting starts anew.
    void start(SimSchedule& schedule, std::int64_t at);
    // An action still waiting does not fire.
    void stop(SimSchedule& schedule);

private:
    SimServer& sim_;
};

}  // namespace Flumen::Sim
