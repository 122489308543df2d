// Conversions between Python values and the parameters and results of native
// operations, as traits per C++ type.
//
// Two families:
// - value types (ValueTraits<V>): bool, integers, enumerations, floating
//   point, std::string; they travel as Python values. A new value type gets a
//   specialisation of ValueTraits with `rank`, `text()`, `fromPython` and
//   `toPython`.
// - wrapped types: every other class; they travel as pointer objects, through
//   the table of wrapped types, by pointer, reference or value.
// Param<P> and Result<R> build the parameter and result forms on top of them.
#pragma once

#include "ArgumentErrors.h"
#include "PointerObject.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace PythonBinding {

// Overloaded entries try their forms by the kind of parameter at the first
// position where two forms differ: objects, then integers, then strings.
enum Rank : int { RankObject = 0, RankNumber = 1, RankString = 2 };

// Non-template helpers.
Status intFromPython(PyObject* object, long long& value);
Status unsignedFromPython(PyObject* object, unsigned long long& value);
Status doubleFromPython(PyObject* object, double& value);
Status stringFromPython(PyObject* object, std::string& value);
Status charPointerFromPython(PyObject* object, const char*& value);
PyObject* stringToPython(const char* data, std::size_t size);
PyObject* charPointerToPython(const char* text);

template <class V, class = void>
struct ValueTraits;  // undefined: not a value type

template <class V>
concept IsValueType = requires { ValueTraits<V>::rank; };

// A type that declares `using OwnParam = void;` brings its own Param
// specialisation (the argument kinds of the container entries).
template <class T>
concept HasOwnParam = requires { typename T::OwnParam; };

template <class W>
concept IsWrappedType = std::is_class_v<W> && !IsValueType<W> && !HasOwnParam<W>;

template <>
struct ValueTraits<bool> {
    static constexpr int rank = RankNumber;
    static std::string text() { return "bool"; }
    static Status fromPython(PyObject* object, bool& value) {
        if (!PyBool_Check(object)) return Status::WrongType;  // an int is refused
        value = object == Py_True;
        return Status::Ok;
    }
    static PyObject* toPython(bool value) { return PyBool_FromLong(value); }
};

// The type text of an integer by its size and sign, the same for long and long long.
template <class I>
std::string integerText() {
    if constexpr (std::is_signed_v<I>) {
        if constexpr (sizeof(I) == 8) return "int64_t";
        else if constexpr (sizeof(I) == 4) return "int";
        else if constexpr (sizeof(I) == 2) return "short";
        else return "signed char";
    } else {
        if constexpr (sizeof(I) == 8) return "size_t";
        else if constexpr (sizeof(I) == 4) return "u_int32";
        else if constexpr (sizeof(I) == 2) return "unsigned short";
        else return "unsigned char";
    }
}

template <class I>
struct ValueTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr int rank = RankNumber;
    static std::string text() { return integerText<I>(); }
    static Status fromPython(PyObject* object, I& value) {
        if constexpr (std::is_signed_v<I>) {
            long long wide;
            Status status = intFromPython(object, wide);
            if (status != Status::Ok) return status;
            if (wide < std::numeric_limits<I>::min() || wide > std::numeric_limits<I>::max()) return Status::Overflow;
            value = static_cast<I>(wide);
        } else {
            unsigned long long wide;
            Status status = unsignedFromPython(object, wide);
            if (status != Status::Ok) return status;
            if (wide > std::numeric_limits<I>::max()) return Status::Overflow;
            value = static_cast<I>(wide);
        }
        return Status::Ok;
    }
    static PyObject* toPython(I value) {
        if constexpr (std::is_signed_v<I>) return PyLong_FromLongLong(value);
        else return PyLong_FromUnsignedLongLong(value);
    }
};

// Enumerations are ints within the range of int, and of their storage when
// that is narrower (a one-byte enumeration refuses 256 instead of wrapping it);
// values are not checked against the members.
template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr int rank = RankNumber;
    static std::string text() { return demangle(typeid(E).name()); }
    static Status fromPython(PyObject* object, E& value) {
        using Storage = std::underlying_type_t<E>;
        int number;
        Status status = ValueTraits<int>::fromPython(object, number);
        if (status != Status::Ok) return status;
        if constexpr (sizeof(Storage) < sizeof(int)) {
            if (number < std::numeric_limits<Storage>::min() || number > std::numeric_limits<Storage>::max())
                return Status::Overflow;
        }
        value = static_cast<E>(number);
        return status;
    }
    static PyObject* toPython(E value) { return PyLong_FromLongLong(static_cast<long long>(value)); }
};

