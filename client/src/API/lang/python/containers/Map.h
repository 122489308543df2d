// The mapping type: a std::map from signed 64-bit keys to texts, kept in
// ascending key order, with the entries of a Python mapping. A missing key
// raises IndexError "key not found".
#pragma once

#include "ContainerType.h"
#include "Elements.h"

#include <functional>
#include <iterator>
#include <map>

namespace PythonBinding::Containers {

// A key argument ("key_type const &").
template <class M>
struct Key {
    using OwnParam = void;
    typename M::key_type value{};
};

// A value argument ("mapped_type const &").
template <class M>
struct Mapped {
    using OwnParam = void;
    typename M::mapped_type value{};
};

}  // namespace PythonBinding::Containers

namespace PythonBinding {

// Unlike Mapped, the check never lets None through, so a None key selects no form.
template <class M>
struct Param<Containers::Key<M>> {
    using Kind = Containers::ElementKind<typename M::key_type>;
    using Holder = Containers::Key<M>;
    static constexpr bool isObject = false;
    static constexpr int rank = Kind::rank;
    static std::string text() { return Containers::memberText<M>("key_type") + " const &"; }
    static Status convert(PyObject* object, Holder& holder) { return Kind::fromPython(object, holder.value); }
    static bool check(PyObject* object) { return Kind::matches(object); }
    static const Holder& get(const Holder& holder) { return holder; }
};

// Specialized on const Mapped<M>& because set takes its value argument by const reference.
template <class M>
struct Param<const Containers::Mapped<M>&> {
    using Kind = Containers::ElementKind<typename M::mapped_type>;
    using Holder = Containers::Mapped<M>;
    static constexpr bool isObject = false;
    static constexpr int rank = Kind::rank;
    static std::string text() { return Containers::memberText<M>("mapped_type") + " const &"; }
    static Status convert(PyObject* object, Holder& holder) { return Kind::fromPython(object, holder.value); }
    // None for a text passes: the form is chosen, and its conversion raises
    // the ValueError of a null reference.
    static bool check(PyObject* object) {
        return (Kind::noneIsNullReference && object == Py_None) || Kind::matches(object);
    }
    static const Holder& get(const Holder& holder) { return holder; }
};

}  // namespace PythonBinding

namespace PythonBinding::Containers {

// The entry at `index` of a map, walking from the nearer end.
template <class M>
typename M::const_iterator entryAt(const M& map, std::size_t index) {
    // For a size of 10, index 5 walks five steps from begin, while index 7 walks back 10 - 7 = 3
    // steps from end.
    if (index <= map.size() / 2) return std::next(map.begin(), static_cast<std::ptrdiff_t>(index));
    return std::prev(map.end(), static_cast<std::ptrdiff_t>(map.size() - index));
}

// A Python dict (or subclass) whose keys and values all convert.
template <class K, class V, class Compare, class A>
struct ContainerTraits<std::map<K, V, Compare, A>> {
    using M = std::map<K, V, Compare, A>;

    // Both share one walk of the dict; a null `out` means the values are only checked, not stored.
    static Status fromSequence(PyObject* object, M& out) { return read(object, &out); }
    static bool matchesSequence(PyObject* object) {
        Status status = read(object, nullptr);
        // An error raised while matching is cleared so the overload check leaves no error behind.
        if (status == Status::Raised) PyErr_Clear();
        return status == Status::Ok;
    }

private:
    // Converts each entry, into `out` when given.
    static Status read(PyObject* object, M* out) {
        // Only dict and its subclasses are read; other mappings and plain sequences are a wrong
        // type.
        if (!PyDict_Check(object)) return Status::WrongType;
        PyObject* key = nullptr;
        PyObject* value = nullptr;
        Py_ssize_t position = 0;
        // PyDict_Next yields borrowed references, so neither key nor value is released here.
        while (PyDict_Next(object, &position, &key, &value)) {
            K nativeKey{};
            // The key is converted even when only checking, since an entry matches only if its key
            // converts.
            Status status = ElementKind<K>::fromPython(key, nativeKey);
            if (status == Status::Ok) {
                if (!out) {
                    // In check mode the value only has to match; a str always matches, even one
                    // that fails when converted.
                    if (!ElementKind<V>::matches(value)) return Status::WrongType;
                    continue;
                }
                V nativeValue{};
                status = ElementKind<V>::fromPython(value, nativeValue);
                // operator[] replaces any value an earlier entry stored for the same native key.
                if (status == Status::Ok) (*out)[nativeKey] = std::move(nativeValue);
            }
            if (status == Status::Raised) return status;
            // A None text value gives NullReference, which here becomes WrongType rather than a
            // ValueError.
            if (status != Status::Ok) return Status::WrongType;
        }
        return Status::Ok;
    }
};

// declareMap binds each static function as one entry; every function that changes the map calls
// containerChanged so that its iterators become stale.
template <class M>
struct MapEntries {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    using Direction = ContainerIterator::Direction;

