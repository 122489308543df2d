// The transmit stream of a wireless endpoint: the endpoint's agent sends a
// number of UDP frames, one every gap after an initial wait, from a source
// port to a destination address and port, with a type-of-service byte; the
// stream's frame supplies the payload. Created only by its endpoint, which
// owns it and starts and stops it with everything else it runs; it owns its
// frames and results.
//
// Setters send first and store only what the endpoint accepted. The count,
// the times and the type of service are answered from that store; the ports
// and the address are asked from the endpoint while none is known (0 or "").
// A refresh replaces the result snapshot by a new one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flumen/api/AbstractStream.h"
#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/GroupSchedulableObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FrameMobile;
class StreamResultHistory;
class StreamResultSnapshot;
class WirelessEndpoint;

class StreamMobile : public AbstractStream,
                     public AbstractObject,
                     public GroupSchedulableObject,
                     public Corvane::RPC::ClientObject<StreamMobile>,
                     public proxy::Proxiable<StreamMobile> {
public:
    // Sends "Stream.Create" with the endpoint's id; its failure passes out.
    explicit StreamMobile(WirelessEndpoint& endpoint);
    ~StreamMobile() override;

    // Registers "Source Port", "Destination Address", "Destination Port",
    // "NumberOfFrames", "InterPacketGap" and "InitialTimeToWait".
    bool Initialize() override;
    // Releases the history, the snapshot and the frames (newest first), then
    // sends "Stream.Destroy" without waiting; never fails.
    bool Finalize() override;
    // Replaces the snapshot by a new one (one fetch); a failed fetch keeps the old.
    void RefreshImpl() override;

    // No local check: the endpoint judges these.
    std::int64_t NumberOfFramesGet() const override;
    void NumberOfFramesSet(std::int64_t frames) override;
    std::int64_t InterFrameGapGet() const override;
    void InterFrameGapSet(std::int64_t gap) override;
    std::int64_t InitialTimeToWaitGet() const override;
    void InitialTimeToWaitSet(std::int64_t wait) override;

    // A port below 1 raises Corvane::Communication::InvalidConfig before
    // anything is sent; larger ones than 65535 go to the endpoint.
    std::int32_t SourcePortGet() const;
    void SourcePortSet(std::int32_t port);
    std::string DestinationAddressGet() const;
    void DestinationAddressSet(const std::string& address);
    std::int32_t DestinationPortGet() const;
    void DestinationPortSet(std::int32_t port);
    std::int32_t TypeOfServiceGet() const;
    void TypeOfServiceSet(std::int32_t typeOfService);

    // The endpoint decides how many frames a stream may have.
    FrameMobile* FrameAdd();
    std::vector<FrameMobile*> FrameGet() const;
    // A frame of another stream is ignored.
    void FrameDestroy(FrameMobile& frame);

    // Zeroes the counters on the endpoint, then empties the local snapshot
    // and history (those that exist); makes no result object.
    void ResultClear() override;
    // Made on first use (one fetch); replaced by every refresh.
    StreamResultSnapshot* ResultGet() override;
    // Made on first use (one fetch) and kept.
    StreamResultHistory* ResultHistoryGet() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
