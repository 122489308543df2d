// flumen-simserver's core: the RPC server with the stand-in's configuration,
// its server objects, its control state and the commands of every area.
//
// Command areas (CommandArea.h) register through `command`:
//   sim.command("Server.GetInterfaces", [&sim] { ... return descriptors; });
//   sim.command<Corvane::Communication::Port::Create>(
//       [&sim](Corvane::RPC::ClientSession& session, const RemoteId& owner, const std::string& name) {
//           return sim.objects().create<SimPort>(&session, name).getRemoteId();
//       });
// A handler fails a command by throwing: a Corvane::RPC::Exception (the
// protocol's error classes) reaches the client as that error chain, any other
// standard exception as ["TechnicalError"] with its text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "ObjectRegistry.h"
#include "SimClock.h"
#include "flumen/rpc/Server.h"
#include "SimConfig.h"
#include "SimControl.h"
#include "SimTraffic.h"

namespace Flumen::Sim {

class SimServer {
public:
    explicit SimServer(SimConfig config = SimConfig::Default());
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Serves on the calling thread until stop(); the callback learns the port.
    void run(const std::string& address, std::uint16_t port,
             Corvane::RPC::Server::ListeningCallback onListening = {});
    // Safe from any thread.
    void stop();

    Corvane::RPC::Server& rpc() { return rpc_; }
    const SimConfig& config() const { return config_; }
    SimConfig& config() { return config_; }
    ObjectRegistry& objects() { return objects_; }
    SimControl& control() { return control_; }
    // The one clock of every area (SimClock.h).
    SimClock& clock() { return clock_; }
    // The one traffic model of every area (SimTraffic.h).
    SimTraffic& traffic() { return traffic_; }

    // A command of an area, named by its wire name or by its command type.
    template <class Handler>
    void command(const std::string& name, Handler handler) {
        rpc_.registerCommand(name, std::move(handler));
    }
    template <class C, class Handler>
    void command(Handler handler) {
        rpc_.registerCommand<C>(std::move(handler));
    }
    // A command that answers on its own (later, or never).
    void commandImpl(const std::string& name, Corvane::RPC::CommandFunction function) {
        rpc_.registerCommandImpl(name, std::move(function));
    }
    // A "Sim." control command: never hidden, faulted or logged.
    template <class Handler>
    void controlCommand(const std::string& name, Handler handler) {
        command(name, std::move(handler));
        control_.addControlCommand(name);
    }
    void controlCommandImpl(const std::string& name, Corvane::RPC::CommandFunction function) {
        commandImpl(name, std::move(function));
        control_.addControlCommand(name);
    }

private:
    SimConfig config_;
    Corvane::RPC::Server rpc_;
    ObjectRegistry objects_;
    SimControl control_;
    SimClock clock_;
    SimTraffic traffic_;
    std::unique_ptr<Corvane::RPC::TimerTickListener> clockTick_;
};

}  // namespace Flumen::Sim
