/*
 * Holds one typed capability value as an API object and exposes it through typed getters and
 * through the "Value" and "Type" attributes registered in Initialize. The type chosen by the
 * constructor decides which getter succeeds. The Update overloads write the matching fields
 * without changing that type, and they keep the boolean and integer fields in step with each
 * other.
 */
#include "flumen/api/CapabilityValue.h"

#include <ostream>
#include <utility>

#include "flumen/api/ExceptionTree.h"

namespace API {

CapabilityValue::CapabilityValue(AbstractObject* parent, bool value)
    : AbstractObject(parent, "Capability.Value"), type_(BOOLEAN), boolean_(value) {}

CapabilityValue::CapabilityValue(AbstractObject* parent, std::int64_t value)
    : AbstractObject(parent, "Capability.Value"), type_(INTEGER), integer_(value) {}

CapabilityValue::CapabilityValue(AbstractObject* parent, std::string value)
    : AbstractObject(parent, "Capability.Value"), type_(STRING), text_(std::move(value)) {}

bool CapabilityValue::Initialize() {
    // Renders a boolean as "yes" or "no" and an integer in decimal; the empty string after the
    // switch covers a type outside the enum.
    RegisterAttributeImpl("Value", [this]() -> std::string {
        switch (type_) {
            case BOOLEAN:
                return boolean_ ? "yes" : "no";
            case INTEGER:
                return std::to_string(integer_);
            case STRING:
                return text_;
        }
        return "";
    });
    RegisterAttributeImpl("Type", [this] { return MetaData::ToStringImpl(type_, MetaData::Identity<Type>{}); });
    return AbstractObject::Initialize();
}

bool CapabilityValue::Finalize() { return AbstractObject::Finalize(); }

bool CapabilityValue::BooleanGet() const {
    if (type_ != BOOLEAN) throw PrivateExceptions::BadCastException("Capability value is not a boolean!");
    return boolean_;
}

std::int64_t CapabilityValue::IntegerGet() const {
    // A boolean is readable as an integer, 1 or 0, so callers may treat both kinds as counts; a
    // text is not readable this way.
    if (type_ == BOOLEAN) return boolean_ ? 1 : 0;
    if (type_ != INTEGER) throw PrivateExceptions::BadCastException("Capability value is not an integer!");
    return integer_;
}

std::string CapabilityValue::StringGet() const {
    if (type_ != STRING) throw PrivateExceptions::BadCastException("Capability value is not a string!");
    return text_;
}

void CapabilityValue::Update(bool value) {
    boolean_ = value;
    integer_ = value ? 1 : 0;
}

// Sets the boolean too, so a boolean-typed value updated with 5 reads true and one updated with -1
// reads false.
void CapabilityValue::Update(std::int64_t value) {
    integer_ = value;
    boolean_ = value > 0;
}

void CapabilityValue::Update(std::string value) { text_ = std::move(value); }

std::ostream& operator<<(std::ostream& os, CapabilityValue::Type type) {
    switch (type) {
        case CapabilityValue::BOOLEAN:
            return os << "Boolean";
        case CapabilityValue::INTEGER:
            return os << "Integer";
        case CapabilityValue::STRING:
            return os << "String";
    }
    return os << "Unknown capability value type " << static_cast<std::int32_t>(type);
}

}  // namespace API
