/*
 * Applies the control state to each incoming request. intercept logs the call, rejects it as
 * unknown while it is hidden, and otherwise either passes it to next or replaces its outcome with
 * the oldest fault armed for it. Delayed and withheld answers are wrapped completions. The command
 * runs at once, but the delivery of its reply is posted on the server or parked in withheld_ until
 * releaseWithheld sends it. Control commands skip all of this, which is why hide refuses them.
 */
#include "SimControl.h"

#include <stdexcept>
#include <utility>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/Exception.h"
#include "flumen/rpc/Pack.h"

namespace Flumen::Sim {

using Corvane::RPC::CommandCompletion;
using Corvane::RPC::RecursiveAttribute;

void SimControl::hide(const std::string& name) {
    // Refusing control commands keeps the commands that undo hiding callable.
    if (isControlCommand(name)) throw std::invalid_argument("A control command cannot be hidden: " + name);
    hidden_.insert(name);
}

void SimControl::restore(const std::string& name) { hidden_.erase(name); }

// Faults append, so several armNext calls for one command are taken in the order they were armed.
void SimControl::armNext(const std::string& command, Fault fault) { armed_[command].push_back(std::move(fault)); }

std::size_t SimControl::armedFaults(const std::string& command) const {
    auto it = armed_.find(command);
    return it == armed_.end() ? 0 : it->second.size();
}

std::size_t SimControl::releaseWithheld(const std::string& command) {
    auto found = withheld_.find(command);
    if (found == withheld_.end()) return 0;
    // The queue is moved out and its entry erased before any answer is sent, so the returned count
    // covers exactly these answers.
    std::deque<std::function<void()>> answers = std::move(found->second);
    withheld_.erase(found);
    for (const auto& answer : answers) answer();
    return answers.size();
}

void SimControl::omitIntervalDuration(const std::string& family, bool omit) {
    static const std::set<std::string> kFamilies = {"Trigger",       "Stream",        "Frame",
                                                    "OutOfSequence", "Latency.Basic", "Latency.Tracker"};
    if (kFamilies.count(family) == 0)
        throw std::invalid_argument("No counter family reports an interval duration under the name " + family);
    if (omit) withoutIntervalDuration_.insert(family);
    else withoutIntervalDuration_.erase(family);
}

// The control and payload command sets survive a reset; only the state set through control
// commands is cleared.
void SimControl::reset() {
    hidden_.clear();
    armed_.clear();
    withheld_.clear();
    withoutIntervalDuration_.clear();
    log_.clear();
}

void SimControl::intercept(Corvane::RPC::ClientSession& session, const std::string& name,
                           const RecursiveAttribute& arguments, CommandCompletion done,
                           const Corvane::RPC::Server::ContinueDispatch& next) {
    if (isControlCommand(name)) {
        next(done);
        return;
    }
    // Trimming before the push keeps the log at kMaxLogEntries at most.
    if (log_.size() >= kMaxLogEntries) log_.pop_front();
    // Only a non-empty list is cut to its first child; a payload command called with anything else
    // is logged whole.
    if (payloadCommands_.count(name) != 0 && arguments.kind() == RecursiveAttribute::Kind::LIST && arguments.size() > 0)
        log_.push_back({name, RecursiveAttribute(RecursiveAttribute::Children{arguments.child(0)})});
    else
        log_.push_back({name, arguments});

    // A hidden command is still logged before it is rejected.
    if (isHidden(name)) throw Corvane::RPC::UnknownCommand(name);

    auto armed = armed_.find(name);
    if (armed == armed_.end()) {
        next(done);
        return;
    }
    Fault fault = std::move(armed->second.front());
    armed->second.pop_front();
    // Erasing the emptied queue makes the next call of the command pass straight to next and
    // armedFaults report 0.
    if (armed->second.empty()) armed_.erase(armed);

    switch (fault.kind) {
        case Fault::Kind::Fail:
            throw Corvane::RPC::Exception(std::move(fault.typeNames), std::move(fault.message));
        case Fault::Kind::FailWithCode:
            // The command itself never runs; the client gets the code with an empty body.
            done.replyRaw(Corvane::RPC::Detail::PackStruct(fault.code, Corvane::RPC::Pack()));
            return;
        case Fault::Kind::Delay:
            // The command runs now; its completion's delivery is scheduled `delay` later on the
            // server.
            next(done.via([this, delay = fault.delay](std::function<void()> deliver) {
                server_.post_task_after(delay, std::move(deliver));
            }));
            return;
        case Fault::Kind::Withhold:
            // The command runs; its answer waits for a release.
            next(done.via(
                [this, name](std::function<void()> deliver) { withheld_[name].push_back(std::move(deliver)); }));
            return;
        case Fault::Kind::Drop:
            // Neither the command nor any answer happens; the session just ends.
            session.disconnect();
            return;
    }
}

}  // namespace Flumen::Sim
