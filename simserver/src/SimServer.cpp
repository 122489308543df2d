#include "SimServer.h"

#include <exception>

#include "CommandArea.h"
#include "Exception.h"

namespace Flumen::Sim {

namespace {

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
        control_.intercept(session, name, arguments, std::move(done), next);
    });
    rpc_.setCommandListFilter([this](const std::string& name) { return control_.isListed(name); });
    CommandArea::SetUpAll(*this);
}

SimServer::~SimServer() = default;

void SimServer::run(const std::string& address, std::uint16_t port,
                    Corvane::RPC::Server::ListeningCallback onListening) {
    rpc_.listen(address, port, std::move(onListening));
}

void SimServer::stop() {
    rpc_.post_task([this] { rpc_.stop(); });
}

}  // namespace Flumen::Sim
