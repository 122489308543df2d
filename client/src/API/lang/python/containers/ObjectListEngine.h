// The one engine of every object list: the entries, argument conversions,
// error texts, iterators and liveness checks of the lists of API objects, as
// plain (non-template) code over a small table per list. ObjectList.h makes
// the table; a new list costs that table and a few one-line functions.
//
// The engine stays free of the API, so that the runtime library does not
// depend on it: what must know the element class comes in the table.
#pragma once

#include "ListExtras.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace PythonBinding::Containers {

// The operations on one list type, std::vector<E*>, that must know E. An
// element travels as the address of its E (null for a null element).
struct ObjectListOps {
    void* (*make)(std::size_t count, void* element);  // a new list of count copies
    void (*destroy)(void* list);
    std::size_t (*size)(const void* list);
    std::size_t (*capacity)(const void* list);
    void* (*get)(const void* list, std::size_t index);
    void (*set)(void* list, std::size_t index, void* element);
    void (*insert)(void* list, std::size_t at, std::size_t count, void* element);
    void (*erase)(void* list, std::size_t from, std::size_t to);
    void (*assign)(void* list, std::size_t count, void* element);
    void (*resize)(void* list, std::size_t count, void* const* element);  // null: lengthens with nulls
    void (*reserve)(void* list, std::size_t count);
    void (*swap)(void* list, void* other);
    void* (*allocator)(const void* list);  // a new copy of the list's allocator
    // The serial of the API object alive at a non-null element's address; 0 when none is.
    std::uint64_t (*liveSerial)(const void* element);
};

class ObjectList;

// The one-line functions of a list that the runtime calls without knowing the list.
struct ObjectListFunctions {
    const FastFunction* entries;  // by ListEntry
    bool (*argumentCheck)(void* list, bool mayChange);
    void (*deleter)(void* list);
    void (*resultCopied)(void* list);
};

// One list's declaration: `Name`, the element class and its records, the
// operations, the list's own functions and its optional entries in order.
struct ObjectListTable {
    const char* name;
    const std::type_info& element;
    TypeRecord& listType;
    TypeRecord& elementType;
    TypeRecord& allocatorType;
    const ObjectListOps& ops;
    ObjectListFunctions functions;
    const ExtraEntry* extras;
    std::size_t extraCount;
};

// Declares the list's class (already made as `record`) with its entries: the
// sequence protocol, the optional entries, `new_<Name>` and `delete_<Name>`.
// The result lives as long as the process and serves the functions below.
ObjectList* declareObjectList(Module& module, ClassRecord& record, const ObjectListTable& table);

// The body of entry `entry` of `list`.
PyObject* runObjectListEntry(const ObjectList& list, ListEntry entry, PyObject* const* args, Py_ssize_t count);

// The argument check of the list type: every element alive.
bool checkObjectListElements(const ObjectList& list, void* vector, bool mayChange);

// Frees a list that Python owns.
void deleteObjectList(const ObjectList& list, void* vector);

// A list that an operation returned reaches Python: its elements are the
// objects alive at their addresses now.
void adoptObjectList(const ObjectList& list, void* vector) noexcept;

}  // namespace PythonBinding::Containers
