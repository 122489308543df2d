/*
 * Backs one Python object whose attribute reads and writes are routed to native getter and setter
 * functions. variableLink creates that object on first use and keeps it in a file-level pointer.
 * linkVariable pushes name, getter and setter records onto a singly linked list held by the
 * object. Attribute access walks the list by name, so a later link with a duplicate name shadows
 * an earlier one. Deallocation frees every record before the object's memory.
 */
#include "VariableLink.h"

#include <string>

namespace PythonBinding {

namespace {

// A list node; next points to the record that was linked just before this one.
struct Variable {
    std::string name;
    VariableGetter getter;
    VariableSetter setter;
    Variable* next;
};

struct VariableLinkObject {
    PyObject_HEAD
    Variable* variables;
};

PyObject* theVariableLink = nullptr;

VariableLinkObject* asLink(PyObject* object) { return reinterpret_cast<VariableLinkObject*>(object); }

// Linear search from the head, so the first match is the most recently linked record; returns null
// when no name matches.
Variable* find(PyObject* self, const char* name) {
    for (Variable* variable = asLink(self)->variables; variable; variable = variable->next) {
        if (variable->name == name) return variable;
    }
    return nullptr;
}

PyObject* getAttribute(PyObject* self, PyObject* nameObject) {
    const char* name = PyUnicode_AsUTF8(nameObject);
    if (!name) return nullptr;
    // The getter's result, including a null return with its pending error, is passed straight back
    // to Python.
    if (Variable* variable = find(self, name)) return variable->getter();
    // Keeps an exception that is already pending instead of replacing it with the generic one.
    if (!PyErr_Occurred()) PyErr_Format(PyExc_AttributeError, "Unknown C global variable '%s'", name);
    return nullptr;
}

int setAttribute(PyObject* self, PyObject* nameObject, PyObject* value) {
    const char* name = PyUnicode_AsUTF8(nameObject);
    if (!name) return -1;
    Variable* variable = find(self, name);
    if (!variable) {
        if (!PyErr_Occurred()) PyErr_Format(PyExc_AttributeError, "Unknown C global variable '%s'", name);
        return -1;
    }
    // A null value is Python's request to delete the attribute, so deletion is refused the same
    // way as writing a variable that has no setter.
    if (!variable->setter || !value) {
        PyErr_Format(PyExc_AttributeError, "Variable %s is read-only.", name);
        return -1;
    }
    return variable->setter(value);
}

// Joins the names in list order; linking a and then b gives "(b, a)", and an empty list gives
// "()".
PyObject* toString(PyObject* self) {
    std::string text = "(";
    for (Variable* variable = asLink(self)->variables; variable; variable = variable->next) {
        text += variable->name;
        if (variable->next) text += ", ";
    }
    text += ")";
    return PyUnicode_FromString(text.c_str());
}

PyObject* represent(PyObject*) { return PyUnicode_FromString("<Global variables>"); }

void deallocate(PyObject* self) {
    Variable* variable = asLink(self)->variables;
    while (variable) {
        Variable* next = variable->next;
        delete variable;
        variable = next;
    }
    PyObject_Free(self);
}

// The type is filled in once, at static initialisation, by an immediately invoked lambda;
// PyType_Ready is deferred to variableLink.
PyTypeObject variableLinkType = [] {
    PyTypeObject type{};
    Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);  // a static type is never freed
    type.tp_name = "VariableLink";
    type.tp_basicsize = sizeof(VariableLinkObject);
    type.tp_dealloc = deallocate;
    type.tp_repr = represent;
    type.tp_str = toString;
    type.tp_getattro = getAttribute;
    type.tp_setattro = setAttribute;
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    type.tp_doc = "Global variables of the module";
    return type;
}();

}  // namespace

// If readying or allocation fails, it returns null, leaves the pointer unset, and the next call
// tries again.
PyObject* variableLink() {
    if (!theVariableLink) {
        if (PyType_Ready(&variableLinkType) < 0) return nullptr;
        VariableLinkObject* link = PyObject_New(VariableLinkObject, &variableLinkType);
        if (!link) return nullptr;
        link->variables = nullptr;
        theVariableLink = reinterpret_cast<PyObject*>(link);
    }
    // Gives the caller its own reference; the file-level pointer keeps the first one, so the
    // object stays alive for the process.
    return Py_NewRef(theVariableLink);
}

bool linkVariable(const char* name, VariableGetter getter, VariableSetter setter) {
    PyObject* link = variableLink();
    if (!link) return false;
    // The new record goes at the head and copies the name into a std::string.
    asLink(link)->variables = new Variable{name, getter, setter, asLink(link)->variables};
    // Drops the reference that variableLink handed out; the file-level pointer still holds the
    // object.
    Py_DECREF(link);
    return true;
}

}  // namespace PythonBinding
