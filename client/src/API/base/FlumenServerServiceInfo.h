// A test server's service information: the five texts asked of the server
// (with fallbacks for servers that predate the newer commands) and what the
// connection itself knows: the host and port it was given and the address
// the host resolved to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/Proxy.h"
#include "flumen/api/ServiceInfo.h"

namespace Corvane::RPC {
class Client;
}

namespace API {

class FlumenServer;

class FlumenServerServiceInfo : public ServiceInfo, public proxy::Proxiable<FlumenServerServiceInfo> {
public:
    // Resolves `host` once. Created by the server while it connects.
    FlumenServerServiceInfo(FlumenServer& server, const std::string& host, std::int32_t port);
    ~FlumenServerServiceInfo() override;

    // Adds "Management.IPAddress", "Connection.Host", "Connection.IPAddress"
    // and "Connection.PortNumber" to the five texts.
    bool Initialize() override;
    bool Finalize() override;

    // One element: the connection's IP address.
    std::vector<std::string> ManagementIPAddressGet() const;
    std::string ConnectionHostGet() const;
    std::string ConnectionIPAddressGet() const;
    std::int32_t ConnectionPortNumberGet() const;

    Corvane::RPC::Client& getClient();
    const Corvane::RPC::Client& getClient() const;

protected:
    // Type and series come from "Server.GetServiceType" and "Server.GetSeries"
    // when the server offers both, else from splitting "Server.GetType".
    std::string TypeGetImpl() const override;
    std::string SeriesGetImpl() const override;
    std::string VersionGetImpl() const override;
    // "Server.GetMachineId", else the connection's IP address.
    std::string MachineIDGetImpl() const override;
    // "Server.GetServiceID", else "<type>:<connection IP address>".
    std::string ServiceIDGetImpl() const override;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
