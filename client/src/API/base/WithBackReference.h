// The slot in which a language binding keeps the link from an API object to
// its own object for it, so that the binding learns when the API object dies.
#pragma once

#include "flumen/api/Proxy.h"

namespace API {

class WithBackReference {
public:
    // Implemented by a language binding: one object per API object that the
    // binding has handed out. It is told when that API object is destroyed;
    // destroying it first simply empties the slot.
    class AbstractBackReference : public proxy::Proxiable<AbstractBackReference> {
    public:
        virtual ~AbstractBackReference() = default;
        // Called from the destructor of the API object: only its address may be
        // used; the derived parts of the object are already gone. Should not
        // throw; an exception is swallowed.
        virtual void ObjectDestroyed(WithBackReference& object) = 0;
        // Whether objects of the binding still refer to the API object, so
        // that a caller can still reach it through them. A binding that
        // cannot tell keeps this default.
        virtual bool HasReferrers() const { return true; }
    };

    WithBackReference() = default;
    WithBackReference(const WithBackReference&) = delete;
    WithBackReference& operator=(const WithBackReference&) = delete;
    virtual ~WithBackReference();

    // Null empties the slot.
    void SetBackReference(AbstractBackReference* backReference);
    // True while a back reference is set and still alive.
    bool HasBackReference() const;
    // True once a binding has taken the object (it set a back reference,
    // which it does when it hands the object out) and no longer refers to
    // it (AbstractBackReference::HasReferrers): no caller can reach it
    // through the binding any more. False for an object that no binding
    // took, which a native caller may still hold.
    bool IsLetGoByBinding() const;
    // Throws std::logic_error("Proxy Subject is null.") when none is set.
    AbstractBackReference& GetAbstractBackReference();
    const AbstractBackReference& GetAbstractBackReference() const;

private:
    proxy::Proxy<AbstractBackReference> backReference_;
};

}  // namespace API
