/*
 * Keeps a doubly linked list for each native object of the pointer objects that refer to it, with
 * first_ as the head. Linking pushes an object at the head, and killing an object unlinks it and
 * clears its address and ownership.
 */
#include "BackReference.h"

#include "BackReferenceLinks.h"
#include "PointerObject.h"

namespace PythonBinding {

namespace {
// Set once the interpreter has finalised and never cleared.
bool interpreterFinalized = false;
}

void stopTouchingPythonObjects() { interpreterFinalized = true; }

void PointerObjectLinks::link(BackReference& backReference, PointerObject* object) {
    object->backReference = &backReference;
    object->linkPrev = nullptr;
    object->linkNext = backReference.first_;
    if (backReference.first_) backReference.first_->linkPrev = object;
    backReference.first_ = object;
}

void PointerObjectLinks::unlink(PointerObject* object) {
    BackReference* backReference = object->backReference;
    if (!backReference) return;
    if (object->linkPrev) {
        object->linkPrev->linkNext = object->linkNext;
    } else {
        // The object was the head, so the head moves to its successor.
        backReference->first_ = object->linkNext;
    }
    if (object->linkNext) object->linkNext->linkPrev = object->linkPrev;
    object->backReference = nullptr;
    object->linkPrev = object->linkNext = nullptr;
}

void PointerObjectLinks::markDead(PointerObject* object) {
    unlink(object);
    object->address = nullptr;
    object->owns = false;
    object->dead = true;
}

BackReference::~BackReference() { NativeObjectDestroyed(); }

void BackReference::NativeObjectDestroyed() noexcept {
    if (interpreterFinalized) {
        // The Python objects may be gone with the interpreter's memory.
        first_ = nullptr;
        return;
    }
    while (first_) PointerObjectLinks::markDead(first_);
}

}  // namespace PythonBinding
