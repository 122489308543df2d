// What a binding file uses to declare its classes, entries, constants and
// variables. Each binding file registers one function with a rank; module
// initialisation runs them in rank order and lays the method table out in
// the order of their declarations: the entries of a class together, followed
// by its registration entry `<Class>_register`, and module functions between
// the class groups.
//
//   const PythonBinding::BindingFile frame(100, [](PythonBinding::Module& module) {
//       module.cls<API::FlumenPort, API::AbstractObject>("FlumenPort")
//           .method<"FlumenPort_Start", &API::FlumenPort::Start>(doc::Start)
//           .method<"FlumenPort_MDLSet", &API::FlumenPort::MDLSet, Texts<"", "u_int32">>(doc::MDLSet);
//       module.function<"Demangle", &API::Demangle>();
//   });
#pragma once

#include "DocText.h"
#include "Entry.h"
#include "VariableLink.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace PythonBinding {

struct MethodEntry {
    const char* name;
    PyCFunction function;
    int flags;
    const char* doc;
};

using FastFunction = PyObject* (*)(PyObject*, PyObject* const*, Py_ssize_t);

inline MethodEntry fastEntry(const char* name, FastFunction function, DocText doc) {
    return {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function)), METH_FASTCALL, doc.get()};
}

enum class MemberKind { Method, Static, Property };

// A name of the Python class and the entry behind it.
struct Member {
    std::string pyName;
    std::string entry;
    std::string setter;  // properties only; empty when read-only
    MemberKind kind;
};

// What the module knows of one wrapped class; the proxy module builds the
// Python class from it.
struct ClassRecord {
    std::string name;
    TypeRecord* type = nullptr;
    std::vector<TypeRecord*> bases;
    std::vector<MethodEntry> entries;
    std::vector<Member> members;
    std::string newEntry;
    std::string deleteEntry;
    bool isException = false;
    std::string registerName;
    PyCFunction registerFunction = nullptr;
};

// Binds a proxy class to the record of T (the registration entry's body).
PyObject* registerClass(TypeRecord& type, PyObject* args);

template <class T>
struct RegisterEntry {
    static PyObject* call(PyObject*, PyObject* args) {
        return guardedEntry(typeRecordOf<T>().classRecord->registerName.c_str(),
                            [&] { return registerClass(typeRecordOf<T>(), args); });
    }
};

PyObject* instanceMethodNew(PyObject* module, PyObject* callable);

class Module;

template <class T>
class ClassBuilder {
public:
    ClassBuilder(Module& module, ClassRecord& record) : module_(module), record_(record) {}

    // An entry with the object first: a member function of T or of a base, or
    // a free function whose first parameter is the object.
    template <FixedString Name, auto Fn, class... Options>
    ClassBuilder& method(DocText doc = nullptr) {
        using Call = typename CallOf<Fn, T, true>::type;
        return add(Name.value, &PlainEntry<Name, Call, Options...>::call, doc, MemberKind::Method);
    }

    // A static method: no object.
    template <FixedString Name, auto Fn, class... Options>
    ClassBuilder& staticMethod(DocText doc = nullptr) {
        using Call = typename CallOf<Fn, T, false>::type;
        return add(Name.value, &PlainEntry<Name, Call, Options...>::call, doc, MemberKind::Static);
    }

    // An entry that serves several forms (overloads and shorter forms with
    // defaults), listed in the order of their declarations.
    template <FixedString Name, class... Forms>
    ClassBuilder& overloaded(DocText doc = nullptr) {
        return add(Name.value, &OverloadedEntry<Name, ResolvedForm<Name, Forms, T, true>...>::call, doc,
                   MemberKind::Method);
    }

    template <FixedString Name, class... Forms>
    ClassBuilder& staticOverloaded(DocText doc = nullptr) {
        return add(Name.value, &OverloadedEntry<Name, ResolvedForm<Name, Forms, T, false>...>::call, doc,
                   MemberKind::Static);
    }

