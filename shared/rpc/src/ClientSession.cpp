/*
 * Holds one connection's cleanup actions in a vector that cleanup() drains from the back, its tick
 * listeners as a set of pointers it never deletes, and a disconnect function set by the server.
 */
#include "flumen/rpc/ClientSession.h"

#include <exception>
#include <utility>

#include "flumen/logging/Logger.h"

namespace Corvane::RPC {

ClientSession::ClientSession() { tickListeners_.max_load_factor(1.0f); }

ClientSession::~ClientSession() { FLUMEN_LOG(TRACE) << "Destroying RPC::ClientSession"; }

void ClientSession::cleanup() {
    FLUMEN_LOG(TRACE) << "RPC::ClientSession::cleanup";
    while (!cleanupActions_.empty()) {
        // Moved out first: an action may add further actions, which then run too.
        CleanupAction action = std::move(cleanupActions_.back());
        cleanupActions_.pop_back();
        try {
            // Empty actions are skipped; an exception not derived from std::exception leaves
            // cleanup with the remaining actions still queued.
            if (action) action();
        } catch (const std::exception& e) {
            FLUMEN_LOG(WARNING) << "Exception caught during session cleanup: " << e.what();
        }
    }
    FLUMEN_LOG(TRACE) << "RPC::ClientSession::cleanup finished";
}

void ClientSession::addCleanupAction(CleanupAction action) { cleanupActions_.push_back(std::move(action)); }

void ClientSession::addTimerTickListener(TimerTickListener& listener) { tickListeners_.insert(&listener); }

void ClientSession::removeTimerTickListener(TimerTickListener& listener) { tickListeners_.erase(&listener); }

void ClientSession::disconnect() {
    // With no function set, nothing happens.
    if (disconnect_) disconnect_();
}

}  // namespace Corvane::RPC
