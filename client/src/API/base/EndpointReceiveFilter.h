// What the receivers of a wireless endpoint (its basic trigger and its two
// latency receivers) filter on and for how long they listen: a source
// address, a UDP source and destination port, and a duration, each cached as
// a CachedSetting (RemoteSetting.h). Commands names the receiver's vocabulary
// (GetFilterSourceAddress, SetFilterSourceAddress, ..., GetDuration,
// SetDuration), whose ranged port and duration types refuse values below 1
// both ways.
//
//   Detail::EndpointReceiveFilter<CT::EndpointFilterCommands> filter;
//   std::int32_t FilterUdpSourcePortGet() const { return impl_->filter.SourcePortGet(*this); }
//   Detail::RegisterReceiveFilterAttributes(*this);   // in Initialize
#pragma once

#include <cstdint>
#include <string>

#include "flumen/api/RemoteSetting.h"

namespace API::Detail {

template <class Commands>
class EndpointReceiveFilter {
public:
    template <class Object>
    std::string SourceAddressGet(const Object& object) {
        return sourceAddress_.template Get<typename Commands::GetFilterSourceAddress>(object);
    }
    template <class Object>
    void SourceAddressSet(const Object& object, const std::string& address) {
        sourceAddress_.template Set<typename Commands::SetFilterSourceAddress>(object, address);
    }
    template <class Object>
    std::int32_t SourcePortGet(const Object& object) {
        return sourcePort_.template Get<typename Commands::GetFilterSourceUdpPort>(object);
    }
    template <class Object>
    void SourcePortSet(const Object& object, std::int32_t port) {
        sourcePort_.template Set<typename Commands::SetFilterSourceUdpPort>(object, port);
    }
    template <class Object>
    std::int32_t DestinationPortGet(const Object& object) {
        return destinationPort_.template Get<typename Commands::GetFilterDestinationUdpPort>(object);
    }
    template <class Object>
    void DestinationPortSet(const Object& object, std::int32_t port) {
        destinationPort_.template Set<typename Commands::SetFilterDestinationUdpPort>(object, port);
    }
    template <class Object>
    std::int64_t DurationGet(const Object& object) {
        return duration_.template Get<typename Commands::GetDuration>(object);
    }
    template <class Object>
    void DurationSet(const Object& object, std::int64_t duration) {
        duration_.template Set<typename Commands::SetDuration>(object, duration);
    }

    // " ip src <address> && udp src <port> && udp dst <port>", asking the
    // endpoint in that order for what is not known.
    template <class Object>
    std::string Text(const Object& object) {
        std::string text = " ip src " + SourceAddressGet(object);
        text += " && udp src " + std::to_string(SourcePortGet(object));
        text += " && udp dst " + std::to_string(DestinationPortGet(object));
        return text;
    }

private:
    CachedSetting<std::string> sourceAddress_{""};
    CachedSetting<std::int32_t> sourcePort_{-1};
    CachedSetting<std::int32_t> destinationPort_{-1};
    CachedSetting<std::int64_t> duration_{0};
};

// The description attributes of a receiver's duration and filter, read
// through its getters.
template <class Receiver>
void RegisterReceiveFilterAttributes(Receiver& receiver) {
    receiver.RegisterAttribute("Duration", &Receiver::DurationGet);
    receiver.RegisterAttribute("Filter.SourceAddress", &Receiver::FilterSourceAddressGet);
    receiver.RegisterAttribute("Filter.Udp.SourcePort", &Receiver::FilterUdpSourcePortGet);
    receiver.RegisterAttribute("Filter.Udp.DestinationPort", &Receiver::FilterUdpDestinationPortGet);
}

}  // namespace API::Detail
