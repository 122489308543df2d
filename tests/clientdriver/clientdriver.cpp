// Connects a client and performs calls given on the command line, printing one
// JSON object per line for every outcome and every log line:
//
//   clientdriver HOST PORT TIMEOUT_SECONDS ACTION...
//
//   call:NAME    a call without arguments; waits and prints the outcome
//   async:NAME   sends a call without arguments and keeps its future
//   wait         reads every kept future, in the order they were sent
//   has:NAME     whether the server listed the command
//   destroy      destroys the client (kept futures stay readable)
//
// Outcomes: {"event": "connect"|"call"|..., "name": ..., "ok": true, "value": ...}
// or {..., "ok": false, "error": <class>, "what": ..., "message": ..., "names": [...]}.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "flumen/rpc/Client.h"
#include "flumen/rpc/Demangle.h"
#include "flumen/logging/Logger.h"

namespace {

using namespace Corvane::RPC;
using MessageProtocol::MessageClient;

std::mutex outputMutex;

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void Print(const std::string& json) {
    std::lock_guard<std::mutex> lock(outputMutex);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Head(const std::string& event, const std::string& name) {
    return "{\"event\": " + Quote(event) + ", \"name\": " + Quote(name);
}

// The error's class as the tests name it, and what it carries.
std::string Describe(std::exception_ptr error) {
    std::string kind, what, message;
    std::vector<std::string> names;
    auto rpc = [&](const char* k, const Exception& e) {
        kind = k;
        what = e.what();
        message = e.message();
        names = e.typeNames();
    };
    try {
        std::rethrow_exception(error);
    } catch (const Client::ConnectionTimeout& e) {
        rpc("Client::ConnectionTimeout", e);
    } catch (const Client::ConnectionError& e) {
        rpc("Client::ConnectionError", e);
    } catch (const Client::BadResultCode& e) {
        rpc("Client::BadResultCode", e);
    } catch (const UnknownCommand& e) {
        rpc("UnknownCommand", e);
    } catch (const Exception& e) {
        rpc("Exception", e);
    } catch (const MessageClient::ConnectionTimeout& e) {
        kind = "MessageClient::ConnectionTimeout";
        what = e.what();
    } catch (const MessageClient::ConnectionError& e) {
        kind = "MessageClient::ConnectionError";
        what = e.what();
    } catch (const std::exception& e) {
        kind = Demangle(typeid(e).name());
        what = e.what();
    } catch (...) {
        kind = "unknown";
    }
    std::string json = ", \"ok\": false, \"error\": " + Quote(kind) + ", \"what\": " + Quote(what) +
                       ", \"message\": " + Quote(message) + ", \"names\": [";
    for (std::size_t i = 0; i < names.size(); ++i) json += (i ? ", " : "") + Quote(names[i]);
    return json + "]}";
}

std::string Outcome(const Client& decoder, std::future<std::string>& reply) {
    try {
        const RecursiveAttribute value = decoder.deserialize_maybe_result<RecursiveAttribute>(reply.get());
        return ", \"ok\": true, \"value\": " + Quote(ToString(value)) + "}";
    } catch (...) {
        return Describe(std::current_exception());
    }
}

std::string Outcome(Future<RecursiveAttribute>& reply) {
    try {
        const RecursiveAttribute value = reply.get();
        return ", \"ok\": true, \"value\": " + Quote(ToString(value)) + "}";
    } catch (...) {
        return Describe(std::current_exception());
    }
}

// Kept futures may be read after the client is gone, so they decode with a
// mapper of their own: the default one, as the client has.
Future<RecursiveAttribute> SendAsync(const Client& client, const std::string& name) {
    static Detail::ExceptionMapperSlot mapper(&Client::DefaultExceptionMapper);
    return Future<RecursiveAttribute>(client.sendImpl(name, Pack()), [](const std::string& body) {
        return Client::DecodeReply<RecursiveAttribute>(body, mapper);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s HOST PORT TIMEOUT_SECONDS ACTION...\n", argv[0]);
        return 2;
    }
    auto& logger = Corvane::Logging::Logger::Instance();
    logger.setTreshold(Corvane::Logging::INFO);
    logger.setFlushFunction([](const Corvane::Logging::LogRecord& record) {
        Print("{\"event\": \"log\", \"level\": " + Quote(Corvane::Logging::ToString(record.first)) +
              ", \"text\": " + Quote(record.second) + "}");
    });

    const std::string host = argv[1];
    std::unique_ptr<Client> client;
    try {
        client = std::make_unique<Client>(host, static_cast<std::uint16_t>(std::atoi(argv[2])), std::atoi(argv[3]));
        Print(Head("connect", host) + ", \"ok\": true}");
    } catch (...) {
        Print(Head("connect", host) + Describe(std::current_exception()));
        return 0;
    }

    std::vector<std::pair<std::string, Future<RecursiveAttribute>>> kept;
    for (int i = 4; i < argc; ++i) {
        const std::string action = argv[i];
        const auto colon = action.find(':');
        const std::string verb = action.substr(0, colon);
        const std::string name = colon == std::string::npos ? "" : action.substr(colon + 1);
        if (verb == "call") {
            auto reply = client->sendImpl(name, Pack());
            Print(Head("call", name) + Outcome(*client, reply));
        } else if (verb == "async") {
            kept.emplace_back(name, SendAsync(*client, name));
        } else if (verb == "wait") {
            for (auto& [sent, future] : kept) Print(Head("call", sent) + Outcome(future));
            kept.clear();
        } else if (verb == "has") {
            Print(Head("has", name) + ", \"ok\": true, \"value\": " + (client->hasCommandImpl(name) ? "true" : "false") +
                  "}");
        } else if (verb == "destroy") {
            client.reset();
            Print(Head("destroyed", host) + ", \"ok\": true}");
        } else {
            std::fprintf(stderr, "unknown action %s\n", action.c_str());
            return 2;
        }
    }
    client.reset();
    logger.setFlushFunction({});
    return 0;
}
