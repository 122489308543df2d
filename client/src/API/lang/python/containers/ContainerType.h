// What every container type shares: its record set up for the binding
// (texts, how Python frees it, what happens when an operation takes it) and
// the making of new container and iterator objects.
#pragma once

#include "ContainerArguments.h"
#include "runtime/Binding.h"

#include <string>
#include <utility>

namespace PythonBinding::Containers {

// An operation that may change a container makes its iterators stale.
inline bool noteArgument(void* address, bool mayChange) {
    if (mayChange) containerChanged(address);
    return true;
}

// Readies the record of C: its type text ("std::vector< int64 >"), the text
// of its member types ("std::vector< long long >"), a deleter that also ends
// its iterators, and the check of container arguments.
template <class C>
void prepareContainerType(std::string typeText, std::string memberText) {
    TypeRecord& record = typeRecordOf<C>();
    record.cppName = std::move(typeText);
    memberTextOf<C>() = std::move(memberText);
    record.deleter = [](void* address) {
        containerReleased(address);
        delete static_cast<C*>(address);
    };
    record.argumentCheck = &noteArgument;
}

// A new owning object of the container's class.
template <class C>
PythonValue newContainer(C&& value) {
    C* copy = new C(std::move(value));
    PyObject* object = wrapObject(copy, typeRecordOf<C>(), true);
    if (!object) delete copy;
    return {object};
}

// A new native iterator as an owning object.
inline PythonValue newIterator(ContainerIterator* iterator) {
    PyObject* object = wrapIterator(iterator, true);
    if (!object) delete iterator;
    return {object};
}

// The entry name `<Name>_<suffix>`, e.g. entry<"Int64List", "___len__">().
template <FixedString Name, FixedString Suffix>
constexpr auto entry() {
    return joined<Name, Suffix>();
}

}  // namespace PythonBinding::Containers
