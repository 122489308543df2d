#include "GroupSchedulableObject.h"

namespace API {

GroupSchedulableObject::~GroupSchedulableObject() = default;

}  // namespace API
