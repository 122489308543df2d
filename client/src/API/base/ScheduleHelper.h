// The base of every concrete schedule X: the schedule with X's commands on
// its owner's connection. X's constructor sends the owner's create command
// and hands the new id on:
//
//   class IGMPJoin : public API::ScheduleHelper<IGMPJoin> {
//   public:
//       explicit IGMPJoin(IGMPv2MemberSession& session)
//           : ScheduleHelper(session, session.send<CreateJoin>(), "IGMPJoin") {}
//   };
//
// The remote schedule exists before the proxy is built, so a proxy whose
// construction fails destroys it (once), and so does a proxy deleted without
// ever being finalised.
#pragma once

#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/communication/ScheduleCommands.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/SchedulableObject.h"
#include "flumen/api/Schedule.h"

namespace API {

template <class X>
class ScheduleHelper : public Schedule, public Corvane::RPC::ClientObject<X>, public proxy::Proxiable<X> {
public:
    ~ScheduleHelper() override { DestroyRemote(); }

    Corvane::RPC::Client& getClient() const override { return Corvane::RPC::ClientObject<X>::getClient(); }
    const Corvane::RPC::RemoteId& getRemoteId() const override {
        return Corvane::RPC::ClientObject<X>::getRemoteId();
    }

protected:
    ScheduleHelper(SchedulableObject& owner, const Corvane::RPC::RemoteId& id, const std::string& metaDataName) try
        : Schedule(owner, id, metaDataName), Corvane::RPC::ClientObject<X>(owner.getClient(), id) {
    } catch (...) {
        owner.getClient().template send_no_return<Corvane::Communication::Schedule::Destroy>(id);
    }
};

}  // namespace API
