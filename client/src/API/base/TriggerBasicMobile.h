// The basic receive trigger of a wireless endpoint: the endpoint counts the
// frames it receives from one source address, UDP source port and UDP
// destination port for a listening duration, and the trigger reports them as
// a port's basic trigger does. Created only by its endpoint, which owns it;
// it owns its results.
//
// Instead of a filter text it has four settings, each sent by its own
// command and cached once the endpoint accepted or answered it (-1, 0 or ""
// until known). Its FilterSet does nothing; its FilterGet composes a text
// from the three filter settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flumen/rpc/ClientObject.h"
#include "flumen/api/Proxy.h"
#include "flumen/api/Trigger.h"

namespace API {

class TriggerBasicResultHistory;
class TriggerBasicResultSnapshot;
class WirelessEndpoint;

class TriggerBasicMobile : public Trigger,
                           public Corvane::RPC::ClientObject<TriggerBasicMobile>,
                           public proxy::Proxiable<TriggerBasicMobile> {
public:
    // Sends "Trigger.CreateBasic" with the endpoint's id; its failure passes out.
    explicit TriggerBasicMobile(WirelessEndpoint& endpoint);
    ~TriggerBasicMobile() override;

    // Registers "Duration" and the three "Filter." attributes.
    bool Initialize() override;
    // Releases the snapshot, then the history, then destroys the endpoint's
    // trigger without waiting; never fails.
    bool Finalize() override;

    // A port or duration below 1, set or answered, raises
    // Corvane::Communication::InvalidConfig: nothing is sent or kept.
    std::string FilterSourceAddressGet() const;
    void FilterSourceAddressSet(const std::string& address);
    std::int32_t FilterUdpSourcePortGet() const;
    void FilterUdpSourcePortSet(std::int32_t port);
    std::int32_t FilterUdpDestinationPortGet() const;
    void FilterUdpDestinationPortSet(std::int32_t port);
    // Nanoseconds; never set, the endpoint listens for its whole scenario.
    std::int64_t DurationGet() const;
    void DurationSet(std::int64_t duration);

    // Does nothing: the filter is made of the three settings.
    void FilterSet(const std::string& filter) override;
    // " ip src <address> && udp src <port> && udp dst <port>"; may ask the
    // endpoint for each of the three.
    std::string FilterGet() const override;

    // Made and fetched on first use, the same object afterwards; a failed
    // first fetch keeps none.
    TriggerBasicResultSnapshot* ResultGet();
    TriggerBasicResultHistory* ResultHistoryGet();
    // Empties the history and the snapshot that exist, then clears the
    // counters on the endpoint.
    void ResultClear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace API
