// PPPoE clients and their PPP links against a scripted server: starts parked
// in the background and collected, the state's range, what the PAP and CHAP
// setters send (and keep when refused), the control protocols' addressing,
// and a release that sends nothing.
#include <atomic>
#include <functional>
#include <memory>

#include "flumen/api/CHAPProtocol.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/IPv4CPProtocol.h"
#include "flumen/api/IPv6CPProtocol.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/PAPProtocol.h"
#include "flumen/api/PPPProtocol.h"
#include "flumen/api/PPPoEClient.h"
#include "flumen/communication/PPPoECommands.h"
#include "LayerFixture.h"

using namespace LayerTest;
using API::PPPoEClient;
using API::PPPProtocol;

namespace {

// The remote ids the server hands to the client and to its PPP link; tests check each request's
// first id against them.
constexpr int kPppoeId = 50;
constexpr int kLinkId = 60;

// Scripts a PPPoE client with its PPP link on the Ethernet port, with start and status answers
// driven by the two counters.
class PPPoELayer : public LayerFixture {
protected:
    PPPoELayer() {
        server.reply("PPPoE.Client.Create", Pack(RemoteId(kPppoeId)));
        server.reply("PPP.CreateOnTopOfPPPoE", Pack(RemoteId(kLinkId)));
        // Each start answers the next session id.
        server.on("PPPoE.Client.Start", [this](const RecursiveAttribute&) { return Pack(std::int32_t{++sessions}); });
        // The answer is read from `status` when each request arrives, so a test can change it
        // between calls.
        server.on("PPPoE.Client.GetStatus", [this](const RecursiveAttribute&) { return Pack(std::int32_t{status}); });
        for (const char* command :
             {"PPPoE.Client.SetServiceName", "PPPoE.Client.Terminate", "PPP.PAP.SetConfig", "PPP.CHAP.SetSecret",
              "PPP.IPv4CP.SetLocalIPAddress", "PPP.IPv4CP.SetLocalIPAddressPeerProvided", "PPP.IPv4CP.Open",
              "PPP.IPv4CP.Close", "PPP.IPv6CP.Open", "PPP.IPv6CP.Close"})
            server.reply(command, Pack());
        // Each getter answers its own command name, so a test sees which command produced a value.
        for (const char* command : {"PPP.IPv4CP.GetLocalIPAddress", "PPP.IPv4CP.GetRemoteIPAddress",
                                    "PPP.IPv6CP.GetLocalInterfaceId", "PPP.IPv6CP.GetRemoteInterfaceId"})
            server.reply(command, Pack(std::string(command)));
        // Layer25PPPoEAdd sends the client's create and then its link's create, and the clear
        // after it hides both from the tests.
        MakePort();
        client = port->Layer25PPPoEAdd();
        ppp = client->PppGet();
        server.clearCalls();
    }

    // Counts the start requests, whether they came from blocking or background starts.
    std::size_t Starts() const { return server.argumentsOf("PPPoE.Client.Start").size(); }

    // Shared between the test body and the server's handlers, so they are atomic.
    std::atomic<int> sessions{0};
    std::atomic<int> status{0};
    PPPoEClient* client = nullptr;
    PPPProtocol* ppp = nullptr;
};

}  // namespace

// Right after creation the ids, back links and port list are set, the session id is 0 and the
// service name is empty. None of these getters, nor the refused schedule, sends anything.
TEST_F(PPPoELayer, TheClientAndItsLinkAreMadeTogether) {
    EXPECT_EQ(client->getRemoteId(), RemoteId(kPppoeId));
    EXPECT_EQ(ppp->getRemoteId(), RemoteId(kLinkId));
    EXPECT_EQ(ppp, client->PppGet());
    EXPECT_EQ(ppp->PortGet(), port);
    EXPECT_EQ(&client->PortGet(), port);
    EXPECT_EQ(port->Layer25PPPoEGet(), std::vector<PPPoEClient*>{client});
    EXPECT_EQ(client->SessionIdGet(), 0);
    EXPECT_EQ(client->ServiceNameGet(), "");
    EXPECT_THROW(client->createSchedule(typeid(int)), API::PrivateExceptions::NotImplemented);
    EXPECT_EQ(SentSince(), std::vector<Sent>{});
}

