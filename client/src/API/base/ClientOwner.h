// An API object that owns an RPC connection: a test server or a Rallyhub.
// The objects below it send their commands through its client; the batched
// refresh groups results by their nearest owner.
#pragma once

#include "flumen/rpc/RemoteObject.h"

namespace API::Detail {

enum class ClientOwnerKind { FlumenServer, Rallyhub };

class ClientOwner : public virtual Corvane::RPC::ClientGetter {
public:
    // Which kind of connection this is; the batched refresh sends to all
    // test servers before all Rallyhubs.
    virtual ClientOwnerKind ClientOwnerKindGet() const = 0;
    // Every owner, being also an API object, answers this object's question
    // `AsClientOwner` with itself (`return this;`), so that the batched
    // refresh finds owners without a dynamic_cast per ancestor.
    virtual ClientOwner* AsClientOwner() = 0;
};

}  // namespace API::Detail