    // `new_<Class>` with one constructor; the forms of overloadedConstructor
    // name theirs as Form<Ctor<T, Args...>{}, "API::T::T">.
    template <FixedString Name, class... Args>
    ClassBuilder& constructor() {
        record_.newEntry = Name.value;
        return add(Name.value, &PlainEntry<Name, ConstructorCall<T, Args...>>::call, nullptr, MemberKind::Method,
                   false);
    }

    template <FixedString Name, class... Forms>
    ClassBuilder& overloadedConstructor() {
        record_.newEntry = Name.value;
        return add(Name.value, &OverloadedEntry<Name, ResolvedForm<Name, Forms, T, false>...>::call, nullptr,
                   MemberKind::Method, false);
    }

    // `delete_<Class>`: destroys an object that Python owns; also how the
    // pointer objects of T free what they own.
    template <FixedString Name>
    ClassBuilder& destructor() {
        installDeleter<T>();
        record_.deleteEntry = Name.value;
        return add(Name.value, &PlainEntry<Name, DestructorCall<T>>::call, nullptr, MemberKind::Method, false);
    }

    // Objects of T (and of its declared subclasses) reach their back
    // reference through `Hook`; see BackReference.
    template <BackReference& (*Hook)(T&)>
    ClassBuilder& backReference() {
        record_.type->backReferenceHook = [](void* address) -> BackReference* {
            return &Hook(*static_cast<T*>(address));
        };
        return *this;
    }

    // Objects of T (and of its declared subclasses) tell through `Hook` which
    // object lives at an address: its serial number, never used for another
    // object, or 0 when none lives there. `Hook` must not read the object,
    // which may be gone. A Python object of such a type remembers the serial
    // it was made with and is dead once another object has taken its place.
    template <std::uint64_t (*Hook)(const T*)>
    ClassBuilder& liveSerial() {
        record_.type->liveSerialHook = [](void* address) { return Hook(static_cast<const T*>(address)); };
        return *this;
    }

    // An object of exactly T that `Usable` judges unusable (it still exists,
    // so its owner can delete it, but has ended for the API) makes every
    // entry but the destructor raise ReferenceError "<what> has ended".
    template <bool (*Usable)(const T&), FixedString What>
    ClassBuilder& usableWhile() {
        record_.type->argumentCheck = [](void* address, bool) {
            if (Usable(*static_cast<const T*>(address))) return true;
            PyErr_Format(PyExc_ReferenceError, "%s has ended", What.value);
            return false;
        };
        return *this;
    }

    // A Python property over entries declared with method().
    ClassBuilder& property(const char* pyName, const char* getter, const char* setter = nullptr) {
        record_.members.push_back({pyName, getter, setter ? setter : "", MemberKind::Property});
        return *this;
    }

    // One more Python name for an entry of the class, such as `__iter__`.
    ClassBuilder& alias(const char* pyName, const char* entry) {
        record_.members.push_back({pyName, entry, "", MemberKind::Method});
        return *this;
    }

    // The Python class derives from Python's Exception.
    ClassBuilder& exception() {
        record_.isException = true;
        return *this;
    }

    // The type's text in error messages and prototypes where the declarations spell
    // it otherwise than the compiler, e.g. "std::vector< int64 >".
    ClassBuilder& typeText(const char* text) {
        record_.type->cppName = text;
        return *this;
    }

    // What the module knows of the class, for code that declares entries at run time.
    ClassRecord& record() const { return record_; }

private:
    ClassBuilder& add(const char* entry, FastFunction function, DocText doc, MemberKind kind,
                      bool isMember = true);

    Module& module_;
    ClassRecord& record_;
};

class Module {
public:
    template <class T, class... Bases>
    ClassBuilder<T> cls(const char* name) {
        TypeRecord& type = typeRecordOf<T>();
        ClassRecord& record = newClass(name, type);
        (addBase(record, typeRecordOf<Bases>(), upcastFor<T, Bases>(), isVirtualBaseOf<T, Bases>), ...);
        record.registerFunction = &RegisterEntry<T>::call;
        return ClassBuilder<T>(*this, record);
    }

