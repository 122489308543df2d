/*
 * Gathers the declaration functions that BindingFile objects register during static
 * initialisation, runs them in rank order into one Module, and builds the Python extension module
 * from it. On the first successful call, createModule declares everything: it runs the files (a
 * stable sort, so equal ranks keep registration order), checks that every base is a declared
 * class, completes the type table, and builds the method table and module definition that later
 * calls reuse. Each module created this way gets the constants, a `cvar` link for variables, and a
 * `_binding_table` dictionary that describes the classes and function names for a Python-side
 * proxy. Native code sees a class's Python type only after that class's register entry has been
 * called with it.
 */
#include "Binding.h"

#include "BackReferenceLinks.h"
#include "InterruptibleWaits.h"
#include "InstanceMethod.h"
#include "PointerObject.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace PythonBinding {

namespace {

using Declaration = std::pair<int, void (*)(Module&)>;

// A function-local static, so that BindingFile constructors in other translation units find the
// vector built, whatever the order of static initialisation.
std::vector<Declaration>& bindingFiles() {
    static std::vector<Declaration> all;
    return all;
}

// A new reference, or null with the error set.
PyObject* newTuple(const std::vector<PyObject*>& items) {
    // Takes ownership of every item. Example: with items {a, null, c}, a goes into the tuple; at
    // null, the loop releases null (a no-op) and c, and dropping the tuple releases a. If
    // PyTuple_New itself fails, each item is released instead.
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(items.size()));
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (!items[index]) {
            for (std::size_t rest = index; rest < items.size(); ++rest) Py_XDECREF(items[rest]);
            Py_XDECREF(tuple);
            return nullptr;
        }
        if (tuple) PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(index), items[index]);
        else Py_DECREF(items[index]);
    }
    return tuple;
}

PyObject* textOrNone(const std::string& text) {
    // An empty text becomes None, so a missing setter, new or delete entry reads as None in
    // Python.
    if (text.empty()) Py_RETURN_NONE;
    return PyUnicode_FromString(text.c_str());
}

PyObject* exportClass(const ClassRecord& record) {
    std::vector<PyObject*> bases;
    // The base's classRecord is never null here, because checkBases has run before any table is
    // exported.
    for (const TypeRecord* base : record.bases) bases.push_back(PyUnicode_FromString(base->classRecord->name.c_str()));
    std::vector<PyObject*> methods, statics, properties;
    for (const Member& member : record.members) {
        switch (member.kind) {
            case MemberKind::Method:
                methods.push_back(Py_BuildValue("(ss)", member.pyName.c_str(), member.entry.c_str()));
                break;
            case MemberKind::Static:
                statics.push_back(Py_BuildValue("(ss)", member.pyName.c_str(), member.entry.c_str()));
                break;
            case MemberKind::Property:
                properties.push_back(Py_BuildValue("(ssN)", member.pyName.c_str(), member.entry.c_str(),
                                                   textOrNone(member.setter)));
                break;
        }
    }
    // Each N hands over a new reference from newTuple or textOrNone, while O adds a reference to
    // the shared boolean. Properties are triples of Python name, getter entry and setter (or
    // None); methods and statics are name/entry pairs.
    return Py_BuildValue("{s:s,s:N,s:O,s:N,s:N,s:N,s:N,s:N,s:s}", "name", record.name.c_str(), "bases",
                         newTuple(bases), "exception", record.isException ? Py_True : Py_False, "methods",
                         newTuple(methods), "static", newTuple(statics), "properties", newTuple(properties), "new",
                         textOrNone(record.newEntry), "delete", textOrNone(record.deleteEntry), "register",
                         record.registerName.c_str());
}

// The class table and the names of the module functions, for the proxy module.
PyObject* exportBindingTable(const Module& module) {
    std::vector<PyObject*> classes, functions;
    for (const Module::Item& item : module.items()) {
        // Items keep declaration order, so classes and functions appear in the table in the order
        // they were declared.
        if (item.cls) classes.push_back(exportClass(*item.cls));
        else functions.push_back(PyUnicode_FromString(item.function.name));
    }
    return Py_BuildValue("{s:N,s:N}", "classes", newTuple(classes), "functions", newTuple(functions));
}

