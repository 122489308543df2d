/*
 * Keeps what a daemon reports about itself, asking each subclass getter at most once per text, and
 * resolves host names to IPv4 text with getaddrinfo.
 */
#include "flumen/api/ServiceInfo.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "flumen/address/IPv4Address.h"

namespace API {

ServiceInfo::ServiceInfo(AbstractObject& parent, const std::string& metaDataName)
    : AbstractObject(parent, metaDataName) {}

ServiceInfo::~ServiceInfo() = default;

bool ServiceInfo::Initialize() {
    // Attributes are registered only after the base succeeds; a failed base leaves none
    // registered.
    const bool initialized = AbstractObject::Initialize();
    if (initialized) {
        RegisterAttribute("Type", &ServiceInfo::TypeGet);
        RegisterAttribute("Series", &ServiceInfo::SeriesGet);
        RegisterAttribute("Version", &ServiceInfo::VersionGet);
        RegisterAttribute("MachineID", &ServiceInfo::MachineIDGet);
        RegisterAttribute("ServiceID", &ServiceInfo::ServiceIDGet);
    }
    return initialized;
}

bool ServiceInfo::Finalize() { return AbstractObject::Finalize(); }

std::string ServiceInfo::Cached(std::optional<std::string>& cache, Getter ask) const {
    // The getter is called through a member pointer, so the subclass override answers; if it
    // throws, the cache stays empty and the next read asks again, while an empty answer is kept.
    if (!cache) cache = (this->*ask)();
    return *cache;
}

std::string ServiceInfo::TypeGet() const { return Cached(type_, &ServiceInfo::TypeGetImpl); }

std::string ServiceInfo::SeriesGet() const { return Cached(series_, &ServiceInfo::SeriesGetImpl); }

std::string ServiceInfo::VersionGet() const { return Cached(version_, &ServiceInfo::VersionGetImpl); }

std::string ServiceInfo::MachineIDGet() const { return Cached(machineId_, &ServiceInfo::MachineIDGetImpl); }

std::string ServiceInfo::ServiceIDGet() const { return Cached(serviceId_, &ServiceInfo::ServiceIDGetImpl); }

std::string ServiceInfo::ResolveHostname(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Only IPv4 stream results are asked for; a failed look-up returns the text unchanged and
    // leaves nothing to free.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return host;
    std::string address = host;
    if (found->ai_family == AF_INET && found->ai_addr != nullptr) {
        sockaddr_in ipv4{};
        // Copied rather than cast from the generic sockaddr; the address bytes are then taken as
        // stored, in network order.
        std::memcpy(&ipv4, found->ai_addr, sizeof ipv4);
        Corvane::IPv4Address::Bytes bytes{};
        std::memcpy(bytes.data(), &ipv4.sin_addr.s_addr, bytes.size());
        address = Corvane::IPv4Address(bytes).toString();
    }
    freeaddrinfo(found);
    return address;
}

}  // namespace API
