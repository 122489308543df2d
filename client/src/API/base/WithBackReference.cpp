#include "flumen/api/WithBackReference.h"

#include <stdexcept>

namespace API {

WithBackReference::~WithBackReference() {
    if (AbstractBackReference* backReference = backReference_.get()) {
        try {
            backReference->ObjectDestroyed(*this);
        } catch (...) {
            // A destructor must not throw; the binding has been told all it can be.
        }
    }
    // The back reference may have been destroyed or reset during the call.
    backReference_.reset(nullptr);
}

void WithBackReference::SetBackReference(AbstractBackReference* backReference) {
    backReference_.reset(backReference);
}

bool WithBackReference::HasBackReference() const { return !backReference_.isNull(); }

bool WithBackReference::IsLetGoByBinding() const {
    const AbstractBackReference* backReference = backReference_.get();
    return backReference && !backReference->HasReferrers();
}

WithBackReference::AbstractBackReference& WithBackReference::GetAbstractBackReference() {
    if (backReference_.isNull()) throw std::logic_error("Proxy Subject is null.");
    return *backReference_.get();
}

const WithBackReference::AbstractBackReference& WithBackReference::GetAbstractBackReference() const {
    if (backReference_.isNull()) throw std::logic_error("Proxy Subject is null.");
    return *backReference_.get();
}

}  // namespace API
