// The wrapper that `InstanceMethod_New` returns: binds a module function to
// instances when read through a class, like the interpreter's instance-method
// wrapper, but flagged as a method descriptor so that a call `obj.Method()`
// reaches the function directly, without making a bound method first.
#pragma once

#include "PythonApi.h"

namespace PythonBinding {

bool initInstanceMethods();

// A new wrapper of `callable`.
PyObject* newInstanceMethod(PyObject* callable);

}  // namespace PythonBinding
