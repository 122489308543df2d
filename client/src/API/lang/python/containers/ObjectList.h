// Object lists: std::vector of plain pointers to API objects of one class.
// A list never owns, frees, changes or keeps alive the objects it holds.
//
// A new object list is one line in the binding file of its subsystem:
//
//   objectList<"StreamList", API::Stream, Empty, Size>(module);
//
// Elements are given to Python as objects of the element class (whatever
// their own class) and taken from Python as objects of that class or of a
// class derived from it, or None for a null element. An element whose API
// object has died raises ReferenceError when read, and a list that holds one
// is refused with ReferenceError by every operation that takes the list, so a
// dead object never reaches the API.
#pragma once

#include "Sequence.h"

#include "API/base/InstanceCounter.h"

#include <string>
#include <vector>

namespace PythonBinding::Containers {

// Whether the API object at `element` is alive. Only the address is used:
// CountedInstance is not a virtual base, so the conversion to it is an
// offset and reads nothing of an object that may be gone.
template <class E>
bool isLive(const E* element) {
    static_assert(requires(API::CountedInstance* counted) { static_cast<E*>(counted); },
                  "list elements are API objects, with CountedInstance as a non-virtual base");
    return API::IsLiveInstance(static_cast<const API::CountedInstance*>(element));
}

// The name by which errors refer to the element class: its Python class when registered.
std::string elementClassName(const TypeRecord& type);

// ReferenceError "the <Class> object has been destroyed".
void raiseDeadElement(const TypeRecord& type);

template <class E>
struct ElementKind<E*> {
    static constexpr int rank = RankObject;
    static constexpr const char* textSuffix = "";
    static Status fromPython(PyObject* object, E*& element) {
        void* address = nullptr;
        Status status = convertPointer(object, typeRecordOf<E>(), address);
        element = static_cast<E*>(address);
        if (status == Status::Ok && element && !isLive(element)) {
            raiseDeadElement(typeRecordOf<E>());
            return Status::Raised;
        }
        return status;
    }
    // A dead object matches: the form is chosen and its conversion raises ReferenceError.
    static bool matches(PyObject* object) {
        E* unused = nullptr;
        Status status = fromPython(object, unused);
        if (status == Status::Raised) PyErr_Clear();
        return status == Status::Ok || status == Status::Raised;
    }
    static PyObject* toPython(E* element) {
        if (element && !isLive(element)) {
            raiseDeadElement(typeRecordOf<E>());
            return nullptr;
        }
        return wrapObject(element, typeRecordOf<E>(), false);
    }
};

// The argument check of an object list: every element alive.
template <class E>
bool checkElementsAlive(void* address, bool mayChange) {
    for (const E* element : *static_cast<std::vector<E*>*>(address)) {
        if (element && !isLive(element)) {
            raiseDeadElement(typeRecordOf<E>());
            return false;
        }
    }
    return noteArgument(address, mayChange);
}

// Remembers that the list `listName` needs the class of `element`; module
// initialisation fails when that class was never declared.
void requireElementClass(const char* listName, TypeRecord& element);

// Declares the object list `Name` of elements `E` (the type text is
// "std::vector< API::Stream * >") with the optional entries `Extras`.
template <FixedString Name, class E, class... Extras>
ClassBuilder<std::vector<E*>> objectList(Module& module) {
    using C = std::vector<E*>;
    std::string text = "std::vector< " + demangle(typeid(E).name()) + " * >";
    ClassBuilder<C> builder = declareSequence<Name, C, Extras...>(module, text, text);
    typeRecordOf<C>().argumentCheck = &checkElementsAlive<E>;
    requireElementClass(Name.value, typeRecordOf<E>());
    return builder;
}

}  // namespace PythonBinding::Containers
