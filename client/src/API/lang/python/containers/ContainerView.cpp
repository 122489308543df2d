/*
 * Makes a view's Python object: a non-owning pointer linked to the owner's back reference, wrapped
 * in a proxy when a class exists.
 */
#include "ContainerView.h"

namespace PythonBinding::Containers {

PyObject* wrapView(void* address, TypeRecord& type, BackReference& owner) {
    PyObject* pointer = newPointerObject(address, type, false);
    if (!pointer) return nullptr;
    PointerObjectLinks::link(owner, reinterpret_cast<PointerObject*>(pointer));
    const ClientData* clientData = type.clientData;
    // Without a class, the bare pointer object is the result.
    if (!clientData || !clientData->cls) return pointer;
    PyObject* instance = newProxyInstance(*clientData, pointer);
    Py_DECREF(pointer);
    return instance;
}

}  // namespace PythonBinding::Containers
