// The two one-method interfaces through which code reaches the RPC client and
// the identifier of a remote-backed object.
#pragma once

namespace Corvane::RPC {

class Client;
class RemoteId;

class ClientGetter {
public:
    virtual ~ClientGetter() = default;
    virtual Client& getClient() const = 0;
};

class RemoteIdGetter {
public:
    virtual ~RemoteIdGetter() = default;
    virtual const RemoteId& getRemoteId() const = 0;
};

}  // namespace Corvane::RPC
