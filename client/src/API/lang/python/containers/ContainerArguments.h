// The argument kinds and results of the container entries, as Param and
// Result specialisations of the binding runtime, so that the container
// entries are made, checked and listed in overload errors by the same
// generic mechanism as every other entry.
//
// Every container type C has ContainerTraits<C> (how a plain Python object
// converts to a C, for the sequence arguments) and two texts: its own type
// text (the record's cppName, "std::vector< int64 >") and the text of its
// member types ("std::vector< long long >", as in
// "std::vector< long long >::difference_type").
#pragma once

#include "ContainerIterator.h"
#include "Slices.h"
#include "runtime/Entry.h"

#include <cstdint>
#include <string>

namespace PythonBinding {

namespace Containers {

// The status of converting an argument for an overload check, which keeps no
// converted value and leaves no Python error behind.
template <class P>
Status checkedConversion(PyObject* object) {
    typename P::Holder unused{};
    const Status status = P::convert(object, unused);
    if (status == Status::Raised) PyErr_Clear();
    return status;
}

template <class C>
struct ContainerTraits;  // per container kind: fromSequence, matchesSequence

// How a single element crosses: fromPython (None rules included), matches
// (the overload check), toPython, rank and the suffix of its type text.
template <class E>
struct ElementKind;

template <class C>
std::string& memberTextOf() {
    static std::string text;
    return text;
}

template <class C>
std::string containerText() {
    return typeRecordOf<C>().cppName;
}

template <class C>
std::string memberText(const char* member) {
    return memberTextOf<C>() + "::" + member;
}

// A new reference handed back as it is (null: the Python error is set).
struct PythonValue {
    using OwnParam = void;
    PyObject* object;
};

inline PythonValue none() { return {Py_NewRef(Py_None)}; }
inline PythonValue failed() { return {nullptr}; }

// The container an entry works on, with the Python object that stands for it.
template <class C>
struct Self {
    using OwnParam = void;
    C* container = nullptr;
    PyObject* object = nullptr;
    C& operator*() const { return *container; }
    C* operator->() const { return container; }
};

// The same for entries that do not change the container.
template <class C>
struct ConstSelf {
    using OwnParam = void;
    const C* container = nullptr;
    PyObject* object = nullptr;
    const C& operator*() const { return *container; }
    const C* operator->() const { return container; }
};

// An index or a bound ("difference_type").
template <class C>
struct Index {
    using OwnParam = void;
    std::int64_t value = 0;
};

// A count ("size_type"): 0..2**64-1.
template <class C>
struct Count {
    using OwnParam = void;
    std::uint64_t value = 0;
};

// A Python slice object's bounds.
struct Slice {
    using OwnParam = void;
    SliceBounds bounds;
};

// One element ("value_type").
template <class C>
struct Value {
    using OwnParam = void;
    typename C::value_type value{};
};

// A source of elements: a container object of the type, used as it is, or a
// plain Python object that ContainerTraits<C> converts into a temporary one.
template <class C>
struct Source {
    using OwnParam = void;
    const C* direct = nullptr;
    HeldPointer held;  // of `direct`
    C converted{};
    const C& get() const { return direct ? *direct : converted; }
};

// Another container object of the same type (swap).
template <class C>
struct Other {
    using OwnParam = void;
    C* container = nullptr;
};

// A forward iterator over a container of type C (erase, insert).
template <class C>
struct Position {
    using OwnParam = void;
    ContainerIterator* iterator = nullptr;
};

// An iterator as an entry's object, with its Python object and the pointer
// object it converted through.
struct IteratorObject {
    using OwnParam = void;
    ContainerIterator* iterator = nullptr;
    PyObject* object = nullptr;
    PointerObject* pointer = nullptr;
};

// The second operand of an iterator's `-`: another iterator, or any other
// Python object at all.
struct IteratorOperand {
    using OwnParam = void;
    PyObject* object = nullptr;
    ContainerIterator* iterator = nullptr;  // null when it is no iterator
};

// Sequences are tried after every other kind, so a count wins over a
// sequence in `new_<Type>`.
inline constexpr int RankSequence = 3;

// The container object of type C that `object` stands for, dead ones
// included (then Status::Raised with ReferenceError set); `held`, for an
// argument of an entry, keeps its pointer object.
template <class C>
Status containerOf(PyObject* object, C*& container, HeldPointer* held = nullptr) {
    void* address = nullptr;
    Status status = convertArgument(object, typeRecordOf<C>(), address, held);
    container = static_cast<C*>(address);
    if (status == Status::Ok && !address) return Status::WrongType;  // None
    return status;
}

// A container object of the type, alive or dead, passes the overload check.
template <class C>
bool isContainerObject(PyObject* object) {
    C* unused = nullptr;
    Status status = containerOf(object, unused);
    if (status == Status::Raised) PyErr_Clear();
    return status == Status::Ok || status == Status::Raised;
}

// An iterator object of the right kind for Position<C>.
template <class C>
bool isPositionIn(ContainerIterator* iterator) {
    return iterator && &iterator->containerType() == &typeRecordOf<C>() &&
           iterator->direction() == ContainerIterator::Direction::Forward;
}

Status iteratorOf(PyObject* object, ContainerIterator*& iterator, HeldPointer* held = nullptr);

// Entries with several forms list each form as a ContainerForm: the call, the
// operation's name ("__getitem__"), options; its prototype line is made from
// the container's type text when an overload error is raised.
template <auto Fn, FixedString Operation, class... Options>
struct ContainerForm {};

// A FixedString of A followed by B.
template <FixedString A, FixedString B>
constexpr auto joined() {
    constexpr std::size_t a = sizeof(A.value) - 1;
    constexpr std::size_t b = sizeof(B.value);
    char text[a + b] = {};
    for (std::size_t i = 0; i < a; ++i) text[i] = A.value[i];
    for (std::size_t i = 0; i < b; ++i) text[a + i] = B.value[i];
    return FixedString<a + b>(text);
}

}  // namespace Containers

template <FixedString Entry, auto Fn, FixedString Operation, class... Options, class Self, bool objectFirst>
struct ResolvedForm<Entry, Containers::ContainerForm<Fn, Operation, Options...>, Self, objectFirst> {
    using Run = Invoker<Entry, typename CallOf<Fn, Self, objectFirst>::type, OptionSet<Options...>>;
    static std::string prototype() {
        return Run::prototype((Containers::containerText<Self>() + "::" + Operation.value).c_str());
    }
    static FormInfo info() { return {Run::given, &Run::check, &Run::run, &prototype, &Run::rankAt, &Run::kindAt}; }
};

template <>
struct Result<Containers::PythonValue> {
    static constexpr bool madeByCall = true;
    static PyObject* toPython(Containers::PythonValue value) { return value.object; }
};

template <class C>
struct Param<Containers::Self<C>> {
    using Holder = HeldArgument<Containers::Self<C>>;
    static constexpr bool isObject = false;
    static constexpr int rank = RankObject;
    static std::string text() { return Containers::containerText<C>() + " *"; }
    static Status convert(PyObject* object, Holder& holder) {
        holder.value.object = object;
        return Containers::containerOf(object, holder.value.container, &holder.held);
    }
    // None passes, and so does a plain object that converts as a sequence of
    // the type: the form is chosen, and its conversion raises the TypeError
    // of argument 1.
    static bool check(PyObject* object) {
        if (object == Py_None || Containers::isContainerObject<C>(object)) return true;
        bool matches = Containers::ContainerTraits<C>::matchesSequence(object);
        if (PyErr_Occurred()) PyErr_Clear();
        return matches;
    }
    static Containers::Self<C> get(const Holder& holder) { return holder.value; }
};

template <class C>
struct Param<Containers::ConstSelf<C>> {
    using Holder = HeldArgument<Containers::ConstSelf<C>>;
    static constexpr bool isObject = false;
    static constexpr int rank = RankObject;
    static std::string text() { return Containers::containerText<C>() + " const *"; }
    static Status convert(PyObject* object, Holder& holder) {
        C* container = nullptr;
        Status status = Containers::containerOf(object, container, &holder.held);
        holder.value = {container, object};
        return status;
    }
    static bool check(PyObject* object) { return Param<Containers::Self<C>>::check(object); }
    static Containers::ConstSelf<C> get(const Holder& holder) { return holder.value; }
};

template <class C>
struct Param<Containers::Index<C>> {
    using Holder = Containers::Index<C>;
    static constexpr bool isObject = false;
    static constexpr int rank = RankNumber;
    static std::string text() { return Containers::memberText<C>("difference_type"); }
    static Status convert(PyObject* object, Holder& holder) {
        long long value = 0;
        Status status = intFromPython(object, value);
        holder.value = value;
        return status;
    }
    static bool check(PyObject* object) { return Containers::checkedConversion<Param>(object) == Status::Ok; }
    static Holder get(const Holder& holder) { return holder; }
};

template <class C>
struct Param<Containers::Count<C>> {
    using Holder = Containers::Count<C>;
    static constexpr bool isObject = false;
    static constexpr int rank = RankNumber;
    static std::string text() { return Containers::memberText<C>("size_type"); }
    static Status convert(PyObject* object, Holder& holder) {
        unsigned long long value = 0;
        Status status = unsignedFromPython(object, value);
        holder.value = value;
        return status;
    }
    static bool check(PyObject* object) { return Containers::checkedConversion<Param>(object) == Status::Ok; }
    static Holder get(const Holder& holder) { return holder; }
};

template <>
struct Param<Containers::Slice> {
    using Holder = Containers::Slice;
    static constexpr bool isObject = false;
    static constexpr int rank = RankObject;
    static std::string text() { return "PySliceObject *"; }
    static Status convert(PyObject* object, Holder& holder) {
        if (!PySlice_Check(object)) return Status::WrongType;
        return Containers::readSlice(object, holder.bounds) ? Status::Ok : Status::Raised;
    }
    static bool check(PyObject* object) { return PySlice_Check(object); }
    static Holder get(const Holder& holder) { return holder; }
};

template <class C>
struct Param<Containers::Value<C>> {
    using Kind = Containers::ElementKind<typename C::value_type>;
    using Holder = Containers::Value<C>;
    static constexpr bool isObject = false;
    static constexpr int rank = Kind::rank;
    static std::string text() { return Containers::memberText<C>("value_type") + Kind::textSuffix; }
    static Status convert(PyObject* object, Holder& holder) { return Kind::fromPython(object, holder.value); }
    // None for a text passes: the form is chosen, and its conversion raises
    // the ValueError of a null reference.
    static bool check(PyObject* object) {
        return (Kind::noneIsNullReference && object == Py_None) || Kind::matches(object);
    }
    static const Holder& get(const Holder& holder) { return holder; }
};

template <class C>
struct Param<Containers::Source<C>> {
    using Holder = Containers::Source<C>;
    static constexpr bool isObject = false;
    static constexpr int rank = Containers::RankSequence;
    static std::string text() { return Containers::containerText<C>() + " const &"; }
    static Status convert(PyObject* object, Holder& holder) {
        if (object == Py_None) return Status::NullReference;
        C* direct = nullptr;
        Status status = Containers::containerOf(object, direct, &holder.held);
        if (status != Status::WrongType) {
            holder.direct = direct;
            return status;
        }
        // Conversions run outside an entry's catch-all, so nothing may escape.
        try {
            return Containers::ContainerTraits<C>::fromSequence(object, holder.converted);
        } catch (...) {
            SetPythonException();
            return Status::Raised;
        }
    }
    // None passes: the form is chosen, and its conversion raises the
    // ValueError of a null reference.
    static bool check(PyObject* object) {
        if (object == Py_None || Containers::isContainerObject<C>(object)) return true;
        bool matches = Containers::ContainerTraits<C>::matchesSequence(object);
        if (PyErr_Occurred()) PyErr_Clear();
        return matches;
    }
    static const Holder& get(const Holder& holder) { return holder; }
};

template <class C>
struct Param<Containers::Other<C>> {
    using Holder = HeldArgument<Containers::Other<C>>;
    static constexpr bool isObject = false;
    static constexpr int rank = RankObject;
    static std::string text() { return Containers::containerText<C>() + " &"; }
    static Status convert(PyObject* object, Holder& holder) {
        if (object == Py_None) return Status::NullReference;
        return Containers::containerOf(object, holder.value.container, &holder.held);
    }
    static bool check(PyObject* object) { return object == Py_None || Containers::isContainerObject<C>(object); }
    static Containers::Other<C> get(const Holder& holder) { return holder.value; }
};

template <class C>
struct Param<Containers::Position<C>> {
    using Holder = HeldArgument<Containers::Position<C>>;
    static constexpr bool isObject = false;
    static constexpr int rank = RankObject;
    static std::string text() { return Containers::memberText<C>("iterator"); }
    static Status convert(PyObject* object, Holder& holder) {
        Status status = Containers::iteratorOf(object, holder.value.iterator, &holder.held);
        if (status == Status::Ok && !Containers::isPositionIn<C>(holder.value.iterator)) return Status::WrongType;
        return status;
    }
    static bool check(PyObject* object) {
        const Status status = Containers::checkedConversion<Param>(object);
        return status == Status::Ok || status == Status::Raised;
    }
    static Containers::Position<C> get(const Holder& holder) { return holder.value; }
};

// Sources and elements are also taken by constant reference, which spares a copy.
template <class C>
struct Param<const Containers::Source<C>&> : Param<Containers::Source<C>> {};
template <class C>
struct Param<const Containers::Value<C>&> : Param<Containers::Value<C>> {};

template <>
struct Param<Containers::IteratorObject> {
    using Holder = HeldArgument<Containers::IteratorObject>;
    static constexpr bool isObject = false;
    static constexpr int rank = RankObject;
    static std::string text() { return typeRecordOf<ContainerIterator>().cppName + " *"; }
    static Status convert(PyObject* object, Holder& holder) {
        holder.value.object = object;
        Status status = Containers::iteratorOf(object, holder.value.iterator, &holder.held);
        holder.value.pointer = holder.held.get();
        return status;
    }
    static bool check(PyObject* object) {
        const Status status = Containers::checkedConversion<Param>(object);
        return object == Py_None || status == Status::Ok || status == Status::Raised;
    }
    static Containers::IteratorObject get(const Holder& holder) { return holder.value; }
};

// Anything that is no iterator converts, as itself.
template <>
struct Param<Containers::IteratorOperand> {
    using Holder = HeldArgument<Containers::IteratorOperand>;
    static constexpr bool isObject = false;
    static constexpr int rank = Containers::RankSequence + 1;
    static std::string text() { return "PyObject *"; }
    static Status convert(PyObject* object, Holder& holder) {
        holder.value.object = object;
        Status status = Containers::iteratorOf(object, holder.value.iterator, &holder.held);
        return status == Status::WrongType ? Status::Ok : status;
    }
    static bool check(PyObject*) { return true; }
    static Containers::IteratorOperand get(const Holder& holder) { return holder.value; }
};

}  // namespace PythonBinding