    static PyObject* keyToPython(const K& key) { return ElementKind<K>::toPython(key); }
    static PyObject* valueToPython(const V& value) { return ElementKind<V>::toPython(value); }
    // If either conversion fails, the key already made is released and null is returned.
    static PyObject* itemToPython(const typename M::value_type& entry) {
        PyObject* key = keyToPython(entry.first);
        PyObject* value = key ? valueToPython(entry.second) : nullptr;
        if (!value) {
            Py_XDECREF(key);
            return nullptr;
        }
        return steal(key, value);
    }

    // Readers give an iterator the element at an index; each read walks from the nearer end, so it
    // takes up to half the map's size in steps.
    struct ItemReader {
        static PyObject* read(const M& map, std::size_t index) { return itemToPython(*entryAt(map, index)); }
    };
    struct KeyReader {
        static PyObject* read(const M& map, std::size_t index) { return keyToPython(entryAt(map, index)->first); }
    };
    struct ValueReader {
        static PyObject* read(const M& map, std::size_t index) { return valueToPython(entryAt(map, index)->second); }
    };

    template <class Reader>
    static PythonValue bounded(Self<M> self) {
        // Starts at index 0 going forward, passing true where at() passes false for its unbounded
        // iterators.
        return newIterator(new IteratorOver<M, Reader>(self.object, *self, 0, Direction::Forward, true));
    }

    // Bound both as __nonzero__ and as __bool__.
    static bool nonzero(ConstSelf<M> self) { return !self->empty(); }
    static std::size_t length(ConstSelf<M> self) { return self->size(); }

    // A missing key raises IndexError instead of inserting a default, unlike set.
    static PythonValue get(ConstSelf<M> self, Key<M> key) {
        auto found = self->find(key.value);
        if (found == self->end()) return keyNotFound();
        return {valueToPython(found->second)};
    }

    // operator[] inserts or overwrites; either way the map's iterators are marked stale.
    static void set(Self<M> self, Key<M> key, const Mapped<M>& value) {
        (*self)[key.value] = value.value;
        containerChanged(self.container);
    }

    // `__setitem__` with the key alone removes it; a missing key is no error.
    static void discard(Self<M> self, Key<M> key) {
        // Only an actual removal marks the iterators stale.
        if (self->erase(key.value) != 0) containerChanged(self.container);
    }

    // Unlike discard, a missing key raises IndexError; this is the __delitem__ entry.
    static PythonValue remove(Self<M> self, Key<M> key) {
        if (self->erase(key.value) == 0) return keyNotFound();
        containerChanged(self.container);
        return none();
    }

    static bool contains(ConstSelf<M> self, Key<M> key) { return self->count(key.value) != 0; }

    static PythonValue keys(ConstSelf<M> self) { return list(*self, [](const auto& entry) { return keyToPython(entry.first); }); }
    static PythonValue values(ConstSelf<M> self) {
        return list(*self, [](const auto& entry) { return valueToPython(entry.second); });
    }
    // Keys, values and items each come back as a new list in ascending key order.
    static PythonValue items(ConstSelf<M> self) { return list(*self, &itemToPython); }

    // PyDict_SetItem adds its own references, so key and value are released either way; on any
    // failure the partial dict is dropped.
    static PythonValue asDict(ConstSelf<M> self) {
        if (!sizeFits(*self)) return failed();
        PyObject* dict = PyDict_New();
        if (!dict) return failed();
        for (const auto& entry : *self) {
            PyObject* key = keyToPython(entry.first);
            PyObject* value = key ? valueToPython(entry.second) : nullptr;
            bool stored = value && PyDict_SetItem(dict, key, value) == 0;
            Py_XDECREF(key);
            Py_XDECREF(value);
            if (!stored) {
                Py_DECREF(dict);
                return failed();
            }
        }
        return {dict};
    }

    // Both maps change contents, so the iterators of each are marked stale.
    static void swap(Self<M> self, Other<M> other) {
        self->swap(*other.container);
        containerChanged(self.container);
        containerChanged(other.container);
    }

    // A missing key gives end, so the iterator starts at index size; lower and upper bounds
    // likewise map positions to indices.
    static PythonValue find(Self<M> self, Key<M> key) { return at(self, self->find(key.value)); }
    static PythonValue lowerBound(Self<M> self, Key<M> key) { return at(self, self->lower_bound(key.value)); }
    static PythonValue upperBound(Self<M> self, Key<M> key) { return at(self, self->upper_bound(key.value)); }

