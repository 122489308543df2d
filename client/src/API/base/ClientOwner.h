// An API object that owns an RPC connection: a test server or a Rallyhub.
// The objects below it send their commands through its client; the batched
// refresh groups results by their nearest owner.
#pragma once

#include "RemoteObject.h"

namespace API::Detail {

enum class ClientOwnerKind { FlumenServer, Rallyhub };

class ClientOwner : public virtual Corvane::RPC::ClientGetter {
public:
    // Which kind of connection this is; the batched refresh sends to all
    // test servers before all Rallyhubs.
    virtual ClientOwnerKind ClientOwnerKindGet() const = 0;
};

}  // namespace API::Detail
