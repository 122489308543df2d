// Every API operation that talks to a server, against a server that answers
// the operation's command with each reply of the malformed-reply table: the
// operation either reads a sane value or fails with a standard exception,
// never crashes, and the objects work again once the server answers well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/ChildObject.h"
#include "flumen/api/EthernetConfiguration.h"
#include "flumen/api/Flumen.h"
#include "flumen/api/FlumenInterface.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/FlumenPortResultHistory.h"
#include "flumen/api/FlumenPortResultSnapshot.h"
#include "flumen/api/FlumenServer.h"
#include "flumen/api/FlumenServerServiceInfo.h"
#include "flumen/api/RTCPProtocol.h"
#include "flumen/api/RTCPSessionInfo.h"
#include "flumen/api/RTPInboundResult.h"
#include "flumen/api/RTPOutboundResult.h"
#include "flumen/api/RTPProtocol.h"
#include "flumen/api/RTPSessionInfo.h"
#include "flumen/communication/Capabilities.h"
#include "flumen/communication/PortResultTypes.h"
#include "flumen/communication/RTCPTypes.h"
#include "flumen/communication/RTPTypes.h"
#include "flumen/communication/ServerTypes.h"
#include "HostileServer.h"
#include "LogCapture.h"
#include "MalformedReplies.h"
#include "flumen/rpc/Pack.h"
#include "flumen/rpc/RemoteId.h"

using namespace HostileTest;
using Corvane::RPC::Pack;
using Corvane::RPC::RemoteId;
namespace CC = Corvane::Communication;
namespace Port = Corvane::Communication::Port;

