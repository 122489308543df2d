// One capability of a port or a wireless endpoint: its id and name, its
// description, the software version that added it, and its value. Its owner
// makes it from what the server reported; it never talks to the server.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "flumen/api/CapabilityValue.h"
#include "flumen/api/ChildObject.h"
#include "flumen/communication/Capabilities.h"
#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class Capability : public AbstractObject, public proxy::Proxiable<Capability> {
public:
    using Type = Corvane::Communication::CapabilityType;

    Capability(AbstractObject* parent, const Corvane::Communication::BooleanCapability& capability);
    Capability(AbstractObject* parent, const Corvane::Communication::IntegerCapability& capability);
    Capability(AbstractObject* parent, const Corvane::Communication::TextCapability& capability);
    // An integer capability of the other 64-bit integer spelling (long long or long).
    template <std::signed_integral I>
        requires(sizeof(I) == sizeof(std::int64_t) && !std::is_same_v<I, std::int64_t>)
    Capability(AbstractObject* parent, const Corvane::Communication::Capability<I>& capability)
        : Capability(parent, Corvane::Communication::IntegerCapability(capability.type, capability.value,
                                                                       capability.version)) {
        description_ = capability.description;
    }

    bool Initialize() override;
    bool Finalize() override;

    // The id's name ("UNKNOWN" for an id outside the table).
    std::string NameGet() const { return name_; }
    std::string CapabilityDescriptionGet() const { return description_; }
    std::string VersionAddedGet() const { return version_; }
    Type TypeGet() const { return type_; }
    // The capability keeps owning its value.
    CapabilityValue& ValueGet() const;

    // A newer report of the same capability: description, version and value
    // change; the id, the name and the value's type stay.
    void Update(const Corvane::Communication::BooleanCapability& capability);
    void Update(const Corvane::Communication::IntegerCapability& capability);
    void Update(const Corvane::Communication::TextCapability& capability);

private:
    Capability(AbstractObject* parent, const Corvane::Communication::BaseCapability& capability);

    Type type_;
    std::string name_;
    std::string description_;
    std::string version_;
    std::optional<ChildObject<CapabilityValue>> value_;
};

}  // namespace API
