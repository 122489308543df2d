// The process-wide registry of server objects by RemoteId.
#include <stdexcept>

#include <gtest/gtest.h>

#include "flumen/rpc/Server.h"
#include "flumen/rpc/ServerObject.h"

namespace Corvane::Testing {
namespace {

using RPC::AbstractServerObject;
using RPC::RemoteId;
using RPC::ServerObjectInterface;

// Port only inherits AbstractServerObject's constructors, which take the server and the object's
// RemoteId, so these tests exercise the base class's own registry behaviour.
struct Port : AbstractServerObject {
    using AbstractServerObject::AbstractServerObject;
};

// Enters the object for the life of the scope.
struct Registered {
    // Registers in the constructor and unregisters in the destructor; declared after the objects
    // it enters, it is destroyed first, so the process-wide registry never holds an object past
    // its lifetime.
    explicit Registered(ServerObjectInterface& o) : object(o) { ServerObjectInterface::Register(o); }
    ~Registered() { ServerObjectInterface::Unregister(object); }
    ServerObjectInterface& object;
};

// Numeric and string ids are separate keys: RemoteId("42") finds nothing although RemoteId(42) is
// registered, while FindInterfaceById answers null and GetInterfaceById a reference.
TEST(ServerObjectRegistry, FindsRegisteredObjectsById) {
    RPC::Server server;
    Port numbered(server, RemoteId(42));
    Port named(server, RemoteId("port-a"));
    Registered a(numbered), b(named);

    EXPECT_EQ(ServerObjectInterface::FindInterfaceById(RemoteId(42)), &numbered);
    EXPECT_EQ(&ServerObjectInterface::GetInterfaceById(RemoteId("port-a")), &named);
    EXPECT_EQ(ServerObjectInterface::FindInterfaceById(RemoteId("42")), nullptr);
    EXPECT_EQ(&numbered.getServer(), &server);
    EXPECT_EQ(numbered.getRemoteId(), RemoteId(42));
    {
        // GetRegisteredObjects takes the caller's lock as proof that the registry mutex is held;
        // the count is 2 only because each other test unregisters what it entered.
        std::unique_lock lock(ServerObjectInterface::GetMutex());
        EXPECT_EQ(ServerObjectInterface::GetRegisteredObjects(lock).size(), 2u);
    }
    // With defer_lock the lock owns nothing, so GetRegisteredObjects refuses it with logic_error
    // instead of handing out the set unguarded.
    std::unique_lock notHeld(ServerObjectInterface::GetMutex(), std::defer_lock);
    EXPECT_THROW(ServerObjectInterface::GetRegisteredObjects(notHeld), std::logic_error);
}

TEST(ServerObjectRegistry, ReportsMissingObjectsAndRefusesClashingIds) {
    RPC::Server server;
    try {
        // With nothing under -7 registered, GetInterfaceById throws runtime_error naming the id;
        // ADD_FAILURE is reached only if it returns.
        ServerObjectInterface::GetInterfaceById(RemoteId(-7));
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Remote object not found: -7");
    }
    Port first(server, RemoteId(1));
    // Same id as first: Register must refuse it once first is in.
    Port clash(server, RemoteId(1));
    // A default-constructed RemoteId is unset, and Register refuses an unset id as well.
    Port unset(server, RemoteId());
    Registered entered(first);
    EXPECT_THROW(ServerObjectInterface::Register(clash), std::logic_error);
    EXPECT_THROW(ServerObjectInterface::Register(unset), std::logic_error);
    // Removing another object under the same id leaves the registered one.
    ServerObjectInterface::Unregister(clash);
    EXPECT_EQ(ServerObjectInterface::FindInterfaceById(RemoteId(1)), &first);
}

}  // namespace
}  // namespace Corvane::Testing