    // More entries for a class that a binding file of a lower rank declared.
    template <class T>
    ClassBuilder<T> more() {
        TypeRecord& type = typeRecordOf<T>();
        if (!type.classRecord) throw std::logic_error(std::string("more entries for a class not declared yet: ") + type.cppName);
        return ClassBuilder<T>(*this, *type.classRecord);
    }

    template <FixedString Name, auto Fn, class... Options>
    Module& function(DocText doc = nullptr) {
        using Call = typename CallOf<Fn, void, false>::type;
        return addFunction(fastEntry(Name.value, &PlainEntry<Name, Call, Options...>::call, doc));
    }

    template <FixedString Name, class... Forms>
    Module& overloadedFunction(DocText doc = nullptr) {
        return addFunction(
            fastEntry(Name.value, &OverloadedEntry<Name, ResolvedForm<Name, Forms, void, false>...>::call, doc));
    }

    // How entries name a type that crosses as a wrapped object but that no
    // class declares (yet), such as std::ostream. Until a class is declared
    // for it, its objects travel as bare pointer objects; a class declared
    // later serves the same entries unchanged.
    template <class T>
    Module& typeText(const char* text) {
        typeRecordOf<T>().cppName = text;
        return *this;
    }

    // The entry `InstanceMethod_New`, with which the proxy module turns entries into methods.
    Module& instanceMethodNew() {
        return addFunction({"InstanceMethod_New", &PythonBinding::instanceMethodNew, METH_O, nullptr});
    }

    // Exceptions that SetPythonException translates, in the order it tries them.
    template <class... E>
    Module& translateExceptions() {
        (addExceptionClause(exceptionClauseFor<E>()), ...);
        return *this;
    }

    Module& addFunction(const MethodEntry& entry);
    // An entry of the class `record` (named `<Class>_<name>`; `isMember`: it
    // is also the Python method `<name>`). `entry` must outlive the module.
    void addEntry(ClassRecord& record, const char* entry, FastFunction function, DocText doc, MemberKind kind,
                  bool isMember = true);
    Module& constant(const char* name, long long value);
    // A variable of `cvar`; the object joins the module with its first variable.
    Module& variable(const char* name, VariableGetter getter, VariableSetter setter = nullptr);

    struct Item {
        ClassRecord* cls;      // a class group, or
        MethodEntry function;  // a module function
    };
    struct Attribute {
        std::string name;
        long long value;
        bool isVariable;
        VariableGetter getter;
        VariableSetter setter;
    };

    const std::vector<Item>& items() const { return items_; }
    const std::deque<ClassRecord>& classes() const { return classes_; }
    const std::vector<Attribute>& attributes() const { return attributes_; }

private:
    template <class T>
    friend class ClassBuilder;

    ClassRecord& newClass(const char* name, TypeRecord& type);
    static void addBase(ClassRecord& record, TypeRecord& base, Upcast upcast, bool isVirtual);
    void checkEntryName(const ClassRecord& record, const char* entry, bool isMember) const;

    std::vector<Item> items_;
    std::deque<ClassRecord> classes_;
    std::vector<Attribute> attributes_;
};

template <class T>
ClassBuilder<T>& ClassBuilder<T>::add(const char* entry, FastFunction function, DocText doc, MemberKind kind,
                                      bool isMember) {
    module_.addEntry(record_, entry, function, doc, kind, isMember);
    return *this;
}

// One binding file's declarations, run at module initialisation in rank order.
class BindingFile {
public:
    BindingFile(int rank, void (*declare)(Module&));
};

// Builds the extension module `name` from every binding file linked into it:
// the method table, the type table, the constants, `cvar` and the class table
// `_binding_table` that the proxy module reads. The declarations run once per
// process; a failure raises ImportError.
PyObject* createModule(const char* name);

}  // namespace PythonBinding
