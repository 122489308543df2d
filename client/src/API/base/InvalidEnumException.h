// The error for an enumeration value that has no enumerator. It is not an
// API::Exception (no code from the message table, no public name): its message
// is "localhost<TAB>InvalidEnumException<TAB><enumeration type>: <value>".
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "flumen/api/Exception.h"
#include "flumen/api/Utils.h"
#include "flumen/remoteexception/RemoteException.h"

namespace API {

template <class E>
class InvalidEnumException : public RemoteException {
    static_assert(std::is_enum_v<E>);

public:
    explicit InvalidEnumException(E value) : RemoteException(kLocalHostName, "InvalidEnumException", Info(value)) {}

private:
    // The value as a number, also for one-byte enumerations.
    static std::string Info(E value) {
        return Demangle(typeid(E).name()) + ": " +
               std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
    }
};

template <class E>
InvalidEnumException<E> InvalidEnumerator(E value) {
    return InvalidEnumException<E>(value);
}

}  // namespace API