TEST_F(PPPoELayer, TheClientNeedsTheLayer2) {
    // A second port on the same interface, without an Ethernet layer. Adding PPPoE to it throws
    // Layer2NotSet without a request.
    API::FlumenPort* bare = port->ServerGet()->InterfaceGetByName("trunk-1-2")->PortCreate();
    server.clearCalls();
    EXPECT_THROW(bare->Layer25PPPoEAdd(), API::PrivateExceptions::Layer2NotSet);
    EXPECT_EQ(SentSince(), std::vector<Sent>{});
}

TEST_F(PPPoELayer, AClientWhoseLinkIsRefusedIsNotKept) {
    // Only the link's create fails: the add throws ConfigError, and the port still lists only the
    // fixture's client.
    server.fail("PPP.CreateOnTopOfPPPoE", {"DomainError", "ConfigError", "ProtocolInUse"}, "PPP");
    EXPECT_THROW(port->Layer25PPPoEAdd(), API::ConfigError);
    EXPECT_EQ(port->Layer25PPPoEGet(), std::vector<PPPoEClient*>{client});
    // Nothing undoes the server's new client: there is no command for it.
    EXPECT_EQ(server.callNames(), (std::vector<std::string>{"PPPoE.Client.Create", "PPP.CreateOnTopOfPPPoE"}));
}

// ---- starting ------------------------------------------------------------------

TEST_F(PPPoELayer, TwoBackgroundStartsSendOneRequestThatStartCollects) {
    // The second background start reuses the first's request, and Start collects its session id 1
    // instead of sending. Every request carries the client's id, 50.
    client->StartAsync();
    client->StartAsync();
    EXPECT_EQ(client->Start(), 1);
    EXPECT_EQ(client->SessionIdGet(), 1);
    EXPECT_EQ(Starts(), 1u);
    for (const auto& call : server.calls()) EXPECT_EQ(FirstId(call.arguments), kPppoeId) << call.name;
}

// With nothing parked, each Start sends: the handler's counter gives 1, then 2.
TEST_F(PPPoELayer, EachStartSendsItsOwnRequest) {
    EXPECT_EQ(client->Start(), 1);
    EXPECT_EQ(client->Start(), 2);
    EXPECT_EQ(client->SessionIdGet(), 2);
    EXPECT_EQ(Starts(), 2u);
}

// The Terminate in between does not drop the parked start; Start still collects session 1 with a
// single start request.
TEST_F(PPPoELayer, ABackgroundStartSurvivesATerminateAndIsCollectedLater) {
    client->StartAsync();
    client->Terminate();
    EXPECT_EQ(client->Start(), 1);
    EXPECT_EQ(Starts(), 1u);
    EXPECT_EQ(server.argumentsOf("PPPoE.Client.Terminate").size(), 1u);
    EXPECT_EQ(client->SessionIdGet(), 1);
}

// Trace: Start sends request 1 and gets 1. StartAsync sends request 2 and parks its error, which
// Start throws, keeping session id 1. The next Start sends request 3 and fails. With a new
// handler, request 4 returns 7.
TEST_F(PPPoELayer, AFailedStartKeepsTheSessionIdAndParksNothing) {
    EXPECT_EQ(client->Start(), 1);
    server.fail("PPPoE.Client.Start", {"DomainError", "ConfigError", "SessionUnavailable"}, "refused");
    client->StartAsync();  // the error waits for its collector
    EXPECT_THROW(client->Start(), API::PrivateExceptions::SessionUnavailable);
    EXPECT_EQ(client->SessionIdGet(), 1);
    EXPECT_THROW(client->Start(), API::PrivateExceptions::SessionUnavailable);
    EXPECT_EQ(Starts(), 3u);
    server.on("PPPoE.Client.Start", [](const RecursiveAttribute&) { return Pack(std::int32_t{7}); });
    EXPECT_EQ(client->Start(), 7);
    EXPECT_EQ(Starts(), 4u);
}

