// The link between an API object and the Python objects that refer to it.
//
// The binding fills the back-reference slot of an API object the first time
// it hands that object to Python. When the API object dies, its slot tells
// the back reference, which marks every Python object of it dead (any later
// use raises ReferenceError) and deletes itself. An API object with a back
// reference is one that Python took; once no Python object of it lives
// (HasReferrers), Python let go of it, and an owner that keeps an object only
// for its holders may release it (HandedOutObjects). Each Python object also
// remembers the API object's serial number, so that it never stands for an
// object that later took the same address.
#pragma once

#include "flumen/api/FlumenObject.h"
#include "runtime/BackReference.h"

#include <cstdint>

namespace PythonBinding {

class ApiBackReference final : public API::WithBackReference::AbstractBackReference, public BackReference {
public:
    void ObjectDestroyed(API::WithBackReference& object) override;
    bool HasReferrers() const override { return HasPythonObjects(); }
};

// The back reference of `object`, attached on first use. The hook of the
// binding's `AbstractObject` class, and with it of every API class.
BackReference& apiBackReferenceOf(API::AbstractObject& object);

// The serial of the API object alive at `object`'s address, 0 when none is;
// reads nothing of the object. The liveness hook of `AbstractObject`.
std::uint64_t apiLiveSerialOf(const API::AbstractObject* object);

}  // namespace PythonBinding
