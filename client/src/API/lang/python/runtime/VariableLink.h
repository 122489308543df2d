// The read-only variable object `cvar`: attributes backed by native getters.
#pragma once

#include "PythonApi.h"

namespace PythonBinding {

using VariableGetter = PyObject* (*)();
using VariableSetter = int (*)(PyObject*);  // null: read-only

// The module's one variable object (a new reference), made on first use.
PyObject* variableLink();

// Links a variable at the head of the list, so the list (and the object's
// string form) ends up in the reverse of the linking order.
bool linkVariable(const char* name, VariableGetter getter, VariableSetter setter);

}  // namespace PythonBinding