std::vector<PyMethodDef> methodTable(const Module& module) {
    std::vector<PyMethodDef> methods;
    auto add = [&methods](const MethodEntry& entry) {
        methods.push_back({entry.name, entry.function, entry.flags, entry.doc});
    };
    for (const Module::Item& item : module.items()) {
        if (!item.cls) {
            add(item.function);
            continue;
        }
        for (const MethodEntry& entry : item.cls->entries) add(entry);
        // Each class also gets its register function under the name that newClass derived, for
        // example "Point_register".
        add({item.cls->registerName.c_str(), item.cls->registerFunction, METH_VARARGS, nullptr});
    }
    methods.push_back({nullptr, nullptr, 0, nullptr});
    return methods;
}

void checkBases(const Module& module) {
    for (const ClassRecord& record : module.classes()) {
        for (const TypeRecord* base : record.bases) {
            // A base has no classRecord when it was passed to addBase but never given to newClass.
            // The logic_error makes createModule's import fail, and keep failing.
            if (!base->classRecord) {
                throw std::logic_error("the base " + base->cppName + " of " + record.name + " is not a declared class");
            }
        }
    }
}

bool addAttributes(PyObject* pythonModule, const Module& module, bool linkVariables) {
    bool cvarAdded = false;
    for (const Module::Attribute& attribute : module.attributes()) {
        if (!attribute.isVariable) {
            PyObject* value = PyLong_FromLongLong(attribute.value);
            // PyModule_AddObject takes the reference only on success, so the value is released
            // here on failure.
            if (!value || PyModule_AddObject(pythonModule, attribute.name.c_str(), value) < 0) {
                Py_XDECREF(value);
                return false;
            }
            continue;
        }
        // A single `cvar` object is added, at the first variable, and every variable is then
        // linked through it.
        if (!cvarAdded) {
            PyObject* link = variableLink();
            if (!link || PyModule_AddObject(pythonModule, "cvar", link) < 0) {
                Py_XDECREF(link);
                return false;
            }
            cvarAdded = true;
        }
        // createModule passes linkVariables only on its first creation, so later modules add
        // `cvar` without linking the variables again.
        if (linkVariables && !linkVariable(attribute.name.c_str(), attribute.getter, attribute.setter)) return false;
    }
    return true;
}

}  // namespace

PyObject* instanceMethodNew(PyObject*, PyObject* callable) { return newInstanceMethod(callable); }

PyObject* registerClass(TypeRecord& type, PyObject* args) {
    // The ":name" suffix makes argument errors name the register function.
    std::string format = "O:" + type.classRecord->registerName;
    PyObject* cls = nullptr;
    if (!PyArg_ParseTuple(args, format.c_str(), &cls)) return nullptr;
    // Only a type that has a tp_new can be registered.
    if (!PyType_Check(cls) || !reinterpret_cast<PyTypeObject*>(cls)->tp_new) {
        PyErr_Format(PyExc_TypeError, "%s expects a class that can make instances", type.classRecord->registerName.c_str());
        return nullptr;
    }
    // Earlier client data stays alive: records of derived types may still use it.
    auto* clientData = new ClientData{Py_NewRef(cls), reinterpret_cast<PyTypeObject*>(cls)->tp_new};
    type.clientData = clientData;
    type.ownsClientData = true;
    // Cast sources with an empty path that have no client data yet share this record; sources that
    // were registered earlier keep their own.
    for (const CastEntry& cast : type.casts) {
        if (cast.path.empty() && !cast.from->clientData) cast.from->clientData = clientData;
    }
    Py_RETURN_NONE;
}

BindingFile::BindingFile(int rank, void (*declare)(Module&)) { bindingFiles().emplace_back(rank, declare); }

ClassRecord& Module::newClass(const char* name, TypeRecord& type) {
    // A TypeRecord can back at most one class.
    if (type.classRecord) throw std::logic_error(std::string("class declared twice: ") + name);
    ClassRecord& record = classes_.emplace_back();
    record.name = name;
    record.type = &type;
    record.registerName = record.name + "_register";
    type.classRecord = &record;
    items_.push_back({&record, {}});
    return record;
}

