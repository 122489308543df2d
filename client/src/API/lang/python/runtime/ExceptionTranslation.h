// The single translator of native exceptions into Python exceptions, called
// from the catch-all of every entry.
#pragma once

#include "TypeRecord.h"

#include <exception>
#include <type_traits>

namespace PythonBinding {

// Must be called while an exception is being handled. Rethrows it and sets the
// interpreter's error: an exception of a registered class (tried in the order
// of registration; the first that the exception is or derives from wins)
// becomes an instance of the Python class registered for that class, owning a
// copy made as that class; any other std::exception becomes RuntimeError
// "<demangled dynamic type>: <what()>"; anything else RuntimeError
// "C++ anonymous exception". A call that the wait hook broke off leaves the
// exception of the signal handler that stopped it.
void SetPythonException() noexcept;

struct ExceptionClause {
    bool (*matches)(const std::exception&);
    void* (*copy)(const std::exception&);  // a heap copy, as the clause's class
    TypeRecord* type;
};

// Appends a clause; clauses are tried in the order they were added.
void addExceptionClause(const ExceptionClause& clause);

template <class E>
ExceptionClause exceptionClauseFor() {
    static_assert(std::is_base_of_v<std::exception, E>, "translated exceptions derive from std::exception");
    TypeRecord& type = typeRecordOf<E>();
    // The copies belong to their Python objects, which free them.
    if (!type.deleter) type.deleter = [](void* address) { delete static_cast<E*>(address); };
    return {
        [](const std::exception& error) { return dynamic_cast<const E*>(&error) != nullptr; },
        [](const std::exception& error) -> void* { return new E(dynamic_cast<const E&>(error)); },
        &type,
    };
}

}  // namespace PythonBinding
