// The port: its creation on a test interface, what its calls carry, the
// maximum frame size on the wire, counters, description and teardown.
#include <gtest/gtest.h>

#include "flumen/api/CaptureRawPacket.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Utils.h"
#include "ServerFixture.h"

using namespace ApiServersTest;

namespace {

// The INT32 second argument of a request.
std::int32_t SecondInt(const RecursiveAttribute& arguments) {
    // Port requests carry the port's id first, so the arguments unpack as a RemoteId followed by
    // an INT32, and the id is dropped.
    RemoteId id;
    std::int32_t value = 0;
    Corvane::RPC::Detail::UnpackStructImpl(arguments, id, value);
    return value;
}

}  // namespace

// Registers every port command before Connect, since commands must be known when the connection is
// made.
class Ports : public ServerTest {
protected:
    Ports() {
        for (const char* command : {"Port.Start", "Port.Stop", "Port.ResetCounters", "Port.SetMDL"})
            server.reply(command, Pack());
        // Reads mdl at each call, so a test can change what Port.GetMDL answers.
        server.on("Port.GetMDL", [this](const RecursiveAttribute&) { return Pack(mdl); });
        server.reply("Port.GetMaximumMDL", Pack(std::int32_t{9018}));
        // Captures get their port's id times 10, so the first port (1000) gets capture ids 10000
        // and up.
        server.on("Capture.Add", [](const RecursiveAttribute& a) { return Pack(RemoteId(FirstId(a) * 10)); });
        connection = Connect();
        interface = connection->InterfaceGetByName("trunk-1-2");
    }

    // The answer to Port.GetMDL until a test sets another, 1514 by default.
    std::int32_t mdl = 1514;
    API::FlumenServer* connection = nullptr;
    API::FlumenInterface* interface = nullptr;
};

// Port.Create carries the interface's remote id (12 for trunk-1-2) and the local user; each later
// call carries the port's own id, 1000.
TEST_F(Ports, CreationCarriesTheInterfaceAndTheUserAndCallsCarryThePortsId) {
    API::FlumenPort* port = interface->PortCreate();
    const auto created = server.argumentsOf("Port.Create");
    ASSERT_EQ(created.size(), 1u);
    RemoteId interfaceId;
    std::string creator;
    Corvane::RPC::Detail::UnpackStructImpl(created[0], interfaceId, creator);
    EXPECT_EQ(interfaceId, RemoteId(12));
    EXPECT_EQ(creator, API::IdentifyUser());

    server.clearCalls();
    port->Start();
    port->Stop();
    port->MDLGet();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Port.Start", "Port.Stop", "Port.GetMDL"}));
    for (const auto& call : server.calls()) EXPECT_EQ(FirstId(call.arguments), 1000) << call.name;

    EXPECT_EQ(&port->GetFlumenInterface(), interface);
    EXPECT_EQ(port->ServerGet(), connection);
    EXPECT_EQ(port->InterfaceNameGet(), "trunk-1-2");
    // No speed or switch id command is registered, so the port forwards the interface's fallbacks.
    EXPECT_EQ(port->InterfaceSpeedGet(), 1000000000);
    EXPECT_EQ(port->InterfaceSwitchIdGet(), 1);
}

// MDLSet sends the unsigned value's 32 bits as a signed INT32: 2147483648 arrives as the INT32
// minimum and 4294967295 as -1.
TEST_F(Ports, TheMaximumFrameSizeTravelsAsThe32BitsOfTheValue) {
    API::FlumenPort* port = interface->PortCreate();
    port->MDLSet(1350);
    port->MDLSet(2147483648u);
    port->MDLSet(4294967295u);
    const auto sets = server.argumentsOf("Port.SetMDL");
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(SecondInt(sets[0]), 1350);
    EXPECT_EQ(SecondInt(sets[1]), -2147483647 - 1);
    EXPECT_EQ(SecondInt(sets[2]), -1);

    mdl = -1;
    // Reading back reverses it: the server's -1 comes back as 4294967295.
    EXPECT_EQ(port->MDLGet(), 4294967295u);
    EXPECT_EQ(port->MDLMaximumGet(), 9018u);
}

