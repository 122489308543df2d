// A connection to a scripted server and a port-like object below it that
// makes its results on first use the way a port does; plus a scripted port
// server whose counters and history buffers the tests set per port.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ClientOwner.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/FlumenPortResultHistory.h"
#include "flumen/api/FlumenPortResultSnapshot.h"
#include "flumen/api/RemoteErrorTranslator.h"
#include "flumen/rpc/Client.h"
#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/PortResultTypes.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/rpc/Pack.h"
#include "ScriptedServer.h"

namespace PortTest {

using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
namespace Port = Corvane::Communication::Port;
using CounterId = Port::CounterId;
using CounterMap = Port::CounterMap;

// The std::map sorts the entries by id. A key given twice keeps its first value.
inline CounterMap Map(std::initializer_list<std::pair<const CounterId, std::int64_t>> entries) {
    return CounterMap(std::map<CounterId, std::int64_t>(entries));
}

// A sample taken at `time` with `packets` unicast packets (and complete maps).
inline Port::Snapshot Sample(std::int64_t time, std::int64_t packets = 0, std::int64_t interval = 1000) {
    // Bytes are 60 per packet, and the broadcast side has zero counts. Both sides share the same
    // time stamp and interval, so deriving from a Sample raises no warning. For example,
    // Sample(50, 10) has 10 packets and 600 bytes.
    return Port::Snapshot{Map({{CounterId::PacketCount, packets},
                               {CounterId::ByteCount, packets * 60},
                               {CounterId::Timestamp, time},
                               {CounterId::IntervalDuration, interval}}),
                          Map({{CounterId::PacketCount, 0},
                               {CounterId::ByteCount, 0},
                               {CounterId::Timestamp, time},
                               {CounterId::IntervalDuration, interval}})};
}

// Reads the single RemoteId that per-port commands take as arguments.
inline std::int64_t Id(const RecursiveAttribute& arguments) {
    RemoteId id;
    Corvane::RPC::Detail::UnpackTuple(arguments, std::tie(id));
    return id.asInt64();
}

// The batch commands take one list of ids, answered in the same order.
inline std::vector<std::int64_t> BatchIds(const RecursiveAttribute& arguments) {
    std::vector<RemoteId> ids;
    Corvane::RPC::Detail::UnpackTuple(arguments, std::tie(ids));
    std::vector<std::int64_t> numbers;
    for (const RemoteId& id : ids) numbers.push_back(id.asInt64());
    return numbers;
}

// The port side of a scripted server: per port id, the answer to
// "Port.GetCounters" and to "Port.GetHistoryCounters", and the sampling
// settings. Handlers run on the server's thread.
class PortServer {
public:
    // With batched false, the two /Batch commands are not registered, so the server has no handler
    // for them.
    explicit PortServer(Corvane::Testing::ScriptedServer& server, bool batched = true) {
        server.on("Port.GetCounters",
                  [this](const RecursiveAttribute& a) { return Corvane::RPC::Pack(result(Id(a))); });
        server.on("Port.GetHistoryCounters",
                  [this](const RecursiveAttribute& a) { return Corvane::RPC::Pack(history(Id(a))); });
        if (batched) {
            server.on("Port.GetCounters/Batch", [this](const RecursiveAttribute& a) {
                std::vector<Port::Result> records;
                for (std::int64_t id : BatchIds(a)) records.push_back(result(id));
                return Corvane::RPC::Pack(records);
            });
            server.on("Port.GetHistoryCounters/Batch", [this](const RecursiveAttribute& a) {
                std::vector<Port::History> records;
                for (std::int64_t id : BatchIds(a)) records.push_back(history(id));
                return Corvane::RPC::Pack(records);
            });
        }
        // There is one interval duration for every port; the id argument is not read.
        server.on("Port.GetIntervalDuration", [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex_);
            return Corvane::RPC::Pack(intervalDuration_);
        });
        server.on("Port.SetIntervalDuration", [this](const RecursiveAttribute& a) {
            RemoteId id;
            std::int64_t value = 0;
            Corvane::RPC::Detail::UnpackTuple(a, std::tie(id, value));
            // An interval of 0 or less is answered with a remote ConfigError, and the stored value
            // is kept. SetIntervalCount below accepts any value.
            if (value <= 0) throw Corvane::RPC::Exception({"DomainError", "ConfigError"}, "bad interval");
            std::lock_guard lock(mutex_);
            intervalDuration_ = value;
            return Corvane::RPC::Pack();
        });
        server.on("Port.GetIntervalCount", [this](const RecursiveAttribute&) {
            std::lock_guard lock(mutex_);
            return Corvane::RPC::Pack(bufferLength_);
        });
        server.on("Port.SetIntervalCount", [this](const RecursiveAttribute& a) {
            RemoteId id;
            std::int64_t value = 0;
            Corvane::RPC::Detail::UnpackTuple(a, std::tie(id, value));
            std::lock_guard lock(mutex_);
            bufferLength_ = value;
            return Corvane::RPC::Pack();
        });
    }

    void setResult(std::int64_t port, Port::Result result) {
        std::lock_guard lock(mutex_);
        results_[port] = std::move(result);
    }
    void setHistory(std::int64_t port, Port::History history) {
        std::lock_guard lock(mutex_);
        histories_[port] = std::move(history);
    }

private:
    // A port with no result set gets one derived from its id. For port 4 that is refresh time
    // stamp 4000, a sample at 400 and 4 packets.
    Port::Result result(std::int64_t port) {
        std::lock_guard lock(mutex_);
        auto it = results_.find(port);
        return it != results_.end() ? it->second : Port::Result(port * 1000, Sample(port * 100, port));
    }
    Port::History history(std::int64_t port) {
        std::lock_guard lock(mutex_);
        auto it = histories_.find(port);
        // The default history has time stamp port * 1000 and two empty parts.
        return it != histories_.end() ? it->second : Port::History(port * 1000, {}, {});
    }

