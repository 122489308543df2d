// Objects that older servers do not offer: their constructor checks that the
// server lists the create command before it sends anything.
#pragma once

#include "flumen/rpc/Client.h"
#include "flumen/api/ExceptionTree.h"

namespace API::Detail {

// UnsupportedFeature with `className` as its information when the server
// behind `client` does not list command C.
template <class C>
void RequireCommand(const Corvane::RPC::Client& client, const char* className) {
    if (!client.hasCommandImpl(Corvane::Communication::WireName<C>())) throw UnsupportedFeature(className);
}

}  // namespace API::Detail
