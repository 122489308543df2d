// A container that an operation returns by reference, such as the bytes of a
// captured frame: Python gets a non-owning container object that reads and
// changes the owner's own data. The view dies with its owner: once the owner
// is destroyed, every use of the view raises ReferenceError. So the owner's
// class needs a back reference (every API class has one).
//
//   .method<"CapturedFrame_BufferGet", &containerView<&API::CapturedFrame::BufferGet>>()
#pragma once

#include "ContainerType.h"
#include "runtime/BackReferenceLinks.h"

#include <stdexcept>
#include <type_traits>

namespace PythonBinding::Containers {

template <class C>
struct View {
    using OwnParam = void;
    C* container;
    BackReference* owner;
};

template <class Getter>
struct ViewGetter;

template <class R, class Owner>
struct ViewGetter<R& (Owner::*)()> {
    using Container = std::remove_const_t<R>;
    using Object = Owner;
};
template <class R, class Owner>
struct ViewGetter<R& (Owner::*)() const> {
    using Container = std::remove_const_t<R>;
    using Object = const Owner;
};

// Binds a member function that returns a container by reference.
template <auto Getter>
View<typename ViewGetter<decltype(Getter)>::Container> containerView(typename ViewGetter<decltype(Getter)>::Object* owner) {
    using Owner = std::remove_const_t<typename ViewGetter<decltype(Getter)>::Object>;
    using Container = typename ViewGetter<decltype(Getter)>::Container;
    auto& container = (owner->*Getter)();
    BackReference* backReference =
        typeRecordOf<Owner>().backReferenceOf(const_cast<void*>(static_cast<const void*>(owner)));
    if (!backReference) throw std::logic_error("a container view needs an owner with a back reference");
    return {const_cast<Container*>(&container), backReference};
}

// A non-owning container object that dies with the owner's back reference.
PyObject* wrapView(void* address, TypeRecord& type, BackReference& owner);

}  // namespace PythonBinding::Containers

namespace PythonBinding {

template <class C>
struct Result<Containers::View<C>> {
    static PyObject* toPython(Containers::View<C> view) {
        return Containers::wrapView(view.container, typeRecordOf<C>(), *view.owner);
    }
};

}  // namespace PythonBinding
