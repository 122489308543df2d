// What a port's DHCPv4 client did and obtained: message counts and the times
// of the last messages (one snapshot, fetched when the object is made and on
// every refresh), and the lease details (asked of the server at each call).
//
// Made by DHCPv4Protocol::DHCPv4SessionInfoGet, which owns it. Not a
// refreshable result: it takes no part in batched refreshes. There is no
// command that removes it on the server.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class DHCPv4Protocol;

class DHCPv4SessionInfo : public AbstractObject,
                          public Corvane::RPC::ClientObject<DHCPv4SessionInfo>,
                          public proxy::Proxiable<DHCPv4SessionInfo> {
public:
    // Sends "DHCPv4.SessionInfo.CreateSessionInfo" with the client's id, then
    // fetches the first snapshot; either failure passes out.
    explicit DHCPv4SessionInfo(DHCPv4Protocol& dhcp);
    ~DHCPv4SessionInfo() override;

    bool Initialize() override;
    bool Finalize() override;
    // Replaces the snapshot; a failed or malformed reply keeps the previous one.
    void RefreshImpl() override;

    // From the snapshot; CounterUnavailable when it lacks the counter.
    std::int64_t RefreshTimestampGet() const;
    std::int64_t RxGet() const;
    std::int64_t TxGet() const;
    std::int64_t DiscoverTimestampLastGet() const;
    std::int64_t OfferTimestampLastGet() const;
    std::int64_t RequestTimestampLastGet() const;
    std::int64_t AckTimestampLastGet() const;

    // One command each.
    std::string SiAddrGet() const;
    std::string GiAddrGet() const;
    // From the Server Identifier option (54).
    std::string DHCPServerAddrGet() const;
    // Nanoseconds.
    std::int64_t LeaseTimeGet() const;
    std::int64_t TransactionIDGet() const;
    std::map<std::int64_t, std::string> DHCPOptionGet() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
