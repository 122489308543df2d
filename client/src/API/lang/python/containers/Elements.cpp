/*
 * Converts Python values for value containers: a str into its UTF-8 bytes, a sequence element by
 * element through a SequenceReader, and an overload check of a sequence's elements that leaves no
 * error set.
 */
#include "Elements.h"

namespace PythonBinding::Containers {

Status textFromPython(PyObject* object, std::string& value) {
    if (!PyUnicode_Check(object)) return Status::WrongType;
    try {
        Py_ssize_t size = 0;
        if (const char* data = PyUnicode_AsUTF8AndSize(object, &size)) {
            value.assign(data, static_cast<std::size_t>(size));
            return Status::Ok;
        }
        // Only an encoding failure, such as a lone surrogate, takes the fallback; any other error
        // stays raised.
        if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) return Status::Raised;
        PyErr_Clear();
        // Lone surrogates: the bytes that "surrogateescape" made them from, if any.
        PyObject* bytes = PyUnicode_AsEncodedString(object, "utf-8", "surrogateescape");
        if (!bytes) return Status::Raised;
        value.assign(PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes)));
        Py_DECREF(bytes);
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        // value.assign may throw bad_alloc, which must not cross into Python, so it becomes
        // MemoryError.
        PyErr_NoMemory();
        return Status::Raised;
    }
}

Status readSequence(PyObject* object, SequenceReader& reader) {
    if (!PySequence_Check(object)) return Status::WrongType;
    Py_ssize_t size = PySequence_Size(object);
    // A failing length, e.g. from a __len__ that raises, counts as a wrong type and its error is
    // cleared.
    if (size < 0) {
        PyErr_Clear();
        return Status::WrongType;
    }
    constexpr Py_ssize_t reserveLimit = 4096;  // the length a sequence reports is not a promise
    // A reported length of 1,000,000 reserves only 4096 slots; the container still grows as
    // elements arrive.
    reader.reserve(static_cast<std::size_t>(size < reserveLimit ? size : reserveLimit));
    for (Py_ssize_t index = 0; index < size; ++index) {
        PyObject* item = PySequence_GetItem(object, index);
        if (!item) return Status::Raised;
        Status status = reader.take(item);
        Py_DECREF(item);
        if (status == Status::Raised) return status;
        // NullReference and any other failed status both become WrongType, so the caller can try
        // another overload.
        if (status != Status::Ok) return Status::WrongType;
    }
    return Status::Ok;
}

bool sequenceMatches(PyObject* object, bool (*matches)(const void* context, PyObject* item), const void* context) {
    if (!PySequence_Check(object)) return false;
    Py_ssize_t size = PySequence_Size(object);
    if (size < 0) {
        PyErr_Clear();
        return false;
    }
    for (Py_ssize_t index = 0; index < size; ++index) {
        PyObject* item = PySequence_GetItem(object, index);
        if (!item) {
            // A ReferenceError for an element is skipped so that the element matches; converting
            // it later raises the error again.
            bool dead = PyErr_ExceptionMatches(PyExc_ReferenceError);
            PyErr_Clear();
            if (dead) continue;
            return false;
        }
        bool matched = matches(context, item);
        Py_DECREF(item);
        if (!matched) return false;
    }
    return true;
}

}  // namespace PythonBinding::Containers
