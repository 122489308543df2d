#include "ApiBackReference.h"

#include <memory>
#include <stdexcept>

namespace PythonBinding {

void ApiBackReference::ObjectDestroyed(API::WithBackReference&) {
    // Only the address of the object is left; the Python objects never touch it again.
    NativeObjectDestroyed();
    delete this;
}

BackReference& apiBackReferenceOf(API::AbstractObject& object) {
    if (object.HasBackReference()) {
        // The binding is the only user of the slot, so what it holds is ours.
        auto* backReference = dynamic_cast<ApiBackReference*>(&object.GetAbstractBackReference());
        if (!backReference) throw std::logic_error("the back reference of an API object belongs to another binding");
        return *backReference;
    }
    auto backReference = std::make_unique<ApiBackReference>();
    object.SetBackReference(backReference.get());
    return *backReference.release();
}

std::uint64_t apiLiveSerialOf(const API::AbstractObject* object) { return API::LiveInstanceSerial(object); }

}  // namespace PythonBinding
