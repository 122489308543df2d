// The value of one capability: a boolean, a signed 64-bit integer or a text.
// Its type is fixed when it is made; an update of another kind changes the
// stored values but not how the getters read them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class CapabilityValue : public AbstractObject, public proxy::Proxiable<CapabilityValue> {
public:
    enum Type : std::int32_t { BOOLEAN = 0, INTEGER = 1, STRING = 2 };

    CapabilityValue(AbstractObject* parent, bool value);
    CapabilityValue(AbstractObject* parent, std::int64_t value);
    CapabilityValue(AbstractObject* parent, std::string value);
    // A text literal is a text, not a boolean.
    CapabilityValue(AbstractObject* parent, const char* value) : CapabilityValue(parent, std::string(value)) {}

    bool Initialize() override;
    bool Finalize() override;

    Type TypeGet() const { return type_; }
    // BadCastException unless the type is BOOLEAN.
    bool BooleanGet() const;
    // The integer, or 0 or 1 for a boolean; BadCastException for a text.
    std::int64_t IntegerGet() const;
    // BadCastException unless the type is STRING.
    std::string StringGet() const;

    // The boolean becomes `value` and the integer 0 or 1.
    void Update(bool value);
    // The integer becomes `value` and the boolean whether it is above 0.
    void Update(std::int64_t value);
    void Update(std::string value);

private:
    Type type_;
    bool boolean_ = false;
    std::int64_t integer_ = 0;
    std::string text_;
};

// "Boolean", "Integer", "String", or "Unknown capability value type <n>".
std::ostream& operator<<(std::ostream& os, CapabilityValue::Type type);

}  // namespace API