// An empty name is sent as is. No get command is scripted, so ServiceNameGet answers with the
// client's own value, which the refused set left at "internet".
TEST_F(PPPoELayer, AFailedServiceNameKeepsTheCachedOne) {
    client->ServiceNameSet("");
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{"PPPoE.Client.SetServiceName", {""}}}));
    client->ServiceNameSet("internet");
    server.fail("PPPoE.Client.SetServiceName", {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    EXPECT_THROW(client->ServiceNameSet("video"), API::ConfigError);
    EXPECT_EQ(client->ServiceNameGet(), "internet");
}

// ---- state --------------------------------------------------------------------

TEST_F(PPPoELayer, TheStateIsAskedEachTimeAndOnlyItsFiveValuesPass) {
    // Each StatusGet asks the server, so two calls make two requests. 3 maps to SessionActive and
    // 0 to Initial, while 5 and -1 throw with the info "type: value".
    status = 3;
    EXPECT_EQ(client->StatusGet(), API::PPPoEStatus_SessionActive);
    status = 0;
    EXPECT_EQ(client->StatusGet(), API::PPPoEStatus_Initial);
    EXPECT_EQ(server.argumentsOf("PPPoE.Client.GetStatus").size(), 2u);
    for (const int value : {5, -1}) {
        status = value;
        try {
            client->StatusGet();
            ADD_FAILURE() << "took " << value;
        } catch (const API::InvalidEnumException<Corvane::Communication::PPPoE::Client::Status>& e) {
            EXPECT_EQ(e.GetAdditionalInfo(),
                      "Corvane::Communication::PPPoE::Client::Status: " + std::to_string(value));
        }
    }
}

// Five is outside the enum, so converting it throws with the enum's name and the value.
TEST_F(PPPoELayer, StatusTexts) {
    EXPECT_EQ(API::ConvertPPPoEStatusToString(API::PPPoEStatus_Requesting), "Requesting");
    std::ostringstream os;
    os << API::PPPoEStatus_Terminated;
    EXPECT_EQ(os.str(), "Terminated");
    try {
        API::ConvertPPPoEStatusToString(static_cast<API::PPPoEStatus>(5));
        ADD_FAILURE();
    } catch (const API::InvalidEnumException<API::PPPoEStatus>& e) {
        EXPECT_EQ(e.GetAdditionalInfo(), "API::PPPoEStatus: 5");
    }
}

// ---- PAP and CHAP ---------------------------------------------------------------

TEST_F(PPPoELayer, PapSendsThePairOnceBothAreSetAndOnEveryChangeAfter) {
    // Each case is a sequence of setter calls and the requests it must produce.
    enum Setter { Peer, Password };
    struct PapCase {
        const char* what;
        std::vector<std::pair<Setter, std::string>> calls;
        std::vector<Sent> sent;
    };
    const std::vector<PapCase> cases = {
        {"peer id alone", {{Peer, "alice"}}, {}},
        {"password alone", {{Password, "pw"}, {Password, "pw2"}}, {}},
        {"peer id first", {{Peer, "alice"}, {Password, "pw"}}, {{"PPP.PAP.SetConfig", {"alice", "pw"}}}},
        {"password first", {{Password, "pw"}, {Peer, "alice"}}, {{"PPP.PAP.SetConfig", {"alice", "pw"}}}},
        {"empty counts as set", {{Peer, ""}, {Password, "pw"}}, {{"PPP.PAP.SetConfig", {"", "pw"}}}},
        {"the same value again",
         {{Peer, "alice"}, {Password, "pw"}, {Peer, "alice"}},
         {{"PPP.PAP.SetConfig", {"alice", "pw"}}, {"PPP.PAP.SetConfig", {"alice", "pw"}}}},
    };
    // A fresh PAP protocol per case keeps earlier values from carrying over. The pair goes out
    // once both were set, empty included, and on every setter call after that, even with an
    // unchanged value. All calls carry link id 60.
    for (const PapCase& c : cases) {
        API::PAPProtocol* pap = ppp->AuthProtocolPapAdd();
        server.clearCalls();
        // The conditional picks which setter each step calls.
        for (const auto& [setter, text] : c.calls) setter == Peer ? pap->PeerIDSet(text) : pap->PasswordSet(text);
        EXPECT_EQ(SentSince(), c.sent) << c.what;
        for (const auto& call : server.calls()) EXPECT_EQ(FirstId(call.arguments), kLinkId) << c.what;
    }
}

TEST_F(PPPoELayer, ARefusedPapPairPutsBackWhatItReplaced) {
    API::PAPProtocol* pap = ppp->AuthProtocolPapAdd();
    pap->PeerIDSet("alice");
    server.fail("PPP.PAP.SetConfig", {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    // The password was not set before: it is not set after.
    EXPECT_THROW(pap->PasswordSet("pw"), API::ConfigError);
    // The refused call restored the unset password, so it still reads as empty.
    EXPECT_EQ(pap->PasswordGet(), "");
    server.clearCalls();
    // With the password unset again, a peer change sends nothing and is kept locally.
    pap->PeerIDSet("bob");
    EXPECT_EQ(SentSince(), std::vector<Sent>{});
    EXPECT_EQ(pap->PeerIDGet(), "bob");

    server.reply("PPP.PAP.SetConfig", Pack());
    // Both are set now, so this sends ("bob", "pw"); the refused change after it puts back "bob".
    pap->PasswordSet("pw");
    server.fail("PPP.PAP.SetConfig", {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    EXPECT_THROW(pap->PeerIDSet("carol"), API::ConfigError);
    EXPECT_EQ(pap->PeerIDGet(), "bob");
    // Both values go out again with the next call.
    server.reply("PPP.PAP.SetConfig", Pack());
    server.clearCalls();
    pap->PasswordSet("pw2");
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{"PPP.PAP.SetConfig", {"bob", "pw2"}}}));
}

// CHAP sends on every call, repeats and the empty secret included. The refused "s3" leaves the
// last accepted "s2".
TEST_F(PPPoELayer, ChapSendsEveryCallAndKeepsOnlyWhatTheServerTook) {
    API::CHAPProtocol* chap = ppp->AuthProtocolChapAdd();
    EXPECT_EQ(chap->SecretGet(), "");
    chap->SecretSet("s1");
    chap->SecretSet("s1");
    chap->SecretSet("");
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{"PPP.CHAP.SetSecret", {"s1"}},
                                              {"PPP.CHAP.SetSecret", {"s1"}},
                                              {"PPP.CHAP.SetSecret", {""}}}));
    chap->SecretSet("s2");
    server.fail("PPP.CHAP.SetSecret", {"DomainError", "ConfigError", "InvalidConfig"}, "no");
    EXPECT_THROW(chap->SecretSet("s3"), API::ConfigError);
    EXPECT_EQ(chap->SecretGet(), "s2");
    EXPECT_EQ(&chap->GetPPPProtocol(), ppp);
}

