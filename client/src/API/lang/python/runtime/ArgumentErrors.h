// The outcome of converting one argument, and the Python errors that entries
// raise for arguments that do not convert.
#pragma once

#include "PythonApi.h"

#include <string>
#include <vector>

namespace PythonBinding {

enum class Status : unsigned char {
    Ok,
    WrongType,      // TypeError
    Overflow,       // OverflowError
    NullReference,  // ValueError: None where a reference is needed
    NotOwned,       // ValueError: a destructor given an object that Python does not own
    Raised,         // the Python error is already set
};

// Sets the error for argument `position` (counted from 1, the object first) of
// `entry`, whose declared type reads `typeText`. Does nothing for Raised.
void raiseArgumentError(Status status, const char* entry, int position, const std::string& typeText);

// Sets the argument parser's own error for a call of `entry` with the wrong
// number of positional arguments; returns null.
PyObject* raiseArgumentCountError(const char* entry, Py_ssize_t expected, PyObject* const* args, Py_ssize_t count);

// Sets NotImplementedError listing the prototypes of an overloaded entry.
PyObject* raiseOverloadError(const char* entry, const std::vector<std::string>& prototypes);

}  // namespace PythonBinding
