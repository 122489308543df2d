// Multicast membership schedules through the API against the stand-in: the
// schedules a session adopts are fired by a schedule group on the stand-in's
// frozen clock, and one that outlives its session refuses every command.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/IGMPMemberSession.h"
#include "flumen/api/IGMPProtocol.h"
#include "flumen/api/IGMPSchedules.h"
#include "flumen/api/IPv4Configuration.h"
#include "flumen/api/ScheduleGroup.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/RemoteId.h"
#include "StandIn.h"

namespace {

using Corvane::RPC::Pack;
using MulticastNode = Corvane::RPC::RecursiveAttribute;

constexpr std::int64_t kMulticastSecond = 1000000000;

// What the stand-in holds of one membership session.
struct Membership {
    std::int32_t member;
    std::int64_t reports;
    std::int64_t leaves;
    std::int32_t filter;
    std::vector<std::string> sources;
};

class MulticastStandIn : public ::testing::Test {
protected:
    MulticastStandIn() : control("127.0.0.1", standIn.port(), 5) {
        Control("Sim.FreezeClock");
        API::FlumenServer* server = root->ServerAdd("127.0.0.1", standIn.port(), 5 * kMulticastSecond);
        API::FlumenPort* port = server->InterfaceGetByName("trunk-1-1")->PortCreate();
        port->Layer2EthIISet();
        API::IPv4Configuration* ipv4 = port->Layer3IPv4Set();
        ipv4->IpSet("10.0.0.1/24");
        igmp = ipv4->ProtocolIgmpGet();
    }

    MulticastNode Control(const std::string& name, MulticastNode::Children arguments = {}) {
        return FlumenTest::StandInControl(control, name, std::move(arguments));
    }
    void Advance(std::int64_t nanoseconds) { Control("Sim.AdvanceClock", {Pack(nanoseconds)}); }
    Membership MembershipOf(API::IGMPMemberSession& session) {
        Membership m{};
        Corvane::RPC::Detail::UnpackStructImpl(Control("Sim.GetMulticastSession", {Pack(session.getRemoteId())}),
                                           m.member, m.reports, m.leaves, m.filter, m.sources);
        return m;
    }
    // A schedule of the session's own list, made by the session itself.
    template <class S, class Session>
    S& Adopt(Session& session, std::int64_t wait) {
        auto* schedule = static_cast<S*>(session.addSchedule(session.createSchedule(typeid(S))));
        schedule->InitialTimeToWaitSet(wait);
        return *schedule;
    }

    FlumenTest::StandIn standIn;
    Corvane::RPC::Client control;
    // Last: its servers go while the stand-in still runs.
    API::ChildObject<API::Flumen> root{new API::Flumen()};
    API::IGMPProtocol* igmp = nullptr;
};

TEST_F(MulticastStandIn, AGroupFiresTheSchedulesOfSessionsAtTheirTimes) {
    API::IGMPv2MemberSession* v2 = igmp->SessionV2Add("239.1.1.1");
    API::IGMPv3MemberSession* v3 = igmp->SessionV3Add("239.1.1.3");
    auto& join = Adopt<API::IGMPJoin>(*v2, 1 * kMulticastSecond);
    auto& leave = Adopt<API::IGMPLeave>(*v2, 3 * kMulticastSecond);
    auto& listen = Adopt<API::IGMPIPMulticastListen>(*v3, 2 * kMulticastSecond);
    listen.SourceFilterSet(API::Include);
    listen.MulticastSourcesSet({"10.0.0.7", "010.000.0.8"});

    API::ScheduleGroup* group = root->ScheduleGroupCreate();
    for (API::Schedule* member : {static_cast<API::Schedule*>(&join), static_cast<API::Schedule*>(&leave),
                                  static_cast<API::Schedule*>(&listen)}) {
        group->MembersAdd(*member);
    }
    group->Prepare();
    group->Start();
    EXPECT_EQ(MembershipOf(*v2).member, 0);  // nothing fires before its wait has passed

    Advance(kMulticastSecond + kMulticastSecond / 2);
    Membership joined = MembershipOf(*v2);
    EXPECT_EQ(joined.member, 1);
    EXPECT_EQ(joined.leaves, 0);
    EXPECT_EQ(MembershipOf(*v3).member, 0);

    Advance(2 * kMulticastSecond);
    Membership left = MembershipOf(*v2);
    EXPECT_EQ(left.member, 0);
    EXPECT_EQ(left.leaves, 1);
    Membership listening = MembershipOf(*v3);
    EXPECT_EQ(listening.member, 1);
    EXPECT_EQ(listening.filter, 1);
    EXPECT_EQ(listening.sources, (std::vector<std::string>{"10.0.0.7", "10.0.0.8"}));
}

TEST_F(MulticastStandIn, AScheduleThatOutlivesItsSessionLeavesItsGroupAndRefusesCommands) {
    API::IGMPv1MemberSession* v1 = igmp->SessionV1Add("239.1.1.4");
    API::IGMPJoin own(*v1);  // made and held here, not by the session
    API::ScheduleGroup* group = root->ScheduleGroupCreate();
    group->MembersAdd(own);

    igmp->SessionDestroy(*v1);  // the stand-in ends the session's schedules with it
    EXPECT_TRUE(own.IsDetached());
    EXPECT_THROW(own.Start(), API::TechnicalError);
    EXPECT_THROW(own.InitialTimeToWaitSet(kMulticastSecond), API::TechnicalError);
    EXPECT_EQ(own.InitialTimeToWaitGet(), 0);
    // Were the schedule still a member, the stand-in would refuse its id.
    EXPECT_NO_THROW(group->Prepare());
    EXPECT_NO_THROW(group->Start());
}

}  // namespace
