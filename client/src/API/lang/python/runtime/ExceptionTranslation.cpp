#include "ExceptionTranslation.h"

#include "PointerObject.h"
#include "flumen/rpc/ReplyWait.h"

#include <new>
#include <string>
#include <typeinfo>
#include <vector>

namespace PythonBinding {

namespace {

std::vector<ExceptionClause>& clauses() {
    static std::vector<ExceptionClause> all;
    return all;
}

// Raises the registered class of the clause with an object that owns `copy`.
void raiseCopy(const ExceptionClause& clause, void* copy) {
    PyObject* cls = PyExc_RuntimeError;
    if (clause.type->clientData && clause.type->clientData->cls) cls = clause.type->clientData->cls;
    PyObject* value = wrapObject(copy, *clause.type, true);
    if (!value) {
        clause.type->deleter(copy);
        return;  // the error of the failed wrap stands
    }
    PyErr_SetObject(cls, value);
    Py_DECREF(value);
}

void translate(const std::exception& error) {
    for (const ExceptionClause& clause : clauses()) {
        if (clause.matches(error)) {
            raiseCopy(clause, clause.copy(error));
            return;
        }
    }
    std::string text = demangle(typeid(error).name()) + ": " + error.what();
    PyErr_SetString(PyExc_RuntimeError, text.c_str());
}

}  // namespace

void addExceptionClause(const ExceptionClause& clause) { clauses().push_back(clause); }

void SetPythonException() noexcept {
    try {
        try {
            throw;
        } catch (const Corvane::RPC::CallInterrupted&) {
            // A signal handler raised during a wait: its exception is set
            // already and passes unchanged.
            if (!PyErr_Occurred()) PyErr_SetNone(PyExc_KeyboardInterrupt);
        } catch (const std::exception& error) {
            translate(error);
        } catch (...) {
            PyErr_SetString(PyExc_RuntimeError, "C++ anonymous exception");
        }
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "C++ anonymous exception");
    }
}

}  // namespace PythonBinding
