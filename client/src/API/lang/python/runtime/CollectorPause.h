// Keeps the collector of cyclic garbage from running while native state is
// read and turned into Python objects.
//
// Making a Python object that the collector tracks (a tuple, a list, a proxy
// instance) may start a collection, which runs the finalizers and weak
// reference callbacks of the garbage it finds: Python code that may use the
// API and so change or destroy the very list, map or objects being read.
// While paused, the collector only counts: what it would have collected waits
// for its next collection after the pause. A pause inside a pause, or one
// begun while the program has disabled the collector itself, changes nothing.
#pragma once

#include "PythonApi.h"

namespace PythonBinding {

class CollectorPause {
public:
    // `wanted` false: no pause (for callers that decide at compile time).
    explicit CollectorPause(bool wanted = true) noexcept : resume_(wanted && PyGC_Disable() != 0) {}
    ~CollectorPause() {
        if (resume_) PyGC_Enable();
    }
    CollectorPause(const CollectorPause&) = delete;
    CollectorPause& operator=(const CollectorPause&) = delete;

private:
    bool resume_;  // the collector was enabled when the pause began
};

}  // namespace PythonBinding
