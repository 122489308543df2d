// The entry point of the extension module `_flumen`.
#include "runtime/Binding.h"

PyMODINIT_FUNC PyInit__flumen() { return PythonBinding::createModule("_flumen"); }
