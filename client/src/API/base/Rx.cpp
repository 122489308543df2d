/*
 * Sets each receiver's filter to the empty one, through the subclass's FilterSet, before the
 * shared initialisation runs.
 */
#include "flumen/api/Rx.h"

namespace API {

Rx::Rx(AbstractObject& parent, const std::string& metaDataName) : AbstractObject(parent, metaDataName) {}

Rx::~Rx() = default;

bool Rx::Initialize() {
    FilterSet("");
    return AbstractObject::Initialize();
}

bool Rx::Finalize() { return AbstractObject::Finalize(); }

}  // namespace API
