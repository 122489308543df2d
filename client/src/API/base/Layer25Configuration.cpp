/*
 * Binds a layer 2.5 object to its port, which is also passed to AbstractObject.
 */
#include "flumen/api/Layer25Configuration.h"

#include "flumen/api/FlumenPort.h"

namespace API {

Layer25Configuration::Layer25Configuration(FlumenPort& port, const std::string& metaDataName)
    : AbstractObject(port, metaDataName), port_(port) {}

}  // namespace API
