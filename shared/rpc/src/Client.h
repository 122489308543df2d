// The connection to one server: sends named commands and returns futures of
// their replies, decodes replies into results or errors, knows which commands
// the server offers, and lets its owner translate errors with an exception
// mapper.
//
//   Client client("host", 9002, 10);                                  // connects, asks for the command list
//   auto speed = client.send<Communication::Interface::GetSpeed>(id);  // blocks until the reply
//   auto later = client.do_send_async<Communication::Port::Start>(std::make_tuple(id));
//   later.get();
//
// Requests are written and replies read by the client's own I/O thread; every
// call blocks only the thread that waits on its future. Every wait asks the
// process's wait hook (ReplyWait.h): a stop abandons the call, its reply is
// dropped when it comes, and the connection serves the next call.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/rpc/Creation.h"
#include "flumen/rpc/Exception.h"
#include "flumen/rpc/ExceptionMapper.h"
#include "flumen/rpc/Expected.h"
#include "flumen/rpc/Future.h"
#include "flumen/rpc/MessageClient.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/RecursiveAttribute.h"
#include "flumen/rpc/RemoteId.h"
#include "flumen/rpc/Serialization.h"

namespace Corvane::RPC {

// The code of a reply: 100 success with a value, 101 a remote error, anything
// else an error of the protocol.
using ResultCode = std::int32_t;
inline constexpr ResultCode kResultOk = 100;
inline constexpr ResultCode kResultRemoteError = 101;

// A command the server did not list; nothing was sent.
class UnknownCommand : public Exception {
public:
    explicit UnknownCommand(std::string name) : Exception(std::move(name)) { appendTypeName("UnknownCommand"); }
};

// The request body before serialisation: LIST [STRING name, arguments].
struct TypeErasedCommand {
    std::string name;
    RecursiveAttribute arguments;
};

// How the value of a successful reply becomes a result of type R. Specialise it
// for a result that must be checked or prepared beyond what Unpack does.
template <class R, class Enable = void>
struct ResultDecoder {
    static R decode(const RecursiveAttribute& value) {
        R result{};
        Unpack(value, result);
        return result;
    }
    static R decode(const NodeView& value) {
        R result{};
        Read(value, result);
        return result;
    }
};

// An object id that a command returns: the reader of a single id skips any
// other kind, so a value that carries none must fail here rather than hand the
// caller an unset id for an object the server may not have made.
template <>
struct ResultDecoder<RemoteId> {
    static RemoteId decode(const RecursiveAttribute& value) {
        RemoteId id;
        Unpack(value, id);
        if (!id.isSet())
            throw std::runtime_error(std::string("Malformed reply: an object id was expected, found a ") +
                                     KindName(value.kind()) + " node.");
        return id;
    }
};

class Client {
public:
    using Completion = std::function<void(Expected<std::string>)>;

    class ConnectionError : public Exception {
    public:
        ConnectionError(std::string host, std::int32_t port)
            : Exception(host + ":" + ConvertToString(port)), host_(std::move(host)), port_(port) {
            appendTypeName("ConnectionError");
        }
        const std::string& host() const { return host_; }
        std::int32_t port() const { return port_; }

    private:
        std::string host_;
        std::int32_t port_;
    };

    // Raised only while the connection is being set up.
    class ConnectionTimeout : public ConnectionError {
    public:
        ConnectionTimeout(std::string host, std::int32_t port) : ConnectionError(std::move(host), port) {
            appendTypeName("ConnectionTimeout");
        }
    };

    class BadResultCode : public Exception {
    public:
        explicit BadResultCode(ResultCode code)
            : Exception(ConvertToString(static_cast<std::uint32_t>(code))), code_(code) {
            appendTypeName("BadResultCode");
        }
        ResultCode code() const { return code_; }

    private:
        ResultCode code_;
    };

    // Installs a mapper for the life of the scope and puts the previous one back.
    class ScopedExceptionMapper {
    public:
        ScopedExceptionMapper(const Client& client, ExceptionMapper mapper);
        ~ScopedExceptionMapper();
        ScopedExceptionMapper(const ScopedExceptionMapper&) = delete;
        ScopedExceptionMapper& operator=(const ScopedExceptionMapper&) = delete;

    private:
        const Client& client_;
        ExceptionMapper previous_;
    };

    // Lets every exception pass unchanged.
    static void DefaultExceptionMapper();

    // Connects within `timeoutSeconds` (10 when 0 or less), starts the I/O
    // thread and asks the server for its command list, all within the same
    // deadline. Throws ConnectionTimeout when the server cannot be reached or
    // does not list its commands in time, ConnectionError when the name does
    // not resolve, and the errors of a failed command-list call. The set-up's
    // waits ask the wait hook like every call's.
    Client(const std::string& host, std::uint16_t port, std::int32_t timeoutSeconds);
    // Closes the connection on the I/O thread, once every request already made
    // is written and answered (or the server closed), waiting at most 4 s for
    // that; stops the thread; calls still waiting fail with a connection error.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // A future of the reply body. An unknown command and a lost connection are
    // delivered through the future (after the mapper), never thrown here.
    std::future<std::string> sendImpl(const std::string& name, RecursiveAttribute arguments) const;
    // The same, with the means to abandon the call while waiting for it, and
    // `onDone` run once the reply (or the error that ended the call) is in the
    // future: on the I/O thread, on this one when nothing was sent, or, with
    // a connection error, on the thread that destroys the client. It may make
    // calls (while the client closes they fail at once); what it throws is
    // dropped.
    PendingReply sendPending(const std::string& name, RecursiveAttribute arguments,
                             std::function<void()> onDone = {}) const;
    // Sends a creation and blocks until its reply body. Broken off while it
    // waits, the call leaves its answer to destroy the object it names with
    // `destroy`, at once or on the I/O thread when it comes (Creation.h).
    std::string sendCreation(const std::string& name, RecursiveAttribute arguments, const std::string& destroy) const;
    // True when the server listed exactly this name; sends nothing.
    bool hasCommandImpl(const std::string& name) const;

