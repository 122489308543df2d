/*
 * Implements the Python type that carries one native address across the boundary, together with
 * its type record, ownership flags, a liveness serial and an optional chain of further pointer
 * objects. wrapObject and wrapBorrowed go from native to Python: they create a pointer object, put
 * it inside a bare proxy instance when the type has a registered class, and link borrowed ones to
 * the object's back reference. convertPointer, convertArgument and takeOwnership go the other way:
 * they reach the pointer object through `this` attributes, walk its chain for a type the wanted
 * type accepts, and check that the native object still lives. initPointerObjects readies the type
 * and the interned name these rely on, so it must run before any of them.
 */
#include "PointerObject.h"

#include "BackReferenceLinks.h"
#include "InterruptibleWaits.h"

#include <cstdio>
#include <cstdint>
#include <string>

namespace PythonBinding {

namespace {

// Interned "this", set once by initPointerObjects; both proxy creation and argument lookup use it
// as the attribute name.
PyObject* thisString = nullptr;
// Positional arguments for making bare proxy instances; it is built once and reused.
PyObject* emptyArguments = nullptr;

// Valid only for objects already known to be of pointerObjectType.
PointerObject* asPointer(PyObject* object) { return reinterpret_cast<PointerObject*>(object); }

// The name by which errors refer to a type: its Python class when registered.
std::string className(const TypeRecord& type) {
    if (type.clientData && type.clientData->cls) {
        return reinterpret_cast<PyTypeObject*>(type.clientData->cls)->tp_name;
    }
    return type.cppName;
}

// False once the native object is gone: destroyed, or replaced at its address by another.
bool stillLive(PointerObject* object) {
    if (object->dead) return false;
    // Serial 0 means the type tells no serials, so the object counts as live until marked dead.
    // Example: wrapped with serial 7, a lookup now giving 9 (another object at the address) or 0
    // (none) marks it dead, and later calls stop at the first test without a lookup.
    if (object->serial == 0 || object->type->liveSerialOf(object->address) == object->serial) return true;
    PointerObjectLinks::markDead(object);
    return false;
}

PyObject* raiseDestroyed(const PointerObject* object) {
    PyErr_Format(PyExc_ReferenceError, "the %s object has been destroyed", className(*object->type).c_str());
    return nullptr;
}

void destroyOwned(PointerObject* object) {
    void* address = object->address;
    // Cleared before the destructor call, so the pointer object no longer counts as owning while
    // the native object is destroyed.
    object->owns = false;
    WaitReentry::destroyOwned(*object->type, address, object->serial);
}

void deallocate(PyObject* self) {
    PointerObject* object = asPointer(self);
    // Unlinked first so the back reference of the native object can no longer reach this object
    // once it is freed.
    PointerObjectLinks::unlink(object);
    if (object->owns && object->address) destroyOwned(object);
    Py_CLEAR(object->next);
    Py_TYPE(self)->tp_free(self);
}

std::string describe(PointerObject* object) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", object->address);
    std::string text = "<PointerObject of type '" + object->type->readableName() + "' " +
                       (object->dead ? std::string("(destroyed)") : std::string("at ") + address) + ">";
    // Recursion follows the chain; append refuses loops, so it ends.
    if (object->next) text += ", " + describe(asPointer(object->next));
    return text;
}

PyObject* represent(PyObject* self) { return PyUnicode_FromString(describe(asPointer(self)).c_str()); }

PyObject* toInt(PyObject* self) { return PyLong_FromVoidPtr(asPointer(self)->address); }

Py_hash_t hash(PyObject* self) {
    // Dropping 3 low bits spreads aligned addresses, e.g. 0x1000 gives 0x200. Python reserves a
    // hash of -1 for errors, so it becomes -2.
    auto value = static_cast<Py_hash_t>(reinterpret_cast<std::uintptr_t>(asPointer(self)->address) >> 3);
    return value == -1 ? -2 : value;
}

PyObject* compare(PyObject* self, PyObject* other, int op) {
    // Only equality is supported; ordering gets NotImplemented. Equality and hash both use the
    // address alone, so pointer objects of different types at one address compare equal.
    if (!isPointerObject(other) || (op != Py_EQ && op != Py_NE)) Py_RETURN_NOTIMPLEMENTED;
    bool same = asPointer(self)->address == asPointer(other)->address;
    return PyBool_FromLong(op == Py_EQ ? same : !same);
}

PyObject* refuseOwnership(PointerObject* object) {
    PyErr_Format(PyExc_ValueError, "the %s object was not made for Python, so Python cannot own it",
                 className(*object->type).c_str());
    return nullptr;
}

// Succeeds even for a dead or never ownable object.
PyObject* disown(PyObject* self, PyObject*) {
    asPointer(self)->owns = false;
    Py_RETURN_NONE;
}

PyObject* acquire(PyObject* self, PyObject*) {
    PointerObject* object = asPointer(self);
    // Only an object created owned (ownable) may take ownership back.
    if (!object->ownable || object->dead) return refuseOwnership(object);
    object->owns = true;
    Py_RETURN_NONE;
}

PyObject* own(PyObject* self, PyObject* args) {
    PointerObject* object = asPointer(self);
    PyObject* flag = nullptr;
    // With no argument it only reports. With one it sets the flag; either way it returns the
    // previous value.
    if (!PyArg_UnpackTuple(args, "own", 0, 1, &flag)) return nullptr;
    bool previous = object->owns;
    if (flag) {
        // Truth testing can run Python code and fail with -1.
        int wanted = PyObject_IsTrue(flag);
        if (wanted < 0) return nullptr;
        if (wanted && (!object->ownable || object->dead)) return refuseOwnership(object);
        object->owns = wanted != 0;
    }
    return PyBool_FromLong(previous);
}

PyObject* append(PyObject* self, PyObject* other) {
    if (!isPointerObject(other)) {
        PyErr_SetString(PyExc_TypeError, "Attempt to append a non PointerObject object");
        return nullptr;
    }
    // A chain that loops would never end and never be freed.
    for (PyObject* link = other; link; link = asPointer(link)->next) {
        if (link == self) {
            PyErr_SetString(PyExc_ValueError, "appending this pointer object would make its chain a loop");
            return nullptr;
        }
    }
    PointerObject* last = asPointer(self);
    while (last->next) last = asPointer(last->next);
    Py_INCREF(other);
    last->next = other;
    Py_RETURN_NONE;
}

PyObject* next(PyObject* self, PyObject*) {
    PyObject* chained = asPointer(self)->next;
    if (!chained) Py_RETURN_NONE;
    return Py_NewRef(chained);
}

PyMethodDef methods[] = {
    {"disown", disown, METH_NOARGS, "releases ownership of the pointer"},
    {"acquire", acquire, METH_NOARGS, "acquires ownership of the pointer"},
    {"own", own, METH_VARARGS, "returns/sets ownership of the pointer"},
    {"append", append, METH_O, "appends another 'this' object"},
    {"next", next, METH_NOARGS, "returns the next 'this' object"},
    {nullptr, nullptr, 0, nullptr},
};

// Only nb_int is set, so int(p) gives the address and no other arithmetic is defined.
PyNumberMethods numberMethods = [] {
    PyNumberMethods number{};
    number.nb_int = toInt;
    return number;
}();

PyTypeObject pointerObjectType = [] {
    PyTypeObject type{};
    Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);  // a static type is never freed
    type.tp_name = "PointerObject";
    type.tp_basicsize = sizeof(PointerObject);
    type.tp_dealloc = deallocate;
    type.tp_repr = represent;
    type.tp_as_number = &numberMethods;
    type.tp_hash = hash;
    // No Py_TPFLAGS_BASETYPE: Python cannot subclass the type, so the exact type test in
    // isPointerObject matches every pointer object.
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    type.tp_doc = "Native pointer object";
    type.tp_richcompare = compare;
    type.tp_methods = methods;
    return type;
}();

