// What a language binding attaches to an API object that it handed out, as a
// test plays it: it says whether the binding's own objects still refer to the
// API object, and hears when the API object dies.
#pragma once

#include "flumen/api/WithBackReference.h"

namespace Corvane::Testing {

class BindingReferrer : public API::WithBackReference::AbstractBackReference {
public:
    void ObjectDestroyed(API::WithBackReference&) override { objectDestroyed = true; }
    bool HasReferrers() const override { return referred; }

    bool referred = true;
    bool objectDestroyed = false;
};

}  // namespace Corvane::Testing
