// The table of wrapped types: one record per native type that crosses the
// boundary as a pointer, with the types it accepts (its derived classes) and
// the Python class registered for it.
#pragma once

#include "PythonApi.h"

#include <cstdint>
#include <string>
#include <type_traits>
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

// A declared base of a type and how an address converts to it (null: it
// stays the same). Through a virtual base the conversion reads the object.
struct BaseLink {
    TypeRecord* base;
    Upcast upcast;
    bool isVirtual;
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
    std::vector<BaseLink> directBases;
    ClientData* clientData = nullptr;
    bool ownsClientData = false;
    void (*deleter)(void*) = nullptr;  // frees an object that Python owns
    BackReference* (*backReferenceHook)(void*) = nullptr;  // declared on this type
    // Runs on every non-null argument of this type that an operation receives
    // (pointer, reference or value); false, with the Python error set, refuses
    // the call. `mayChange`: the operation may change the object. The object
    // lists check here that their elements are alive.
    bool (*argumentCheck)(void* address, bool mayChange) = nullptr;
    // Runs on the copy that a result by value hands to Python, before Python
    // sees it. The object lists note here which objects the copy holds.
    void (*resultCopied)(void* address) = nullptr;
    // Declared on this type: the serial number of the object alive at
    // `address` (0 when none is), found without reading the object, which
    // may be gone (see ClassBuilder::liveSerial).
    std::uint64_t (*liveSerialHook)(void*) = nullptr;
    // The hooks that serve this type, found through its bases at initialisation.
    BackReference* (*resolvedHook)(void*) = nullptr;
    UpcastPath hookPath;
    std::uint64_t (*resolvedSerialHook)(void*) = nullptr;
    UpcastPath serialHookPath;
    ClassRecord* classRecord = nullptr;

    std::string readableName() const { return cppName + " *"; }
    // The back reference of the object at `address`, or null when the type has none.
    BackReference* backReferenceOf(void* address) const;
    // Whether the type tells which object lives at an address (liveSerialOf).
    bool hasLiveSerial() const { return resolvedSerialHook != nullptr; }
    // The serial of the object alive at `address`: 0 when none is, or when
    // the type cannot tell.
    std::uint64_t liveSerialOf(void* address) const;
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

// Whether B is a virtual base of D: then converting a D address to a B
// address reads the object.
template <class D, class B>
inline constexpr bool isVirtualBaseOf = std::is_base_of_v<B, D> && !requires(B* b) { static_cast<D*>(b); };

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
