// The basic latency receiver of a wireless endpoint: the endpoint measures the
// latency of the UDP frames it receives from one source address, UDP source
// port and UDP destination port for a listening duration, and the receiver
// reports the basic latency figures a port's analyser reports. Created only by
// its endpoint, which owns it; it owns its results.
//
// Instead of a filter text it has four settings, each sent by its own
// command and cached once the endpoint accepted or answered it (-1, 0 or ""
// until known). Its FilterSet does nothing; its FilterGet composes a text
// from the three filter settings. Creating it sends "Latency.Basic.Create" only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/communication/LatencyCommands.h"
#include "flumen/api/LatencyAnalyser.h"
#include "flumen/api/Proxy.h"

namespace API {

class LatencyBasicResultHistory;
class LatencyBasicResultSnapshot;
class WirelessEndpoint;

class LatencyBasicMobile
    : public LatencyAnalyser<LatencyBasicMobile, Corvane::Communication::Latency::BasicCommands>,
      public proxy::Proxiable<LatencyBasicMobile> {
public:
    explicit LatencyBasicMobile(WirelessEndpoint& endpoint);
    ~LatencyBasicMobile() override;

    // Registers "Duration" and the three "Filter." attributes.
    bool Initialize() override;
    // Releases the history, then the snapshot, then the endpoint's receiver.
    bool Finalize() override;

    // A port or duration below 1, set or answered, raises
    // Corvane::Communication::InvalidConfig: nothing is sent or kept.
    std::string FilterSourceAddressGet() const;
    void FilterSourceAddressSet(const std::string& address);
    std::int32_t FilterUdpSourcePortGet() const;
    void FilterUdpSourcePortSet(std::int32_t port);
    std::int32_t FilterUdpDestinationPortGet() const;
    void FilterUdpDestinationPortSet(std::int32_t port);
    // Nanoseconds.
    std::int64_t DurationGet() const;
    void DurationSet(std::int64_t duration);

    // Does nothing: the filter is made of the three settings.
    void FilterSet(const std::string& filter) override;
    // " ip src <address> && udp src <port> && udp dst <port>"; may ask the
    // endpoint for each of the three.
    std::string FilterGet() const override;

    // Each made (and fetched) on first use and then the same object.
    LatencyBasicResultSnapshot* ResultGet();
    LatencyBasicResultHistory* ResultHistoryGet();
    // Empties the history and the snapshot held here, then zeroes the
    // endpoint's counters (the local part stays done when that fails).
    void ResultClear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
