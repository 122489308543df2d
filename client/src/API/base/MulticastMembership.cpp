/*
 * Throws a TechnicalError naming the session class and the demangled name of the schedule type it
 * refuses.
 */
#include "flumen/api/MulticastMembership.h"

#include "flumen/api/ExceptionTree.h"
#include "flumen/api/Utils.h"

namespace API::Detail {

void RefuseSchedule(const char* sessionClass, const std::type_info& type) {
    throw TechnicalError(std::string(sessionClass) + "::createSchedule did not implement: " + Demangle(type.name()));
}

}  // namespace API::Detail
