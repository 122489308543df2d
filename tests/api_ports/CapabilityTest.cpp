// Capabilities: the value object and its getters, the capability object, and
// a port's capabilities built from the server's report and from the
// compatibility entries for older servers.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include "flumen/api/Capability.h"
#include "flumen/api/CapabilityBuilder.h"
#include "LogCapture.h"
#include "PortStandIn.h"

using namespace PortTest;
using API::Capability;
using API::CapabilityValue;
namespace CC = Corvane::Communication;
using CC::CapabilityType;
using Corvane::Testing::LogCapture;

namespace {

// Runs a getter expected to refuse its value's type and returns the exception's info text, after
// checking that the public name is TechnicalError. A getter that does not throw yields "(no
// error)", which then fails the caller's comparison.
std::string BadCastInfo(const std::function<void()>& getter) {
    try {
        getter();
    } catch (const API::PrivateExceptions::BadCastException& e) {
        EXPECT_EQ(e.getPublicName(), "TechnicalError");
        return e.getInfo();
    }
    return "(no error)";
}

// Capability objects are made as children of root and kept in handles, so the pointers make
// returns stay usable for the whole test.
struct CapabilityObjects : ::testing::Test {
    PortTest::Root root;
    std::vector<API::ChildObject<Capability>> handles;
    template <class C>
    Capability* make(const C& capability) {
        handles.emplace_back(new Capability(&root, capability));
        return handles.back().Get();
    }
};

}  // namespace

TEST_F(CapabilityObjects, ValuesReadByTheirTypeOnly) {
    // A boolean value also reads as integer 1, but not as a string.
    CapabilityValue& boolean = make(CC::BooleanCapability(CapabilityType::IPv4, true, "2.0.0"))->ValueGet();
    EXPECT_EQ(boolean.TypeGet(), CapabilityValue::BOOLEAN);
    EXPECT_TRUE(boolean.BooleanGet());
    EXPECT_EQ(boolean.IntegerGet(), 1);
    EXPECT_EQ(BadCastInfo([&] { boolean.StringGet(); }), "Capability value is not a string!");

    // An integer refuses the boolean getter, and its attribute getters render the value as "-3"
    // and the type as "Integer".
    CapabilityValue& integer = make(CC::IntegerCapability(CapabilityType::VlanStacking, -3, "2.0.0"))->ValueGet();
    EXPECT_EQ(integer.IntegerGet(), -3);
    EXPECT_EQ(BadCastInfo([&] { integer.BooleanGet(); }), "Capability value is not a boolean!");
    EXPECT_EQ(integer.GetAttributeGetters().at("Value")(), "-3");
    EXPECT_EQ(integer.GetAttributeGetters().at("Type")(), "Integer");

    CapabilityValue& text = make(CC::TextCapability(CapabilityType::Unknown, "abc", "2.1.0"))->ValueGet();
    // The String type has the number 2.
    EXPECT_EQ(text.TypeGet(), 2);
    EXPECT_EQ(text.StringGet(), "abc");
    EXPECT_EQ(BadCastInfo([&] { text.IntegerGet(); }), "Capability value is not an integer!");

    CapabilityValue& no = make(CC::BooleanCapability(CapabilityType::IPv6, false, "2.0.0"))->ValueGet();
    // The Value attribute getter renders a false boolean as "no".
    EXPECT_EQ(no.GetAttributeGetters().at("Value")(), "no");
}

