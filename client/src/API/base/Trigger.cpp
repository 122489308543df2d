/*
 * Trigger's constructor, destructor and Initialize and Finalize bodies, each handing straight on
 * to Rx.
 */
#include "flumen/api/Trigger.h"

namespace API {

Trigger::Trigger(AbstractObject& parent, const std::string& metaDataName) : Rx(parent, metaDataName) {}

Trigger::~Trigger() = default;

bool Trigger::Initialize() { return Rx::Initialize(); }

bool Trigger::Finalize() { return Rx::Finalize(); }

}  // namespace API
