// A port's cache of address resolutions (ARP for IPv4, the neighbour cache for
// IPv6), on the server clock: an entry answers for 120 s after it was learned
// or last refreshed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Flumen::Sim {

class SimNeighbourCache {
public:
    static constexpr std::int64_t kLifetimeNs = 120'000'000'000;

    // The MAC address cached for `address` (canonical text), if still valid at `now`.
    std::optional<std::string> lookup(const std::string& address, std::int64_t now) const {
        auto it = entries_.find(address);
        if (it == entries_.end() || now - it->second.learnedAt >= kLifetimeNs) return std::nullopt;
        return it->second.mac;
    }
    void learn(const std::string& address, const std::string& mac, std::int64_t now) {
        entries_[address] = {mac, now};
    }
    // An announcement by the address's owner renews an entry the cache holds.
    void refresh(const std::string& address, const std::string& mac, std::int64_t now) {
        auto it = entries_.find(address);
        if (it != entries_.end()) it->second = {mac, now};
    }

private:
    struct Entry {
        std::string mac;
        std::int64_t learnedAt = 0;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace Flumen::Sim
