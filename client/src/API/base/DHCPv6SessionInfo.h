// What a port's DHCPv6 client did: message counts and the times of the last
// messages, as one snapshot fetched when the object is made and on every
// refresh; no getter asks the server.
//
// Made by DHCPv6Protocol::DHCPv6SessionInfoGet, which owns it. Not a
// refreshable result: it takes no part in batched refreshes. There is no
// command that removes it on the server.
#pragma once

#include <cstdint>
#include <memory>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class DHCPv6Protocol;

class DHCPv6SessionInfo : public AbstractObject,
                          public Corvane::RPC::ClientObject<DHCPv6SessionInfo>,
                          public proxy::Proxiable<DHCPv6SessionInfo> {
public:
    // Sends "DHCPv6.SessionInfo.CreateSessionInfo" with the client's id, then
    // fetches the first snapshot; either failure passes out.
    explicit DHCPv6SessionInfo(DHCPv6Protocol& dhcp);
    ~DHCPv6SessionInfo() override;

    bool Initialize() override;
    bool Finalize() override;
    // Replaces the snapshot; a failed or malformed reply keeps the previous one.
    void RefreshImpl() override;

    // From the snapshot; CounterUnavailable when it lacks the counter.
    std::int64_t RefreshTimestampGet() const;
    std::int64_t RxGet() const;
    std::int64_t TxGet() const;
    std::int64_t SolicitTimestampLastGet() const;
    std::int64_t AdvertiseTimestampLastGet() const;
    std::int64_t RequestTimestampLastGet() const;
    std::int64_t ReplyTimestampLastGet() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
