#include "Conversions.h"

namespace PythonBinding {

// Only real ints (bool included): floats and objects that merely convert to an
// int are refused.
Status intFromPython(PyObject* object, long long& value) {
    if (!PyLong_Check(object)) return Status::WrongType;
    int overflow = 0;
    value = PyLong_AsLongLongAndOverflow(object, &overflow);
    if (overflow != 0) return Status::Overflow;
    if (value == -1 && PyErr_Occurred()) return Status::Raised;
    return Status::Ok;
}

Status unsignedFromPython(PyObject* object, unsigned long long& value) {
    if (!PyLong_Check(object)) return Status::WrongType;
    value = PyLong_AsUnsignedLongLong(object);
    if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError)) return Status::Raised;
        PyErr_Clear();  // negative, or 2**64 and above
        return Status::Overflow;
    }
    return Status::Ok;
}

Status doubleFromPython(PyObject* object, double& value) {
    if (!PyFloat_Check(object) && !PyLong_Check(object)) return Status::WrongType;
    value = PyFloat_AsDouble(object);
    if (value == -1.0 && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError)) return Status::Raised;
        PyErr_Clear();
        return Status::Overflow;
    }
    return Status::Ok;
}

namespace {

// The UTF-8 bytes of a str, owned by the str. A str that has none (one holding
// lone surrogates) gives no text, like any other object that is no text: the
// argument's TypeError, not the interpreter's UnicodeEncodeError.
Status utf8FromPython(PyObject* object, const char*& data, Py_ssize_t& size) {
    if (!PyUnicode_Check(object)) return Status::WrongType;
    data = PyUnicode_AsUTF8AndSize(object, &size);
    if (data) return Status::Ok;
    if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) return Status::Raised;
    PyErr_Clear();
    return Status::WrongType;
}

}  // namespace

Status stringFromPython(PyObject* object, std::string& value) {
    const char* data = nullptr;
    Py_ssize_t size = 0;
    const Status status = utf8FromPython(object, data, size);
    if (status == Status::Ok) value.assign(data, static_cast<std::size_t>(size));
    return status;
}

// The text stays owned by the str, which the argument tuple keeps alive for the call.
Status charPointerFromPython(PyObject* object, const char*& value) {
    if (object == Py_None) {
        value = nullptr;
        return Status::Ok;
    }
    Py_ssize_t size = 0;
    return utf8FromPython(object, value, size);
}

PyObject* stringToPython(const char* data, std::size_t size) {
    return PyUnicode_DecodeUTF8(data, static_cast<Py_ssize_t>(size), "surrogateescape");
}

PyObject* charPointerToPython(const char* text) {
    if (!text) Py_RETURN_NONE;
    return stringToPython(text, std::char_traits<char>::length(text));
}

}  // namespace PythonBinding
