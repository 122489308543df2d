// The transmit streams of a port and their frames:
//
//   "Stream.Create"               [port id]          -> stream id
//   "Stream.Destroy"              [id]               stops it; what it sent stays delivered
//   "Stream.SetNumberOfFrames"    [id, INT64]        InvalidConfig below 0
//   "Stream.SetInterFrameGap"     [id, INT64 ns]     InvalidConfig below 0
//   "Stream.SetInitialTimeToWait" [id, INT64 ns]     InvalidConfig below 0
//   "Stream.Start", "Stream.Stop", "Stream.ClearCounters" [id]   the clear also restarts sampling
//   "Stream.GetCounters"          [id]  -> Stream::StreamResult (and "/Batch": [[ids]] -> [StreamResult...])
//   "Stream.GetRuntimeStatus"     [id]  -> Stream::RuntimeStatusResult (and "/Batch")
//   "Frame.Create"                [stream id]        -> frame id, 60 zero bytes, automatic fields on
//   "Frame.Destroy"               [id]
//   "Frame.SetBytes"              [id, STRING bytes] FrameSizeExceedsMDL above the port's MDL
//   "Frame.Get/SetL3AutoChecksumEnabled", "...L3AutoLength...", "...L4AutoChecksum...", "...L4AutoLength..."
//   "Frame.ClearCounters"         [id]               zeroes the frame's own counters
//
// and the control
//
//   "Sim.SetStreamError" [id, INT32 error status, INT32 error source] -> LIST []
//
// Streams send in simulated time on the server's clock (SimStream.h); "Port.Start"
// and "Server.StartPorts" start a port's streams, the stops stop them.
#include <cstdint>
#include <string>
#include <vector>

#include "CommandArea.h"
#include "flumen/communication/FrameCommands.h"
#include "flumen/communication/ServerErrors.h"
#include "flumen/communication/StreamCommands.h"
#include "SimPort.h"
#include "SimServer.h"
#include "SimStream.h"
#include "SimTransmitCounters.h"

namespace {

namespace CC = Corvane::Communication;
namespace CS = Corvane::Communication::Stream;
namespace CF = Corvane::Communication::Frame;
using Corvane::RPC::ClientSession;
using Corvane::RPC::RemoteId;
using Flumen::Sim::FrameCounts;
using Flumen::Sim::SimFrame;
using Flumen::Sim::SimPort;
using Flumen::Sim::SimServer;
using Flumen::Sim::SimStream;
using Flumen::Sim::SimTransmitter;

void RefuseNegative(const char* what, std::int64_t value) {
    if (value < 0) throw CC::InvalidConfig(std::string(what) + " " + std::to_string(value) + " is below 0");
}

CS::StreamResult Counters(SimServer& sim, const SimStream& stream) {
    const std::int64_t now = sim.clock().now();
    return CS::StreamResult(
        now, Flumen::Sim::TransmitCounterMap<CS::CounterMap>(
                 SimTransmitter(sim).sent(stream), now,
                 sim.control().reportedIntervalDuration("Stream", stream.sampler.intervalDuration())));
}

CS::RuntimeStatusResult Status(SimServer& sim, const SimStream& stream) {
    CS::RuntimeStatusResult status;
    status.timestamp = sim.clock().now();
    status.setActive(SimTransmitter(sim).active(stream));
    status.setError(stream.errorStatus, stream.errorSource);
    return status;
}

// Answers a batch by answering each id as the single command does.
template <class Answer>
auto Batch(SimServer& sim, Answer answer) {
    return [&sim, answer](const std::vector<RemoteId>& ids) {
        std::vector<decltype(answer(sim, std::declval<const SimStream&>()))> records;
        records.reserve(ids.size());
        for (const RemoteId& id : ids) records.push_back(answer(sim, sim.objects().get<SimStream>(id)));
        return records;
    };
}

}  // namespace

