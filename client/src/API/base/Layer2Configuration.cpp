/*
 * Binds a layer 2 object to its port, kept as a pointer and passed to AbstractObject.
 */
#include "flumen/api/Layer2Configuration.h"

#include "flumen/api/FlumenPort.h"

namespace API {

Layer2Configuration::Layer2Configuration(FlumenPort* port, const std::string& metaDataName)
    : AbstractObject(port, metaDataName), port_(port) {}

}  // namespace API
