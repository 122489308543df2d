// Leaves the process-wide root with a server, a port, streams and schedule
// groups listing them (one of them recorded by a stream) for the end of the
// process to finalise. Nothing may crash and nothing may be reported as leaked.
#include <cstdlib>
#include <iostream>

#include "flumen/api/Flumen.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/ScheduleGroup.h"
#include "flumen/api/Stream.h"
#include "flumen/rpc/Pack.h"
#include "ServerFixture.h"

namespace {

// Made before the root, so it goes after it at exit.
Corvane::Testing::ScriptedServer& Server() {
    static Corvane::Testing::ScriptedServer server;
    return server;
}

}  // namespace

int main() {
    ApiServersTest::ServeInterfacesAndPorts(Server(), ApiServersTest::DefaultRecords());
    Server().on("Stream.Create", [](const Corvane::RPC::RecursiveAttribute&) {
        static std::int64_t next = 2000;
        return Corvane::RPC::Pack(Corvane::RPC::RemoteId(next++));
    });
    Server().reply("Stream.Destroy", Corvane::RPC::Pack());
    Server().reply("ScheduleGroup.Prepare", Corvane::RPC::Pack());
    API::Flumen* root = API::Flumen::InstanceGet();
    API::FlumenPort* port = root->ServerAdd(Server().host(), Server().port())->InterfaceGetByName("trunk-1-1")->PortCreate();
    API::Stream* a = port->TxStreamAdd();
    API::Stream* b = port->TxStreamAdd();
    API::ScheduleGroup* first = root->ScheduleGroupCreate();
    API::ScheduleGroup* second = root->ScheduleGroupCreate();
    first->MembersAdd(*a);
    first->MembersAdd(*b);
    second->MembersAdd(*b);
    a->SetScheduleGroup(*second);
    second->Prepare();
    std::cout << "left" << std::endl;
    return EXIT_SUCCESS;
}
