// The RPC server's state for one client connection: cleanup actions that run
// when the connection ends, and tick listeners that belong to the connection.
#pragma once

#include <functional>
#include <unordered_set>
#include <vector>

#include "flumen/rpc/TimerTickListener.h"

namespace Corvane::RPC {

class ClientSession {
public:
    using CleanupAction = std::function<void()>;

    ClientSession();
    virtual ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    // Runs every cleanup action once, last added first. An action that throws
    // a standard exception is logged and the others still run.
    void cleanup();

    void addCleanupAction(CleanupAction action);

    // Adding one twice keeps one entry; removing an absent one does nothing.
    // Not from within a tick: the set is being walked then.
    void addTimerTickListener(TimerTickListener& listener);
    void removeTimerTickListener(TimerTickListener& listener);
    const std::unordered_set<TimerTickListener*>& timerTickListeners() const { return tickListeners_; }

    // Closes the connection at once, without a reply to the request being
    // handled; the server then ends the session as for a peer that went away.
    void disconnect();
    // Set by the server: how to close this session's connection.
    void setDisconnectFunction(std::function<void()> function) { disconnect_ = std::move(function); }

private:
    std::vector<CleanupAction> cleanupActions_;
    std::unordered_set<TimerTickListener*> tickListeners_;
    std::function<void()> disconnect_;
};

}  // namespace Corvane::RPC