// The getters return the clear values, but the description shows eight asterisks and no trace log
// line written after the clear contains them.
TEST_F(PPPoELayer, CredentialsAreMaskedInDescriptionsAndLogLines) {
    API::PAPProtocol* pap = ppp->AuthProtocolPapAdd();
    API::CHAPProtocol* chap = ppp->AuthProtocolChapAdd();
    log.clear();
    pap->PeerIDSet("alice");
    pap->PasswordSet("hunter2");
    chap->SecretSet("sesame");
    EXPECT_EQ(pap->PasswordGet(), "hunter2");
    EXPECT_EQ(chap->SecretGet(), "sesame");
    const std::string description = client->DescriptionGet();
    EXPECT_NE(description.find("Password: ********"), std::string::npos) << description;
    EXPECT_NE(description.find("Secret: ********"), std::string::npos) << description;
    for (const std::string& text : log.texts(Corvane::Logging::TRACE)) {
        EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
        EXPECT_EQ(text.find("sesame"), std::string::npos) << text;
    }
    EXPECT_EQ(description.find("hunter2"), std::string::npos);
    EXPECT_EQ(description.find("sesame"), std::string::npos);
}

// ---- control protocols ----------------------------------------------------------

TEST_F(PPPoELayer, ControlProtocolsSendOnTheLinkWithItsId) {
    // Adding control protocols sends nothing. Each later call sends its own command on the link
    // id, and the IPv4 address text is not checked on the client.
    API::IPv4CPProtocol* ipcp = ppp->NcpIpcpAdd();
    API::IPv4CPProtocol* second = ppp->NcpIpcpAdd();
    API::IPv6CPProtocol* ipv6cp = ppp->NcpIpv6cpAdd();
    API::IPv6CPProtocol* secondV6 = ppp->NcpIpv6cpAdd();
    EXPECT_EQ(SentSince(), std::vector<Sent>{});
    ipcp->IpAddressSet("not checked here");
    second->IpAddressPeerProvided();
    EXPECT_EQ(second->IpAddressGet(), "PPP.IPv4CP.GetLocalIPAddress");
    EXPECT_EQ(ipcp->IpAddressRemoteGet(), "PPP.IPv4CP.GetRemoteIPAddress");
    ipcp->Open();
    second->Close();
    EXPECT_EQ(ipv6cp->InterfaceIdentifierGet(), "PPP.IPv6CP.GetLocalInterfaceId");
    EXPECT_EQ(secondV6->InterfaceIdentifierRemoteGet(), "PPP.IPv6CP.GetRemoteInterfaceId");
    ipv6cp->Open();
    secondV6->Close();
    EXPECT_EQ(SentSince(), (std::vector<Sent>{{"PPP.IPv4CP.SetLocalIPAddress", {"not checked here"}},
                                              {"PPP.IPv4CP.SetLocalIPAddressPeerProvided", {}},
                                              {"PPP.IPv4CP.GetLocalIPAddress", {}},
                                              {"PPP.IPv4CP.GetRemoteIPAddress", {}},
                                              {"PPP.IPv4CP.Open", {}},
                                              {"PPP.IPv4CP.Close", {}},
                                              {"PPP.IPv6CP.GetLocalInterfaceId", {}},
                                              {"PPP.IPv6CP.GetRemoteInterfaceId", {}},
                                              {"PPP.IPv6CP.Open", {}},
                                              {"PPP.IPv6CP.Close", {}}}));
    for (const auto& call : server.calls()) EXPECT_EQ(FirstId(call.arguments), kLinkId) << call.name;
}

