/*
 * Implements a test server's service information. Impl keeps the connection's host, its port and
 * the address resolved once at construction. Type and series are asked of the server lazily and
 * cached, from the two newer commands when both are offered, else from splitting the older type
 * text. Version is asked on every call. Machine and service id use their own command when the
 * client lists it and otherwise fall back to the resolved address. Finalize drops Impl before the
 * base class finalizes.
 */
#include "flumen/api/FlumenServerServiceInfo.h"

#include "flumen/rpc/Client.h"
#include "flumen/communication/ServerCommands.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/logging/Logger.h"
#include "flumen/api/TypeAndSeriesText.h"

namespace API {

namespace CC = Corvane::Communication;

class FlumenServerServiceInfo::Impl {
public:
    Impl(FlumenServer& server, const std::string& host, std::int32_t port, std::string address)
        : server(server), host(host), port(port), address(std::move(address)) {}

    Corvane::RPC::Client& client() const { return server.getClient(); }
    bool offers(const std::string& command) const { return client().hasCommandImpl(command); }

    // An empty cache means "not read yet", so a server that answers with empty text is asked again
    // on every call; one read fills both type and series.
    const std::string& Type() {
        if (type.empty()) InitializeTypeAndSeries();
        return type;
    }
    const std::string& Series() {
        if (series.empty()) InitializeTypeAndSeries();
        return series;
    }

    // Both newer commands must be offered; with only one, the older path serves both, so type and
    // series always come from the same source.
    void InitializeTypeAndSeries() {
        if (offers(CC::WireName<CC::Server::GetServiceType>()) && offers(CC::WireName<CC::Server::GetSeries>())) {
            type = client().send<CC::Server::GetServiceType>();
            series = client().send<CC::Server::GetSeries>();
            return;
        }
        InitializeTypeAndSeriesCompat();
    }

    // "<type> <series>": the type ends at the first blank, the series starts
    // at the next character that is not a blank.
    void InitializeTypeAndSeriesCompat() {
        const std::string answer = client().send<CC::Server::GetType>();
        const std::optional<Detail::TypeAndSeriesText> parts = Detail::SplitTypeAndSeries(answer);
        // An answer that cannot be split is kept whole as both type and series, and a warning is
        // logged.
        if (!parts) {
            FLUMEN_LOG(WARNING) << "Unable to parse Server type and series '" << answer << "'";
            type = answer;
            series = answer;
            return;
        }
        type = parts->first;
        // Without a series part the type is kept and the series becomes "UNKNOWN"; that value is
        // non-empty, so the server is not asked again.
        if (!parts->rest) {
            series = "UNKNOWN";
            FLUMEN_LOG(WARNING) << "Server series unavailable in type string '" << answer << "'";
            return;
        }
        series = *parts->rest;
    }

    // Not cached: the server is asked on every call where it offers the command.
    std::string MachineIDGet() const {
        if (!offers(CC::WireName<CC::Server::GetMachineId>())) return address;
        return client().send<CC::Server::GetMachineId>();
    }

    FlumenServer& server;
    const std::string host;
    const std::int32_t port;
    const std::string address;
    std::string type;
    std::string series;
};

// ResolveHostname runs only here, so every address-based attribute and fallback reflects the
// host's address at connect time.
FlumenServerServiceInfo::FlumenServerServiceInfo(FlumenServer& server, const std::string& host, std::int32_t port)
    : ServiceInfo(server, "FlumenServerServiceInfo"),
      impl_(std::make_unique<Impl>(server, host, port, ResolveHostname(host))) {}

FlumenServerServiceInfo::~FlumenServerServiceInfo() = default;

// The four connection attributes are registered only when the base initialization succeeded.
bool FlumenServerServiceInfo::Initialize() {
    const bool initialized = ServiceInfo::Initialize();
    if (initialized) {
        RegisterAttribute("Management.IPAddress", &FlumenServerServiceInfo::ManagementIPAddressGet);
        RegisterAttribute("Connection.Host", &FlumenServerServiceInfo::ConnectionHostGet);
        RegisterAttribute("Connection.IPAddress", &FlumenServerServiceInfo::ConnectionIPAddressGet);
        RegisterAttribute("Connection.PortNumber", &FlumenServerServiceInfo::ConnectionPortNumberGet);
    }
    return initialized;
}

bool FlumenServerServiceInfo::Finalize() {
    impl_.reset();
    return ServiceInfo::Finalize();
}

std::vector<std::string> FlumenServerServiceInfo::ManagementIPAddressGet() const { return {impl_->address}; }

std::string FlumenServerServiceInfo::ConnectionHostGet() const { return impl_->host; }

std::string FlumenServerServiceInfo::ConnectionIPAddressGet() const { return impl_->address; }

std::int32_t FlumenServerServiceInfo::ConnectionPortNumberGet() const { return impl_->port; }

Corvane::RPC::Client& FlumenServerServiceInfo::getClient() { return impl_->client(); }

const Corvane::RPC::Client& FlumenServerServiceInfo::getClient() const { return impl_->client(); }

std::string FlumenServerServiceInfo::TypeGetImpl() const { return impl_->Type(); }

std::string FlumenServerServiceInfo::SeriesGetImpl() const { return impl_->Series(); }

std::string FlumenServerServiceInfo::VersionGetImpl() const {
    return impl_->client().send<CC::Server::GetVersion>();
}

std::string FlumenServerServiceInfo::MachineIDGetImpl() const { return impl_->MachineIDGet(); }

std::string FlumenServerServiceInfo::ServiceIDGetImpl() const {
    if (impl_->offers(CC::WireName<CC::Server::GetServiceID>()))
        return impl_->client().send<CC::Server::GetServiceID>();
    return TypeGet() + ":" + impl_->address;
}

}  // namespace API
