// The interpreter's C API, included the same way everywhere in the binding.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>