    ExceptionMapper setExceptionMapper(ExceptionMapper mapper);
    void setDefaultExceptionMapper();
    // Inside an exception handler only: runs the mapper, then rethrows.
    [[noreturn]] void rethrow_mapped_exception() const;

    // Registers a completion that receives every reply frame with the returned id.
    std::uint32_t sendImplWithPersistentCallback(const std::string& name, RecursiveAttribute arguments,
                                                 Completion completion);
    void removePersistentCallback(std::uint32_t id);

    // ---- typed calls -------------------------------------------------------

    // Sends C with its whole argument tuple and blocks until the decoded result.
    template <class C, class R = typename C::result_type>
    R do_send(const typename C::argument_type& arguments) const {
        static_assert(IsCreation<C> || !std::is_same_v<typename C::result_type, RemoteId>,
                      "a command that answers an object id is a Creation (Creation.h)");
        if constexpr (IsUndoableCreation<C>) {
            return deserialize_maybe_result<R>(sendCreation(Communication::WireName<C>(), Pack(arguments),
                                                            Communication::WireName<typename C::destroy_command>()));
        } else {
            PendingReply reply = sendPending(Communication::WireName<C>(), Pack(arguments));
            WaitForReply(reply.body, reply.abandon);
            return deserialize_maybe_result<R>(reply.body.get());
        }
    }

    // Sends C with the arguments given one by one (converted to C's argument types).
    template <class C, class... A>
    typename C::result_type send(A&&... arguments) const {
        return do_send<C>(typename C::argument_type(std::forward<A>(arguments)...));
    }

    template <class C, class R = typename C::result_type>
    Future<R> do_send_async(const typename C::argument_type& arguments) const {
        return makeFuture<R>(sendPending(Communication::WireName<C>(), Pack(arguments)));
    }
    // The same, running `onDone` once the Future is ready (see sendPending):
    // for a reply that must be acted on even when nobody waits for it any more.
    template <class C, class R = typename C::result_type>
    Future<R> do_send_async(const typename C::argument_type& arguments, std::function<void()> onDone) const {
        return makeFuture<R>(sendPending(Communication::WireName<C>(), Pack(arguments), std::move(onDone)));
    }

    // Sends a batch as one request "<command>/Batch"; the Future yields one result per entry.
    template <class B>
    Future<typename B::result_type> send_bound_async(const B& batch) const {
        return makeFuture<typename B::result_type>(
            sendPending(Communication::WireName<B>(), Pack(batch.arguments())));
    }

    // Fire and forget: the reply is never decoded and every failure goes
    // unnoticed. The client's mapper stays as it is, so that a call from
    // another thread never changes how this thread's errors are translated.
    template <class C, class... A>
    void send_no_return(A&&... arguments) const noexcept {
        try {
            (void)sendImpl(Communication::WireName<C>(), Pack(typename C::argument_type(std::forward<A>(arguments)...)));
        } catch (...) {
        }
    }

    // Decodes a reply body: code 100 gives the value as R (nothing for void);
    // code 101 throws the remote error through the mapper; another code throws
    // BadResultCode. A body that does not parse, or has the wrong shape, throws
    // the value tree's errors.
    template <class R>
    R deserialize_maybe_result(const std::string& body) const {
        return DecodeReply<R>(body, *mapper_);
    }

    template <class R>
    R deserialize_result(const RecursiveAttribute& value, Identity<R>) const {
        return ResultDecoder<R>::decode(value);
    }

    // The decoding that every typed call shares, with the mapper of the client
    // that sent the call. The reply is read in place: a value tree is built
    // only for a decoder that needs one, and for a remote error.
    template <class R>
    static R DecodeReply(const std::string& body, const Detail::ExceptionMapperSlot& mapper) {
        std::int32_t code = 0;
        NodeView value;
        Detail::ReadTuple(ViewBody(body), std::tie(code, value));
        if (code == kResultOk) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else if constexpr (requires { ResultDecoder<R>::decode(value); }) {
                return ResultDecoder<R>::decode(value);
            } else {
                return ResultDecoder<R>::decode(value.tree());
            }
        }
        if (code == kResultRemoteError) {
            try {
                ThrowRemoteError(value.tree());
            } catch (...) {
                Detail::RethrowMapped(*mapper.current());
            }
        }
        throw BadResultCode(code);
    }

private:
    class Impl;

    // Throws the Exception that a code-101 value carries; a malformed one
    // (wrong shape, no type names) throws the error that says so.
    [[noreturn]] static void ThrowRemoteError(const RecursiveAttribute& value);

    template <class R>
    Future<R> makeFuture(PendingReply reply) const {
        // The decoder shares the mapper, so it stays usable after the client is gone.
        return Future<R>(std::move(reply), [mapper = mapper_](const std::string& body) -> R {
            return DecodeReply<R>(body, *mapper);
        });
    }

    std::shared_ptr<Detail::ExceptionMapperSlot> mapper_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Corvane::RPC
