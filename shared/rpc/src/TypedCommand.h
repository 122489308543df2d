// Typed command functions for the RPC server: the arguments are unpacked from
// the request's LIST in order, the handler's result is packed into the reply.
//
//   server.registerCommand<Communication::Port::Start>(
//       [](ClientSession& session, const RemoteId& port) { ... });
//   server.registerCommand("Sim.Echo", [](RecursiveAttribute args) { return args; });
//
// A handler may take the ClientSession& first. A missing argument, or one of
// the wrong kind, fails the request like any error of a command function. A
// command without arguments ignores the argument tree; a handler without a
// result replies with an empty LIST.
#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "flumen/rpc/ClientSession.h"
#include "flumen/rpc/CommandCompletion.h"
#include "flumen/rpc/Pack.h"

namespace Corvane::RPC {

using CommandFunction = std::function<void(ClientSession&, RecursiveAttribute, CommandCompletion)>;

namespace Detail {

// The argument list and result of a callable with one call signature.
template <class F>
struct CallSignature : CallSignature<decltype(&F::operator())> {};
template <class R, class... A>
struct CallSignature<R(A...)> {
    using result_type = R;
    using parameters = std::tuple<A...>;
};
template <class R, class... A>
struct CallSignature<R (*)(A...)> : CallSignature<R(A...)> {};
template <class C, class R, class... A>
struct CallSignature<R (C::*)(A...)> : CallSignature<R(A...)> {};
template <class C, class R, class... A>
struct CallSignature<R (C::*)(A...) const> : CallSignature<R(A...)> {};

// The value arguments of a parameter list: a leading ClientSession& is not one.
template <class Parameters>
struct ValueArguments {
    using type = Parameters;
};
template <class... A>
struct ValueArguments<std::tuple<ClientSession&, A...>> {
    using type = std::tuple<A...>;
};

template <class Tuple>
struct DecayedTuple;
template <class... A>
struct DecayedTuple<std::tuple<A...>> {
    using type = std::tuple<std::decay_t<A>...>;
};

// Calls the handler with the session when it takes one, and replies with its
// result, written without its tree.
template <class Result, class Handler, class Arguments>
void InvokeTyped(Handler& handler, ClientSession& session, Arguments& arguments, const CommandCompletion& done) {
    auto call = [&](auto&... values) -> decltype(auto) {
        if constexpr (std::is_invocable_v<Handler&, ClientSession&, decltype(values)...>)
            return handler(session, values...);
        else
            return handler(values...);
    };
    if constexpr (std::is_void_v<Result>) {
        std::apply(call, arguments);
        done.reply(Pack());
    } else {
        done.replyEncoded(EncodeValue(static_cast<Result>(std::apply(call, arguments))));
    }
}

}  // namespace Detail

// A command function over the argument tuple `Arguments` (values, in wire
// order) and the result type `Result`.
template <class Arguments, class Result, class Handler>
CommandFunction MakeTypedCommandFunction(Handler handler) {
    using Values = typename Detail::DecayedTuple<Arguments>::type;
    return [handler = std::move(handler)](ClientSession& session, RecursiveAttribute tree,
                                          CommandCompletion done) mutable {
        Values values;
        if constexpr (std::tuple_size_v<Values> > 0) Detail::UnpackTuple(tree, values);
        Detail::InvokeTyped<Result>(handler, session, values, done);
    };
}

// A command function whose arguments and result follow from the handler's own
// signature (a lambda or function with exactly one call operator).
template <class Handler>
CommandFunction MakeCommandFunction(Handler handler) {
    using Signature = Detail::CallSignature<std::decay_t<Handler>>;
    using Arguments = typename Detail::ValueArguments<typename Signature::parameters>::type;
    return MakeTypedCommandFunction<Arguments, typename Signature::result_type>(std::move(handler));
}

}  // namespace Corvane::RPC
