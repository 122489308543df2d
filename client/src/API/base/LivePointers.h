// The check that a list of API objects handed to an operation holds only
// objects that are still alive, made before the operation sends anything.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/InstanceCounter.h"

namespace API::Detail {

// NullPointerException for a null entry, InvalidArgumentException for one
// that is no longer a live API object; both name `operation` and the entry.
template <class T>
void CheckLivePointers(const std::vector<T*>& objects, const std::string& operation) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i] == nullptr)
            throw PrivateExceptions::NullPointerException(operation + ": entry " + std::to_string(i) + " is null");
        if (!IsLiveInstance(objects[i]))
            throw PrivateExceptions::InvalidArgumentException(operation + ": entry " + std::to_string(i) +
                                                              " is a destroyed object");
    }
}

}  // namespace API::Detail
