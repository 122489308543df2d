// Turns the errors of an RPC connection into the API's own exceptions.
//
// A remote error carries the names of its class and of the class's bases,
// base first, and a message. The translator looks the names up from the most
// derived one towards the root and throws the API exception of the first one
// it knows, with the message as its information and the connection's host as
// its server; a chain with no known name becomes a TechnicalError. The
// connection's own errors travel the same way: "ConnectionError" becomes the
// connection's unreachable error and "UnknownCommand" an UnsupportedFeature.
//
// Each test-server and Rallyhub connection owns one translator; the two differ
// only in the unreachable error they throw.
//
//   translator.Initialize<API::FlumenServerUnreachable>(client);  // installs the mapper, fills the table
//   ...
//   translator.Finalize(client);  // errors pass untranslated again
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "flumen/rpc/Client.h"

namespace API::Detail {

class RemoteErrorTranslator {
public:
    // Throws the API exception for one remote error.
    using Handler = std::function<void(const Corvane::RPC::Exception&)>;
    using Table = std::map<std::string, Handler>;

    // `host` is the host exactly as the caller named it when connecting.
    explicit RemoteErrorTranslator(std::string host);
    RemoteErrorTranslator(const RemoteErrorTranslator&) = delete;
    RemoteErrorTranslator& operator=(const RemoteErrorTranslator&) = delete;

    // Installs the mapper into `client`, then fills the table: the server
    // error classes, then the connection error (thrown as `Unreachable`) and
    // the unknown command.
    template <class Unreachable>
    void Initialize(Corvane::RPC::Client& client) {
        client.setExceptionMapper(Mapper());
        RegisterServerErrors();
        RegisterConnectionErrors([host = state_->host](const Corvane::RPC::Exception& error) {
            Throw<Unreachable>(error.message(), host);
        });
    }
    // Puts the client's default mapper back: errors pass untranslated.
    static void Finalize(Corvane::RPC::Client& client);

    // Stores under the wire name of `ServerError` a handler that throws `ApiError`.
    template <class ServerError, class ApiError>
    void register_exception() {
        RegisterHandler(ServerError().typeNames(), [host = state_->host](const Corvane::RPC::Exception& error) {
            Throw<ApiError>(error.message(), host);
        });
    }

    // Throws the translation of `error`.
    [[noreturn]] void translate_and_rethrow_rpc_exception(const Corvane::RPC::Exception& error) const;

    // The exception mapper: inside a handler, translates a Corvane::RPC::Exception
    // and returns on anything else (which the client then rethrows unchanged).
    // It shares the table, so it stays valid whoever holds it longest.
    Corvane::RPC::ExceptionMapper Mapper() const;

    const std::string& host() const { return state_->host; }
    const Table& table() const { return state_->table; }

    // Builds `E` from `information`, stamps it with `host` and throws it.
    template <class E>
    [[noreturn]] static void Throw(const std::string& information, const std::string& host) {
        E error(information);
        error.setServer(host);
        throw error;
    }

private:
    struct State {
        std::string host;
        Table table;
    };

    // Stores `handler` under the last of `typeNames` (nothing for an empty list).
    void RegisterHandler(const std::vector<std::string>& typeNames, Handler handler);
    void RegisterServerErrors();
    void RegisterConnectionErrors(Handler unreachable);
    [[noreturn]] static void Translate(const State& state, const Corvane::RPC::Exception& error);

    std::shared_ptr<State> state_;
};

}  // namespace API::Detail
