// Physical interfaces (type texts, records, description) and test interfaces
// (speed and switch id with their fallbacks, ports, interface observers).
#include <gtest/gtest.h>

#include <algorithm>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InterfaceMonitor.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/PacketDump.h"
#include "ServerFixture.h"

using namespace ApiServersTest;
using API::PhysicalInterfaceType;

TEST(PhysicalInterfaceTypeText, ConvertsBothWaysIgnoringCaseOnlyWhenParsing) {
    const std::pair<PhysicalInterfaceType, const char*> texts[] = {
        {PhysicalInterfaceType::Trunk, "trunk"},
        {PhysicalInterfaceType::NonTrunk, "nontrunk"},
        {PhysicalInterfaceType::NonTrunkUSB, "usb"},
    };
    for (const auto& [type, text] : texts) {
        EXPECT_EQ(API::ConvertPhysicalInterfaceTypeToString(type), text);
        EXPECT_EQ(API::ParsePhysicalInterfaceType(text), type);
    }
    EXPECT_EQ(API::ParsePhysicalInterfaceType("NonTrunk"), PhysicalInterfaceType::NonTrunk);
    EXPECT_EQ(API::ParsePhysicalInterfaceType("USB"), PhysicalInterfaceType::NonTrunkUSB);
    try {
        API::ParsePhysicalInterfaceType(" trunk");
        FAIL();
    } catch (const API::ConfigError& e) {
        EXPECT_EQ(e.getInfo(), "PhysicalInterfaceType:  trunk");
    }
    // Converting a value that matches none of the three listed types throws instead of returning
    // some text.
    EXPECT_THROW(API::ConvertPhysicalInterfaceTypeToString(static_cast<PhysicalInterfaceType>(3)),
                 API::InvalidEnumException<PhysicalInterfaceType>);
}

using PhysicalInterfaces = ServerTest;

// Physical interface answers come straight from the record: the MAC address, the vendor and
// product texts that Record builds from it, and the remote id "pi-" plus the MAC.
TEST_F(PhysicalInterfaces, AnswerFromTheRecordAsReported) {
    // The reply is registered before Connect because the interfaces are listed while ServerAdd
    // connects.
    server.reply("Server.GetInterfaces",
                 Pack(std::vector<Descriptor>{Record("trunk", "AA-bb-01", {1, 2, 3}, "online"),
                                              Record("trunk", "t2", {}), Record("usb", "u1", {7, 8})}));
    API::FlumenServer* connection = Connect();
    const auto physical = connection->PhysicalInterfacesGet();
    ASSERT_EQ(physical.size(), 3u);

    API::PhysicalInterface& trunk = *physical[0];
    EXPECT_EQ(trunk.TypeGet(), PhysicalInterfaceType::Trunk);
    EXPECT_EQ(trunk.LinkTypeGet(), API::LinkType::Ethernet);
    EXPECT_EQ(trunk.LinkStatusGet(), API::LinkStatus::Online);
    EXPECT_EQ(trunk.MacAddressGet(), "AA-bb-01");
    EXPECT_EQ(trunk.VendorNameGet(), "Vendor AA-bb-01");
    EXPECT_EQ(trunk.ProductNameGet(), "Product AA-bb-01");
    EXPECT_EQ(&trunk.GetFlumenServer(), connection);
    EXPECT_EQ(trunk.getRemoteId(), RemoteId("pi-AA-bb-01"));
    // The text description: Name is the type plus its per-type index, NumberOfInterfaces is the
    // count of ids in the record (3), and LinkStatus is the reported status.
    const auto& attributes = trunk.GetAttributeGetters();
    EXPECT_EQ(attributes.at("Name")(), "trunk-1");
    EXPECT_EQ(attributes.at("Type")(), "trunk");
    EXPECT_EQ(attributes.at("NumberOfInterfaces")(), "3");
    EXPECT_EQ(attributes.at("LinkStatus")(), "Online");

    // A trunk record with no ids still connects and yields no test interfaces.
    EXPECT_EQ(physical[1]->FlumenInterfaceCountGet(), 0u);

    API::PhysicalInterface& usb = *physical[2];
    EXPECT_EQ(usb.TypeGet(), PhysicalInterfaceType::NonTrunkUSB);
    EXPECT_EQ(usb.LinkTypeGet(), API::LinkType::USB);
    // The usb record's two ids (7, 8) give only one test interface, named after the type alone.
    ASSERT_EQ(usb.FlumenInterfaceCountGet(), 1u);
    EXPECT_EQ(usb.FlumenInterfaceGet()[0]->NameGet(), "usb-1");

    // No record is nontrunk, and a type value outside the enumerators matches nothing rather than
    // throwing; the trunk query keeps the record order.
    EXPECT_EQ(connection->PhysicalInterfacesGetByType(PhysicalInterfaceType::NonTrunk).size(), 0u);
    EXPECT_EQ(connection->PhysicalInterfacesGetByType(static_cast<PhysicalInterfaceType>(7)).size(), 0u);
    EXPECT_EQ(connection->PhysicalInterfacesGetByType(PhysicalInterfaceType::Trunk),
              (std::vector<API::PhysicalInterface*>{physical[0], physical[1]}));
}

