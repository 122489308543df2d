// A Rallyhub's service information: the five texts asked of the daemon (with
// fallbacks for daemons that predate the newer commands), its management
// addresses, and what the connection itself knows: the host and port it was
// given and the address the host resolved to.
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

class Rallyhub;

class RallyhubServiceInfo : public ServiceInfo, public proxy::Proxiable<RallyhubServiceInfo> {
public:
    // Resolves `host` once; sends nothing. Created by the Rallyhub while it connects.
    RallyhubServiceInfo(Rallyhub& rallyhub, const std::string& host, int port);
    ~RallyhubServiceInfo() override;

    // Adds "Management.IPAddress", "Connection.Host", "Connection.IPAddress"
    // and "Connection.PortNumber" to the five texts.
    bool Initialize() override;
    bool Finalize() override;

    // "RHDaemon.GetManagementIPAddresses", on every call.
    std::vector<std::string> ManagementIPAddressGet() const;
    std::string ConnectionHostGet() const;
    std::string ConnectionIPAddressGet() const;
    // As the program gave it, also outside 1..65535.
    int ConnectionPortNumberGet() const;

    Corvane::RPC::Client& getClient();
    const Corvane::RPC::Client& getClient() const;

protected:
    // "RHDaemon.GetType"; a daemon without "RHDaemon.GetSeries" answers
    // "<series> <type>" there, and the type is the part after the first blanks.
    std::string TypeGetImpl() const override;
    // "RHDaemon.GetSeries", else "T300".
    std::string SeriesGetImpl() const override;
    std::string VersionGetImpl() const override;
    std::string MachineIDGetImpl() const override;
    // "RHDaemon.GetServiceID", else "<type>:<connection IP address>".
    std::string ServiceIDGetImpl() const override;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