namespace {

// Builds a physical-interface record whose interface ids are the given numbers, in order. The
// physical id is "pi-" followed by the MAC, and the link status, vendor and product are fixed. The
// fixture serves two of these records: a trunk with three ids and a nontrunk with one, which gives
// the four interface names InterfaceListing expects.
CC::Server::PhysicalInterfaceDescriptor InterfaceRecord(const std::string& type, const std::string& mac,
                                                        std::vector<std::int64_t> ids) {
    CC::Server::PhysicalInterfaceDescriptor record;
    record.setServerId(RemoteId("server"));
    record.setPhysicalInterfaceId(RemoteId("pi-" + mac));
    std::vector<RemoteId> interfaceIds;
    for (std::int64_t id : ids) interfaceIds.emplace_back(id);
    record.setInterfaceIds(interfaceIds);
    record.setInterfaceType(type);
    record.setLinkStatus("Online");
    record.setMACAddress(mac);
    record.setVendorName("Vendor");
    record.setProductName("Product");
    return record;
}

// Builds a snapshot of two counter maps that share the time stamp `time` and an interval of 1000.
// The first map counts `packets` packets and 60 bytes per packet, and the second counts zero. For
// example, Sample(100, 5) gives 5 packets and 300 bytes in the first map, and 0 and 0 in the
// second.
Port::Snapshot Sample(std::int64_t time, std::int64_t packets) {
    using Port::CounterId;
    auto map = [&](std::int64_t count) {
        return Port::CounterMap(std::map<CounterId, std::int64_t>{{CounterId::PacketCount, count},
                                                                  {CounterId::ByteCount, count * 60},
                                                                  {CounterId::Timestamp, time},
                                                                  {CounterId::IntervalDuration, 1000}});
    };
    return Port::Snapshot{map(packets), map(0)};
}

// One record per id of a batch request (one when the request is not readable).
template <class Record>
RecursiveAttribute PerId(const RecursiveAttribute& arguments, const Record& record) {
    // Ids are read from the first argument only when the arguments are a non-empty LIST; otherwise
    // the list stays empty. A request for three ports gets three copies of the record. An
    // unreadable request, such as the argument-less one goodValue makes, gets one copy, so the
    // well-formed value the malformed rows start from holds exactly one record.
    std::vector<RemoteId> ids;
    if (arguments.kind() == RecursiveAttribute::Kind::LIST && arguments.size() > 0)
        RemoteId::unpackMany(arguments.child(0), ids);
    return Pack(std::vector<Record>(std::max<std::size_t>(ids.size(), 1), record));
}

// Replaces the first counter map (LIST [INT32 ids, INT64 values]) in the tree.
RecursiveAttribute ReplaceFirstCounterMap(const RecursiveAttribute& tree, const RecursiveAttribute& map, bool& done) {
    using Kind = RecursiveAttribute::Kind;
    // Once a map has been replaced, or at a leaf that is no LIST, the subtree comes back
    // unchanged, so at most one map is replaced per reply.
    if (done || tree.kind() != Kind::LIST) return tree;
    const auto& children = tree.elements<RecursiveAttribute>();
    // A counter map is recognized only by its shape: a LIST of exactly two children, INT32 ids
    // followed by INT64 values.
    if (children.size() == 2 && children[0].kind() == Kind::INT32 && children[1].kind() == Kind::INT64) {
        done = true;
        return map;
    }
    // Children are visited in order and depth first, so the map replaced is the first one met in
    // that walk. The LIST is rebuilt because the tree is taken by const reference.
    RecursiveAttribute::Children replaced;
    for (const auto& child : children) replaced.push_back(ReplaceFirstCounterMap(child, map, done));
    return RecursiveAttribute(std::move(replaced));
}

// These rows each put one malformed counter map into the well-formed value, in place of its first
// map. Rows with a tolerated mask of 0 must make every shape throw. The other rows must be read as
// sane values by the shapes they name.
std::vector<MalformedReply> MalformedCounterMaps() {
    using namespace Make;
    auto withMap = [](RecursiveAttribute map) {
        return [map](const RecursiveAttribute& good) {
            // The flag starts false on each call, so every reply built from a row gets its own
            // replacement.
            bool done = false;
            RecursiveAttribute spoiled = ReplaceFirstCounterMap(good, map, done);
            return Ok(spoiled);
        };
    };
    // Ids run from 0 to 4999, each with the value 1. Ids and values match in number, so only the
    // count of entries sets this row apart.
    std::vector<std::int32_t> manyIds(5000);
    for (std::size_t i = 0; i < manyIds.size(); ++i) manyIds[i] = static_cast<std::int32_t>(i);
    return {
        {"counter map with more ids than values", withMap(List({I32({0, 1, 2}), I64({5})})), 0},
        {"counter map with more values than ids", withMap(List({I32({0}), I64({5, 6, 7})})), 0},
        {"counter map with ids and no values", withMap(List({I32({0, 1}), I64({})})), 0},
        {"counter map with ids of the wrong kind", withMap(List({I64({0}), I64({5})})), 0},
        // Tolerated: an unknown id is kept but never named, a map of one array
        // or beyond what a map holds is absent (a history sample needs its time stamp).
        {"counter map with unknown ids and negative values",
         withMap(List({I32({-1, 99999, static_cast<std::int32_t>(Port::CounterId::Timestamp)}),
                       I64({-5, std::numeric_limits<std::int64_t>::min(), 100})})),
         Record | Batch | History | HistoryBatch},
        {"counter map of one array", withMap(List({I32({0})})), Record | Batch},
        {"counter map with more ids than a map holds",
         withMap(List({I32(manyIds), I64(std::vector<std::int64_t>(manyIds.size(), 1))})), Record | Batch},
    };
}

// These rows answer with a whole user map and ignore the well-formed value, which maps id 12 to
// the names ["carol"]. Only the empty map, with no ids and no name lists, is read as sane, and
// only by the Pair shape.
std::vector<MalformedReply> MalformedUserMaps() {
    using namespace Make;
    auto value = [](RecursiveAttribute v) { return [v](const RecursiveAttribute&) { return Ok(v); }; };
    return {
        {"user map with more ids than name lists", value(List({I64({12, 21}), List({Str({"carol"})})})), 0},
        {"user map with names of the wrong kind", value(List({I64({12}), List({I32({1})})})), 0},
        {"user map with an empty id array", value(List({I64({}), List()})), Pair},
    };
}

// The interface list with one field of its first record replaced.
std::vector<MalformedReply> MalformedInterfaceRecords() {
    using namespace Make;
    // Copies the record list, replaces the field at `index` of the first record, and rebuilds both
    // levels. The `at` calls throw std::out_of_range when the well-formed value has no record or
    // too few fields. Going by the labels, the ids are field 2, the type field 3, the link status
    // field 4 and the address field 5.
    auto withField = [](std::size_t index, RecursiveAttribute field) {
        return [index, field](const RecursiveAttribute& good) {
            RecursiveAttribute::Children records = good.elements<RecursiveAttribute>();
            RecursiveAttribute::Children fields = records.at(0).elements<RecursiveAttribute>();
            fields.at(index) = field;
            records[0] = List(std::move(fields));
            return Ok(List(std::move(records)));
        };
    };
    return {
        // Tolerated: a record the client cannot use is skipped or has no test interfaces.
        {"interface record with ids of the wrong kind", withField(2, I32({11, 12})), Records},
        {"interface record with no ids", withField(2, I64({})), Records},
        {"interface record of an unknown type", withField(3, Str({"warp-drive"})), Records},
        {"interface record with an unknown link status", withField(4, Str({"Sideways"})), Records},
        {"interface record whose type is a number", withField(3, I32({1})), 0},
        {"interface record whose address is a LIST", withField(5, List()), 0},
    };
}

// Describes one API call under test. `command` is the request whose replies get spoiled. `shape`
// is one Shape bit, tested against each row's tolerated mask. `extra` holds command-specific rows
// that are appended to the common table.
struct Operation {
    std::string label;
    std::string command;
    unsigned shape;
    // The API call that sends the command.
    std::function<void()> run;
    std::vector<MalformedReply> extra = {};
};

class HostileReplies : public ::testing::Test {
protected:
    // Serves a well-formed reply for every command the fixture's operations send. Serving happens
    // here, before the lazily made connection is first used, because serve requires commands to be
    // added before any client connects.
    HostileReplies() {
        server.serve("Server.GetInterfaces", Pack(std::vector<CC::Server::PhysicalInterfaceDescriptor>{
                                                 InterfaceRecord("trunk", "02:00:00:00:00:01", {11, 12, 13}),
                                                 InterfaceRecord("nontrunk", "02:00:00:00:00:02", {21})}));
        // The counter is shared by every copy of the handler, so each Port.Create gets a fresh id:
        // 1000, then 1001, and so on. goodValue also calls the handler, so it uses up one id.
        auto next = std::make_shared<std::int64_t>(1000);
        server.serve("Port.Create", [next](const RecursiveAttribute&) { return Pack(RemoteId((*next)++)); });
        // Commands whose replies carry nothing to read are answered with an empty Pack.
        for (const char* command : {"Port.Destroy", "Port.SetMDL", "Port.Start", "Port.Stop", "Port.ResetCounters",
                                    "Port.SetMAC", "Port.SetIntervalDuration", "Port.SetIntervalCount",
                                    "Server.StartPorts", "Server.StopPorts"})
            server.serve(command, Pack());
        server.serve("Port.GetMDL", Pack(std::int32_t{1514}));
        server.serve("Port.GetMaximumMDL", Pack(std::int32_t{9018}));
        server.serve("Port.GetIntervalDuration", Pack(std::int64_t{1000000000}));
        server.serve("Port.GetIntervalCount", Pack(std::int64_t{10}));
        // Result id 111 and history id 222 each carry a single Sample(100, 5), so their
        // well-formed values hold counter maps for ReplaceFirstCounterMap to find.
        const Port::Result result(111, Sample(100, 5));
        const Port::History history(222, {Sample(100, 5)}, {Sample(100, 5)});
        server.serve("Port.GetCounters", Pack(result));
        server.serve("Port.GetHistoryCounters", Pack(history));
        // The batch commands answer with one record per requested id, through PerId.
        server.serve("Port.GetCounters/Batch", [result](const RecursiveAttribute& a) { return PerId(a, result); });
        server.serve("Port.GetHistoryCounters/Batch",
                     [history](const RecursiveAttribute& a) { return PerId(a, history); });
        server.serve("Port.CapabilitiesGet",
                     Pack(CC::CapabilityList({CC::BooleanCapability(CC::CapabilityType::IPv6, true, "1.0.0")},
                                             {CC::IntegerCapability(CC::CapabilityType::TxLatency, 4, "1.0.0")},
                                             {CC::TextCapability(CC::CapabilityType::TcpL4S, "on", "1.0.0")})));
        server.serve("Server.GetUsers", Pack(std::map<RemoteId, std::vector<std::string>>{{RemoteId(12), {"carol"}}}));
        server.serve("Server.GetServiceType", Pack(std::string("FlumenServer")));
        server.serve("Server.GetSeries", Pack(std::string("S 1000")));
        server.serve("Server.GetType", Pack(std::string("Old Type")));
        server.serve("Server.GetVersion", Pack(std::string("2.24.1")));
        server.serve("Server.GetMachineId", Pack(std::string("m-1")));
        server.serve("Server.GetServiceID", Pack(std::string("s-1")));
        server.serve("Server.GetCurrentTimestamp", Pack(std::int64_t{123456789}));
    }