// Update finds the existing object by its MAC address and swaps its record, so later answers come
// from the new record while the test interfaces, id and name made at connect stay.
TEST_F(PhysicalInterfaces, AnUpdatedRecordChangesTheAnswersButNotTheInterfaces) {
    API::FlumenServer* connection = Connect();
    API::PhysicalInterface& trunk = *connection->PhysicalInterfacesGet()[0];
    server.reply("Server.GetInterfaces", Pack(std::vector<Descriptor>{Record("TRUNK", "02:00:00:00:00:01", {}, "x")}));
    connection->Update();
    EXPECT_EQ(trunk.TypeGet(), PhysicalInterfaceType::Trunk);
    // "TRUNK" parses case-insensitively, and the Type attribute converts back to the lowercase
    // text.
    EXPECT_EQ(trunk.GetAttributeGetters().at("Type")(), "trunk");
    // With the uppercase type text and the unknown status "x", both link getters throw
    // ConfigError.
    EXPECT_THROW(trunk.LinkTypeGet(), API::ConfigError);
    EXPECT_THROW(trunk.LinkStatusGet(), API::ConfigError);
    // The new record lists no ids, yet the three test interfaces from the first listing remain.
    EXPECT_EQ(trunk.FlumenInterfaceCountGet(), 3u);
    EXPECT_EQ(trunk.IdGet(), 0);
    EXPECT_EQ(trunk.NameGet(), "trunk-1");
}

using TestInterfaces = ServerTest;

// The fixture registers neither Interface.GetSpeed nor Interface.GetSwitchId, so both getters fall
// back to fixed values; clearCalls first, so any request they sent would show up.
TEST_F(TestInterfaces, SpeedAndSwitchIdFallBackWhenTheServerLacksTheCommands) {
    API::FlumenInterface* interface = Connect()->InterfaceGetByName("trunk-1-2");
    server.clearCalls();
    EXPECT_EQ(interface->SpeedGet(), 1000000000);
    EXPECT_EQ(interface->SwitchIdGet(), 1);
    EXPECT_TRUE(server.calls().empty());
}