// ---- release --------------------------------------------------------------------

namespace {

// Records the API objects in the order they die.
class DeathRecorder : public API::WithBackReference::AbstractBackReference {
public:
    // Keeps a reference to the caller's vector, which must outlive the recorder.
    explicit DeathRecorder(std::vector<const void*>& deaths) : deaths_(deaths) {}
    void ObjectDestroyed(API::WithBackReference& object) override { deaths_.push_back(&object); }

private:
    std::vector<const void*>& deaths_;
};

}  // namespace

TEST_F(PPPoELayer, RemovingTheClientReleasesItsTreeNewestFirstAndSendsNothing) {
    std::vector<const void*> deaths;
    std::vector<std::unique_ptr<DeathRecorder>> recorders;
    std::vector<const void*> expected;
    // Each watched object gets its own recorder and is put at the front of `expected`, so
    // `expected` ends in reverse watch order.
    auto watch = [&](API::AbstractObject* object) {
        recorders.push_back(std::make_unique<DeathRecorder>(deaths));
        object->SetBackReference(recorders.back().get());
        expected.insert(expected.begin(), static_cast<API::WithBackReference*>(object));
    };
    // Added oldest kind first, so the expected order is this order reversed.
    for (int i = 0; i < 2; ++i) watch(ppp->AuthProtocolPapAdd());
    for (int i = 0; i < 2; ++i) watch(ppp->AuthProtocolChapAdd());
    for (int i = 0; i < 2; ++i) watch(ppp->NcpIpcpAdd());
    for (int i = 0; i < 2; ++i) watch(ppp->NcpIpv6cpAdd());
    // A background start is made and seen by the server, so the removal happens with that start
    // outstanding.
    client->StartAsync();
    ASSERT_TRUE(server.waitForCalls(1));
    server.clearCalls();

    // Removing must release all eight protocols newest first and send no request.
    port->Layer25PPPoERemove(*client);
    EXPECT_EQ(deaths, expected);
    EXPECT_TRUE(port->Layer25PPPoEGet().empty());
    EXPECT_EQ(SentSince(), std::vector<Sent>{});
}
