#include "MulticastMembership.h"

#include "ExceptionTree.h"
#include "Utils.h"

namespace API::Detail {

void RefuseSchedule(const char* sessionClass, const std::type_info& type) {
    throw TechnicalError(std::string(sessionClass) + "::createSchedule did not implement: " + Demangle(type.name()));
}

}  // namespace API::Detail