TEST_F(TestInterfaces, SpeedAndSwitchIdAreAskedEveryTimeAndTheSwitchIdIs32Bits) {
    // The handler answers the interface's remote id times 1000; trunk-1-2 has id 12, giving 12000.
    server.on("Interface.GetSpeed", [](const RecursiveAttribute& a) { return Pack(FirstId(a) * 1000); });
    server.reply("Interface.GetSwitchId", Pack(std::int64_t{4294967295}));
    API::FlumenInterface* interface = Connect()->InterfaceGetByName("trunk-1-2");
    EXPECT_EQ(interface->SpeedGet(), 12000);
    EXPECT_EQ(interface->SpeedGet(), 12000);
    // 4294967295 sent as INT64 comes back as -1: only its low 32 bits are kept, read as a signed
    // number.
    EXPECT_EQ(interface->SwitchIdGet(), -1);
    // Two SpeedGet calls make two requests: the speed is not cached.
    EXPECT_EQ(server.argumentsOf("Interface.GetSpeed").size(), 2u);
}

// Ports are counted per interface, and PortDestroy ignores a port that belongs to another
// interface.
TEST_F(TestInterfaces, CountPortsAndDestroyOnlyTheirOwn) {
    API::FlumenServer* connection = Connect();
    API::FlumenInterface* member = connection->InterfaceGetByName("trunk-1-1");
    API::FlumenInterface* plain = connection->InterfaceGetByName("nontrunk-1");
    EXPECT_EQ(member->PortCountGet(), 0u);
    API::FlumenPort* first = member->PortCreate();
    API::FlumenPort* second = member->PortCreate();
    API::FlumenPort* elsewhere = plain->PortCreate();
    EXPECT_EQ(member->PortCountGet(), 2u);

    member->PortDestroy(*elsewhere);
    EXPECT_EQ(plain->PortCountGet(), 1u);
    member->PortDestroy(*first);
    EXPECT_EQ(member->PortGet(), (std::vector<API::FlumenPort*>{second}));
    // PortDestroy does not wait for Port.Destroy, so the test polls for it; 1000 is the first id
    // the fixture's Port.Create counter hands out.
    EXPECT_TRUE(WaitUntil([&] { return server.argumentsOf("Port.Destroy").size() == 1; }));
    EXPECT_EQ(FirstId(server.argumentsOf("Port.Destroy")[0]), 1000);
    EXPECT_EQ(member->GetAttributeGetters().at("Name")(), "trunk-1-1");
    // A test interface describes itself with its name only.
    EXPECT_EQ(member->GetAttributeGetters().size(), 1u);
}

// InterfaceMonitorCreate needs server commands the fixture never registers, so it throws
// UnsupportedFeature; the packet dump is created by interface name and sends that interface's
// remote id, 13 for trunk-1-3.
TEST_F(TestInterfaces, ObserversNeedTheirCommandsAndAreReleasedAfterThePorts) {
    server.on("PacketDump.Create", [](const RecursiveAttribute&) { return Pack(RemoteId(500)); });
    API::FlumenServer* connection = Connect();
    API::FlumenInterface* interface = connection->InterfaceGetByName("trunk-1-3");
    try {
        interface->InterfaceMonitorCreate();
        FAIL();
    } catch (const API::UnsupportedFeature& e) {
        EXPECT_EQ(e.getInfo(), "InterfaceMonitor");
    }
    API::PacketDump* dump = connection->PacketDumpCreate("trunk-1-3");
    EXPECT_EQ(FirstId(server.argumentsOf("PacketDump.Create")[0]), 13);
    EXPECT_EQ(dump->getRemoteId(), RemoteId(500));
    EXPECT_EQ(&dump->GetFlumenInterface(), interface);
    interface->PortCreate();

    log.clear();
    root->ServerRemoveAll();
    std::vector<std::string> finalized;
    for (const std::string& text : log.texts(Corvane::Logging::TRACE))
        if (text.rfind("Finalizing API::ChildObject<API::", 0) == 0) finalized.push_back(text.substr(33));
    const auto port = std::find(finalized.begin(), finalized.end(), "FlumenPort>*");
    const auto packetDump = std::find(finalized.begin(), finalized.end(), "PacketDump>*");
    ASSERT_NE(packetDump, finalized.end());
    // If the port were never finalized, port would equal end() and this check would fail too.
    EXPECT_LT(port, packetDump);
}