TEST_F(CapabilityObjects, NameDescriptionVersionAndUpdates) {
    Capability* known = make(CC::BooleanCapability(CapabilityType::TcpL4S, true, "2.22.0"));
    // The name is derived from the capability type, here "Tcp.L4S", and the description comes from
    // the communication library's text for the same type.
    EXPECT_EQ(known->NameGet(), "Tcp.L4S");
    EXPECT_EQ(known->CapabilityDescriptionGet(), CC::CapabilityToDescription(CapabilityType::TcpL4S));
    EXPECT_EQ(known->VersionAddedGet(), "2.22.0");

    CC::IntegerCapability unknownId;
    // An id with no known name gives "UNKNOWN", and this default-constructed capability reports
    // version "0.0.0".
    unknownId.type = static_cast<CapabilityType>(77);
    Capability* unknown = make(unknownId);
    EXPECT_EQ(unknown->NameGet(), "UNKNOWN");
    EXPECT_EQ(unknown->VersionAddedGet(), "0.0.0");

    // An update of another kind keeps the value's type.
    CapabilityValue& value = known->ValueGet();
    // Updating a boolean capability with an integer keeps the BOOLEAN type: 5 reads as true and as
    // integer 1. The version is taken from the update, 2.23.0.
    known->Update(CC::IntegerCapability(CapabilityType::TcpL4S, 5, "2.23.0"));
    EXPECT_EQ(value.TypeGet(), CapabilityValue::BOOLEAN);
    EXPECT_TRUE(value.BooleanGet());
    EXPECT_EQ(value.IntegerGet(), 1);
    EXPECT_EQ(known->VersionAddedGet(), "2.23.0");
    // An integer 0 in the update makes the boolean false.
    known->Update(CC::IntegerCapability(CapabilityType::TcpL4S, 0, "2.23.0"));
    EXPECT_FALSE(value.BooleanGet());

    // The other 64-bit spelling of an integer capability.
    CC::Capability<long long> other(CapabilityType::VlanStacking, 4LL, "2.0.0");
    // Built from the long long variant, the value still reads as integer 4.
    EXPECT_EQ(make(other)->ValueGet().IntegerGet(), 4);
}

TEST(CapabilityValueType, Texts) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "Boolean"}, {1, "Integer"}, {2, "String"}, {7, "Unknown capability value type 7"}};
    for (const auto& [value, text] : cases) {
        std::ostringstream os;
        os << static_cast<CapabilityValue::Type>(value);
        EXPECT_EQ(os.str(), text);
    }
}

TEST(ServerVersion, ParsesThreeDottedParts) {
    std::int64_t major = 0, minor = 0, patch = 0;
    // Fills the three parts from dot-separated integers, and a sign is accepted, so "+3.-1.7"
    // gives 3, -1 and 7.
    API::Detail::ParseServerVersion("2.24.0", major, minor, patch);
    EXPECT_EQ(std::make_tuple(major, minor, patch), std::make_tuple(2, 24, 0));
    API::Detail::ParseServerVersion("+3.-1.7", major, minor, patch);
    EXPECT_EQ(std::make_tuple(major, minor, patch), std::make_tuple(3, -1, 7));
    // Fewer than three parts is a logic_error.
    for (const char* text : {"2.24", "2", ""})
        EXPECT_THROW(API::Detail::ParseServerVersion(text, major, minor, patch), std::logic_error) << text;
    // These throw boost::bad_lexical_cast instead: an empty part, a letter, a suffix, a fourth
    // part or a leading space.
    for (const char* text : {"2..0", "2.x.0", "2.24.0-rc1", "2.24.0.1", " 2.24.0"})
        EXPECT_THROW(API::Detail::ParseServerVersion(text, major, minor, patch), boost::bad_lexical_cast) << text;
}

// ---- a port's capabilities ---------------------------------------------------

