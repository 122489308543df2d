// A command that makes a server object and answers its id, declared with the
// command that destroys such an object:
//
//   struct Destroy : RPC::Command<void, RPC::RemoteId> {};
//   struct Create : RPC::Creation<Destroy, RPC::RemoteId> {};   // (port id) -> the new stream's id
//
// A blocking call of a creation that is broken off while it waits (ReplyWait.h)
// keeps listening for its answer: when the answer comes, the client destroys
// the object it names, since nobody holds that object and the server would
// keep it (and maybe refuse another in its place) until its parent goes. An
// object that no command destroys, which ends with its parent, names NoDestroy.
// Every command that answers an object id is a creation (Client::do_send
// checks it).
#pragma once

#include <tuple>
#include <type_traits>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/RemoteId.h"

namespace Corvane::RPC {

// The destroy command of an object that ends only with its parent.
struct NoDestroy {};

namespace Detail {
template <class Destroy>
constexpr bool TakesTheIdAlone() {
    if constexpr (std::is_same_v<Destroy, NoDestroy>)
        return true;
    else
        return std::is_same_v<typename Destroy::argument_type, std::tuple<RemoteId>>;
}
}  // namespace Detail

template <class Destroy, class... Arguments>
struct Creation : Command<RemoteId, Arguments...> {
    static_assert(Detail::TakesTheIdAlone<Destroy>(), "a destroy command takes the object's id alone");
    using destroy_command = Destroy;
};

template <class C>
concept IsCreation = requires { typename C::destroy_command; };

// A creation whose object the client can destroy.
template <class C>
concept IsUndoableCreation = IsCreation<C> && !std::is_same_v<typename C::destroy_command, NoDestroy>;

}  // namespace Corvane::RPC