TEST_F(Ports, DescriptionShowsMdlMaximumAndName) {
    API::FlumenPort* port = interface->PortCreate();
    std::vector<std::string> names;
    for (const auto& [name, getter] : port->GetAttributeGetters()) names.push_back(name + "=" + getter());
    // Each getter asks the server again; the names come in the order MDL, Maximum MDL, Name.
    EXPECT_EQ(names, (std::vector<std::string>{"MDL=1514", "Maximum MDL=9018", "Name=trunk-1-2"}));
}

TEST_F(Ports, ResultClearResetsTheCountersOnTheServer) {
    API::FlumenPort* port = interface->PortCreate();
    server.clearCalls();
    // Clearing results only sends Port.ResetCounters to the server.
    port->ResultClear();
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Port.ResetCounters"}));
}

TEST_F(Ports, RemoteErrorsAreTheMappedApiExceptions) {
    server.fail("Port.SetMDL", {"DomainError", "ConfigError", "InvalidConfig"}, "MDL too large");
    API::FlumenPort* port = interface->PortCreate();
    // The remote chain ends in InvalidConfig, and the exception thrown is caught as a ConfigError.
    EXPECT_THROW(port->MDLSet(100000), API::ConfigError);
}

// A refused Port.Create leaves neither a port nor an extra metadata child on the interface.
TEST_F(Ports, AFailedCreationLeavesNothingBehind) {
    server.fail("Port.Create", {"DomainError", "ConfigError"}, "interface busy");
    const auto childrenBefore = interface->GetMetaDataChildren().size();
    EXPECT_THROW(interface->PortCreate(), API::ConfigError);
    EXPECT_EQ(interface->PortCountGet(), 0u);
    EXPECT_EQ(interface->GetMetaDataChildren().size(), childrenBefore);
}

TEST_F(Ports, CapturesAreTheFirstChildrenReleasedAndThePortIsDestroyedLast) {
    API::FlumenPort* port = interface->PortCreate();
    API::CaptureRawPacket* first = port->RxCaptureBasicAdd();
    API::CaptureRawPacket* second = port->RxCaptureBasicAdd();
    EXPECT_EQ(first->getRemoteId(), RemoteId(10000));
    EXPECT_EQ(&first->GetFlumenPort(), port);
    EXPECT_EQ(port->RxCaptureBasicGet(), (std::vector<API::CaptureRawPacket*>{first, second}));

    API::FlumenPort* other = interface->PortCreate();
    // Removing a capture through a port that does not own it is ignored.
    other->RxCaptureBasicRemove(*first);  // not its capture
    EXPECT_EQ(port->RxCaptureBasicGet().size(), 2u);

    log.clear();
    interface->PortDestroy(*port);
    std::vector<std::string> finalized;
    for (const std::string& text : log.texts(Corvane::Logging::TRACE))
        if (text.rfind("Finalizing ", 0) == 0) finalized.push_back(text);
    // The port's wrapper is finalized before its two captures, and Port.Destroy is sent without
    // waiting, hence the poll below.
    EXPECT_EQ(finalized, (std::vector<std::string>{"Finalizing API::ChildObject<API::FlumenPort>*",
                                                   "Finalizing API::ChildObject<API::CaptureRawPacket>*",
                                                   "Finalizing API::ChildObject<API::CaptureRawPacket>*"}));
    ASSERT_TRUE(WaitUntil([&] { return server.argumentsOf("Port.Destroy").size() == 1; }));
    EXPECT_EQ(FirstId(server.argumentsOf("Port.Destroy")[0]), 1000);
}

// Once the connection is dropped, requests throw, but PortDestroy still removes the port locally
// and ServerRemoveAll still completes.
TEST_F(Ports, TeardownCompletesOnABrokenConnection) {
    API::FlumenPort* port = interface->PortCreate();
    port->RxCaptureBasicAdd();
    server.dropConnections();
    EXPECT_ANY_THROW(port->Start());
    interface->PortDestroy(*port);
    EXPECT_EQ(interface->PortCountGet(), 0u);
    root->ServerRemoveAll();
}