namespace {

// What the three sources report for a port's server. reported is the list the server answers with,
// and when unset the server has no Port.CapabilitiesGet handler at all.
struct Server {
    std::string version = "2.22.0";
    std::string series = "T500";
    std::int32_t interfaceType = 0;
    std::optional<CC::CapabilityList> reported;  // none: the server lacks the query
};

// A server with the given version, series and interface type and no report of its own.
Server At(std::string version, std::string series = "T500", std::int32_t interfaceType = 0) {
    Server server;
    server.version = std::move(version);
    server.series = std::move(series);
    server.interfaceType = interfaceType;
    return server;
}

class PortCapabilities : public ::testing::Test {
protected:
    // Builds the capabilities of a port on a server like `server`.
    void build(const Server& server) {
        // The query is scripted only for servers that report; otherwise the builder must fall back
        // to the compatibility entries.
        if (server.reported)
            scripted.on("Port.CapabilitiesGet", [list = *server.reported](const RecursiveAttribute&) {
                return Corvane::RPC::Pack(list);
            });
        // Reset in the order of destruction, capabilities before port before connection, so no
        // capability outlives the port that owns it.
        capabilities.reset();
        port.reset();
        connection.reset();
        connection = std::make_unique<Connection>(root, scripted);
        port = std::make_unique<StandInPort>(*connection, connection->getClient(), 1);
        // The sources copy server, so its values outlive the argument. The interface-type source
        // counts its calls so tests can see whether the builder asked for it.
        sources = {[server] { return server.version; }, [server] { return server.series; },
                   [this, server] {
                       ++interfaceTypeAsked;
                       return server.interfaceType;
                   }};
        capabilities = std::make_unique<API::Detail::PortCapabilities>();
        capabilities->Build(*port, *port, sources);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (Capability* c : capabilities->ListGet()) result.push_back(c->NameGet());
        return result;
    }
    // IsSupported answers false for an unknown name instead of throwing, as the lookup test shows.
    bool supported(const std::string& name) const { return capabilities->IsSupported(name); }
    // Reads Vlan.Stacking's value as an integer, the figure the tests compare across versions and
    // series.
    std::int64_t stacking() const { return capabilities->GetByName("Vlan.Stacking")->ValueGet().IntegerGet(); }

    Corvane::Testing::ScriptedServer scripted;
    PortTest::Root root;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<StandInPort> port;
    API::Detail::PortCapabilities::Sources sources;
    int interfaceTypeAsked = 0;
    // Declared last: released before the port.
    std::unique_ptr<API::Detail::PortCapabilities> capabilities;
};

}  // namespace

TEST_F(PortCapabilities, AServerWithoutTheQueryGetsTheCompatibilityEntries) {
    build(Server{});
    // Seventeen compatibility entries, in this order, for a server at 2.22.0 with no report.
    EXPECT_EQ(names(), (std::vector<std::string>{"IPv4", "IPv6", "Tx.Latency", "Rx.Latency.Basic",
                                                 "Rx.Latency.Distribution", "Rx.Latency.Distribution.OverTime",
                                                 "Combine.L4Checksum.TxTimestamp", "Tx.OutOfSequence",
                                                 "Rx.OutOfSequence.Basic", "PacketDump", "Scenario.Stop",
                                                 "Scenario.LiveResultUpdates", "Http.Request.Duration",
                                                 "Http.Request.Size", "Http.Request.Uri", "Tcp.L4S", "Vlan.Stacking"}));
    // All of them are booleans set to true, except Vlan.Stacking, which is an integer.
    for (Capability* c : capabilities->ListGet()) {
        if (c->NameGet() != "Vlan.Stacking") {
            EXPECT_TRUE(c->ValueGet().BooleanGet()) << c->NameGet();
        }
    }
    // Stacking is 4 for this version on series T500, and the interface type is never asked.
    EXPECT_EQ(stacking(), 4);
    EXPECT_EQ(capabilities->GetByName("Rx.Latency.Distribution.OverTime")->VersionAddedGet(), "2.20.0");
    EXPECT_EQ(interfaceTypeAsked, 0);
    // Owned by the port, as its metadata children.
    EXPECT_EQ(port->GetMetaDataChildren().size(), 17u);
}