// These exact built-in types cannot carry a `this` pointer object, so the lookup is skipped; their
// subclasses are still looked up.
bool isNeverAProxy(PyObject* object) {
    return PyLong_CheckExact(object) || PyUnicode_CheckExact(object) || PyFloat_CheckExact(object) ||
           PyBool_Check(object) || PyBytes_CheckExact(object) || PyTuple_CheckExact(object) ||
           PyList_CheckExact(object) || PyDict_CheckExact(object);
}

// The pointer object of an argument (a new reference), or null without an error.
PointerObject* pointerObjectOf(PyObject* object) {
    if (isNeverAProxy(object)) return nullptr;
    Py_INCREF(object);
    // A proxy's `this` may itself be a proxy; a short bound keeps odd objects from looping.
    for (int depth = 0; depth < 8; ++depth) {
        if (isPointerObject(object)) return asPointer(object);
        PyObject* attribute = PyObject_GetAttr(object, thisString);
        Py_DECREF(object);
        if (!attribute) {
            PyErr_Clear();
            return nullptr;
        }
        object = attribute;
    }
    Py_DECREF(object);
    return nullptr;
}

// The pointer object in the chain that `wanted` accepts, with its address as `wanted`.
PointerObject* findInChain(PointerObject* first, TypeRecord& wanted, void*& address) {
    for (PointerObject* link = first; link; link = asPointer(link->next)) {
        void* candidate = link->address;
        // castTo may adjust `candidate` and reorder the wanted type's cast list; `address` changes
        // only on a hit.
        if (castTo(wanted, *link->type, candidate)) {
            address = candidate;
            return link;
        }
    }
    return nullptr;
}

}  // namespace

