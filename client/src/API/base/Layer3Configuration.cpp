/*
 * Binds a layer 3 configuration to its port and checks whether a text is an address of either IP
 * family.
 */
#include "flumen/api/Layer3Configuration.h"

#include "flumen/api/FlumenPort.h"
#include "flumen/address/IPv4Address.h"
#include "flumen/address/IPv6Address.h"

namespace API {

Layer3Configuration::Layer3Configuration(FlumenPort& port, const std::string& metaDataName)
    : AbstractObject(port, metaDataName), port_(port) {}

// IPv4 is tried first, and the IPv6 check runs only when the text is not a valid IPv4 address.
bool Layer3Configuration::IsValidLayer3Address(const std::string& address) {
    return Corvane::IPv4Address::IsValidAddress(address) || Corvane::IPv6Address::IsValidAddress(address);
}

}  // namespace API
