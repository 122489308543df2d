// The "Sim." family: how tests steer the stand-in server.
//
//   "Sim.HideCommand"         [STRING name]                          -> LIST []
//   "Sim.RestoreCommand"      [STRING name]                          -> LIST []
//   "Sim.FailNext"            [STRING command, STRING type names..., STRING message] -> LIST []
//   "Sim.FailNextWithCode"    [STRING command, INT32 code]           -> LIST []
//   "Sim.DelayNext"           [STRING command, INT64 milliseconds]   -> LIST []
//   "Sim.WithholdNext"        [STRING command]                       -> LIST []
//   "Sim.ReleaseWithheld"     [STRING command]  sends its withheld answers -> INT64 how many
//   "Sim.DropNext"            [STRING command]                       -> LIST []
//   "Sim.DropConnection"      []  closes the caller's connection, no reply
//   "Sim.DropAllConnections"  []  closes every connection, the caller's too, no reply
//   "Sim.GetLog"              []  -> LIST of LIST [STRING name, arguments], oldest first
//   "Sim.GetObjectCount"      []  -> INT64 how many server objects exist (interfaces, ports, streams, ...)
//   "Sim.ClearLog"            []                                     -> LIST []
//   "Sim.Reset"               []  restores, disarms and clears all, lets the clock run -> LIST []
//   "Sim.FreezeClock"         []  halts the server clock             -> LIST []
//   "Sim.AdvanceClock"        [INT64 ns]  moves it forward (never back) -> LIST []
//   "Sim.OmitIntervalDuration" [STRING family, BOOL omit]           -> LIST []
//   "Sim.Echo"                [anything] -> the argument tree as it came
//
// A hidden command is missing from "RPC.Server.GetCommands" and fails as
// UnknownCommand when called. Each armed fault applies to one later call of
// its command, from any connection, in the order armed: FailNext fails it with
// the error chain (type names base first) and message, FailNextWithCode
// answers LIST [INT32 code, LIST []], DelayNext runs it and answers after the
// delay, WithholdNext runs it and answers only when ReleaseWithheld names its
// command (Reset drops such answers), DropNext closes the caller's
// connection instead. While a counter family (SimControl.h) omits its
// interval duration, its snapshots and history samples leave that counter
// out. "Sim.Echo" is an ordinary command: it is logged and can be hidden or
// faulted like any other; the other "Sim." commands cannot.
#include <chrono>
#include <stdexcept>

#include "CommandArea.h"
#include "flumen/rpc/Pack.h"
#include "SimServer.h"

namespace {

using Corvane::RPC::ClientSession;
using Corvane::RPC::CommandCompletion;
using Corvane::RPC::RecursiveAttribute;
using Flumen::Sim::SimControl;

}  // namespace

FLUMEN_SIM_COMMAND_AREA_FOR(Control, ::Flumen::Sim::kAllRoles) {
    SimControl& control = sim.control();
    using Fault = SimControl::Fault;

    sim.controlCommand("Sim.HideCommand", [&control](const std::string& name) { control.hide(name); });
    sim.controlCommand("Sim.RestoreCommand", [&control](const std::string& name) { control.restore(name); });
    sim.controlCommand("Sim.FailNext", [&control](const std::string& command, const std::vector<std::string>& typeNames,
                                                   const std::string& message) {
        Fault fault;
        fault.kind = Fault::Kind::Fail;
        fault.typeNames = typeNames;
        fault.message = message;
        control.armNext(command, std::move(fault));
    });
    sim.controlCommand("Sim.FailNextWithCode", [&control](const std::string& command, std::int32_t code) {
        Fault fault;
        fault.kind = Fault::Kind::FailWithCode;
        fault.code = code;
        control.armNext(command, std::move(fault));
    });
    sim.controlCommand("Sim.DelayNext", [&control](const std::string& command, std::int64_t milliseconds) {
        if (milliseconds < 0) throw std::invalid_argument("Sim.DelayNext: a delay cannot be negative");
        Fault fault;
        fault.kind = Fault::Kind::Delay;
        fault.delay = std::chrono::milliseconds(milliseconds);
        control.armNext(command, std::move(fault));
    });
    sim.controlCommand("Sim.WithholdNext", [&control](const std::string& command) {
        Fault fault;
        fault.kind = Fault::Kind::Withhold;
        control.armNext(command, std::move(fault));
    });
    sim.controlCommand("Sim.ReleaseWithheld", [&control](const std::string& command) {
        return static_cast<std::int64_t>(control.releaseWithheld(command));
    });
    sim.controlCommand("Sim.DropNext", [&control](const std::string& command) {
        Fault fault;
        fault.kind = Fault::Kind::Drop;
        control.armNext(command, std::move(fault));
    });
    sim.controlCommandImpl("Sim.DropConnection", [](ClientSession& session, RecursiveAttribute, CommandCompletion) {
        session.disconnect();
    });
    sim.controlCommandImpl("Sim.DropAllConnections",
                           [&sim](ClientSession&, RecursiveAttribute, CommandCompletion) {
                               sim.rpc().disconnectAllSessions();
                           });
    sim.controlCommand("Sim.GetLog", [&control] {
        RecursiveAttribute::Children entries;
        entries.reserve(control.log().size());
        for (const auto& entry : control.log())
            entries.push_back(Corvane::RPC::Detail::PackStruct(entry.name, entry.arguments));
        return RecursiveAttribute(std::move(entries));
    });
    sim.controlCommand("Sim.GetObjectCount", [&sim] { return static_cast<std::int64_t>(sim.objects().size()); });
    sim.controlCommand("Sim.ClearLog", [&control] { control.clearLog(); });
    sim.controlCommand("Sim.Reset", [&control, &sim] {
        control.reset();
        sim.clock().freeze(false);
    });
    sim.controlCommand("Sim.FreezeClock", [&sim] { sim.clock().freeze(true); });
    sim.controlCommand("Sim.AdvanceClock", [&sim](std::int64_t nanoseconds) { sim.clock().advance(nanoseconds); });
    sim.controlCommand("Sim.OmitIntervalDuration", [&control](const std::string& family, bool omit) {
        control.omitIntervalDuration(family, omit);
    });

    sim.commandImpl("Sim.Echo", [](ClientSession&, RecursiveAttribute arguments, CommandCompletion done) {
        done.reply(std::move(arguments));
    });
}
