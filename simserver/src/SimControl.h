// The control state of the stand-in server, set through the "Sim." commands:
// hidden commands, one-shot faults armed for the next call of a command, the
// counter families whose records leave out their interval duration, and the
// log of the commands received. It sees every request first (as the RPC
// server's request interceptor) and decides what becomes of it.
//
// Control commands themselves are exempt: they are never hidden, faulted or
// logged. Used on the server's I/O thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "flumen/rpc/RecursiveAttribute.h"
#include "flumen/rpc/Server.h"

namespace Flumen::Sim {

class SimControl {
public:
    // The oldest entries give way beyond this.
    static constexpr std::size_t kMaxLogEntries = 10000;

    struct LogEntry {
        std::string name;
        Corvane::RPC::RecursiveAttribute arguments;
    };

    // What the next call of a command does instead of its usual answer.
    struct Fault {
        enum class Kind { Fail, FailWithCode, Delay, Withhold, Drop };
        Kind kind = Kind::Fail;
        std::vector<std::string> typeNames;  // Fail
        std::string message;                 // Fail
        std::int32_t code = 0;               // FailWithCode
        std::chrono::milliseconds delay{0};  // Delay
    };

    explicit SimControl(Corvane::RPC::Server& server) : server_(server) {}

    void addControlCommand(const std::string& name) { controlCommands_.insert(name); }
    // A command that carries payload (bytes relayed, text typed): its log
    // entry keeps only its first argument, the object's id, so the log never
    // holds what was exchanged.
    void addPayloadCommand(const std::string& name) { payloadCommands_.insert(name); }
    bool isControlCommand(const std::string& name) const { return controlCommands_.count(name) != 0; }

    // Hidden commands are not listed and are unknown when called. A control
    // command cannot be hidden (std::invalid_argument).
    void hide(const std::string& name);
    void restore(const std::string& name);
    bool isHidden(const std::string& name) const { return hidden_.count(name) != 0; }

    // Faults queue up per command; each call of the command takes the oldest.
    void armNext(const std::string& command, Fault fault);
    std::size_t armedFaults(const std::string& command) const;

    // Sends the withheld answers of a command, oldest first; returns how many.
    std::size_t releaseWithheld(const std::string& command);

    // The records of a counter family ("Trigger", "Stream", "Frame",
    // "OutOfSequence", "Latency.Basic", "Latency.Tracker": its snapshots and
    // history samples alike) leave out their interval duration while omitted,
    // as a server that does not report it. Another name is
    // std::invalid_argument.
    void omitIntervalDuration(const std::string& family, bool omit);
    bool omitsIntervalDuration(const std::string& family) const { return withoutIntervalDuration_.count(family) != 0; }
    // What a record of `family` reports as its interval duration: `duration`,
    // or nothing while the family omits it.
    std::optional<std::int64_t> reportedIntervalDuration(const std::string& family, std::int64_t duration) const {
        if (omitsIntervalDuration(family)) return std::nullopt;
        return duration;
    }

    const std::deque<LogEntry>& log() const { return log_; }
    void clearLog() { log_.clear(); }

    // Restores every hidden command, disarms every fault, drops the withheld
    // answers (they never come), reports every interval duration again and
    // clears the log.
    void reset();

    // The server's hooks.
    void intercept(Corvane::RPC::ClientSession& session, const std::string& name,
                   const Corvane::RPC::RecursiveAttribute& arguments, Corvane::RPC::CommandCompletion done,
                   const Corvane::RPC::Server::ContinueDispatch& next);
    bool isListed(const std::string& name) const { return !isHidden(name); }

private:
    Corvane::RPC::Server& server_;
    std::set<std::string> controlCommands_;
    std::set<std::string> payloadCommands_;
    std::set<std::string> hidden_;
    std::map<std::string, std::deque<Fault>> armed_;
    std::map<std::string, std::deque<std::function<void()>>> withheld_;
    std::set<std::string> withoutIntervalDuration_;
    std::deque<LogEntry> log_;
};

}  // namespace Flumen::Sim
