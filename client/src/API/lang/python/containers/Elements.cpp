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
        if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) return Status::Raised;
        PyErr_Clear();
        // Lone surrogates: the bytes that "surrogateescape" made them from, if any.
        PyObject* bytes = PyUnicode_AsEncodedString(object, "utf-8", "surrogateescape");
        if (!bytes) return Status::Raised;
        value.assign(PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes)));
        Py_DECREF(bytes);
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
        return Status::Raised;
    }
}

}  // namespace PythonBinding::Containers