    // Guards both maps and both settings. Handlers run on the server's thread while setResult and
    // setHistory run on the test's.
    std::mutex mutex_;
    std::map<std::int64_t, Port::Result> results_;
    std::map<std::int64_t, Port::History> histories_;
    std::int64_t intervalDuration_ = 1000000000;
    std::int64_t bufferLength_ = 10;
};

class Root : public API::AbstractObject {
public:
    // Has no parent and is the top of each object tree in these tests.
    Root() : API::AbstractObject(nullptr, "Root") {}
    bool Initialize() override { return API::AbstractObject::Initialize(); }
    bool Finalize() override { return API::AbstractObject::Finalize(); }
};

// A test-server connection whose remote errors are translated as a server's are.
class Connection : public API::AbstractObject, public API::Detail::ClientOwner {
public:
    Connection(API::AbstractObject& parent, Corvane::Testing::ScriptedServer& server)
        : API::AbstractObject(parent, "FlumenServer"),
          client_(std::make_unique<Corvane::RPC::Client>(server.host(), server.port(), 5)),
          translator_(server.host()) {
        // Remote errors on this client are from here on translated into API exceptions, such as
        // API::ConfigError in the tests.
        translator_.Initialize<API::FlumenServerUnreachable>(*client_);
    }
    // Runs before client_ is destroyed, since members are destroyed only after the destructor
    // body.
    ~Connection() override { API::Detail::RemoteErrorTranslator::Finalize(*client_); }
    bool Initialize() override { return API::AbstractObject::Initialize(); }
    bool Finalize() override { return API::AbstractObject::Finalize(); }

    Corvane::RPC::Client& getClient() const override { return *client_; }
    API::Detail::ClientOwner* AsClientOwner() override { return this; }
    API::Detail::ClientOwnerKind ClientOwnerKindGet() const override {
        return API::Detail::ClientOwnerKind::FlumenServer;
    }

private:
    std::unique_ptr<Corvane::RPC::Client> client_;
    API::Detail::RemoteErrorTranslator translator_;
};

// What a port does with its results: made on first use, kept, cleared.
class StandInPort : public API::AbstractObject, public Corvane::RPC::ClientObject<StandInPort> {
public:
    StandInPort(API::AbstractObject& parent, Corvane::RPC::Client& client, std::int64_t id)
        : API::AbstractObject(parent, "FlumenPort"), Corvane::RPC::ClientObject<StandInPort>(client, RemoteId(id)) {}
    // The snapshot is reset first because its callback can reach the history.
    ~StandInPort() override {
        snapshot_.reset();
        history_.reset();
    }
    bool Initialize() override { return API::AbstractObject::Initialize(); }
    bool Finalize() override {
        snapshot_.reset();
        history_.reset();
        return API::AbstractObject::Finalize();
    }

    // Made on first call. The snapshot's constructor fetches the counters, and it makes the
    // history only through the callback. If the constructor throws, emplace never runs and
    // snapshot_ stays empty.
    API::FlumenPortResultSnapshot* ResultGet() {
        if (!snapshot_)
            snapshot_.emplace(new API::FlumenPortResultSnapshot(*this, getClient(), getRemoteId(),
                                                                [this]() -> API::FlumenPortResultHistory& {
                                                                    return *ResultHistoryGet();
                                                                }));
        return snapshot_->Get();
    }
    API::FlumenPortResultHistory* ResultHistoryGet() {
        if (!history_) history_.emplace(new API::FlumenPortResultHistory(*this, getClient(), getRemoteId()));
        return history_->Get();
    }
    // Shows whether anything, such as a snapshot missing its interval, has asked for the history
    // yet.
    bool HasHistory() const { return history_.has_value(); }

private:
    std::optional<API::ChildObject<API::FlumenPortResultSnapshot>> snapshot_;
    std::optional<API::ChildObject<API::FlumenPortResultHistory>> history_;
};

// A scripted server with the port commands, a connection to it and ports.
class PortFixture {
public:
    // server is declared first, so it exists when portServer registers its handlers on it in this
    // initializer.
    explicit PortFixture(bool batched = true) : portServer(server, batched) {}

    StandInPort& port(std::int64_t id) {
        // The connection is made on the first port, under root, and every later port shares it.
        if (!connection) connection = std::make_unique<Connection>(root, server);
        ports.push_back(std::make_unique<StandInPort>(*connection, connection->getClient(), id));
        return *ports.back();
    }
    // The requests after the command-list request.
    std::vector<std::string> requests() const {
        std::vector<std::string> names = server.callNames();
        // Removes every command-list request, wherever it appears, and keeps the order of the
        // rest.
        std::erase(names, "RPC.Server.GetCommands");
        return names;
    }

    Corvane::Testing::ScriptedServer server;
    PortServer portServer;
    Root root;
    // Declared after root and before ports. Ports are therefore destroyed before their connection,
    // and the connection before root.
    std::unique_ptr<Connection> connection;
    std::vector<std::unique_ptr<StandInPort>> ports;
};

}  // namespace PortTest
