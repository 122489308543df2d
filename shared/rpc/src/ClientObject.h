// The base of every client-side proxy of a server-side object: the client its
// commands go through and the object's RemoteId, both fixed for the object's
// life. Neither the construction nor the destruction sends anything.
//
//   class Stream : public Corvane::RPC::ClientObject<Stream> { ... };
//   send<Communication::Stream::SetInterFrameGap>(gap);   // sends (RemoteId, gap)
#pragma once

#include <utility>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/Future.h"
#include "flumen/rpc/RemoteId.h"
#include "flumen/rpc/RemoteObject.h"

namespace Corvane::RPC {

class AbstractClientObject : public virtual ClientGetter, public virtual RemoteIdGetter {
public:
    AbstractClientObject(Client& client, RemoteId id) : client_(&client), remoteId_(std::move(id)) {}
    ~AbstractClientObject() override = default;
    AbstractClientObject(const AbstractClientObject&) = delete;
    AbstractClientObject& operator=(const AbstractClientObject&) = delete;

    Client& getClient() const override { return *client_; }
    const RemoteId& getRemoteId() const override { return remoteId_; }

    // Sends C with this object's RemoteId first and the arguments after it,
    // and waits for the result.
    template <class C, class... A>
    typename C::result_type send(A&&... arguments) const {
        return client_->send<C>(remoteId_, std::forward<A>(arguments)...);
    }

    template <class C, class... A>
    Future<typename C::result_type> send_async(A&&... arguments) const {
        return client_->do_send_async<C>(typename C::argument_type(remoteId_, std::forward<A>(arguments)...));
    }

protected:
    // For a constructor that creates its remote twin in its body: the
    // identifier is set once, from the create command's reply.
    explicit AbstractClientObject(Client& client) : client_(&client) {}
    void setRemoteId(RemoteId id) { remoteId_ = std::move(id); }

private:
    Client* client_;
    RemoteId remoteId_;
};

// One instance per proxy class; adds no state.
template <class T>
class ClientObject : public AbstractClientObject {
public:
    using AbstractClientObject::AbstractClientObject;
};

}  // namespace Corvane::RPC
