/*
 * Sets the Python errors that entries raise when an argument does not convert, when the argument
 * count is wrong, or when an overloaded call matches no form. The count and overload helpers
 * return null so an entry can return their result directly.
 */
#include "ArgumentErrors.h"

namespace PythonBinding {

void raiseArgumentError(Status status, const char* entry, int position, const std::string& typeText) {
    PyObject* kind = PyExc_TypeError;
    const char* prefix = "";
    switch (status) {
        case Status::Ok:
        case Status::Raised:
            // Ok and Raised leave the error indicator as it is.
            return;
        case Status::WrongType:
            break;
        case Status::Overflow:
            kind = PyExc_OverflowError;
            break;
        case Status::NullReference:
            kind = PyExc_ValueError;
            prefix = "invalid null reference ";
            break;
        case Status::NotOwned:
            PyErr_Format(PyExc_ValueError,
                         "in method '%s', argument %d of type '%s': the object is not owned by Python, "
                         "so it was not destroyed",
                         entry, position, typeText.c_str());
            return;
    }
    // Overflow at argument 2 of entry X_f with type 'int' gives OverflowError "in method 'X_f',
    // argument 2 of type 'int'". NullReference puts its prefix in front.
    PyErr_Format(kind, "%sin method '%s', argument %d of type '%s'", prefix, entry, position, typeText.c_str());
}

PyObject* raiseArgumentCountError(const char* entry, Py_ssize_t expected, PyObject* const* args, Py_ssize_t count) {
    constexpr Py_ssize_t parserLimit = 8;
    // Eight is as many targets as the call below passes, so only counts up to eight get the
    // parser's own message.
    if (expected <= parserLimit) {
        // The parser's own text: it checks the count before it stores
        // anything, so the targets just have to exist.
        PyObject* tuple = PyTuple_New(count);
        if (!tuple) return nullptr;
        // PyTuple_SET_ITEM steals a reference, hence the new one. The Py_DECREF below releases
        // these references along with the tuple.
        for (Py_ssize_t index = 0; index < count; ++index) PyTuple_SET_ITEM(tuple, index, Py_NewRef(args[index]));
        // Expected 2 for entry f gives "OO:f", so the parser's message names f.
        std::string format = std::string(static_cast<std::size_t>(expected), 'O') + ":" + entry;
        PyObject* unused[parserLimit] = {};
        int parsed = PyArg_ParseTuple(tuple, format.c_str(), &unused[0], &unused[1], &unused[2], &unused[3],
                                      &unused[4], &unused[5], &unused[6], &unused[7]);
        Py_DECREF(tuple);
        // If the count matches, the parser succeeds and the generic TypeError below is set
        // instead.
        if (!parsed) return nullptr;
    }
    PyErr_Format(PyExc_TypeError, "%s() takes exactly %zd arguments (%zd given)", entry, expected, count);
    return nullptr;
}

PyObject* raiseOverloadError(const char* entry, const std::vector<std::string>& prototypes) {
    std::string text = std::string("Wrong number or type of arguments for overloaded function '") + entry +
                       "'.\n  Possible C/C++ prototypes are:\n";
    for (const std::string& prototype : prototypes) text += "    " + prototype + "\n";
    PyErr_SetString(PyExc_NotImplementedError, text.c_str());
    return nullptr;
}

}  // namespace PythonBinding
