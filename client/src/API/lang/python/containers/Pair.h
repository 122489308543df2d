// The pair type: two signed 64-bit fields, `first` and `second`. Not a
// sequence: it has no length, indexing or iteration.
#pragma once

#include "ContainerType.h"
#include "Elements.h"

#include <utility>

namespace PythonBinding::Containers {

// A 2-tuple, or any sequence of exactly two elements that convert.
template <class A, class B>
struct ContainerTraits<std::pair<A, B>> {
    using P = std::pair<A, B>;
    // Conversion and matching share `read`, so a value that matches is one that converts.
    static Status fromSequence(PyObject* object, P& out) { return read(object, out); }
    static bool matchesSequence(PyObject* object) {
        P unused{};
        // Only Ok counts as a match here, so a field that raises fails the check; the error is
        // cleared.
        Status status = read(object, unused);
        if (status == Status::Raised) PyErr_Clear();
        return status == Status::Ok;
    }

private:
    static Status read(PyObject* object, P& out) {
        // Example: (1, 2, 3) and a non-sequence both give WrongType. A size of -1 means the length
        // query raised, and that error is cleared before returning WrongType.
        if (!PySequence_Check(object)) return Status::WrongType;
        Py_ssize_t size = PySequence_Size(object);
        if (size != 2) {
            if (size < 0) PyErr_Clear();
            return Status::WrongType;
        }
        Status status = field<A>(object, 0, out.first);
        // The second field is read only when the first converted with Ok.
        return status == Status::Ok ? field<B>(object, 1, out.second) : status;
    }

    template <class F>
    static Status field(PyObject* object, Py_ssize_t index, F& value) {
        // PySequence_GetItem returns a new reference, which is released after conversion. Statuses
        // other than Ok and Raised all become WrongType.
        PyObject* item = PySequence_GetItem(object, index);
        if (!item) return Status::Raised;
        Status status = ElementKind<F>::fromPython(item, value);
        Py_DECREF(item);
        return status == Status::Raised || status == Status::Ok ? status : Status::WrongType;
    }
};

template <class P>
struct PairEntries {
    using A = typename P::first_type;
    using B = typename P::second_type;

    static A first(ConstSelf<P> self) { return self->first; }
    static B second(ConstSelf<P> self) { return self->second; }
    static void firstSet(Self<P> self, A value) { self->first = value; }
    static void secondSet(Self<P> self, B value) { self->second = value; }

    // Value-initialization gives both fields 0.
    static NewObject<P> makeZero() { return {new P()}; }
    static NewObject<P> makeFrom(A first, B second) { return {new P(first, second)}; }
    static NewObject<P> makeCopy(const Source<P>& source) { return {new P(source.get())}; }
};

// Declares the pair class `Name` over P, with the properties `first` and
// `second`; `FieldText` is the type text of a field in error messages.
template <FixedString Name, class P, FixedString FieldText>
ClassBuilder<P> declarePair(Module& module, std::string typeText, std::string memberText) {
    using S = PairEntries<P>;
    prepareContainerType<P>(std::move(typeText), std::move(memberText));
    ClassBuilder<P> builder = module.cls<P>(Name.value);
    // Three constructor forms: no argument, the two fields, or a copy of a Source pair.
    builder
        .template overloadedConstructor<entry<"new_", Name>(), ContainerForm<&S::makeZero, "pair">,
                                        ContainerForm<&S::makeFrom, "pair", Texts<FieldText, FieldText>>,
                                        ContainerForm<&S::makeCopy, "pair">>()
        .template method<entry<Name, "_first_set">(), &S::firstSet, Texts<"", FieldText>>()
        .template method<entry<Name, "_first_get">(), &S::first>()
        .template method<entry<Name, "_second_set">(), &S::secondSet, Texts<"", FieldText>>()
        .template method<entry<Name, "_second_get">(), &S::second>()
        .template destructor<entry<"delete_", Name>()>()
        .property("first", (std::string(Name.value) + "_first_get").c_str(),
                  (std::string(Name.value) + "_first_set").c_str())
        .property("second", (std::string(Name.value) + "_second_get").c_str(),
                  (std::string(Name.value) + "_second_set").c_str());
    return builder;
}

}  // namespace PythonBinding::Containers