    // Each call adds one more server to root; a caller that should not keep it must remove it.
    API::FlumenServer* Connect() {
        return root->ServerAdd(server.scripted.host(), server.scripted.port(), 5000000000LL);
    }
    // Connects on first use and reuses that server afterwards, so every operation built on it
    // talks through a single connection.
    API::FlumenServer& Connection() {
        if (!connection_) connection_ = Connect();
        return *connection_;
    }
    API::FlumenInterface& Interface() { return *Connection().InterfaceGetByName("trunk-1-2"); }
    API::FlumenPort& NewPort() { return *Interface().PortCreate(); }
    // Keeps one port across all runs of a test, so Refresh-style operations act on an object
    // created before the reply was spoiled. NewPort, by contrast, makes a new port on every call.
    API::FlumenPort& KeptPort() {
        if (!port_) port_ = &NewPort();
        return *port_;
    }

    // Tries the operation with every reply of the table, and after each with
    // the well-formed reply.
    void Check(const Operation& op) {
        // The table is rebuilt for each operation: first the malformed values for every command,
        // then the malformed bodies unless the command is the command list, then the operation's
        // own rows.
        std::vector<MalformedReply> table = MalformedValues();
        // The command list is answered by a handler, which cannot choose the result code.
        if (op.command != HostileServer::kGetCommands)
            for (auto& row : MalformedBodies()) table.push_back(std::move(row));
        for (const auto& row : op.extra) table.push_back(row);
        // The operation works with the well-formed reply to begin with.
        ASSERT_NO_THROW(op.run()) << op.label << ": the well-formed reply fails";
        // Taken after the first run and used to build every malformed body. Rows that ignore it
        // are unaffected by its value.
        const RecursiveAttribute good = server.goodValue(op.command);
        for (const MalformedReply& row : table) {
            SCOPED_TRACE(op.label + " / " + op.command + " answered with " + row.label);
            // Comparing the request count before and after the run shows that the run sent the
            // command rather than answering from a value it had read earlier.
            const std::size_t before = server.requestCount(op.command);
            server.spoil(op.command, row.body(good));
            bool threw = false;
            std::string what;
            try {
                op.run();
            } catch (const std::exception& e) {
                threw = true;
                what = e.what();
            }
            // The command is mended before the expectations and the recovery run, so the next run
            // gets the well-formed reply again.
            server.mend(op.command);
            EXPECT_GT(server.requestCount(op.command), before) << "the command was not sent";
            // A row must be read as sane when its tolerated bits meet the operation's shape, and
            // must throw otherwise. For example, "INT64 scalar" is tolerated by Void, Int64 and
            // Id. A TimestampGet (Int64) must read it without throwing, while an MDLGet (Int32)
            // must throw, since 2 & (1|4|16) is 0.
            if (row.tolerated & op.shape)
                EXPECT_FALSE(threw) << "a reply the protocol tolerates failed: " << what;
            else
                EXPECT_TRUE(threw) << "a malformed reply was taken";
            // After each row, the same call must succeed on the well-formed reply, showing that
            // the objects it touched still work.
            EXPECT_NO_THROW(op.run()) << "the object does not work after the malformed reply";
        }
    }