template <class F>
struct ValueTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr int rank = RankNumber;
    static std::string text() { return sizeof(F) == sizeof(float) ? "float" : "double"; }
    static Status fromPython(PyObject* object, F& value) {
        double wide;
        Status status = doubleFromPython(object, wide);
        if (status == Status::Ok) value = static_cast<F>(wide);
        return status;
    }
    static PyObject* toPython(F value) { return PyFloat_FromDouble(value); }
};

template <>
struct ValueTraits<std::string> {
    static constexpr int rank = RankString;
    static std::string text() { return "std::string"; }
    static Status fromPython(PyObject* object, std::string& value) { return stringFromPython(object, value); }
    static PyObject* toPython(const std::string& value) { return stringToPython(value.data(), value.size()); }
};

// ---- Parameters -------------------------------------------------------------
// Param<P> converts one argument for a parameter declared as P: `Holder` keeps
// the converted value (and any temporary) until the call returns, `get` hands
// it to the operation, `check` is the test of overload selection (keeps nothing,
// leaves no error), `text` the default type text of the error messages.

template <class P, class = void>
struct Param;

// A value type by value or by constant reference.
template <class P>
struct Param<P, std::enable_if_t<IsValueType<std::remove_cvref_t<P>> &&
                                 (!std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>)>> {
    using Value = std::remove_cvref_t<P>;
    using Holder = Value;
    static constexpr bool isReference = std::is_reference_v<P>;
    static constexpr bool isObject = false;
    static constexpr int rank = ValueTraits<Value>::rank;
    static std::string text() {
        std::string text = ValueTraits<Value>::text();
        if (isReference) text.append(" const &");  // appended, not added: GCC 12 misreads `string&& + ""`
        return text;
    }
    static Status convert(PyObject* object, Holder& holder) {
        if (object == Py_None) return isReference ? Status::NullReference : Status::WrongType;
        return ValueTraits<Value>::fromPython(object, holder);
    }
    static bool check(PyObject* object) {
        if constexpr (rank == RankString) {
            return object == Py_None || PyUnicode_Check(object);
        } else {
            Holder unused{};
            Status status = convert(object, unused);
            if (status == Status::Raised) PyErr_Clear();
            return status == Status::Ok;
        }
    }
    static const Holder& get(Holder& holder) { return holder; }
};

template <>
struct Param<const char*> {
    using Holder = const char*;
    static constexpr bool isObject = false;
    static constexpr int rank = RankString;
    static std::string text() { return "char const *"; }
    static Status convert(PyObject* object, Holder& holder) { return charPointerFromPython(object, holder); }
    static bool check(PyObject* object) { return object == Py_None || PyUnicode_Check(object); }
    static const char* get(Holder holder) { return holder; }
};

// The type text of a wrapped type: its record's text, so a container can name
// itself as its declarations spell it.
template <class W>
std::string wrappedText(const char* suffix) {
    std::string text = typeRecordOf<std::remove_cv_t<W>>().cppName;
    if constexpr (std::is_const_v<W>) text += " const";
    return text + suffix;
}

// What an object argument converts to (its address, or a record that holds
// it), with the pointer object it converted through (HeldPointer).
template <class V>
struct HeldArgument {
    V value{};
    HeldPointer held;
};

// `mayChange`: the operation may change the object.
template <class W, bool mayChange>
struct WrappedParamBase {
    using Holder = HeldArgument<W*>;
    static constexpr bool isObject = false;
    static constexpr int rank = RankObject;
    static TypeRecord& record() { return typeRecordOf<std::remove_cv_t<W>>(); }
    static void* untyped(W* object) { return const_cast<void*>(static_cast<const void*>(object)); }

    // The type's argument check (TypeRecord::argumentCheck) on a non-null object.
    static bool passesCheck(W* object) {
        auto check = record().argumentCheck;
        return !object || !check || check(untyped(object), mayChange);
    }
    static Status convertChecked(PyObject* object, Holder& holder) {
        void* address = nullptr;
        Status status = convertArgument(object, record(), address, &holder.held);
        holder.value = static_cast<W*>(address);
        if (status == Status::Ok && !passesCheck(holder.value)) return Status::Raised;
        return status;
    }
    // Once every argument converted: still the object converted, and still passing its check.
    static bool confirm(const Holder& holder) { return holder.held.confirm() && passesCheck(holder.value); }
    // A dead object of the type passes, so that the form is chosen and its
    // conversion raises ReferenceError instead of an overload error.
    static bool check(PyObject* object) {
        void* unused = nullptr;
        Status status = convertPointer(object, record(), unused);
        if (status == Status::Raised) PyErr_Clear();
        return status == Status::Ok || status == Status::Raised;
    }
};

template <class W>
struct Param<W*, std::enable_if_t<IsWrappedType<std::remove_cv_t<W>>>> : WrappedParamBase<W, !std::is_const_v<W>> {
    using Holder = HeldArgument<W*>;
    static std::string text() { return wrappedText<W>(" *"); }
    static Status convert(PyObject* object, Holder& holder) { return Param::convertChecked(object, holder); }
    static W* get(const Holder& holder) { return holder.value; }
};

