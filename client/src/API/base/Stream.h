// A transmit stream of a port: its frames, how many frames go out in all, the
// gap between two frames and the wait before the first. Created only by its
// port, which owns it; it owns its frames and its result objects. Destroying
// it destroys its frames and then the stream on the server.
//
// Setters send first and store only what the server accepted; getters answer
// from the cache. The initial settings (100 frames, 10 ms, no wait) are the
// server's as well and are never sent.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "flumen/api/AbstractStream.h"
#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/GroupSchedulableObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class AbstractModifier;
class FlumenPort;
class Frame;
class MultipleBurstModifier;
class NormalDistributionTimingModifier;
class StreamGrowingSizeModifier;
class StreamRandomSizeModifier;
class StreamResultHistory;
class StreamResultSnapshot;
class StreamRuntimeStatus;

class Stream : public AbstractStream,
               public AbstractObject,
               public GroupSchedulableObject,
               public Corvane::RPC::ClientObject<Stream>,
               public proxy::Proxiable<Stream> {
public:
    static constexpr std::int64_t kDefaultNumberOfFrames = 100;
    static constexpr std::int64_t kDefaultInterFrameGap = 10000000;
    static constexpr std::int64_t kDefaultInitialTimeToWait = 0;

    // Sends "Stream.Create" with the port's id; its failure passes out.
    explicit Stream(FlumenPort& port);
    ~Stream() override;

    // Registers "NumberOfFrames", "InterPacketGap" and "InitialTimeToWait".
    bool Initialize() override;
    // Leaves its schedule groups, releases the status, the snapshot, the
    // history and the frames (newest first), then sends "Stream.Destroy"
    // without waiting; never fails.
    bool Finalize() override;

    // No check here: the server judges every value, negative ones included.
    std::int64_t NumberOfFramesGet() const override;
    void NumberOfFramesSet(std::int64_t frames) override;
    std::int64_t InterFrameGapGet() const override;
    void InterFrameGapSet(std::int64_t gap) override;
    std::int64_t InitialTimeToWaitGet() const override;
    void InitialTimeToWaitSet(std::int64_t wait) override;

    void Start();
    void Stop();

    // Zeroes the counters on the server, then empties the local snapshot and
    // history (those that exist); makes no result object.
    void ResultClear() override;
    // Made on first use (one fetch) and kept; a failed first fetch keeps
    // none, and the next call tries again.
    StreamResultSnapshot* ResultGet() override;
    StreamResultHistory* ResultHistoryGet() override;
    StreamRuntimeStatus* StatusGet();

    // A new frame, last in the list.
    Frame* FrameAdd();
    // The frames in the order they were added; a copy.
    std::vector<Frame*> FrameGet() const;
    // Removes and destroys that frame; a frame of another stream is left alone.
    void FrameDestroy(Frame& frame);

    // A new size modifier, its values given to every current frame; it
    // replaces the stream's size modifier (nothing is sent for that one).
    // When making it fails, the old one stays, its values unknown if a frame
    // took anything or a request was broken off (ModifierSlot.h); each frame's
    // own size modifier tells what that frame holds.
    StreamGrowingSizeModifier* GrowingSizeModifierAdd();
    StreamRandomSizeModifier* RandomSizeModifierAdd();
    // A new timing modifier, its defaults sent; it replaces the stream's
    // timing modifier (nothing is sent for that one). When making it fails,
    // the old one stays, its values unknown if the defaults' request was
    // broken off.
    MultipleBurstModifier* MultipleBurstModifierAdd();
    NormalDistributionTimingModifier* NormalDistributionTimingModifierAdd();
    // The size modifier, null when there is none.
    AbstractModifier* ModifierFrameGet();
    // The timing modifier; std::runtime_error "...: value not set." when
    // there is none.
    AbstractModifier* ModifierTimingGet();
    // Drop the modifier, sending nothing: the server keeps the timing and the
    // frames keep the sizes last configured.
    void ModifierFrameDestroy();
    void ModifierTimingDestroy();

    FlumenPort* PortGet();
    const FlumenPort* PortGet() const;

private:
    template <class T>
    T* SetModifier(bool timing);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
