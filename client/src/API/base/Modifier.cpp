/*
 * Stores the owning stream and the modifier kind, and passes Initialize and Finalize unchanged to
 * AbstractObject; each concrete modifier implements ForgetValues.
 */
#include "flumen/api/Modifier.h"

#include "flumen/api/Stream.h"

namespace API {

AbstractModifier::AbstractModifier(Stream& stream, const std::string& metaDataName, ModifierType type)
    : AbstractObject(stream, metaDataName), stream_(stream), type_(type) {}

AbstractModifier::~AbstractModifier() = default;

bool AbstractModifier::Initialize() { return AbstractObject::Initialize(); }
bool AbstractModifier::Finalize() { return AbstractObject::Finalize(); }

}  // namespace API