TEST_F(PortCapabilities, ValuesFollowTheServersVersion) {
    struct Case {
        const char* version;
        std::int64_t stacking;
        bool overTime, packetDump, l4s;
    };
    // The thresholds in this table: stacking is 1 below 2.3.0 and 4 from it on, PacketDump starts
    // at 2.9.0, OverTime at 2.20.0 and L4S at 2.22.0. 1.30.0 behaves like an old version, so the
    // parts are compared as numbers, major first.
    const std::vector<Case> cases = {
        {"2.2.9", 1, false, false, false},  {"1.30.0", 1, false, false, false}, {"2.3.0", 4, false, false, false},
        {"2.8.3", 4, false, false, false},  {"2.9.0", 4, false, true, false},  {"2.19.7", 4, false, true, false},
        {"2.20.0", 4, true, true, false},   {"2.21.0", 4, true, true, false},  {"2.22.0", 4, true, true, true},
        {"3.0.0", 4, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Calls recorded by the previous build are cleared before the next one.
        scripted.clearCalls();
        build(At(c.version));
        EXPECT_EQ(stacking(), c.stacking);
        EXPECT_EQ(supported("Rx.Latency.Distribution.OverTime"), c.overTime);
        EXPECT_EQ(supported("PacketDump"), c.packetDump);
        EXPECT_EQ(supported("Tcp.L4S"), c.l4s);
    }
}

TEST_F(PortCapabilities, AVersionWithoutTwoDotsIsTakenAs200WithAWarning) {
    LogCapture log(Corvane::Logging::WARNING);
    // "2.24" has only two parts, so the builder logs a warning and goes on with the values of a
    // version below 2.3.0: stacking 1 and none of the later features.
    build(At("2.24"));
    EXPECT_EQ(stacking(), 1);
    EXPECT_FALSE(supported("Rx.Latency.Distribution.OverTime"));
    EXPECT_FALSE(supported("PacketDump"));
    EXPECT_FALSE(supported("Tcp.L4S"));
    EXPECT_EQ(log.texts(Corvane::Logging::WARNING),
              (std::vector<std::string>{
                  "FlumenPort: Unable to parse server version string '2.24': Unknown version format"}));
}

TEST_F(PortCapabilities, AVersionThatIsNotANumberFailsEveryBuild) {
    // A non-numeric part is not caught: the exception leaves Build, which stays unbuilt with an
    // empty list.
    EXPECT_THROW(build(At("2.24.x")), boost::bad_lexical_cast);
    EXPECT_FALSE(capabilities->Built());
    // A second Build tries again and fails the same way.
    EXPECT_THROW(capabilities->Build(*port, *port, sources), boost::bad_lexical_cast);
    EXPECT_TRUE(capabilities->ListGet().empty());
}

TEST_F(PortCapabilities, SpecialSeriesStackByInterfaceType) {
    // For series T510, stacking follows the interface type: 0 gives 2, 1 gives 3, 2 gives 0 and 5
    // gives 4.
    const std::vector<std::pair<std::int32_t, std::int64_t>> cases = {{0, 2}, {1, 3}, {2, 0}, {5, 4}};
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(type);
        interfaceTypeAsked = 0;
        build(At("2.3.0", "T510", type));
        EXPECT_EQ(stacking(), expected);
        // The interface type is asked exactly once per build.
        EXPECT_EQ(interfaceTypeAsked, 1);
        EXPECT_FALSE(supported("Combine.L4Checksum.TxTimestamp"));
        // A stacking of 0 reads as unsupported and the others as supported.
        EXPECT_EQ(supported("Vlan.Stacking"), expected > 0);
    }
    // Series T5100 gets the ordinary stacking of 4 and keeps Combine.L4Checksum.TxTimestamp.
    build(At("2.3.0", "T5100", 2));
    EXPECT_EQ(stacking(), 4);
    EXPECT_TRUE(supported("Combine.L4Checksum.TxTimestamp"));
}

