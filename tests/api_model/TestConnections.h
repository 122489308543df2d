// Stand-ins for the test-server and Rallyhub connections: an API object that
// owns an RPC client connected to a scripted server, with a port-like object
// below it whose results the refresh tests use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/AbstractRefreshableResult.h"
#include "flumen/api/ClientOwner.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/RefreshableResultImpl.h"
#include "flumen/api/RemoteErrorTranslator.h"
#include "flumen/rpc/Client.h"
#include "flumen/rpc/ClientObject.h"
#include "flumen/rpc/Commands.h"
#include "ScriptedServer.h"

namespace Corvane::Communication::ModelTest {
// A command without result on one object.
struct Poke : RPC::Command<void, RPC::RemoteId> {};
// The two figures of the test results, one command each.
struct GetCounter : RPC::Command<std::int64_t, RPC::RemoteId> {};
struct GetLevel : RPC::Command<std::int64_t, RPC::RemoteId> {};
}  // namespace Corvane::Communication::ModelTest

namespace ApiModelTest {

using Corvane::RPC::RecursiveAttribute;
using Corvane::RPC::RemoteId;
namespace ModelTest = Corvane::Communication::ModelTest;

class Root : public API::AbstractObject {
public:
    Root() : API::AbstractObject(nullptr, "Root") {}
    bool Initialize() override { return API::AbstractObject::Initialize(); }
    bool Finalize() override { return API::AbstractObject::Finalize(); }
};

// A connection of the given kind to `server`; its errors are translated once
// `InstallTranslation` ran.
class Connection : public API::AbstractObject, public API::Detail::ClientOwner {
public:
    Connection(API::AbstractObject* parent, API::Detail::ClientOwnerKind kind, Corvane::Testing::ScriptedServer& server)
        : API::AbstractObject(parent, kind == API::Detail::ClientOwnerKind::FlumenServer ? "FlumenServer" : "Rallyhub"),
          kind_(kind),
          client_(std::make_unique<Corvane::RPC::Client>(server.host(), server.port(), 5)),
          translator_(server.host()) {}
    ~Connection() override { API::Detail::RemoteErrorTranslator::Finalize(*client_); }
    bool Initialize() override { return API::AbstractObject::Initialize(); }
    bool Finalize() override { return API::AbstractObject::Finalize(); }

    Corvane::RPC::Client& getClient() const override { return *client_; }
    API::Detail::ClientOwnerKind ClientOwnerKindGet() const override { return kind_; }
    API::Detail::ClientOwner* AsClientOwner() override { return this; }

    template <class Unreachable>
    void InstallTranslation() {
        translator_.Initialize<Unreachable>(*client_);
    }

private:
    API::Detail::ClientOwnerKind kind_;
    std::unique_ptr<Corvane::RPC::Client> client_;
    API::Detail::RemoteErrorTranslator translator_;
};

// A remote object below a connection.
class Port : public API::AbstractObject, public Corvane::RPC::ClientObject<Port> {
public:
    Port(API::AbstractObject& parent, Corvane::RPC::Client& client, std::int64_t id)
        : API::AbstractObject(parent, "Port"), Corvane::RPC::ClientObject<Port>(client, RemoteId(id)) {}
    bool Initialize() override { return API::AbstractObject::Initialize(); }
    bool Finalize() override { return API::AbstractObject::Finalize(); }
};

// The order in which results took their figures, across all results of a test.
using AcceptLog = std::vector<std::string>;

// A result of the port whose one figure command is Cmd; `Tag` tells the
// classes apart.
template <class Cmd, int Tag>
class Figure : public API::AbstractRefreshableResult, private API::RefreshableResultImpl<Figure<Cmd, Tag>, Cmd> {
    using Impl = API::RefreshableResultImpl<Figure<Cmd, Tag>, Cmd>;
    friend Impl;

public:
    Figure(Port& port, std::string label, std::shared_ptr<AcceptLog> log)
        : API::AbstractRefreshableResult(port, "Figure"), port_(port), label_(std::move(label)), log_(std::move(log)) {
        Impl::RegisterRefreshFunction();
    }
    bool Initialize() override { return API::AbstractObject::Initialize(); }
    bool Finalize() override { return API::AbstractObject::Finalize(); }
    void RefreshImpl() override {
        value_ = port_.send<Cmd>();
        log_->push_back("single " + label_);
    }

    std::int64_t ValueGet() const { return value_; }

private:
    void AppendToBatch(typename Impl::Batch& batch) const { batch.Emplace(port_.getRemoteId()); }
    void AcceptResult(std::int64_t value) {
        value_ = value;
        log_->push_back("batch " + label_);
    }

    Port& port_;
    std::string label_;
    std::shared_ptr<AcceptLog> log_;
    std::int64_t value_ = -1;
};

using Counter = Figure<ModelTest::GetCounter, 0>;
using Level = Figure<ModelTest::GetLevel, 1>;

}  // namespace ApiModelTest
