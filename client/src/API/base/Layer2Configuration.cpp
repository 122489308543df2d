#include "Layer2Configuration.h"

#include "FlumenPort.h"

namespace API {

Layer2Configuration::Layer2Configuration(FlumenPort* port, const std::string& metaDataName)
    : AbstractObject(port, metaDataName), port_(port) {}

}  // namespace API
