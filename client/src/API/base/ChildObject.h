// The owning handle of one child object.
//
// Taking a child runs its `Initialize`; when the last handle lets go, the
// child's `Finalize` runs and the child is deleted. Copies share the child;
// a moved-from handle is empty.
#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "flumen/api/Utils.h"
#include "flumen/logging/Logger.h"

namespace API {

template <class T>
class ChildObject {
public:
    // `child` is a newly created object, never null. When its `Initialize`
    // throws, the child is finalised and deleted and the error passes on.
    explicit ChildObject(T* child) : child_(child, &ChildObject::destroy) {
        try {
            child->Initialize();
        } catch (...) {
            child_.reset();
            throw;
        }
    }

    T* Get() const {
        if (!child_) throw std::runtime_error(TypeName() + ": value not set.");
        return child_.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // The deleter: finalises and deletes the child; never throws.
    static void destroy(T* child) noexcept {
        if (!child) return;
        try {
            FLUMEN_LOG(TRACE) << "Finalizing " << TypeName();
            child->Finalize();
        } catch (const std::exception& e) {
            try {
                FLUMEN_LOG(WARNING) << TypeName() << ": Caught " << API::Demangle(typeid(e).name()) << "("
                                    << e.what() << ") during finalize";
            } catch (...) {
            }
        } catch (...) {
            try {
                FLUMEN_LOG(ERROR) << TypeName() << ": Caught unknown exception during finalize.";
            } catch (...) {
            }
        }
        delete child;
    }

    // The handle's type as log lines and errors name it, for example
    // "API::ChildObject<API::FlumenPort>*".
    static std::string TypeName() { return API::Demangle(typeid(ChildObject*).name()); }

private:
    std::shared_ptr<T> child_;
};

}  // namespace API
