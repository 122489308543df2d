// Object lists: std::vector of plain pointers to API objects of one class.
// A list never owns, frees, changes or keeps alive the objects it holds.
//
// A new object list is one line in the binding file of its subsystem:
//
//   objectList<"StreamList", API::Stream, Empty, Size>(module);
//
// Elements are given to Python as objects of the element class (whatever
// their own class) and taken from Python as objects of that class or of a
// class derived from it, or None for a null element. An element whose API
// object has died raises ReferenceError when read, and a list that holds one
// is refused with ReferenceError by every operation that takes the list, so a
// dead object never reaches the API. An element is the object it was when it
// came to Python (by its serial number), not whatever object later took its
// address.
//
// Every list shares one engine (ObjectListEngine.cpp); what a declaration
// compiles is a small table: the few operations that must know the element
// class and one-line functions that hand each entry to the engine.
#pragma once

#include "ObjectListEngine.h"

#include "flumen/api/InstanceCounter.h"

#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace PythonBinding::Containers {

// The operations on std::vector<E*>.
template <class E>
struct ObjectListOpsOf {
    static_assert(requires(API::CountedInstance* counted) { static_cast<E*>(counted); },
                  "list elements are API objects, with CountedInstance as a non-virtual base");
    using C = std::vector<E*>;
    static C& of(void* list) { return *static_cast<C*>(list); }
    static const C& of(const void* list) { return *static_cast<const C*>(list); }
    static E* element(void* address) { return static_cast<E*>(address); }

    static constexpr ObjectListOps ops{
        [](std::size_t count, void* e) -> void* { return new C(count, element(e)); },
        [](void* list) { delete static_cast<C*>(list); },
        [](const void* list) { return of(list).size(); },
        [](const void* list) { return of(list).capacity(); },
        [](const void* list, std::size_t index) -> void* { return of(list)[index]; },
        [](void* list, std::size_t index, void* e) { of(list)[index] = element(e); },
        [](void* list, std::size_t at, std::size_t count, void* e) {
            of(list).insert(of(list).begin() + static_cast<std::ptrdiff_t>(at), count, element(e));
        },
        [](void* list, std::size_t from, std::size_t to) {
            of(list).erase(of(list).begin() + static_cast<std::ptrdiff_t>(from),
                           of(list).begin() + static_cast<std::ptrdiff_t>(to));
        },
        [](void* list, std::size_t count, void* e) { of(list).assign(count, element(e)); },
        [](void* list, std::size_t count, void* const* e) {
            if (e) of(list).resize(count, element(*e));
            else of(list).resize(count);
        },
        [](void* list, std::size_t count) { of(list).reserve(count); },
        [](void* list, void* other) { of(list).swap(of(other)); },
        [](const void* list) -> void* { return new typename C::allocator_type(of(list).get_allocator()); },
        // CountedInstance is not a virtual base, so the conversion to it is an
        // offset and reads nothing of an object that may be gone.
        [](const void* e) { return API::LiveInstanceSerial(static_cast<const E*>(e)); },
    };
};

// The functions of the list `Name` that hand each call to the engine.
template <FixedString Name, class E>
struct ObjectListFunctionsOf {
    static inline ObjectList* list = nullptr;

    template <ListEntry Entry>
    static PyObject* call(PyObject*, PyObject* const* args, Py_ssize_t count) {
        return runObjectListEntry(*list, Entry, args, count);
    }
    static bool check(void* vector, bool mayChange) { return checkObjectListElements(*list, vector, mayChange); }
    static void destroy(void* vector) { deleteObjectList(*list, vector); }
    static void copied(void* vector) { adoptObjectList(*list, vector); }

    template <std::size_t... K>
    static constexpr std::array<FastFunction, sizeof...(K)> all(std::index_sequence<K...>) {
        return {&call<static_cast<ListEntry>(K)>...};
    }
    static constexpr auto entries = all(std::make_index_sequence<static_cast<std::size_t>(ListEntry::Count)>{});
};

// The optional entries that the tags name, in order.
template <class... Extras>
constexpr auto extraEntries() {
    std::array<ExtraEntry, (std::size(Extras::extras) + ... + 0)> all{};
    [[maybe_unused]] std::size_t at = 0;
    (
        [&] {
            for (const ExtraEntry& extra : Extras::extras) all[at++] = extra;
        }(),
        ...);
    return all;
}

// Declares the object list `Name` of elements `E` (the type text is
// "std::vector< API::Stream * >") with the optional entries `Extras`.
template <FixedString Name, class E, class... Extras>
ClassBuilder<std::vector<E*>> objectList(Module& module) {
    using C = std::vector<E*>;
    using Functions = ObjectListFunctionsOf<Name, E>;
    static constexpr auto extras = extraEntries<Extras...>();
    installDeleter<typename C::allocator_type>();
    ClassBuilder<C> builder = module.cls<C>(Name.value);
    ObjectListTable table{Name.value,
                          typeid(E),
                          typeRecordOf<C>(),
                          typeRecordOf<E>(),
                          typeRecordOf<typename C::allocator_type>(),
                          ObjectListOpsOf<E>::ops,
                          {Functions::entries.data(), &Functions::check, &Functions::destroy, &Functions::copied},
                          extras.data(),
                          extras.size()};
    Functions::list = declareObjectList(module, builder.record(), table);
    return builder;
}

}  // namespace PythonBinding::Containers
