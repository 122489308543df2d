/*
 * Builds the simulated server around one RPC server: it wires error mapping, a request interceptor
 * that brings the clock up to date before handing the request to the control state, a command-list
 * filter, and a timer listener that runs due alarms each tick. The constructor then registers
 * every area's commands; run serves until stop posts the shutdown onto the server's own thread.
 */
#include "SimServer.h"

#include <exception>

#include "CommandArea.h"
#include "flumen/rpc/Exception.h"

namespace Flumen::Sim {

namespace {

// Runs the clock's due alarms on every server tick.
class ClockTick : public Corvane::RPC::TimerTickListener {
public:
    explicit ClockTick(SimClock& clock) : clock_(clock) {}
    void onTimerTick() override { clock_.runDue(); }

private:
    SimClock& clock_;
};

// Called inside a catch: rethrows the active exception to classify it; protocol errors pass
// unchanged, others become TechnicalError with their text.
void MapToRemoteError() {
    try {
        throw;
    } catch (const Corvane::RPC::Exception&) {
        throw;
    } catch (const std::exception& e) {
        throw Corvane::RPC::Exception({"TechnicalError"}, e.what());
    } catch (...) {
        throw Corvane::RPC::Exception({"TechnicalError"}, "unknown error");
    }
}

}  // namespace

SimServer::SimServer(SimConfig config) : config_(std::move(config)), objects_(rpc_), control_(rpc_) {
    rpc_.setExceptionMapper(&MapToRemoteError);
    rpc_.setRequestInterceptor([this](Corvane::RPC::ClientSession& session, const std::string& name,
                                      const Corvane::RPC::RecursiveAttribute& arguments,
                                      Corvane::RPC::CommandCompletion done,
                                      const Corvane::RPC::Server::ContinueDispatch& next) {
        // What fell due since the last tick has happened before the command looks.
        clock_.runDue();
        control_.intercept(session, name, arguments, std::move(done), next);
    });
    rpc_.setCommandListFilter([this](const std::string& name) { return control_.isListed(name); });
    clockTick_ = std::make_unique<ClockTick>(clock_);
    rpc_.addGlobalTimerTickListener(*clockTick_);
    CommandArea::SetUpAll(*this);
}

// The listener registered in the constructor is removed before clockTick_ is destroyed.
SimServer::~SimServer() { rpc_.removeGlobalTimerTickListener(*clockTick_); }

void SimServer::run(const std::string& address, std::uint16_t port,
                    Corvane::RPC::Server::ListeningCallback onListening) {
    rpc_.listen(address, port, std::move(onListening));
}

void SimServer::stop() {
    rpc_.post_task([this] { rpc_.stop(); });
}

}  // namespace Flumen::Sim
