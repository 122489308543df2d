// The DHCPv4 and DHCPv6 clients: what each getter and setter sends, in which
// width; the retransmission policy both ways; the BROADCAST flag on servers
// with and without its commands; the background start of each client; and
// their creation on the layer 3.
#include <chrono>
#include <functional>
#include <limits>

#include "flumen/api/ExceptionTree.h"
#include "flumen/communication/ServerErrors.h"
#include "DhcpFixture.h"

using namespace DhcpTest;
using API::RetransmissionPolicy;

namespace {

// Fixture whose tests reach the DHCPv4 and DHCPv6 clients of the fixture's layer-3 objects; tests
// that need a server lacking some commands call StartServingAll themselves instead of StartFull.
class DhcpClients : public DhcpFixture {
protected:
    // Serves every setting, the DHCPv6 timing family included.
    void StartFull() {
// For every DHCPv6 timing that FLUMEN_DHCPV6_TIMINGS lists, the getter answers zero of the
// timing's own type and the setter answers an empty reply; that zero is why an untouched timing
// prints as 0.00ns in the description test.
#define DHCP_TEST_SERVE_TIMING(Message, Parameter, Type)                                                  \
    server.on("DHCPv6.Get" #Message #Parameter, [](const RecursiveAttribute&) { return Pack(Type{0}); }); \
    server.reply("DHCPv6.Set" #Message #Parameter, Pack());
        FLUMEN_DHCPV6_TIMINGS(DHCP_TEST_SERVE_TIMING)
#undef DHCP_TEST_SERVE_TIMING
        for (const char* name : {"DHCPv6.GetRetransmissionPolicy", "DHCPv6.SetRetransmissionPolicy",
                                 "DHCPv6.GetReleaseEnabled", "DHCPv6.SetReleaseEnabled"})
            server.reply(name, Pack());
        StartServingAll();
        dhcp4 = ipv4->ProtocolDhcpGet();
        dhcp6 = ipv6->ProtocolDhcpGet();
        // Clearing here drops the Create calls and whatever else fetching the clients sent, so
        // later counts such as the 26 getter calls see only the test's own requests.
        server.clearCalls();
    }

    // Both stay null until StartFull fetches them; tests that skip StartFull fetch their own
    // client.
    API::DHCPv4Protocol* dhcp4 = nullptr;
    API::DHCPv6Protocol* dhcp6 = nullptr;
};

// One setter case: the command expected on the wire, the call that should send it, and the
// arguments expected after the client id, written as "i32:" or "i64:" plus the value so the width
// is checked along with the value.
struct DhcpSetterRow {
    std::string command;
    std::function<void()> call;
    std::vector<std::string> sent;
};

// Extreme values show that a setter passes its value on unchanged, with no clamping or narrowing
// on the way.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

}  // namespace

TEST_F(DhcpClients, CreatedOnceWithThePortsId) {
    // The first create is refused, so the first fetch must throw and leave no client behind.
    server.fail("DHCPv4.Create", {"DomainError", "ConfigError", "InvalidConfig"}, "busy");
    StartServingAll();
    EXPECT_THROW(ipv4->ProtocolDhcpGet(), API::PrivateExceptions::InvalidConfig);
    server.reply("DHCPv4.Create", Pack(RemoteId(88)));
    // Nothing was kept from the failed attempt, so this fetch sends a second DHCPv4.Create; that
    // is why two creates are expected below.
    API::DHCPv4Protocol* dhcp = ipv4->ProtocolDhcpGet();
    // A repeated fetch returns the same object and sends no further Create.
    EXPECT_EQ(ipv4->ProtocolDhcpGet(), dhcp);
    EXPECT_EQ(ipv6->ProtocolDhcpGet(), ipv6->ProtocolDhcpGet());
    EXPECT_EQ(dhcp->getRemoteId(), RemoteId(88));
    // 99 is the DHCPv6 client id that StartServingAll answers, and it is also the id the setter
    // test expects for DHCPv6 commands.
    EXPECT_EQ(ipv6->ProtocolDhcpGet()->getRemoteId(), RemoteId(99));
    const auto creates = server.argumentsOf("DHCPv4.Create");
    ASSERT_EQ(creates.size(), 2u);
    for (const auto& arguments : creates) EXPECT_EQ(FirstId(arguments), port->getRemoteId().asInt64());
    ASSERT_EQ(server.argumentsOf("DHCPv6.Create").size(), 1u);
    EXPECT_EQ(FirstId(server.argumentsOf("DHCPv6.Create")[0]), port6->getRemoteId().asInt64());
    EXPECT_EQ(dhcp->GetMetaDataParent(), ipv4);
    EXPECT_EQ(dhcp->GetMetaDataName(), "DHCPv4");
}

TEST_F(DhcpClients, SettersSendTheirValueInItsWidth) {
    StartFull();
    API::DHCPv4Protocol& v4 = *dhcp4;
    API::DHCPv6Protocol& v6 = *dhcp6;
    // The hand-written rows cover the DHCPv4 setters and both release commands: booleans go out as
    // i32 0 or 1, and Release sends nothing but the id.
    std::vector<DhcpSetterRow> rows = {
        {"DHCPv4.SetInitialDiscoverTimeout", [&] { v4.DiscoverInitialTimeoutSet(kInt64Max); },
         {"i64:" + std::to_string(kInt64Max)}},
        {"DHCPv4.SetInitialRequestTimeout", [&] { v4.RequestInitialTimeoutSet(-1); }, {"i64:-1"}},
        {"DHCPv4.SetMaximumDiscoverRetries", [&] { v4.DiscoverMaxRetriesSet(kInt32Max); },
         {"i32:" + std::to_string(kInt32Max)}},
        {"DHCPv4.SetMaximumRequestRetries", [&] { v4.RequestMaxRetriesSet(0); }, {"i32:0"}},
        {"DHCPv4.SetReleaseEnabled", [&] { v4.ReleaseEnable(false); }, {"i32:0"}},
        {"DHCPv4.SetBroadcastFlag", [&] { v4.BroadcastFlagEnable(true); }, {"i32:1"}},
        {"DHCPv4.Release", [&] { v4.Release(); }, {}},
        {"DHCPv6.SetReleaseEnabled", [&] { v6.ReleaseEnable(true); }, {"i32:1"}},
        {"DHCPv6.Release", [&] { v6.Release(); }, {}},
    };
// Adds one row per DHCPv6 timing, calling its setter with its type's minimum and expecting "i64:"
// for an 8-byte type, "i32:" otherwise.
#define DHCP_TEST_SETTER_ROW(Message, Parameter, Type)                                                 \
    rows.push_back({"DHCPv6.Set" #Message #Parameter,                                                  \
                    [&] { v6.Message##Parameter##Set(std::numeric_limits<Type>::min()); },             \
                    {std::string(sizeof(Type) == 8 ? "i64:" : "i32:") +                               \
                     std::to_string(std::numeric_limits<Type>::min())}});
    FLUMEN_DHCPV6_TIMINGS(DHCP_TEST_SETTER_ROW)
#undef DHCP_TEST_SETTER_ROW
    EXPECT_EQ(rows.size(), 29u);
    for (const DhcpSetterRow& row : rows) {
        // Cleared per row, so DhcpRequests holds exactly the one request this row's call sent.
        server.clearCalls();
        row.call();
        EXPECT_EQ(DhcpRequests(), (std::vector<Sent>{{row.command, row.sent}})) << row.command;
        // The first argument must be the client's own id: 88 for DHCPv4, 99 for DHCPv6.
        for (const auto& arguments : server.argumentsOf(row.command))
            EXPECT_EQ(FirstId(arguments), row.command.starts_with("DHCPv4") ? 88 : 99) << row.command;
    }
}

TEST_F(DhcpClients, GettersReturnTheServersAnswer) {
    StartFull();
    // Each DHCPv4 getter gets a different answer, the minimum and a negative among them, so a
    // getter that reads the wrong command or alters the value fails.
    server.reply("DHCPv4.GetInitialDiscoverTimeout", Pack(kInt64Min));
    server.reply("DHCPv4.GetInitialRequestTimeout", Pack(std::int64_t{7}));
    server.reply("DHCPv4.GetMaximumDiscoverRetries", Pack(std::int32_t{-3}));
    server.reply("DHCPv4.GetMaximumRequestRetries", Pack(std::int32_t{5}));
    server.reply("DHCPv4.GetReleaseEnabled", Pack(std::int32_t{7}));  // any non-zero value is true
    server.reply("DHCPv4.GetBroadcastFlag", Pack(false));
    EXPECT_EQ(dhcp4->DiscoverInitialTimeoutGet(), kInt64Min);
    EXPECT_EQ(dhcp4->RequestInitialTimeoutGet(), 7);
    EXPECT_EQ(dhcp4->DiscoverMaxRetriesGet(), -3);
    EXPECT_EQ(dhcp4->RequestMaxRetriesGet(), 5);
    EXPECT_TRUE(dhcp4->ReleaseIsEnabled());
    EXPECT_FALSE(dhcp4->BroadcastFlagIsEnabled());

    // Each timing is answered with the next number, 1 up to 20, cast to its own type, so two
    // getters that were swapped would be caught.
    std::int64_t next = 1;
#define DHCP_TEST_GETTER(Message, Parameter, Type)                                         \
    server.reply("DHCPv6.Get" #Message #Parameter, Pack(static_cast<Type>(next)));         \
    EXPECT_EQ(dhcp6->Message##Parameter##Get(), next) << #Message #Parameter;              \
    ++next;
    FLUMEN_DHCPV6_TIMINGS(DHCP_TEST_GETTER)
#undef DHCP_TEST_GETTER
    EXPECT_EQ(server.callNames().size(), 26u);
}

TEST_F(DhcpClients, PolicyMapsBothWays) {
    StartFull();
    // Only 110 and 120 have a policy of their own; 100, 130 and 2 all read back as Unknown.
    const std::vector<std::pair<std::int32_t, RetransmissionPolicy>> reads = {
        {100, RetransmissionPolicy::Unknown},
        {110, RetransmissionPolicy::RfcSuggested},
        {120, RetransmissionPolicy::FixedTiming},
        {130, RetransmissionPolicy::Unknown},
        {2, RetransmissionPolicy::Unknown},
    };
    for (const auto& [wire, policy] : reads) {
        server.reply("DHCPv4.GetRetransmissionPolicy", Pack(wire));
        server.reply("DHCPv6.GetRetransmissionPolicy", Pack(wire));
        EXPECT_EQ(dhcp4->RetransmissionPolicyGet(), policy) << wire;
        EXPECT_EQ(dhcp6->RetransmissionPolicyGet(), policy) << wire;
    }
    server.clearCalls();
    dhcp4->RetransmissionPolicySet(RetransmissionPolicy::RfcSuggested);
    dhcp4->RetransmissionPolicySet(RetransmissionPolicy::FixedTiming);
    dhcp6->RetransmissionPolicySet(RetransmissionPolicy::RfcSuggested);
    dhcp6->RetransmissionPolicySet(RetransmissionPolicy::FixedTiming);
    // Setting goes the other way: RfcSuggested is sent as 110 and FixedTiming as 120, by both
    // clients.
    EXPECT_EQ(DhcpRequests(), (std::vector<Sent>{{"DHCPv4.SetRetransmissionPolicy", {"i32:110"}},
                                             {"DHCPv4.SetRetransmissionPolicy", {"i32:120"}},
                                             {"DHCPv6.SetRetransmissionPolicy", {"i32:110"}},
                                             {"DHCPv6.SetRetransmissionPolicy", {"i32:120"}}}));
}

TEST_F(DhcpClients, PoliciesWithoutWireValueAreRefusedUnsent) {
    StartFull();
    // Casting raw numbers to the enum reaches values without a wire code: 0 gets its own message,
    // while 3 and -1 share the generic one.
    const std::vector<std::pair<int, std::string>> refused = {
        {0, "Unknown policy cannot be set"}, {3, "Unknown policy!"}, {-1, "Unknown policy!"}};
    for (const auto& [value, text] : refused) {
        for (const std::function<void(RetransmissionPolicy)>& set :
             {std::function<void(RetransmissionPolicy)>([this](RetransmissionPolicy p) {
                  dhcp4->RetransmissionPolicySet(p);
              }),
              std::function<void(RetransmissionPolicy)>([this](RetransmissionPolicy p) {
                  dhcp6->RetransmissionPolicySet(p);
              })}) {
            try {
                set(static_cast<RetransmissionPolicy>(value));
                ADD_FAILURE() << "took " << value;
            } catch (const API::PrivateExceptions::InvalidArgumentException& e) {
                EXPECT_EQ(e.getInfo(), text);
                EXPECT_EQ(e.getPublicName(), "ConfigError");
                // what() is the prefix "Invalid argument: " plus the same info text, and the
                // public name is ConfigError.
                EXPECT_EQ(std::string(e.what()), "Invalid argument: " + text);
            }
        }
    }
    // Refusals happen before anything is sent, for both clients.
    EXPECT_EQ(DhcpRequests(), std::vector<Sent>{});
}

TEST_F(DhcpClients, BroadcastFlagOnAServerWithoutItsCommands) {
    StartServingAll({"DHCPv4.GetBroadcastFlag", "DHCPv4.SetBroadcastFlag"});
    API::DHCPv4Protocol* dhcp = ipv4->ProtocolDhcpGet();
    server.clearCalls();
    // On this server the flag reads as enabled without sending anything, and setting it to either
    // value is refused with UnsupportedFeature.
    EXPECT_TRUE(dhcp->BroadcastFlagIsEnabled());
    for (bool enable : {true, false}) {
        try {
            dhcp->BroadcastFlagEnable(enable);
            ADD_FAILURE() << "took " << enable;
        } catch (const API::UnsupportedFeature& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Feature not supported by Flumen server: Unable to configure the Broadcast flag in DHCP.  "
                      "Please update your server.");
        }
    }
    EXPECT_EQ(DhcpRequests(), std::vector<Sent>{});
    server.reply("DHCPv4.GetRetransmissionPolicy", Pack(std::int32_t{120}));
    server.reply("DHCPv4.GetInitialDiscoverTimeout", Pack(std::int64_t{4000000000}));
    server.reply("DHCPv4.GetInitialRequestTimeout", Pack(std::int64_t{1500}));
    server.reply("DHCPv4.GetMaximumDiscoverRetries", Pack(std::int32_t{3}));
    server.reply("DHCPv4.GetMaximumRequestRetries", Pack(std::int32_t{5}));
    server.reply("DHCPv4.GetReleaseEnabled", Pack(true));
    // The description lists the fields in name order and prints durations from nanoseconds:
    // 4000000000 becomes 4.00s and 1500 becomes 1.50us; the broadcast flag shows the fixed 1 from
    // above.
    EXPECT_EQ(dhcp->DescriptionGet(),
              "DHCPv4: {\n"
              "  BroadcastFlag.Enabled: 1\n"
              "  InitialDiscoverTimeout: 4.00s\n"
              "  InitialRequestTimeout: 1.50us\n"
              "  MaximumDiscoverRetries: 3\n"
              "  MaximumRequestRetries: 5\n"
              "  Release.Enabled: 1\n"
              "  RetransmissionPolicy: FixedTiming\n"
              "}\n");
}

TEST_F(DhcpClients, DHCPv6DescriptionListsThePolicyAndTheTwentyTimings) {
    StartFull();
    server.reply("DHCPv6.GetRetransmissionPolicy", Pack(std::int32_t{100}));
    // One getter fails so the test can show that its line turns into an "(Error: ...)" text while
    // the rest of the description is still built.
    server.fail("DHCPv6.GetRenewMaxTimeout", {"DomainError", "ConfigError", "InvalidConfig"}, "no renew");
    server.reply("DHCPv6.GetSolicitMaxRetries", Pack(std::int32_t{4}));
    server.reply("DHCPv6.GetSolicitInitialTimeout", Pack(std::int64_t{1000000000}));
    const std::string description = dhcp6->DescriptionGet();
    EXPECT_NE(description.find("  RetransmissionPolicy: Unknown\n"), std::string::npos) << description;
    EXPECT_NE(description.find("  RenewMaxTimeout: (Error: Invalid config: no renew)\n"), std::string::npos);
    EXPECT_NE(description.find("  SolicitMaxRetries: 4\n"), std::string::npos);
    EXPECT_NE(description.find("  SolicitInitialTimeout: 1.00s\n"), std::string::npos);
    EXPECT_NE(description.find("  ConfirmMaxDuration: 0.00ns\n"), std::string::npos) << description;
    EXPECT_EQ(description.find("Release"), std::string::npos);
    // 23 lines: the opening line, the policy, the 20 timings and the closing brace; no Release
    // line appears for DHCPv6.
    EXPECT_EQ(std::count(description.begin(), description.end(), '\n'), 23);
    // The policy getter plus the 20 timing getters: each field costs one request.
    EXPECT_EQ(server.callNames().size(), 21u);
}

// ---- the background start -------------------------------------------------------

TEST_F(DhcpClients, DHCPv4KeepsItsFirstBackgroundStart) {
    StartFull();
    server.hold("DHCPv4.Perform");
    dhcp4->PerformAsync();
    // A second background start while the first is still pending sends nothing; one held Perform
    // is all the server sees, and release reports that one.
    dhcp4->PerformAsync();
    ASSERT_TRUE(server.waitForHeld("DHCPv4.Perform", 1));
    EXPECT_EQ(server.release("DHCPv4.Perform"), 1u);
    // Perform collects the finished background start rather than sending a new request, so the
    // count stays at 1.
    dhcp4->Perform();
    EXPECT_EQ(server.argumentsOf("DHCPv4.Perform").size(), 1u);
    // Collected: the next one sends and waits.
    dhcp4->Perform();
    EXPECT_EQ(server.argumentsOf("DHCPv4.Perform").size(), 2u);
}

TEST_F(DhcpClients, AFailedBackgroundStartIsRaisedOnce) {
    StartFull();
    for (const std::string family : {"DHCPv4", "DHCPv6"}) {
        server.fail(family + ".Perform", {"DomainError", "InitializationError", "DHCPFailed"}, "no offer");
        // The lambdas capture the loop's family by reference, so each pass drives the matching
        // client.
        auto performAsync = [&] { family == "DHCPv4" ? dhcp4->PerformAsync() : dhcp6->PerformAsync(); };
        auto perform = [&] { family == "DHCPv4" ? dhcp4->Perform() : dhcp6->Perform(); };
        performAsync();
        try {
            // This Perform only raises the failure the background start left; it sends nothing, as
            // the count of 2 below shows.
            perform();
            ADD_FAILURE() << family;
        } catch (const API::DHCPFailed& e) {
            EXPECT_EQ(std::string(e.what()), "DHCP failed: no offer");
        }
        server.reply(family + ".Perform", Pack());
        // Once the failure has been raised it is gone, so this Perform sends a fresh request that
        // succeeds.
        perform();
        EXPECT_EQ(server.argumentsOf(family + ".Perform").size(), 2u) << family;
    }
}

TEST_F(DhcpClients, DHCPv6ReportsOnlyItsLastBackgroundExchange) {
    StartFull();
    // Answers in turn: the outcomes listed, failing where false.
    const auto answerInTurn = [this](std::vector<bool> outcomes) {
        // The counter is shared so that copies of the handler keep counting across calls; at()
        // throws if more Performs arrive than there are listed outcomes.
        auto turn = std::make_shared<std::size_t>(0);
        server.on("DHCPv6.Perform", [turn, outcomes](const RecursiveAttribute&) {
            if (!outcomes.at((*turn)++)) throw Corvane::Communication::DHCPFailed("no reply");
            return Pack();
        });
    };
    answerInTurn({false, true});
    dhcp6->PerformAsync();
    // Unlike DHCPv4, each DHCPv6 background start sends its own request, and Perform reports only
    // the outcome of the later one.
    dhcp6->PerformAsync();
    EXPECT_NO_THROW(dhcp6->Perform());
    EXPECT_EQ(server.argumentsOf("DHCPv6.Perform").size(), 2u);

    server.clearCalls();
    answerInTurn({true, false});
    dhcp6->PerformAsync();
    dhcp6->PerformAsync();
    // Here the earlier exchange succeeded and the later one failed, so Perform throws; the
    // collecting Perform again sends nothing.
    EXPECT_THROW(dhcp6->Perform(), API::DHCPFailed);
    EXPECT_EQ(server.argumentsOf("DHCPv6.Perform").size(), 2u);
}

TEST_F(DhcpClients, FinalizeDoesNotWaitForAWithheldStart) {
    StartFull();
    server.hold("DHCPv4.Perform");
    server.hold("DHCPv6.Perform");
    dhcp4->PerformAsync();
    dhcp6->PerformAsync();
    ASSERT_TRUE(server.waitForHeld("DHCPv4.Perform", 1));
    ASSERT_TRUE(server.waitForHeld("DHCPv6.Perform", 1));
    dhcp4->DHCPv4SessionInfoGet();
    server.clearCalls();
    const auto before = std::chrono::steady_clock::now();
    API::FlumenServer* connection = port->ServerGet();
    connection->PortDestroy(*port);
    connection->PortDestroy(*port6);
    // Destroying both ports must return promptly even though both Performs are still held by the
    // server.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    ASSERT_TRUE(server.waitForCalls(2));  // the destroy is not waited for
    EXPECT_EQ(Requests(server), (std::vector<std::string>{"Port.Destroy", "Port.Destroy"}));
    // The held Performs are released so that no call is left pending when the test ends.
    server.release("DHCPv4.Perform");
    server.release("DHCPv6.Perform");
}
