// What the latency analysers (basic and distribution, of a port or a
// wireless endpoint) share: their server object, created on their owner, its
// filter and its time-stamp tag. Commands is the analyser's vocabulary
// (Latency::BasicCommands or Latency::TrackerCommands). Each analyser adds its results and decides what
// its filter change does to them.
#pragma once

#include <cstdint>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/FlumenPort.h"
#include "flumen/api/Latency.h"
#include "flumen/api/RemoteSetting.h"

namespace API {

template <class Derived, class Commands>
class LatencyAnalyser : public Latency, public Corvane::RPC::ClientObject<Derived> {
public:
    // The last filter the server accepted; no command.
    std::string FilterGet() const override { return filter_.Get(); }

    // One command each, nothing cached.
    void SetTagFormat(const packet::TagFormat& format) override {
        this->template send<typename Commands::SetTagFormat>(format);
    }
    void SetTagMetrics(const packet::TagMetrics& metrics) override {
        this->template send<typename Commands::SetTagMetrics>(metrics);
    }
    // Sent as the signed 32-bit value of the same bits.
    void SetTagPosition(std::uint32_t position) override {
        this->template send<typename Commands::SetTagPosition>(static_cast<std::int32_t>(position));
    }
    void SetDefaultTagFormat() override { this->template send<typename Commands::SetDefaultTagFormat>(); }
    void SetDefaultTagMetrics() override { this->template send<typename Commands::SetDefaultTagMetrics>(); }
    void SetDefaultTagPosition() override { this->template send<typename Commands::SetDefaultTagPosition>(); }
    packet::TagFormat GetTagFormat() const override { return this->template send<typename Commands::GetTagFormat>(); }
    packet::TagMetrics GetTagMetrics() const override {
        return this->template send<typename Commands::GetTagMetrics>();
    }
    std::uint32_t GetTagPosition() const override {
        return static_cast<std::uint32_t>(this->template send<typename Commands::GetTagPosition>());
    }

protected:
    // Creates the server object on the owner, a port or a wireless endpoint
    // (its failure passes out and nothing remains).
    template <class Owner>
    LatencyAnalyser(Owner& owner, const std::string& metaDataName)
        : Latency(owner, metaDataName),
          Corvane::RPC::ClientObject<Derived>(owner.getClient(),
                                              owner.template send<typename Commands::Create>()) {}

    // The attribute "Filter", then the base chain, which sets the empty filter.
    bool InitializeAnalyser() {
        RegisterAttributeImpl("Filter", [this] { return filter_.Get(); });
        return Latency::Initialize();
    }
    // Destroys the server object without waiting (never fails), then the base chain.
    bool FinalizeAnalyser() {
        DestroyRemote();
        return Latency::Finalize();
    }
    void DestroyRemote() noexcept {
        this->getClient().template send_no_return<typename Commands::Destroy>(this->getRemoteId());
    }

    // The server takes the text as it is (a BPF expression); cached once accepted.
    void SendFilter(const std::string& filter) {
        filter_.template Set<typename Commands::SetFilter>(*this, filter);
    }

private:
    Detail::KeptSetting<std::string> filter_;
};

}  // namespace API