template <class W>
struct Param<W&, std::enable_if_t<IsWrappedType<std::remove_cv_t<W>>>> : WrappedParamBase<W, !std::is_const_v<W>> {
    using Holder = HeldArgument<W*>;
    static std::string text() { return wrappedText<W>(" &"); }
    static Status convert(PyObject* object, Holder& holder) {
        if (object == Py_None) return Status::NullReference;
        return Param::convertChecked(object, holder);
    }
    static W& get(const Holder& holder) { return *holder.value; }
};

// A wrapped value is copied for the call.
template <class W>
struct Param<W, std::enable_if_t<IsWrappedType<std::remove_cv_t<W>>>> : WrappedParamBase<W, false> {
    using Holder = HeldArgument<W*>;
    static std::string text() { return wrappedText<W>(""); }
    static Status convert(PyObject* object, Holder& holder) {
        if (object == Py_None) return Status::NullReference;
        return Param::convertChecked(object, holder);
    }
    static const W& get(const Holder& holder) { return *holder.value; }
};

// The object of a method: like its parameter form, but None is refused with
// the TypeError of argument 1 and never reaches the operation. (None passes
// the overload check, so an overloaded entry refuses it with that TypeError too.)
template <class P>
struct ObjectParam : Param<P> {
    static constexpr bool isObject = true;
    static Status convert(PyObject* object, typename Param<P>::Holder& holder) {
        if (object == Py_None) return Status::WrongType;
        return Param<P>::convert(object, holder);
    }
};

// The argument of a destructor entry: takes the ownership away (see takeOwnership).
template <class T>
struct DisownParam {
    using Holder = T*;
    static constexpr bool isObject = false;
    static constexpr int rank = RankObject;
    static std::string text() { return wrappedText<T>(" *"); }
    static Status convert(PyObject* object, Holder& holder) {
        void* address = nullptr;
        Status status = takeOwnership(object, typeRecordOf<T>(), address);
        holder = static_cast<T*>(address);
        return status;
    }
    static bool check(PyObject* object) { return Param<T*>::check(object); }
    static T* get(Holder holder) { return holder; }
};

// ---- Results ----------------------------------------------------------------

// Lets the record free the objects that Python comes to own.
template <class W>
void installDeleter() {
    TypeRecord& record = typeRecordOf<W>();
    if (!record.deleter) record.deleter = [](void* address) { delete static_cast<W*>(address); };
}

// The result of a constructor entry: a new object that Python owns, returned
// as a bare pointer object.
template <class T>
struct NewObject {
    T* object;
};

template <class T>
inline constexpr bool isNewObject = false;
template <class T>
inline constexpr bool isNewObject<NewObject<T>> = true;

template <class R, class = void>
struct Result;

template <class R>
struct Result<R, std::enable_if_t<IsValueType<std::remove_cvref_t<R>>>> {
    static PyObject* toPython(const std::remove_cvref_t<R>& value) {
        return ValueTraits<std::remove_cvref_t<R>>::toPython(value);
    }
};

template <class C>
struct Result<C*, std::enable_if_t<std::is_same_v<std::remove_cv_t<C>, char>>> {
    static PyObject* toPython(const char* text) { return charPointerToPython(text); }
};

// Objects returned by pointer or reference are borrowed.
template <class W>
struct Result<W*, std::enable_if_t<IsWrappedType<std::remove_cv_t<W>>>> {
    static PyObject* toPython(W* object) {
        return wrapObject(const_cast<void*>(static_cast<const void*>(object)), typeRecordOf<std::remove_cv_t<W>>(),
                          false);
    }
};

template <class W>
struct Result<W&, std::enable_if_t<IsWrappedType<std::remove_cv_t<W>>>> {
    static PyObject* toPython(W& object) { return Result<W*>::toPython(&object); }
};

// A value returned by value becomes an owned copy.
template <class W>
struct Result<W, std::enable_if_t<IsWrappedType<W> && !isNewObject<W>>> {
    static PyObject* toPython(W&& value) {
        installDeleter<W>();
        TypeRecord& type = typeRecordOf<W>();
        W* copy = new W(std::move(value));
        if (type.resultCopied) type.resultCopied(copy);
        PyObject* result = wrapObject(copy, type, true);
        if (!result) type.deleter(copy);
        return result;
    }
};

template <class T>
struct Result<NewObject<T>> {
    static PyObject* toPython(NewObject<T> created) {
        installDeleter<T>();
        PyObject* pointer = newPointerObject(created.object, typeRecordOf<T>(), true);
        if (!pointer) delete created.object;
        return pointer;
    }
};

}  // namespace PythonBinding
