// Which positions an index, a slice or a range selects in a sequence of n
// elements, with the errors of the sequence entries.
#pragma once

#include "runtime/PythonApi.h"

#include <cstddef>
#include <cstdint>

namespace PythonBinding::Containers {

// Positions start, start + step, ... (count of them). For step 1 the range
// start..stop is what an assignment replaces; it may be empty.
struct Selection {
    Py_ssize_t start = 0;
    Py_ssize_t stop = 0;
    Py_ssize_t step = 1;
    Py_ssize_t count = 0;
    std::size_t at(Py_ssize_t k) const { return static_cast<std::size_t>(start + k * step); }
};

// A slice object's bounds as it gives them, before a sequence's length
// clamps them. They are read while an entry converts its arguments, since
// reading them runs the bounds' __index__.
struct SliceBounds {
    Py_ssize_t start = 0;
    Py_ssize_t stop = 0;
    Py_ssize_t step = 1;
};

// False, with the error set, for a step of 0 (ValueError "slice step cannot
// be zero") or bounds that are not ints or None (TypeError).
bool readSlice(PyObject* slice, SliceBounds& bounds);

// The positions of a slice as Python's own sequences read it: negative
// bounds count from the end once, then everything is clamped into the sequence.
Selection selectSlice(SliceBounds bounds, std::size_t size);

// The range i..j of the range entries, step 1: the bounds are clamped into
// 0..size as they are (a negative bound acts as 0, not from the end).
Selection selectRange(std::int64_t i, std::int64_t j, std::size_t size);

// Position i when 0 <= i < size, size + i when -size <= i < 0; otherwise
// false with IndexError "index out of range".
bool resolveIndex(std::int64_t index, std::size_t size, std::size_t& position);

// ValueError "attempt to assign sequence of size <given> to extended slice of size <selected>".
void raiseExtendedSliceSize(std::size_t given, std::size_t selected);

}  // namespace PythonBinding::Containers