void Module::addBase(ClassRecord& record, TypeRecord& base, Upcast upcast, bool isVirtual) {
    record.bases.push_back(&base);
    record.type->directBases.push_back({&base, upcast, isVirtual});
}

void Module::checkEntryName(const ClassRecord& record, const char* entry, bool isMember) const {
    std::string name = entry;
    // With the class "Point", the entry "Point_getX" passes (10 > 6, the prefix matches, and
    // position 5 holds '_'). "Point_" fails on length, and "Pointer_x" fails because position 5
    // holds 'e'.
    if (isMember && (name.size() <= record.name.size() + 1 || name.compare(0, record.name.size(), record.name) != 0 ||
                     name[record.name.size()] != '_')) {
        throw std::logic_error("entry " + name + " does not belong to class " + record.name);
    }
}

void Module::addEntry(ClassRecord& record, const char* entry, FastFunction function, DocText doc, MemberKind kind,
                      bool isMember) {
    checkEntryName(record, entry, isMember);
    record.entries.push_back(fastEntry(entry, function, doc));
    // The Python name is the entry with its class prefix removed, so "Point_getX" becomes "getX";
    // the setter starts empty.
    if (isMember) record.members.push_back({entry + record.name.size() + 1, entry, "", kind});
}

Module& Module::addFunction(const MethodEntry& entry) {
    items_.push_back({nullptr, entry});
    return *this;
}

Module& Module::constant(const char* name, long long value) {
    attributes_.push_back({name, value, false, nullptr, nullptr});
    return *this;
}

Module& Module::variable(const char* name, VariableGetter getter, VariableSetter setter) {
    attributes_.push_back({name, 0, true, getter, setter});
    return *this;
}

PyObject* createModule(const char* name) {
    static Module* declared = nullptr;
    static PyModuleDef definition;
    static std::vector<PyMethodDef> methods;
    static std::string failure;  // declarations run once; a failure stays
    // Once declarations have thrown, every later import fails with the same message, and the
    // declarations are not run again.
    if (!failure.empty()) {
        PyErr_SetString(PyExc_ImportError, failure.c_str());
        return nullptr;
    }
    bool first = declared == nullptr;
    try {
        if (first) {
            if (!initPointerObjects() || !initInstanceMethods()) return nullptr;
            auto module = std::make_unique<Module>();
            // Sorting a copy leaves the registration list itself untouched.
            auto files = bindingFiles();
            std::stable_sort(files.begin(), files.end(),
                             [](const Declaration& a, const Declaration& b) { return a.first < b.first; });
            for (const Declaration& file : files) file.second(*module);
            checkBases(*module);
            completeTypeTable();
            methods = methodTable(*module);
            // Both `definition` and `methods` are static, so the pointer to the method array stays
            // valid for every module created from them.
            definition = {PyModuleDef_HEAD_INIT, name, nullptr, -1, methods.data(), nullptr, nullptr, nullptr, nullptr};
            Py_AtExit(stopTouchingPythonObjects);
            installInterruptibleWaits();
            // `declared` is set only after every step has succeeded. If initPointerObjects or
            // initInstanceMethods fails, it stays null and the next call tries again.
            declared = module.release();
        }
        // The second argument is the C API version the module is built for.
        PyObject* pythonModule = PyModule_Create2(&definition, 1013);
        if (!pythonModule) return nullptr;
        PyObject* table = nullptr;
        if (!addAttributes(pythonModule, *declared, first) || !(table = exportBindingTable(*declared)) ||
            PyModule_AddObject(pythonModule, "_binding_table", table) < 0) {
            Py_XDECREF(table);
            Py_DECREF(pythonModule);
            return nullptr;
        }
        return pythonModule;
    } catch (const std::bad_alloc&) {
        // An allocation failure is not recorded in `failure`, so a later import may try again.
        return PyErr_NoMemory();
    } catch (const std::exception& error) {
        // Only a failure during the first run is kept, because only that run executes the
        // declarations.
        if (first) failure = error.what();
        PyErr_SetString(PyExc_ImportError, error.what());
        return nullptr;
    }
}

}  // namespace PythonBinding
