// How one element of a value container crosses the boundary: integers of 64,
// 32 and 8 bits, and texts. (Object elements: ObjectList.h.)
#pragma once

#include "ContainerArguments.h"

#include <string>
#include <type_traits>

namespace PythonBinding::Containers {

// An int within the element's range (a bool counts as an int, a float never);
// None is a wrong type.
template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct ElementKind<I> {
    static constexpr int rank = RankNumber;
    static constexpr const char* textSuffix = " const &";
    static Status fromPython(PyObject* object, I& value) { return ValueTraits<I>::fromPython(object, value); }
    static bool matches(PyObject* object) {
        I unused{};
        Status status = fromPython(object, unused);
        if (status == Status::Raised) PyErr_Clear();
        return status == Status::Ok;
    }
    static PyObject* toPython(I value) { return ValueTraits<I>::toPython(value); }
};

// A str, stored as its UTF-8 bytes; lone surrogates from undecodable bytes
// (as texts read back with "surrogateescape" hold) turn back into those
// bytes. None is a null reference; bytes objects are refused.
Status textFromPython(PyObject* object, std::string& value);

template <>
struct ElementKind<std::string> {
    static constexpr int rank = RankString;
    static constexpr const char* textSuffix = " const &";
    static Status fromPython(PyObject* object, std::string& value) {
        if (object == Py_None) return Status::NullReference;
        return textFromPython(object, value);
    }
    // Any str matches; one that has no bytes raises when converted.
    static bool matches(PyObject* object) { return PyUnicode_Check(object); }
    static PyObject* toPython(const std::string& value) { return stringToPython(value.data(), value.size()); }
};

// Reads `object` as a Python sequence into `out`, each element converted
// by Kind; an object that is no sequence, or an element that does not
// convert, gives WrongType (a Python error raised by a conversion stays).
template <class Kind, class Out>
Status sequenceFromPython(PyObject* object, Out& out) {
    if (!PySequence_Check(object)) return Status::WrongType;
    Py_ssize_t size = PySequence_Size(object);
    if (size < 0) {
        PyErr_Clear();
        return Status::WrongType;
    }
    out.clear();
    constexpr Py_ssize_t reserveLimit = 4096;  // the length a sequence reports is not a promise
    out.reserve(static_cast<std::size_t>(size < reserveLimit ? size : reserveLimit));
    for (Py_ssize_t index = 0; index < size; ++index) {
        PyObject* item = PySequence_GetItem(object, index);
        if (!item) return Status::Raised;
        typename Out::value_type value{};
        Status status = Kind::fromPython(item, value);
        Py_DECREF(item);
        if (status == Status::Raised) return status;
        if (status != Status::Ok) return Status::WrongType;
        out.push_back(std::move(value));
    }
    return Status::Ok;
}

// Whether `object` is a sequence whose elements all match Kind; leaves no error.
template <class Kind>
bool sequenceMatches(PyObject* object) {
    if (!PySequence_Check(object)) return false;
    Py_ssize_t size = PySequence_Size(object);
    if (size < 0) {
        PyErr_Clear();
        return false;
    }
    for (Py_ssize_t index = 0; index < size; ++index) {
        PyObject* item = PySequence_GetItem(object, index);
        if (!item) {
            // A dead element of a source list matches, so that converting it raises ReferenceError.
            bool dead = PyErr_ExceptionMatches(PyExc_ReferenceError);
            PyErr_Clear();
            if (dead) continue;
            return false;
        }
        bool matches = Kind::matches(item);
        Py_DECREF(item);
        if (!matches) return false;
    }
    return true;
}

}  // namespace PythonBinding::Containers
