// A PPPoE client of a port, a layer 2.5 configuration: the proxy of the
// client that the server runs on the port. It requests a service name, starts
// the session (waiting for it, or in the background and collected later),
// reports the client's state and the last session id, and terminates the
// session. Each client owns one PPP link (PppGet), made with the client, that
// carries the authentication and network control protocols.
//
// Made only by the port (Layer25PPPoEAdd). The service name and the session
// id are cached; the state is asked of the server every time. No command
// removes a client from the server: it stays, with its session, until its
// port is destroyed, even after the proxy was removed from the port.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <typeinfo>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/Layer25Configuration.h"
#include "flumen/api/Proxy.h"

namespace API {

class FlumenPort;
class FlumenServer;
class PPPProtocol;
class Schedule;

enum PPPoEStatus : std::int32_t {
    PPPoEStatus_Initial = 0,
    PPPoEStatus_Discovering = 1,
    PPPoEStatus_Requesting = 2,
    PPPoEStatus_SessionActive = 3,
    PPPoEStatus_Terminated = 4,
};

// "Initial", "Discovering", "Requesting", "SessionActive" or "Terminated";
// InvalidEnumException<PPPoEStatus> for any other value (nothing written).
std::string ConvertPPPoEStatusToString(PPPoEStatus status);
std::ostream& operator<<(std::ostream& os, PPPoEStatus status);

class PPPoEClient : public Layer25Configuration,
                    public Corvane::RPC::ClientObject<PPPoEClient>,
                    public proxy::Proxiable<PPPoEClient> {
public:
    // Sends "PPPoE.Client.Create" with the port's id; its failure passes out.
    explicit PPPoEClient(FlumenPort& port);
    ~PPPoEClient() override;

    // Registers "ServiceName" and "Status", then makes the PPP link (which
    // sends "PPP.CreateOnTopOfPPPoE"; its failure passes out).
    bool Initialize() override;
    // Drops a parked start without waiting for it and releases the PPP link
    // with everything under it; sends nothing.
    bool Finalize() override;

    // Sent as given; cached once the server took it.
    void ServiceNameSet(const std::string& name);
    std::string ServiceNameGet() const;

    // Asked of the server; a value outside the enumeration throws
    // InvalidEnumException<PPPoE::Client::Status>.
    PPPoEStatus StatusGet() const;
    // The session id of the last successful Start; 0 before.
    int SessionIdGet() const;

    // Starts the session and waits for it, collecting a start parked by
    // StartAsync (and raising its error). A failed start keeps the session id
    // and leaves nothing parked.
    int Start();
    // Sends the start and returns at once; while one is parked, sends nothing.
    void StartAsync();
    // The server takes the session down, control protocols first; the
    // cached session id stays.
    void Terminate();

    // The PPP link; the client keeps it.
    PPPProtocol* PppGet();

    virtual FlumenServer* ServerGet();
    // A PPPoE client has no schedules: NotImplemented.
    virtual Schedule* createSchedule(const std::type_info& type);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
