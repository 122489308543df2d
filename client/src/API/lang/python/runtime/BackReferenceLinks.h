// How pointer objects join and leave the back reference of their native object.
#pragma once

#include "BackReference.h"

namespace PythonBinding {

struct PointerObjectLinks {
    static void link(BackReference& backReference, PointerObject* object);
    static void unlink(PointerObject* object);
    // Marks the object dead: no address, no ownership, out of its back reference.
    static void markDead(PointerObject* object);
};

// Called once the interpreter has finalised: from then on a dying native
// object must not touch the memory of Python objects.
void stopTouchingPythonObjects();

}  // namespace PythonBinding
