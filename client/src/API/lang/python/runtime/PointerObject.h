// The Python object that carries one native pointer across the boundary; a
// proxy instance holds it in its attribute `this`.
#pragma once

#include "ArgumentErrors.h"
#include "BackReference.h"
#include "TypeRecord.h"

#include <cstdint>

namespace PythonBinding {

struct PointerObject {
    PyObject_HEAD
    void* address;
    TypeRecord* type;
    PyObject* next;  // a chained pointer object, or null
    bool owns;       // Python destroys the native object with this object
    bool ownable;    // the native object was made for Python, so it may own it
    bool dead;       // the native object is gone (destroyed by its owner or deleted)
    // The serial of the native object, for a type that tells which object
    // lives at an address (TypeRecord::liveSerialOf); 0 otherwise. Another
    // serial at the address means the object is gone.
    std::uint64_t serial;
    BackReference* backReference;  // registered here while the native object lives
    PointerObject* linkPrev;
    PointerObject* linkNext;
};

// Readies the pointer object type and the names it uses; once per process.
bool initPointerObjects();

bool isPointerObject(PyObject* object);

// The interned name "this".
PyObject* thisName();
// An empty tuple, the arguments with which bare instances are made.
PyObject* emptyTuple();

// A bare pointer object for a non-null address.
PyObject* newPointerObject(void* address, TypeRecord& type, bool owns);

// The Python value of an object: None for null, else a new pointer object,
// inside a bare instance of the type's registered class when there is one. A
// borrowed object registers with the object's back reference, if its type
// has one, and remembers the object's serial, if its type tells it.
PyObject* wrapObject(void* address, TypeRecord& type, bool owns);

// wrapObject for a borrowed object known to be the one with serial `serial`
// (0: the type tells no serials), such as an element of an object list.
PyObject* wrapBorrowed(void* address, TypeRecord& type, std::uint64_t serial);

// A bare instance of the registered class, made without running its
// initialiser, whose attribute `this` is `pointerObject`.
PyObject* newProxyInstance(const ClientData& clientData, PyObject* pointerObject);

// The pointer object through which an argument of an entry converted, held
// (a strong reference) until the call returns. Python code that converting a
// later argument runs (a property `this`, a slice bound's __index__, the
// length of a sequence) may destroy the native object, even make another at
// its address; once every argument converted, `confirm` tells whether it is
// still the object converted. Holding also keeps an object that Python owns
// from dying when Python drops it meanwhile.
class HeldPointer {
public:
    HeldPointer() = default;
    HeldPointer(const HeldPointer&) = delete;
    HeldPointer& operator=(const HeldPointer&) = delete;
    ~HeldPointer() { Py_XDECREF(asObject(pointer_)); }

    void hold(PointerObject* pointer) {
        PointerObject* previous = pointer_;
        pointer_ = reinterpret_cast<PointerObject*>(Py_NewRef(asObject(pointer)));
        Py_XDECREF(asObject(previous));
    }
    // True when nothing is held (None) or the object still lives; else false,
    // with the ReferenceError of a destroyed object set. A back reference
    // unlinks its pointer objects when the native object dies, so one that is
    // still linked, or that stands for an object that tells no serial, needs
    // no look-up.
    bool confirm() const {
        return !pointer_ || pointer_->backReference || (!pointer_->dead && pointer_->serial == 0) || confirmBySerial();
    }
    PointerObject* get() const { return pointer_; }

private:
    static PyObject* asObject(PointerObject* pointer) { return reinterpret_cast<PyObject*>(pointer); }
    bool confirmBySerial() const;

    PointerObject* pointer_ = nullptr;
};

// Converts an argument to an address of `wanted`: None gives null; an object
// whose pointer object (itself or its attribute `this`, repeatedly) is of
// `wanted` or of a type it accepts gives its address, and `serial`, when
// asked for, the serial it remembers (0 for None or for a type that tells
// none). A dead object, or one whose place another object has taken, raises
// ReferenceError (Status::Raised).
Status convertPointer(PyObject* object, TypeRecord& wanted, void*& address, std::uint64_t* serial = nullptr);
// convertPointer for an argument of an entry: `held`, when given, keeps the
// pointer object it converted through.
Status convertArgument(PyObject* object, TypeRecord& wanted, void*& address, HeldPointer* held);

// The argument of a destructor entry: like convertPointer, and takes the
// ownership away. An object that Python does not own is refused
// (Status::NotOwned) and an already deleted or dead one gives null, so
// nothing is destroyed twice. The pointer object is dead afterwards.
Status takeOwnership(PyObject* object, TypeRecord& wanted, void*& address);

}  // namespace PythonBinding
