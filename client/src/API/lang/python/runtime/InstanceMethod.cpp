/*
 * Implements a garbage-collected Python type that wraps one callable and forwards every call to it
 * through the vectorcall protocol. Read through a class, it yields the function itself; read
 * through an instance, it yields a bound method. Because the type is flagged as a method
 * descriptor, the interpreter may skip that binding and call the wrapper with the instance as the
 * first argument, which `call` passes on unchanged. `initInstanceMethods` must succeed before
 * `newInstanceMethod` is used, since the static type is only usable once readied.
 */
#include "InstanceMethod.h"

#include <cstddef>

#include <structmember.h>

namespace PythonBinding {

namespace {

struct InstanceMethodObject {
    PyObject_HEAD
    PyObject* function;
    // Cached once in newInstanceMethod, so each call skips looking up the function's vectorcall
    // slot again.
    vectorcallfunc functionCall;  // the function's own fast call, or null
    // The slot that tp_vectorcall_offset points at; newInstanceMethod always sets it to `call`.
    vectorcallfunc vectorcall;
};

InstanceMethodObject* asMethod(PyObject* object) { return reinterpret_cast<InstanceMethodObject*>(object); }

PyObject* call(PyObject* self, PyObject* const* args, std::size_t nargsf, PyObject* kwnames) {
    InstanceMethodObject* method = asMethod(self);
    if (!method->function) {  // cleared by the cycle collector
        PyErr_SetString(PyExc_ReferenceError, "the method's function is gone");
        return nullptr;
    }
    // nargsf is passed on untouched, so the PY_VECTORCALL_ARGUMENTS_OFFSET flag still tells the
    // function it may use the slot before args.
    if (method->functionCall) return method->functionCall(method->function, args, nargsf, kwnames);
    return PyObject_Vectorcall(method->function, args, nargsf, kwnames);
}

// Read through a class: the function; through an instance: bound to it.
PyObject* get(PyObject* self, PyObject* instance, PyObject*) {
    PyObject* function = asMethod(self)->function;
    if (!instance) return Py_NewRef(function);
    return PyMethod_New(function, instance);
}

// Other attributes (__doc__, __name__) come from the function.
PyObject* getAttribute(PyObject* self, PyObject* name) {
    PyObject* found = PyObject_GenericGetAttr(self, name);
    // Only an AttributeError falls through to the function; any other error from the generic
    // lookup propagates as is.
    if (found || !PyErr_ExceptionMatches(PyExc_AttributeError)) return found;
    PyErr_Clear();
    return PyObject_GetAttr(asMethod(self)->function, name);
}

PyObject* represent(PyObject* self) {
    PyObject* function = asMethod(self)->function;
    PyObject* name = PyObject_GetAttrString(function, "__name__");
    if (!name) {
        PyErr_Clear();
        return PyUnicode_FromFormat("<instancemethod at %p>", self);
    }
    PyObject* text = PyUnicode_FromFormat("<instancemethod %U at %p>", name, self);
    Py_DECREF(name);
    return text;
}

int traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(asMethod(self)->function);
    return 0;
}

int clear(PyObject* self) {
    Py_CLEAR(asMethod(self)->function);
    // Reset together with the function, so no cached fast call outlives the object it belongs to.
    asMethod(self)->functionCall = nullptr;
    return 0;
}

void deallocate(PyObject* self) {
    // Untracked first, so the collector never visits the object while it is being torn down.
    PyObject_GC_UnTrack(self);
    clear(self);
    PyObject_GC_Del(self);
}

PyObject* doc(PyObject* self, void*) { return PyObject_GetAttrString(asMethod(self)->function, "__doc__"); }

PyGetSetDef accessors[] = {
    {"__doc__", doc, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMemberDef members[] = {
    {"__func__", T_OBJECT, offsetof(InstanceMethodObject, function), READONLY, "the function the method calls"},
    {nullptr, 0, 0, 0, nullptr},
};

PyTypeObject instanceMethodType = [] {
    PyTypeObject type{};
    Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);  // a static type is never freed
    type.tp_name = "instancemethod";
    type.tp_basicsize = sizeof(InstanceMethodObject);
    type.tp_dealloc = deallocate;
    type.tp_vectorcall_offset = offsetof(InstanceMethodObject, vectorcall);
    type.tp_repr = represent;
    // Plain calls are routed through the vectorcall slot, so both call paths end in `call`.
    type.tp_call = PyVectorcall_Call;
    type.tp_getattro = getAttribute;
    // The method-descriptor flag is sound here because calling the wrapper with the instance first
    // gives the same result as calling PyMethod_New's bound method.
    type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_HAVE_VECTORCALL | Py_TPFLAGS_METHOD_DESCRIPTOR;
    type.tp_traverse = traverse;
    type.tp_clear = clear;
    type.tp_members = members;
    type.tp_getset = accessors;
    type.tp_descr_get = get;
    return type;
}();

}  // namespace

bool initInstanceMethods() { return PyType_Ready(&instanceMethodType) == 0; }

PyObject* newInstanceMethod(PyObject* callable) {
    if (!PyCallable_Check(callable)) {
        PyErr_SetString(PyExc_TypeError, "InstanceMethod_New expects a callable");
        return nullptr;
    }
    InstanceMethodObject* method = PyObject_GC_New(InstanceMethodObject, &instanceMethodType);
    if (!method) return nullptr;
    method->function = Py_NewRef(callable);
    method->functionCall = PyVectorcall_Function(callable);
    method->vectorcall = call;
    // Tracked only after every field is set, because traverse reads `function`.
    PyObject_GC_Track(method);
    return reinterpret_cast<PyObject*>(method);
}

}  // namespace PythonBinding
