#include "Layer25Configuration.h"

#include "FlumenPort.h"

namespace API {

Layer25Configuration::Layer25Configuration(FlumenPort& port, const std::string& metaDataName)
    : AbstractObject(port, metaDataName), port_(port) {}

}  // namespace API
