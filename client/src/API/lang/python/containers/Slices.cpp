/*
 * Turns an index, a slice object or an i..j range into positions of a sequence of known size, and
 * sets the Python error when the choice is invalid.
 */
#include "Slices.h"

#include <algorithm>

namespace PythonBinding::Containers {

bool readSlice(PyObject* slice, SliceBounds& bounds) {
    return PySlice_Unpack(slice, &bounds.start, &bounds.stop, &bounds.step) == 0;
}

Selection selectSlice(SliceBounds bounds, std::size_t size) {
    auto [start, stop, step] = bounds;
    Py_ssize_t count = PySlice_AdjustIndices(static_cast<Py_ssize_t>(size), &start, &stop, step);
    // Stop may not come before start. For size 5 the slice 3:1 gives 3..3, an empty range where an
    // assignment inserts.
    if (step > 0 && stop < start) stop = start;
    if (step < 0 && start < stop) start = stop;
    return {start, stop, step, count};
}

Selection selectRange(std::int64_t i, std::int64_t j, std::size_t size) {
    auto clamp = [size](std::int64_t bound) -> Py_ssize_t {
        if (bound < 0) return 0;
        return static_cast<std::uint64_t>(bound) > size ? static_cast<Py_ssize_t>(size) : static_cast<Py_ssize_t>(bound);
    };
    Py_ssize_t start = clamp(i);
    // The same rule applies here: i 4, j 2 and size 3 give 3..3 with count 0.
    Py_ssize_t stop = std::max(start, clamp(j));
    return {start, stop, 1, stop - start};
}

bool resolveIndex(std::int64_t index, std::size_t size, std::size_t& position) {
    auto n = static_cast<std::int64_t>(size);
    // For size 3, -1 resolves to 2, while -4 becomes -1 and fails.
    if (index < 0) index += n;
    if (index < 0 || index >= n) {
        PyErr_SetString(PyExc_IndexError, "index out of range");
        return false;
    }
    position = static_cast<std::size_t>(index);
    return true;
}

void raiseExtendedSliceSize(std::size_t given, std::size_t selected) {
    PyErr_Format(PyExc_ValueError, "attempt to assign sequence of size %zu to extended slice of size %zu", given,
                 selected);
}

}  // namespace PythonBinding::Containers