FLUMEN_SIM_COMMAND_AREA(Stream) {
    auto stream = [&sim](const RemoteId& id) -> SimStream& { return sim.objects().get<SimStream>(id); };
    auto frame = [&sim](const RemoteId& id) -> SimFrame& { return sim.objects().get<SimFrame>(id); };

    sim.command<CS::Create>([&sim](ClientSession& session, const RemoteId& portId) {
        SimPort& port = sim.objects().get<SimPort>(portId);
        const RemoteId id = sim.objects().create<SimStream>(&session, portId).getRemoteId();
        port.children.push_back(id);
        // A client that goes away takes its streams along: they stop sending.
        session.addCleanupAction([&sim, id] { sim.traffic().halt(id, sim.clock().now()); });
        return id;
    });
    sim.command<CS::Destroy>([&sim, stream](const RemoteId& id) {
        stream(id);
        SimTransmitter(sim).release(id);
    });

    sim.command<CS::SetNumberOfFrames>([&sim, stream](const RemoteId& id, std::int64_t frames) {
        RefuseNegative("number of frames", frames);
        SimStream& target = stream(id);
        target.numberOfFrames = frames;
        SimTransmitter(sim).reschedule(target);
    });
    sim.command<CS::SetInterFrameGap>([&sim, stream](const RemoteId& id, std::int64_t gap) {
        RefuseNegative("inter-frame gap", gap);
        SimStream& target = stream(id);
        target.interFrameGap = gap;
        SimTransmitter(sim).reschedule(target);
    });
    sim.command<CS::SetInitialTimeToWait>([&sim, stream](const RemoteId& id, std::int64_t wait) {
        RefuseNegative("initial time to wait", wait);
        SimStream& target = stream(id);
        target.initialTimeToWait = wait;
        SimTransmitter(sim).reschedule(target);
    });

    sim.command<CS::Start>([&sim, stream](const RemoteId& id) { SimTransmitter(sim).start(stream(id)); });
    sim.command<CS::Stop>([&sim, stream](const RemoteId& id) { SimTransmitter(sim).stop(stream(id)); });
    sim.command<CS::ClearCounters>([&sim, stream](const RemoteId& id) {
        stream(id).countedAfter = sim.clock().now();
        stream(id).sampler.restart();
    });

    sim.command<CS::GetCounters>([&sim, stream](const RemoteId& id) { return Counters(sim, stream(id)); });
    sim.command("Stream.GetCounters/Batch", Batch(sim, &Counters));
    sim.command<CS::GetRuntimeStatus>([&sim, stream](const RemoteId& id) { return Status(sim, stream(id)); });
    sim.command("Stream.GetRuntimeStatus/Batch", Batch(sim, &Status));

    sim.controlCommand("Sim.SetStreamError",
                       [stream](const RemoteId& id, std::int32_t errorStatus, std::int32_t errorSource) {
                           SimStream& target = stream(id);
                           target.errorStatus = static_cast<CS::TransmitErrorStatus>(errorStatus);
                           target.errorSource = static_cast<CS::TransmitErrorSource>(errorSource);
                       });

    sim.command<CF::Create>([&sim, stream](ClientSession& session, const RemoteId& streamId) {
        SimStream& owner = stream(streamId);
        const RemoteId id = sim.objects().create<SimFrame>(&session, streamId).getRemoteId();
        owner.frames.push_back(id);
        SimTransmitter(sim).reschedule(owner);
        return id;
    });
    sim.command<CF::Destroy>([&sim, frame](const RemoteId& id) {
        const RemoteId streamId = frame(id).stream;
        sim.objects().destroy(id);
        if (SimStream* owner = sim.objects().find<SimStream>(streamId)) {
            std::erase(owner->frames, id);
            SimTransmitter(sim).reschedule(*owner);
        }
    });
    sim.command<CF::SetBytes>([&sim, stream, frame](const RemoteId& id, const std::vector<std::uint8_t>& bytes) {
        SimFrame& target = frame(id);
        SimStream& owner = stream(target.stream);
        const SimPort& port = sim.objects().get<SimPort>(owner.port);
        if (bytes.size() > static_cast<std::size_t>(port.mdl))
            throw CC::FrameSizeExceedsMDL("frame of " + std::to_string(bytes.size()) + " bytes exceeds the MDL of " +
                                          std::to_string(port.mdl));
        target.bytes = bytes;
        SimTransmitter(sim).reschedule(owner);
    });

    // The automatic fields change no size: nothing to reschedule.
    sim.command<CF::GetL3AutoChecksumEnabled>([frame](const RemoteId& id) { return frame(id).l3AutoChecksum; });
    sim.command<CF::GetL3AutoLengthEnabled>([frame](const RemoteId& id) { return frame(id).l3AutoLength; });
    sim.command<CF::GetL4AutoChecksumEnabled>([frame](const RemoteId& id) { return frame(id).l4AutoChecksum; });
    sim.command<CF::GetL4AutoLengthEnabled>([frame](const RemoteId& id) { return frame(id).l4AutoLength; });
    sim.command<CF::SetL3AutoChecksumEnabled>([frame](const RemoteId& id, bool on) { frame(id).l3AutoChecksum = on; });
    sim.command<CF::SetL3AutoLengthEnabled>([frame](const RemoteId& id, bool on) { frame(id).l3AutoLength = on; });
    sim.command<CF::SetL4AutoChecksumEnabled>([frame](const RemoteId& id, bool on) { frame(id).l4AutoChecksum = on; });
    sim.command<CF::SetL4AutoLengthEnabled>([frame](const RemoteId& id, bool on) { frame(id).l4AutoLength = on; });
    sim.command<CF::ClearCounters>([&sim, frame](const RemoteId& id) {
        frame(id).countedAfter = sim.clock().now();
        frame(id).sampler.restart();
    });
}
