// What nearly every file of the binding includes, parsed once for all of them.
#pragma once

#include <Python.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "flumen/api/FlumenObject.h"
#include "containers/Containers.h"
#include "runtime/Binding.h"