TEST_F(PortCapabilities, TheServersReportComesFirstAndIsOnlyCompleted) {
    Server server;
    server.version = "2.24.0";
    CC::CapabilityList reported;
    reported.booleans.emplace_back(CapabilityType::PacketDump, false, "2.9.0");
    reported.booleans.emplace_back(CapabilityType::VlanStacking, true, "2.0.0");
    reported.integers.emplace_back(CapabilityType::IPv6, 0, "2.0.0");
    reported.texts.emplace_back(static_cast<CapabilityType>(999), "extra", "2.24.0");
    server.reported = reported;
    build(server);

    // The report is asked for once, for port id 1.
    EXPECT_EQ(scripted.argumentsOf("Port.CapabilitiesGet").size(), 1u);
    EXPECT_EQ(Id(scripted.argumentsOf("Port.CapabilitiesGet").at(0)), 1);
    // The reported false PacketDump stands in place of the compatibility entry.
    EXPECT_FALSE(supported("PacketDump"));
    // A boolean IPv6 is added before the reported integer one, and found first.
    EXPECT_EQ(capabilities->GetByName("IPv6")->ValueGet().TypeGet(), CapabilityValue::BOOLEAN);
    EXPECT_TRUE(supported("IPv6"));
    // The reported boolean Vlan.Stacking comes first; the integer one is still added.
    EXPECT_EQ(capabilities->GetByName("Vlan.Stacking")->ValueGet().TypeGet(), CapabilityValue::BOOLEAN);
    // Two integers are carried: the reported IPv6 and the added Vlan.Stacking.
    EXPECT_EQ(capabilities->TransportedGet().integers.size(), 2u);
    EXPECT_EQ(names().back(), "UNKNOWN");
    // The count is the 17 compatibility names, plus IPv6 and Vlan.Stacking once more in the other
    // kind, plus the unknown text entry, which comes last as "UNKNOWN".
    EXPECT_EQ(capabilities->ListGet().size(), 17u + 2u + 1u);

    // Built once: later calls ask nothing.
    capabilities->Build(*port, *port, sources);
    // Once built, a second Build asks nothing, so the report count stays at 1.
    EXPECT_EQ(scripted.argumentsOf("Port.CapabilitiesGet").size(), 1u);
}

TEST_F(PortCapabilities, LookupIsExactAndIsSupportedReadsTheValue) {
    Server server;
    CC::CapabilityList reported;
    reported.texts.emplace_back(CapabilityType::MonitorNetworkInfo, "", "2.0.0");
    reported.texts.emplace_back(CapabilityType::TcpRestart, "yes", "2.0.0");
    reported.integers.emplace_back(CapabilityType::ScenarioStop, -1, "2.0.0");
    server.reported = reported;
    build(server);

    try {
        // Names match exactly: lower-case "ipv4" is not found, and GetByName throws
        // UnsupportedConfig with public name ConfigError.
        capabilities->GetByName("ipv4");
        FAIL() << "found ipv4";
    } catch (const API::PrivateExceptions::UnsupportedConfig& e) {
        EXPECT_EQ(e.getInfo(), "Capability ipv4 is not available!");
        EXPECT_EQ(e.getPublicName(), "ConfigError");
    }
    // IsSupported answers false for that name instead of throwing.
    EXPECT_FALSE(supported("ipv4"));
    EXPECT_TRUE(supported("IPv4"));
    // Text capabilities are read from their text: Monitor.NetworkInfo's reads as unsupported and
    // Tcp.Restart's "yes" as supported.
    EXPECT_FALSE(supported("Monitor.NetworkInfo"));
    EXPECT_TRUE(supported("Tcp.Restart"));
    // The added boolean Scenario.Stop comes first.
    EXPECT_TRUE(supported("Scenario.Stop"));
}

TEST_F(PortCapabilities, AMalformedReportBuildsNothing) {
    // The report holds one boolean entry whose id is a string, which cannot be unpacked as a
    // capability.
    scripted.on("Port.CapabilitiesGet", [](const RecursiveAttribute&) {
        RecursiveAttribute::Children entry;
        entry.emplace_back(RecursiveAttribute::StringList{"not an id"});
        RecursiveAttribute::Children booleans;
        booleans.emplace_back(std::move(entry));
        RecursiveAttribute::Children list;
        list.emplace_back(std::move(booleans));
        return RecursiveAttribute(std::move(list));
    });
    // Any exception type is accepted; what matters is that Build leaves the capabilities unbuilt.
    EXPECT_ANY_THROW(build(Server{}));
    EXPECT_FALSE(capabilities->Built());
}
