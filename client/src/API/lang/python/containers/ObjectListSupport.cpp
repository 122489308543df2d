// The non-template part of the object lists (ObjectList.h), which stays free
// of the API so that the runtime library does not depend on it.
#include "ContainerArguments.h"
#include "runtime/Binding.h"

#include <climits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace PythonBinding::Containers {

namespace {

std::vector<std::pair<const char*, TypeRecord*>>& requiredElementClasses() {
    static std::vector<std::pair<const char*, TypeRecord*>> all;
    return all;
}

// Runs after every other binding file, when every class is declared.
const BindingFile elementClassesCheck(INT_MAX, [](Module&) {
    for (const auto& [list, element] : requiredElementClasses()) {
        if (!element->classRecord) {
            throw std::logic_error("the element class " + element->cppName + " of " + list + " is not a declared class");
        }
    }
});

}  // namespace

std::string elementClassName(const TypeRecord& type) {
    if (type.clientData && type.clientData->cls) return reinterpret_cast<PyTypeObject*>(type.clientData->cls)->tp_name;
    if (type.classRecord) return type.classRecord->name;
    return type.cppName;
}

void raiseDeadElement(const TypeRecord& type) {
    PyErr_Format(PyExc_ReferenceError, "the %s object has been destroyed", elementClassName(type).c_str());
}

void requireElementClass(const char* listName, TypeRecord& element) {
    requiredElementClasses().emplace_back(listName, &element);
}

}  // namespace PythonBinding::Containers