    // Captures logging at TRACE level for the life of the fixture.
    Corvane::Testing::LogCapture log{Corvane::Logging::TRACE};
    HostileServer server;
    // Declared after the server, so it is destroyed first, while the server is still there to
    // answer.
    API::ChildObject<API::Flumen> root{new API::Flumen()};

private:
    // Cached by Connection and KeptPort; null until first used.
    API::FlumenServer* connection_ = nullptr;
    API::FlumenPort* port_ = nullptr;
};

TEST_F(HostileReplies, Connecting) {
    // The connection is tried against each of the two commands it sends, spoiling one at a time.
    for (const char* command : {HostileServer::kGetCommands, "Server.GetInterfaces"}) {
        const bool interfaces = std::string(command) == "Server.GetInterfaces";
        // The command list has the NameList shape and the interface list has the Records shape.
        // Only the interface list adds the interface-record rows.
        Check({"ServerAdd", command, interfaces ? Records : NameList, [this] {
                   // The server count taken before connecting lets a failed connection be checked
                   // for leftovers. A successful connection is removed, so servers do not pile up
                   // across runs.
                   const std::size_t servers = root->ServerGet().size();
                   try {
                       API::FlumenServer* connection = Connect();
                       root->ServerRemove(*connection);
                   } catch (...) {
                       // A failed connection leaves no server behind.
                       EXPECT_EQ(root->ServerGet().size(), servers);
                       // Rethrown so that Check still sees the failure it counts.
                       throw;
                   }
               },
               interfaces ? MalformedInterfaceRecords() : std::vector<MalformedReply>{}});
    }
}

TEST_F(HostileReplies, InterfaceListing) {
    Check({"Update", "Server.GetInterfaces", Records, [this] {
               // Update sends Server.GetInterfaces again on the kept connection.
               Connection().Update();
               EXPECT_EQ(Connection().InterfaceNamesGet().size(), 4u);
               // Creating and starting a port shows the "trunk-1-2" interface can still be used
               // after the listing was read.
               NewPort().Start();
           },
           MalformedInterfaceRecords()});
}

TEST_F(HostileReplies, PortCreation) {
    Check({"PortCreate", "Port.Create", Id, [this] {
               // The port count is taken before creating, so a failed creation can be checked to
               // leave no port behind.
               const std::size_t ports = Interface().PortCountGet();
               try {
                   NewPort();
               } catch (...) {
                   EXPECT_EQ(Interface().PortCountGet(), ports);
                   throw;
               }
           }});
}

TEST_F(HostileReplies, PortCalls) {
    const std::vector<Operation> operations{
        {"MDLGet", "Port.GetMDL", Int32, [this] { KeptPort().MDLGet(); }},
        {"MDLMaximumGet", "Port.GetMaximumMDL", Int32, [this] { KeptPort().MDLMaximumGet(); }},
        {"MDLSet", "Port.SetMDL", Void, [this] { KeptPort().MDLSet(1514); }},
        {"Start", "Port.Start", Void, [this] { KeptPort().Start(); }},
        {"Stop", "Port.Stop", Void, [this] { KeptPort().Stop(); }},
        {"PortsStart", "Server.StartPorts", Void, [this] { Connection().PortsStart({&KeptPort()}); }},
        {"PortsStop", "Server.StopPorts", Void, [this] { Connection().PortsStop({&KeptPort()}); }},
        {"MacSet", "Port.SetMAC", Void,
         [this] {
             API::FlumenPort& port = KeptPort();
             API::EthernetConfiguration* ethernet = nullptr;
             // Falls back to Layer2EthIISet when Layer2EthIIGet throws. This way both the first
             // run and later runs on the kept port reach MacSet, the call that sends Port.SetMAC.
             try {
                 ethernet = port.Layer2EthIIGet();
             } catch (const std::exception&) {
                 ethernet = port.Layer2EthIISet();
             }
             ethernet->MacSet("02:00:00:00:00:09");
         }},
        {"CapabilityListGet", "Port.CapabilitiesGet", Record,
         [this] { EXPECT_FALSE(NewPort().CapabilityListGet().empty()); }},
    };
    for (const Operation& op : operations) Check(op);
}

TEST_F(HostileReplies, PortResults) {
    // Rows built on NewPort test the first read of a result. Rows built on KeptPort fetch the
    // existing result object and refresh it. The batch rows refresh through root->ResultsRefresh,
    // whose /Batch command the fixture answers with one record per requested id.
    const std::vector<Operation> operations{
        {"ResultGet", "Port.GetCounters", Record, [this] { NewPort().ResultGet()->RxAllGet()->PacketCountGet(); },
         MalformedCounterMaps()},
        {"snapshot Refresh", "Port.GetCounters", Record,
         [this] {
             API::FlumenPortResultSnapshot* snapshot = KeptPort().ResultGet();
             snapshot->Refresh();
             // Reading a counter after the refresh exercises the value taken from the reply, not
             // only the refresh call.
             snapshot->RxAllGet()->PacketCountGet();
         },
         MalformedCounterMaps()},
        {"ResultHistoryGet", "Port.GetHistoryCounters", History, [this] { NewPort().ResultHistoryGet(); },
         MalformedCounterMaps()},
        {"history Refresh", "Port.GetHistoryCounters", History,
         [this] {
             API::FlumenPortResultHistory* history = KeptPort().ResultHistoryGet();
             history->Refresh();
             // Reads the packet count of every cumulative sample that the refresh left in the
             // history.
             for (auto* sample : history->CumulativeGet()) sample->RxAllGet()->PacketCountGet();
         },
         MalformedCounterMaps()},
        {"ResultsRefresh of a snapshot", "Port.GetCounters/Batch", Batch,
         [this] {
             API::FlumenPortResultSnapshot* snapshot = KeptPort().ResultGet();
             root->ResultsRefresh({snapshot});
             snapshot->RxAllGet()->PacketCountGet();
         },
         MalformedCounterMaps()},
        {"ResultsRefresh of a history", "Port.GetHistoryCounters/Batch", HistoryBatch,
         [this] {
             API::FlumenPortResultHistory* history = KeptPort().ResultHistoryGet();
             root->ResultsRefresh({history});
         },
         MalformedCounterMaps()},
    };
    for (const Operation& op : operations) Check(op);
}

TEST_F(HostileReplies, ServerQueries) {
    // The service information is read once per connection: each try connects anew.
    auto fresh = [this]() -> API::FlumenServerServiceInfo& { return *Connect()->ServiceInfoGet(); };
    // UsersGet and TimestampGet go through the one cached connection. The service-information rows
    // each open a new connection through `fresh`, and that connection is not removed afterwards.
    const std::vector<Operation> operations{
        {"UsersGet", "Server.GetUsers", Pair, [this] { Connection().UsersGet(); }, MalformedUserMaps()},
        {"TimestampGet", "Server.GetCurrentTimestamp", Int64, [this] { Connection().TimestampGet(); }},
        {"TypeGet", "Server.GetServiceType", Text, [fresh] { fresh().TypeGet(); }},
        {"SeriesGet", "Server.GetSeries", Text, [fresh] { fresh().SeriesGet(); }},
        {"VersionGet", "Server.GetVersion", Text, [fresh] { fresh().VersionGet(); }},
        {"MachineIDGet", "Server.GetMachineId", Text, [fresh] { fresh().MachineIDGet(); }},
        {"ServiceIDGet", "Server.GetServiceID", Text, [fresh] { fresh().ServiceIDGet(); }},
    };
    for (const Operation& op : operations) Check(op);
}

TEST_F(HostileReplies, RtpAndRtcpSessions) {
    using namespace Make;
    // One counter, shared by both Create handlers, hands out ids 500, 501 and so on, so an RTP
    // object and an RTCP object never get the same id.
    auto ids = std::make_shared<std::int64_t>(500);
    server.serve("RTP.Create", [ids](const RecursiveAttribute&) { return Pack(RemoteId((*ids)++)); });
    server.serve("RTCP.Create", [ids](const RecursiveAttribute&) { return Pack(RemoteId((*ids)++)); });
    // These commands are also served before the lazy connection is first made, as serve requires.
    server.serve("RTP.SetLocalPort", Pack());
    server.serve("RTCP.SetLocalSSRC", Pack());
    // The inbound results are a LIST holding one counter map (ids 0 and 6 with values 1 and 2).
    // The outbound result is a bare counter map, a LIST of ids and values, which matches the Pair
    // shape of its operation.
    server.serve("RTP.GetInboundResults", List({List({I32({0, 6}), I64({1, 2})})}));
    server.serve("RTP.GetOutboundResult", List({I32({120}), I64({3})}));
    CC::RTP::PacketInfo packet;
    packet.payload = "payload";
    server.serve("RTP.GetLastPackets", Pack(std::vector<CC::RTP::PacketInfo>{packet}));
    CC::RTCP::InboundResult report;
    report.cname = "peer";
    report.receivers.resize(1);
    server.serve("RTCP.GetInboundResults", Pack(std::vector<CC::RTCP::InboundResult>{report}));
    server.serve("RTCP.GetOutboundResult", Pack(CC::RTCP::OutboundResult{5}));
    server.serve("RTCP.GetInboundCaptureId", Pack(std::int64_t{7}));

    API::RTPProtocol* rtp = nullptr;
    API::RTCPProtocol* rtcp = nullptr;
    // Each lambda creates its protocol on the kept port on first use and reuses it afterwards.
    // They hold rtp and rtcp by reference, and every operation runs within this test, while both
    // still exist.
    auto keptRtp = [&]() -> API::RTPProtocol& { return rtp ? *rtp : *(rtp = KeptPort().ProtocolRtpAdd()); };
    auto keptRtcp = [&]() -> API::RTCPProtocol& { return rtcp ? *rtcp : *(rtcp = KeptPort().ProtocolRtcpAdd()); };
    // Growable maps take any number of ids and unknown ones.
    std::vector<MalformedReply> maps = MalformedCounterMaps();
    // Rows that Record already reads as sane are made sane for Records and Pair as well, and the
    // one-array row is dropped by its label.
    for (MalformedReply& row : maps)
        if (row.tolerated & Record) row.tolerated |= Records | Pair;
    std::erase_if(maps, [](const MalformedReply& row) { return row.label == "counter map of one array"; });

    const std::vector<Operation> operations{
        {"ProtocolRtpAdd", "RTP.Create", Id,
         [this] {
             // The RTP count is taken before adding, so a failed add can be checked to leave no
             // protocol behind.
             const std::size_t before = KeptPort().ProtocolRtpGet().size();
             try {
                 KeptPort().ProtocolRtpAdd();
             } catch (...) {
                 EXPECT_EQ(KeptPort().ProtocolRtpGet().size(), before);
                 throw;
             }
         }},
        {"ProtocolRtcpAdd", "RTCP.Create", Id, [this] { KeptPort().ProtocolRtcpAdd(); }},
        {"RTP LocalPortSet", "RTP.SetLocalPort", Void, [&] { keptRtp().LocalPortSet(5004); }},
        {"RTCP LocalSSRCSet", "RTCP.SetLocalSSRC", Void, [&] { keptRtcp().LocalSSRCSet(9); }},
        {"InboundResultGet", "RTP.GetInboundResults", Records,
         [&] {
             // Describes every inbound source that the reply produced.
             for (auto* source : keptRtp().SessionInfo()->InboundResultGet()) source->DescriptionGet();
         },
         maps},
        {"OutboundResultGet", "RTP.GetOutboundResult", Pair,
         [&] {
             API::RTPOutboundResult* outbound = keptRtp().SessionInfo()->OutboundResultGet();
             outbound->Refresh();
             outbound->DescriptionGet();
         },
         maps},
        {"InboundGetLastPackets", "RTP.GetLastPackets", Records, [&] { keptRtp().InboundGetLastPayload(3); }},
        {"SessionInfo reports", "RTCP.GetInboundResults", Records,
         [&] { keptRtcp().SessionInfo()->DescriptionGet(); }},
        {"SessionInfo sent count", "RTCP.GetOutboundResult", Record, [&] { keptRtcp().SessionInfo(); }},
        {"InboundCaptureIdGet", "RTCP.GetInboundCaptureId", Int64, [&] { keptRtcp().InboundCaptureIdGet(); }},
    };
    for (const Operation& op : operations) Check(op);
}

}  // namespace
