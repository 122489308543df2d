// The link from a native object to the Python objects that refer to it.
//
// A native type whose objects can die while Python still holds them (the API
// objects, owned by their parents) opts in by giving the binding a way to
// reach one BackReference per object (see ClassBuilder::backReference). Every
// pointer object that the binding hands out for such an object registers here;
// when the object dies it calls NativeObjectDestroyed (or simply destroys the
// BackReference), and every such Python object becomes dead: any later use
// raises ReferenceError instead of touching freed memory.
//
// Everything here runs with the interpreter lock held, as every API call does.
#pragma once

namespace PythonBinding {

struct PointerObject;

class BackReference {
public:
    BackReference() = default;
    BackReference(const BackReference&) = delete;
    BackReference& operator=(const BackReference&) = delete;
    // Marks every registered Python object dead.
    virtual ~BackReference();

    // The native object is being destroyed: marks every Python object that
    // refers to it dead and forgets them. Safe to call more than once.
    void NativeObjectDestroyed() noexcept;

    // True while at least one live Python object refers to the native object.
    bool HasPythonObjects() const noexcept { return first_ != nullptr; }

private:
    friend struct PointerObjectLinks;
    PointerObject* first_ = nullptr;
};

}  // namespace PythonBinding
