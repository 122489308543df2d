// `_flumen_scheduletest`: the root, servers, containers, errors and
// schedules of `_flumen`, from the same binding files, plus a test owner of
// schedules on a port, since the schedules' real owners (HTTP clients,
// multicast sessions) come later. It carries its own copy of the RPC layer,
// whose wire messages register once per process: a process loads either
// this module or `_flumen`, never both.
#include "../TableOrder.h"
#include "runtime/Binding.h"

#include "flumen/api/ChildObject.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/FlumenServer.h"
#include "TestScheduleOwner.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Made after the root, so that they go before it at exit.
std::vector<API::ChildObject<TestScheduleOwner>>& Owners() {
    API::Flumen::InstanceGet();
    static std::vector<API::ChildObject<TestScheduleOwner>> owners;
    return owners;
}

// Connects to host:port and makes an owner on a new port of its first test interface.
TestScheduleOwner* TestScheduleOwnerMake(const std::string& host, int port) {
    std::vector<API::ChildObject<TestScheduleOwner>>& owners = Owners();
    API::FlumenServer* server = API::Flumen::InstanceGet()->ServerAdd(host, port);
    API::FlumenPort* onPort = server->InterfaceGetByName(server->InterfaceNamesGet().at(0))->PortCreate();
    owners.emplace_back(new TestScheduleOwner(*onPort));
    return owners.back().Get();
}

// Destroys every owner (and its schedules), then the connections.
void TestScheduleOwnersRelease() {
    Owners().clear();
    API::Flumen::InstanceGet()->ServerRemoveAll();
}

std::int64_t ScheduleRemoteIdGet(API::Schedule& schedule) { return schedule.getRemoteId().asInt64(); }

const PythonBinding::BindingFile helpers(0, [](PythonBinding::Module& module) { module.instanceMethodNew(); });

const PythonBinding::BindingFile scheduleOwner(PythonBinding::TableOrder::TestOnly, [](PythonBinding::Module& module) {
    module.cls<TestScheduleOwner, API::SchedulableObject>("TestScheduleOwner")
        .staticMethod<"TestScheduleOwner_Make", &TestScheduleOwnerMake>()
        .method<"TestScheduleOwner_ScheduleAdd", &TestScheduleOwner::ScheduleAdd>();
    module.function<"TestScheduleOwnersRelease", &TestScheduleOwnersRelease>()
        .function<"ScheduleRemoteIdGet", &ScheduleRemoteIdGet>();
});

}  // namespace

PyMODINIT_FUNC PyInit__flumen_scheduletest() { return PythonBinding::createModule("_flumen_scheduletest"); }
