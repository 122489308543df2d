/*
 * Builds a capability's fixed identity, its type and the name derived from it, once from the
 * server's report. It then attaches one child value, typed by which capability variant was given.
 * Later reports refresh description, version and value through Update, which needs the value to
 * exist. Finalize drops the value before the base finalizes.
 */
#include "flumen/api/Capability.h"

#include <stdexcept>

namespace API {

// Shared by the three typed constructors: it sets everything except the value, which each of them
// then emplaces.
Capability::Capability(AbstractObject* parent, const Corvane::Communication::BaseCapability& capability)
    : AbstractObject(parent, "Capability"),
      type_(capability.type),
      name_(Corvane::Communication::CapabilityToName(capability.type)),
      description_(capability.description),
      version_(capability.version) {}

Capability::Capability(AbstractObject* parent, const Corvane::Communication::BooleanCapability& capability)
    : Capability(parent, static_cast<const Corvane::Communication::BaseCapability&>(capability)) {
    value_.emplace(new CapabilityValue(this, capability.value));
}

Capability::Capability(AbstractObject* parent, const Corvane::Communication::IntegerCapability& capability)
    : Capability(parent, static_cast<const Corvane::Communication::BaseCapability&>(capability)) {
    // Casts to std::int64_t so CapabilityValue receives the integer in its 64-bit form.
    value_.emplace(new CapabilityValue(this, static_cast<std::int64_t>(capability.value)));
}

Capability::Capability(AbstractObject* parent, const Corvane::Communication::TextCapability& capability)
    : Capability(parent, static_cast<const Corvane::Communication::BaseCapability&>(capability)) {
    value_.emplace(new CapabilityValue(this, capability.value));
}

bool Capability::Initialize() {
    RegisterAttribute("Name", &Capability::NameGet);
    RegisterAttribute("Description", &Capability::CapabilityDescriptionGet);
    RegisterAttribute("Version Added", &Capability::VersionAddedGet);
    return AbstractObject::Initialize();
}

bool Capability::Finalize() {
    value_.reset();
    return AbstractObject::Finalize();
}

CapabilityValue& Capability::ValueGet() const {
    // Finalize resets the value, so a later call throws here instead of dereferencing an empty
    // optional.
    if (!value_) throw std::runtime_error(ChildObject<CapabilityValue>::TypeName() + ": value not set.");
    return **value_;
}

void Capability::Update(const Corvane::Communication::BooleanCapability& capability) {
    description_ = capability.description;
    version_ = capability.version;
    ValueGet().Update(capability.value);
}

void Capability::Update(const Corvane::Communication::IntegerCapability& capability) {
    description_ = capability.description;
    version_ = capability.version;
    ValueGet().Update(static_cast<std::int64_t>(capability.value));
}

void Capability::Update(const Corvane::Communication::TextCapability& capability) {
    description_ = capability.description;
    version_ = capability.version;
    ValueGet().Update(capability.value);
}

}  // namespace API
