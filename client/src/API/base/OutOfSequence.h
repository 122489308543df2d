// An out-of-sequence analyser: reads the sequence-number tag of the frames its
// port receives that pass its filter, and counts the frames out of sequence,
// with an invalid number and missing. The proxy of one analyser on the
// server; it keeps the filter it set and owns its snapshot and history, each
// made on first use. Its tag settings live on the server only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/TaggedRx.h"

namespace API {

class FlumenPort;
class OutOfSequenceResultHistory;
class OutOfSequenceResultSnapshot;

class OutOfSequence : public TaggedRx,
                      public Corvane::RPC::ClientObject<OutOfSequence>,
                      public proxy::Proxiable<OutOfSequence> {
public:
    // Sends "OutOfSequence.Create" with the port's id. Made by the port's
    // RxOutOfSequenceBasicAdd, which owns it.
    explicit OutOfSequence(FlumenPort& port);
    ~OutOfSequence() override;

    // Registers "Filter", then sets the empty filter (which clears the counters).
    bool Initialize() override;
    // Releases the results, destroys the server's analyser without waiting,
    // then releases the receive tag.
    bool Finalize() override;

    // Sends the filter, keeps it once the server took it, then ResultClear.
    void FilterSet(const std::string& filter) override;
    // The filter last set; asks nothing.
    std::string FilterGet() const override;

    // Made and fetched on first use, the same object afterwards; a failed
    // first fetch keeps none, and the next call tries again.
    OutOfSequenceResultSnapshot* ResultGet();
    OutOfSequenceResultHistory* ResultHistoryGet();
    // Clears the counters on the server, then empties the snapshot and the
    // history that exist.
    void ResultClear();

    // One command each, waited for; nothing is kept here.
    void SetTagFormat(const packet::TagFormat& format) override;
    void SetTagMetrics(const packet::TagMetrics& metrics) override;
    void SetTagPosition(std::uint32_t position) override;
    void SetDefaultTagFormat() override;
    void SetDefaultTagMetrics() override;
    void SetDefaultTagPosition() override;
    packet::TagFormat GetTagFormat() const override;
    packet::TagMetrics GetTagMetrics() const override;
    std::uint32_t GetTagPosition() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