bool initPointerObjects() {
    // A repeated call returns at once.
    if (thisString) return true;
    if (PyType_Ready(&pointerObjectType) < 0) return false;
    thisString = PyUnicode_InternFromString("this");
    emptyArguments = PyTuple_New(0);
    return thisString && emptyArguments;
}

// Only this module's own type: another type of the same name need not have
// this layout, so reading it as a pointer object could crash.
bool isPointerObject(PyObject* object) { return Py_TYPE(object) == &pointerObjectType; }

PyObject* thisName() { return thisString; }

PyObject* emptyTuple() { return emptyArguments; }

PyObject* newPointerObject(void* address, TypeRecord& type, bool owns) {
    // PyObject_New does not initialise the fields, so every one is set here.
    PointerObject* object = PyObject_New(PointerObject, &pointerObjectType);
    if (!object) return nullptr;
    object->address = address;
    object->type = &type;
    object->next = nullptr;
    object->owns = owns;
    // Fixed at creation: only an object created owned may later be made owned again.
    object->ownable = owns;
    object->dead = false;
    // Serial 0 until wrapBorrowed sets one.
    object->serial = 0;
    object->backReference = nullptr;
    object->linkPrev = object->linkNext = nullptr;
    return reinterpret_cast<PyObject*>(object);
}

PyObject* newProxyInstance(const ClientData& clientData, PyObject* pointerObject) {
    auto* cls = reinterpret_cast<PyTypeObject*>(clientData.cls);
    PyObject* instance = clientData.newInstance(cls, emptyArguments, nullptr);
    if (!instance) return nullptr;
    // SetAttr takes its own reference, so on either path the caller still owns `pointerObject`.
    if (PyObject_SetAttr(instance, thisString, pointerObject) < 0) {
        Py_DECREF(instance);
        return nullptr;
    }
    return instance;
}