    // The three constructor forms: empty, a copy of a source, or empty with a given ordering.
    static NewObject<M> makeEmpty() { return {new M()}; }
    static NewObject<M> makeCopy(const Source<M>& source) { return {new M(source.get())}; }
    static NewObject<M> makeOrdered(const typename M::key_compare& order) { return {new M(order)}; }

private:
    // A (key, value) tuple that takes over both references.
    static PyObject* steal(PyObject* key, PyObject* value) {
        // PyTuple_SET_ITEM takes over each reference; on failure both are released here, so
        // callers never release key or value after the call.
        PyObject* pair = PyTuple_New(2);
        if (!pair) {
            Py_DECREF(key);
            Py_DECREF(value);
            return nullptr;
        }
        PyTuple_SET_ITEM(pair, 0, key);
        PyTuple_SET_ITEM(pair, 1, value);
        return pair;
    }

    static PythonValue keyNotFound() {
        PyErr_SetString(PyExc_IndexError, "key not found");
        return failed();
    }

    // A map of 2,147,483,647 entries passes, while one more raises OverflowError.
    static bool sizeFits(const M& map) {
        if (map.size() <= static_cast<std::size_t>(INT32_MAX)) return true;
        PyErr_SetString(PyExc_OverflowError, "map size not valid in python");
        return false;
    }

    template <class Convert>
    static PythonValue list(const M& map, Convert convert) {
        if (!sizeFits(map)) return failed();
        // The list is made at full length and filled by PyList_SET_ITEM, which takes each item's
        // reference; on failure the unfilled slots are still null, which releasing the list
        // tolerates.
        PyObject* result = PyList_New(static_cast<Py_ssize_t>(map.size()));
        if (!result) return failed();
        Py_ssize_t index = 0;
        for (const auto& entry : map) {
            PyObject* item = convert(entry);
            if (!item) {
                Py_DECREF(result);
                return failed();
            }
            PyList_SET_ITEM(result, index++, item);
        }
        return {result};
    }

    // An unbounded iterator of (key, value) tuples at `position`.
    static PythonValue at(Self<M> self, typename M::iterator position) {
        // The index is found by walking from begin; e.g. lower_bound of 5 in keys {1, 3, 7} gives
        // index 2.
        auto index = static_cast<std::int64_t>(std::distance(self->begin(), position));
        return newIterator(new IteratorOver<M, ItemReader>(self.object, *self, index, Direction::Forward, false));
    }
};

// Declares the mapping class `Name` over M.
template <FixedString Name, class M>
ClassBuilder<M> declareMap(Module& module, std::string typeText, std::string memberText, std::string orderText) {
    using S = MapEntries<M>;
    prepareContainerType<M>(std::move(typeText), std::move(memberText));
    typeRecordOf<typename M::key_compare>().cppName = std::move(orderText);
    ClassBuilder<M> builder = module.cls<M>(Name.value);
    // Entry names are Name plus a suffix, with new_ and delete_ put before Name. __setitem__ has
    // two forms: with a value it sets, with the key alone it discards. __iter__ is aliased to the
    // key iterator, so iterating yields keys as a dict does, while _iterator yields (key, value)
    // tuples.
    builder.template method<entry<Name, "_iterator">(), &S::template bounded<typename S::ItemReader>>()
        .template method<entry<Name, "_key_iterator">(), &S::template bounded<typename S::KeyReader>>()
        .template method<entry<Name, "_value_iterator">(), &S::template bounded<typename S::ValueReader>>()
        .template method<entry<Name, "___nonzero__">(), &S::nonzero>()
        .template method<entry<Name, "___bool__">(), &S::nonzero>()
        .template method<entry<Name, "___len__">(), &S::length>()
        .template method<entry<Name, "___getitem__">(), &S::get>()
        .template method<entry<Name, "___delitem__">(), &S::remove>()
        .template method<entry<Name, "_has_key">(), &S::contains>()
        .template method<entry<Name, "_keys">(), &S::keys>()
        .template method<entry<Name, "_values">(), &S::values>()
        .template method<entry<Name, "_items">(), &S::items>()
        .template method<entry<Name, "___contains__">(), &S::contains>()
        .template overloaded<entry<Name, "___setitem__">(), ContainerForm<&S::set, "__setitem__">,
                             ContainerForm<&S::discard, "__setitem__">>()
        .template method<entry<Name, "_asdict">(), &S::asDict>()
        .template overloadedConstructor<entry<"new_", Name>(), ContainerForm<&S::makeEmpty, "map">,
                                        ContainerForm<&S::makeCopy, "map">, ContainerForm<&S::makeOrdered, "map">>()
        .template method<entry<Name, "_swap">(), &S::swap>()
        .template method<entry<Name, "_find">(), &S::find>()
        .template method<entry<Name, "_lower_bound">(), &S::lowerBound>()
        .template method<entry<Name, "_upper_bound">(), &S::upperBound>()
        .template destructor<entry<"delete_", Name>()>()
        .alias("__iter__", (std::string(Name.value) + "_key_iterator").c_str());
    return builder;
}

}  // namespace PythonBinding::Containers
