// How one element of a value container crosses the boundary: integers of 64,
// 32 and 8 bits, and texts. (Object elements: ObjectList.h.)
//
// An element kind has `rank`, the suffix of its type text, `fromPython`,
// `matches` (the overload check of a sequence's element), `toPython` and
// `noneIsNullReference`: None given for an element argument selects the form
// and raises the ValueError of a null reference, instead of matching no form.
#pragma once

#include "ContainerArguments.h"

#include <string>
#include <type_traits>

namespace PythonBinding::Containers {

// An int within the element's range (a bool counts as an int, a float never);
// None is a wrong type.
template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct ElementKind<I> {
    static constexpr int rank = RankNumber;
    static constexpr const char* textSuffix = " const &";
    static constexpr bool noneIsNullReference = false;
    static Status fromPython(PyObject* object, I& value) { return ValueTraits<I>::fromPython(object, value); }
    static bool matches(PyObject* object) {
        I unused{};
        Status status = fromPython(object, unused);
        if (status == Status::Raised) PyErr_Clear();
        return status == Status::Ok;
    }
    static PyObject* toPython(I value) { return ValueTraits<I>::toPython(value); }
};

// A str, stored as its UTF-8 bytes; lone surrogates from undecodable bytes
// (as texts read back with "surrogateescape" hold) turn back into those
// bytes. None is a null reference, which an argument's overload check lets
// pass so that the chosen form raises its ValueError; bytes objects are refused.
Status textFromPython(PyObject* object, std::string& value);

template <>
struct ElementKind<std::string> {
    static constexpr int rank = RankString;
    static constexpr const char* textSuffix = " const &";
    static constexpr bool noneIsNullReference = true;
    static Status fromPython(PyObject* object, std::string& value) {
        if (object == Py_None) return Status::NullReference;
        return textFromPython(object, value);
    }
    // Any str matches; one that has no bytes raises when converted.
    static bool matches(PyObject* object) { return PyUnicode_Check(object); }
    static PyObject* toPython(const std::string& value) { return stringToPython(value.data(), value.size()); }
};

// Reads `object` as a Python sequence, handing each element in index order to
// `take` (which converts it); `reserve` first learns the length the sequence
// reports, within a bound. An object that is no sequence, or an element that
// does not convert, gives WrongType (a Python error raised by a conversion stays).
class SequenceReader {
public:
    virtual void reserve(std::size_t count) = 0;
    virtual Status take(PyObject* item) = 0;

protected:
    ~SequenceReader() = default;
};
Status readSequence(PyObject* object, SequenceReader& reader);

// Whether `object` is a sequence whose elements all pass `matches`; leaves no
// error. A dead element of a source list matches, so that converting it
// raises ReferenceError.
bool sequenceMatches(PyObject* object, bool (*matches)(const void* context, PyObject* item), const void* context);

// readSequence into `out`, each element converted by Kind.
template <class Kind, class Out>
Status sequenceFromPython(PyObject* object, Out& out) {
    struct Reader final : SequenceReader {
        explicit Reader(Out& into) : out(into) {}
        void reserve(std::size_t count) override { out.reserve(count); }
        Status take(PyObject* item) override {
            typename Out::value_type value{};
            Status status = Kind::fromPython(item, value);
            if (status == Status::Ok) out.push_back(std::move(value));
            return status;
        }
        Out& out;
    };
    out.clear();
    Reader reader(out);
    return readSequence(object, reader);
}

// Whether `object` is a sequence whose elements all match Kind; leaves no error.
template <class Kind>
bool sequenceMatches(PyObject* object) {
    return sequenceMatches(object, [](const void*, PyObject* item) { return Kind::matches(item); }, nullptr);
}

}  // namespace PythonBinding::Containers