namespace {

// `pointer` (a new reference, taken over) inside a bare instance of the type's
// registered class, or itself when the type has none.
PyObject* asProxy(PyObject* pointer, const TypeRecord& type) {
    const ClientData* clientData = type.clientData;
    // The reference passes straight to the caller.
    if (!clientData || !clientData->cls) return pointer;
    PyObject* instance = newProxyInstance(*clientData, pointer);
    // The instance's `this` now holds the pointer; if making the instance failed, this frees the
    // pointer.
    Py_DECREF(pointer);
    return instance;
}

}  // namespace

PyObject* wrapObject(void* address, TypeRecord& type, bool owns) {
    // A borrowed object's serial is taken at wrapping time, naming the object alive now.
    if (!owns) return wrapBorrowed(address, type, type.liveSerialOf(address));
    // An owned null also gives None.
    if (!address) Py_RETURN_NONE;
    PyObject* pointer = newPointerObject(address, type, true);
    return pointer ? asProxy(pointer, type) : nullptr;
}

PyObject* wrapBorrowed(void* address, TypeRecord& type, std::uint64_t serial) {
    if (!address) Py_RETURN_NONE;
    PyObject* pointer = newPointerObject(address, type, false);
    if (!pointer) return nullptr;
    asPointer(pointer)->serial = serial;
    try {
        // An exception cannot cross into the interpreter, so any failure while linking becomes
        // MemoryError and the new pointer is dropped.
        if (BackReference* backReference = type.backReferenceOf(address)) {
            PointerObjectLinks::link(*backReference, asPointer(pointer));
        }
    } catch (...) {
        Py_DECREF(pointer);
        PyErr_NoMemory();
        return nullptr;
    }
    return asProxy(pointer, type);
}

namespace {

Status convertFound(PyObject* object, TypeRecord& wanted, void*& address, std::uint64_t* serial, HeldPointer* held) {
    // Cleared first, so every path that finds no match reports 0.
    if (serial) *serial = 0;
    if (object == Py_None) {
        address = nullptr;
        return Status::Ok;
    }
    PointerObject* first = pointerObjectOf(object);
    if (!first) return Status::WrongType;
    Status status = Status::WrongType;
    if (PointerObject* match = findInChain(first, wanted, address)) {
        // stillLive may mark the match dead; the serial is reported even when ReferenceError is
        // raised.
        status = stillLive(match) ? Status::Ok : (raiseDestroyed(match), Status::Raised);
        if (serial) *serial = match->serial;
        // Held only on success, so confirm later checks just a converted object.
        if (held && status == Status::Ok) held->hold(match);
    }
    // Releases the reference from pointerObjectOf; `held` keeps its own.
    Py_DECREF(first);
    return status;
}

}  // namespace

Status convertPointer(PyObject* object, TypeRecord& wanted, void*& address, std::uint64_t* serial) {
    return convertFound(object, wanted, address, serial, nullptr);
}

Status convertArgument(PyObject* object, TypeRecord& wanted, void*& address, HeldPointer* held) {
    return convertFound(object, wanted, address, nullptr, held);
}

bool HeldPointer::confirmBySerial() const {
    // Reached from confirm only when the cheaper tests settle nothing.
    if (stillLive(pointer_)) return true;
    raiseDestroyed(pointer_);
    return false;
}

Status takeOwnership(PyObject* object, TypeRecord& wanted, void*& address) {
    // Stays null unless ownership actually passes to the caller.
    address = nullptr;
    if (object == Py_None) return Status::Ok;
    PointerObject* first = pointerObjectOf(object);
    if (!first) return Status::WrongType;
    Status status = Status::WrongType;
    void* found = nullptr;
    if (PointerObject* match = findInChain(first, wanted, found)) {
        if (!stillLive(match)) {
            status = Status::Ok;  // deleted before: nothing left to destroy
        } else if (!match->owns) {
            status = Status::NotOwned;
        } else {
            // Once dead, later conversions through this pointer object raise ReferenceError
            // instead of handing out the address the caller now destroys.
            PointerObjectLinks::markDead(match);
            address = found;
            status = Status::Ok;
        }
    }
    Py_DECREF(first);
    return status;
}

}  // namespace PythonBinding
