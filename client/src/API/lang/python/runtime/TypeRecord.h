// The table of wrapped types: one record per native type that crosses the
// boundary as a pointer, with the types it accepts (its derived classes) and
// the Python class registered for it.
#pragma once

#include "PythonApi.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace PythonBinding {

class BackReference;
struct ClassRecord;
struct TypeRecord;

// Adjusts an object's address from a derived class to one of its bases.
using Upcast = void* (*)(void*);
// Conversions applied in order; empty when the address stays the same.
using UpcastPath = std::vector<Upcast>;

void* applyPath(const UpcastPath& path, void* address);

// One type that a record accepts as itself, and how its address converts.
struct CastEntry {
    TypeRecord* from;
    UpcastPath path;
};

// Set by a class registration: the proxy class whose bare instances carry the
// objects of the type.
struct ClientData {
    PyObject* cls = nullptr;  // strong reference
    newfunc newInstance = nullptr;
};

struct TypeRecord {
    explicit TypeRecord(const std::type_info& type);

    const std::type_info* typeInfo;
    std::string key;      // mangled name, unique per type
    std::string cppName;  // the declared type as text, e.g. "API::FlumenPort"
    std::vector<CastEntry> casts;  // derived types, most recently used first
    std::vector<std::pair<TypeRecord*, Upcast>> directBases;  // null upcast: same address
    ClientData* clientData = nullptr;
    bool ownsClientData = false;
    void (*deleter)(void*) = nullptr;  // frees an object that Python owns
    BackReference* (*backReferenceHook)(void*) = nullptr;  // declared on this type
    // Runs on every non-null argument of this type that an operation receives
    // (pointer, reference or value); false, with the Python error set, refuses
    // the call. `mayChange`: the operation may change the object. The object
    // lists check here that their elements are alive.
    bool (*argumentCheck)(void* address, bool mayChange) = nullptr;
    // The hook that serves this type, found through its bases at initialisation.
    BackReference* (*resolvedHook)(void*) = nullptr;
    UpcastPath hookPath;
    ClassRecord* classRecord = nullptr;

    std::string readableName() const { return cppName + " *"; }
    // The back reference of the object at `address`, or null when the type has none.
    BackReference* backReferenceOf(void* address) const;
};

TypeRecord& newTypeRecord(const std::type_info& type);

// The one record of T in this extension module.
template <class T>
TypeRecord& typeRecordOf() {
    static TypeRecord& record = newTypeRecord(typeid(T));
    return record;
}

// Converts `address`, an object of `actual`, into an object of `wanted`; false
// when `wanted` does not accept `actual`. A hit moves to the front of the list.
bool castTo(TypeRecord& wanted, TypeRecord& actual, void*& address);

// At initialisation, after every class is declared: closes each cast list over
// the declared bases and resolves the back-reference hooks.
void completeTypeTable();

// Every record, sorted by key once the table is complete.
const std::vector<TypeRecord*>& typeTable();

std::string demangle(const char* name);

// The conversion of a D address to a B address; null when it keeps the address.
template <class D, class B>
Upcast upcastFor() {
    static_assert(std::is_base_of_v<B, D>, "a base must be a base class");
    if constexpr (requires(B* b) { static_cast<D*>(b); }) {
        // Not a virtual base: the offset is fixed, so probe it once.
        alignas(D) static unsigned char probe[sizeof(D)];
        D* derived = reinterpret_cast<D*>(probe);
        if (static_cast<void*>(static_cast<B*>(derived)) == static_cast<void*>(derived)) return nullptr;
    }
    return [](void* address) -> void* { return static_cast<B*>(static_cast<D*>(address)); };
}

}  // namespace PythonBinding
