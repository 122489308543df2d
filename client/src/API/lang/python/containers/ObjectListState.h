// The state of one declared object list inside the engine (ObjectListEngine.h):
// its texts and entry names, how its elements and arguments cross the
// boundary, and the changes of its lists, each made in one place.
//
// A list is the API's own std::vector<E*>, which holds addresses only. Beside
// each list the engine records which object every element was when it came
// to Python (its serial number), so that an element whose object died is dead
// even when another object has since taken its address. Every change made
// from Python is made to the record too. An element that native code put
// into a list (an operation that fills a list it is given) is recorded as the
// object alive at its address when the engine first meets it.
#pragma once

#include "ObjectListEngine.h"
#include "Slices.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace PythonBinding::Containers {

namespace ObjectLists {

// The kinds of argument of the list entries, with the texts, ranks, checks
// and conversions of the generic entries' parameters of the same kind.
enum class Arg : unsigned char {
    List,       // the list itself ("<list> *")
    ConstList,  // the list itself, unchanged ("<list> const *")
    Index,      // "<list>::difference_type"
    Count,      // "<list>::size_type": 0..2**64-1
    Slice,      // "PySliceObject *"
    Value,      // one element, "<list>::value_type"
    Source,     // a list to copy: one of the type, or a sequence of elements ("<list> const &")
    Sequence,   // the same, assigned into a list ("<list spelled with its allocator> const &")
    Other,      // another list of the type ("<list> &")
    Position,   // a forward iterator over a list of the type ("<list>::iterator")
    Disown,     // the list that a destructor frees ("<list> *")
};

// The rank of overload selection: objects, then integers, then sequences.
int rankOf(Arg arg);

// An element: the address of its element-class object and the serial of the
// API object it was when it came to Python (both 0 for a null element).
struct Element {
    void* address = nullptr;
    std::uint64_t serial = 0;
};

// The converted arguments of one call.
struct Arguments {
    void* list = nullptr;
    PyObject* listObject = nullptr;  // the Python object of `list`
    std::int64_t indexes[2] = {};
    int indexCount = 0;
    std::uint64_t count = 0;
    SliceBounds slice;
    Element value;
    std::vector<Element> source;  // read out before the call changes anything
    void* other = nullptr;
    ContainerIterator* positions[2] = {};
    int positionCount = 0;
    // The pointer objects of the lists and iterators among them (at most a
    // list and two positions), which must still be those objects once every
    // argument converted (HeldPointer).
    std::array<HeldPointer, 3> held;
    std::size_t heldCount = 0;

    HeldPointer& nextHeld() { return held.at(heldCount++); }
    bool confirm() const {
        for (std::size_t index = 0; index < heldCount; ++index) {
            if (!held[index].confirm()) return false;
        }
        return true;
    }
};

}  // namespace ObjectLists

class ObjectList {
public:
    using Arg = ObjectLists::Arg;
    using Element = ObjectLists::Element;
    using Arguments = ObjectLists::Arguments;

    explicit ObjectList(const ObjectListTable& declaration);

    const ObjectListTable table;
    const ObjectListOps& ops;
    TypeRecord& listType;
    TypeRecord& elementType;
    const std::string element;  // the element class's type text, "API::X"
    const std::string text;     // the list's type text, also that of its member types
    std::array<std::string, static_cast<std::size_t>(ListEntry::Count)> names;

    const std::string& nameOf(ListEntry entry) const { return names[static_cast<std::size_t>(entry)]; }
    std::string argumentText(Arg arg) const;

    // ---- elements ------------------------------------------------------------
    std::size_t size(const void* vector) const { return ops.size(vector); }
    Element at(const void* vector, std::size_t index) const;
    std::vector<Element> elementsOf(const void* vector) const;
    bool isLive(const Element& element) const;
    // The element as a new Python object of the element class; ReferenceError when it died.
    PyObject* toPython(const Element& element) const;
    PyObject* read(const void* vector, std::size_t index) const { return toPython(at(vector, index)); }
    // ReferenceError "the <element class> object has been destroyed".
    void raiseDead() const;

    // ---- changes ---------------------------------------------------------------
    void set(void* vector, std::size_t index, const Element& element) const;
    void insert(void* vector, std::size_t at, std::size_t count, const Element& element) const;
    void erase(void* vector, std::size_t from, std::size_t to) const;
    // Replaces the elements from..to by `elements`.
    void replace(void* vector, std::size_t from, std::size_t to, const std::vector<Element>& elements) const;
    void assign(void* vector, std::size_t count, const Element& element) const;
    // `element` null: lengthens with null elements.
    void resize(void* vector, std::size_t count, const Element* element) const;
    void swap(void* vector, void* other) const;

    // ---- whole lists -------------------------------------------------------------
    void* make(std::size_t count, const Element& element) const;
    void* make(const std::vector<Element>& elements) const;
    void destroy(void* vector) const;
    // Records the elements of `vector` as the objects alive at their addresses now.
    void adopt(const void* vector) const;
    // A new list of the type that Python owns, as a proxy of the list class.
    PyObject* newList(const std::vector<Element>& elements) const;

    // ---- arguments ---------------------------------------------------------------
    // The overload check of one argument: keeps nothing, leaves no error.
    bool check(Arg arg, PyObject* object) const;
    // Converts one argument into `arguments`.
    Status convert(Arg arg, PyObject* object, Arguments& arguments) const;

private:
    // The record of `vector`, as long as the list (placeholders for elements
    // that native code added, which `at` fills in when it meets them).
    std::vector<Element>& recordOf(const void* vector) const;

    // By the list's address. Lists that Python owns leave with `destroy`.
    mutable std::unordered_map<const void*, std::vector<Element>> records_;

    Status elementFromPython(PyObject* object, Element& element) const;
    bool elementMatches(PyObject* object) const;
    Status listOf(PyObject* object, void*& vector, HeldPointer* held = nullptr) const;
    bool isListObject(PyObject* object) const;
    bool matchesSequence(PyObject* object) const;
    Status sequenceFromPython(PyObject* object, std::vector<Element>& out) const;
    Status positionOf(PyObject* object, ContainerIterator*& iterator, HeldPointer* held = nullptr) const;
};

}  // namespace PythonBinding::Containers
