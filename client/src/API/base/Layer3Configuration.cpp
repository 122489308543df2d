#include "Layer3Configuration.h"

#include "FlumenPort.h"
#include "IPv4Address.h"
#include "IPv6Address.h"

namespace API {

Layer3Configuration::Layer3Configuration(FlumenPort& port, const std::string& metaDataName)
    : AbstractObject(port, metaDataName), port_(port) {}

bool Layer3Configuration::IsValidLayer3Address(const std::string& address) {
    return Corvane::IPv4Address::IsValidAddress(address) || Corvane::IPv6Address::IsValidAddress(address);
}

}  // namespace API
