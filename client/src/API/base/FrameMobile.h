// A frame of a wireless endpoint's stream: the UDP payload the stream sends,
// its time-stamp tag, and its transmit counters. Created only by its stream,
// which owns it; it owns its tag and results. Only the payload is cached: a
// new frame holds 60 zero bytes, which are not sent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FrameResultHistory;
class FrameResultSnapshot;
class FrameTagTx;
class StreamMobile;

class FrameMobile : public AbstractObject,
                    public Corvane::RPC::ClientObject<FrameMobile>,
                    public proxy::Proxiable<FrameMobile> {
public:
    // Sends "Frame.Create" with the stream's id; its failure passes out.
    explicit FrameMobile(StreamMobile& stream);
    ~FrameMobile() override;

    // Registers "Payload".
    bool Initialize() override;
    // Sends "Frame.Destroy" without waiting; never fails. The tag and the
    // results go with the object.
    bool Finalize() override;

    // Hex text: blanks, tabs and every "0x" are dropped, then two digits per
    // byte. Text that is no hex raises the conversion's std::invalid_argument
    // or std::out_of_range and sends nothing; the payload is kept only once
    // the endpoint accepted it.
    void PayloadSet(const std::string& text);
    // The cached payload in lower-case hex; sends nothing.
    std::string PayloadGet() const;

    // Made on first use (sends "Frame.EnableTag" with false) and kept.
    FrameTagTx* FrameTagTimeGet();
    StreamMobile* StreamGet();

    // Zeroes the counters on the endpoint, then empties the local history and
    // snapshot (those that exist).
    void ResultClear();
    // Each made on first use (one fetch) and kept.
    FrameResultSnapshot* ResultGet();
    FrameResultHistory* ResultHistoryGet();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
