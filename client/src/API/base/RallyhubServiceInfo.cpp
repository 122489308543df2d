/*
 * Answers a Rallyhub's service-information queries. The daemon texts are asked through the
 * Rallyhub's own client on each call, while the host, port and resolved address are fixed at
 * construction. Impl borrows that client rather than owning it, and checks which commands the
 * daemon offers, so older daemons get fallbacks for type, series and service id.
 */
#include "flumen/api/RallyhubServiceInfo.h"

#include <optional>

#include "flumen/rpc/Client.h"
#include "flumen/communication/RallyhubCommands.h"
#include "flumen/logging/Logger.h"
#include "flumen/api/Rallyhub.h"
#include "flumen/api/TypeAndSeriesText.h"

namespace API {

namespace CC = Corvane::Communication;
namespace RH = Corvane::Communication::RHDaemon;

class RallyhubServiceInfo::Impl {
public:
    Impl(Rallyhub& rallyhub, const std::string& host, int port, std::string address)
        : rallyhub(rallyhub), host(host), port(port), address(std::move(address)) {}

    Corvane::RPC::Client& client() const { return rallyhub.getClient(); }
    // True when the daemon advertised the command on this connection; the fallbacks below choose
    // by it.
    bool offers(const std::string& command) const { return client().hasCommandImpl(command); }

    Rallyhub& rallyhub;
    const std::string host;
    const int port;
    const std::string address;
};

RallyhubServiceInfo::RallyhubServiceInfo(Rallyhub& rallyhub, const std::string& host, int port)
    : ServiceInfo(rallyhub, "RallyhubServiceInfo"),
      impl_(std::make_unique<Impl>(rallyhub, host, port, ResolveHostname(host))) {}

RallyhubServiceInfo::~RallyhubServiceInfo() = default;

bool RallyhubServiceInfo::Initialize() {
    const bool initialized = ServiceInfo::Initialize();
    // The four attributes are registered only when the base initialized.
    if (initialized) {
        RegisterAttribute("Management.IPAddress", &RallyhubServiceInfo::ManagementIPAddressGet);
        RegisterAttribute("Connection.Host", &RallyhubServiceInfo::ConnectionHostGet);
        RegisterAttribute("Connection.IPAddress", &RallyhubServiceInfo::ConnectionIPAddressGet);
        RegisterAttribute("Connection.PortNumber", &RallyhubServiceInfo::ConnectionPortNumberGet);
    }
    return initialized;
}

bool RallyhubServiceInfo::Finalize() {
    impl_.reset();
    return ServiceInfo::Finalize();
}

std::vector<std::string> RallyhubServiceInfo::ManagementIPAddressGet() const {
    return impl_->client().send<RH::GetManagementIPAddresses>();
}

std::string RallyhubServiceInfo::ConnectionHostGet() const { return impl_->host; }

std::string RallyhubServiceInfo::ConnectionIPAddressGet() const { return impl_->address; }

int RallyhubServiceInfo::ConnectionPortNumberGet() const { return impl_->port; }

Corvane::RPC::Client& RallyhubServiceInfo::getClient() { return impl_->client(); }

const Corvane::RPC::Client& RallyhubServiceInfo::getClient() const { return impl_->client(); }

std::string RallyhubServiceInfo::TypeGetImpl() const {
    const std::string answer = impl_->client().send<RH::GetType>();
    // A daemon offering GetSeries answers the bare type, which is returned unchanged.
    if (impl_->offers(CC::WireName<RH::GetSeries>())) return answer;
    const std::optional<Detail::TypeAndSeriesText> parts = Detail::SplitTypeAndSeries(answer);
    // If the answer cannot be split, or has no part after the series, the whole answer comes back
    // with a warning; for "<series> <type>" the result is "<type>".
    if (!parts) {
        FLUMEN_LOG(WARNING) << "Unable to parse Server type and series '" << answer << "'";
        return answer;
    }
    if (!parts->rest) {
        FLUMEN_LOG(WARNING) << "Rallyhub type unavailable in type string '" << answer << "'";
        return answer;
    }
    return *parts->rest;
}

std::string RallyhubServiceInfo::SeriesGetImpl() const {
    // Daemons without GetSeries get the fixed series, and no request is sent.
    if (!impl_->offers(CC::WireName<RH::GetSeries>())) return "T300";
    return impl_->client().send<RH::GetSeries>();
}

std::string RallyhubServiceInfo::VersionGetImpl() const { return impl_->client().send<RH::GetVersion>(); }

std::string RallyhubServiceInfo::MachineIDGetImpl() const { return impl_->client().send<RH::GetMachineId>(); }

std::string RallyhubServiceInfo::ServiceIDGetImpl() const {
    if (impl_->offers(CC::WireName<RH::GetServiceID>())) return impl_->client().send<RH::GetServiceID>();
    // Without GetServiceID, the id is built from the type, which costs another GetType request,
    // and from the address resolved at construction.
    return TypeGet() + ":" + impl_->address;
}

}  // namespace API
