/*
 * Keeps a Rallyhub user's device UUID and name as reported, and registers the name as attribute
 * "Name"; no attribute is registered for the UUID here.
 */
#include "flumen/api/UserMobile.h"

#include "flumen/api/Rallyhub.h"

namespace API {

UserMobile::UserMobile(Rallyhub* rallyhub, const std::string& uuid, const std::string& name)
    : AbstractObject(rallyhub, "UserMobile"), name_(name), uuid_(uuid) {}

UserMobile::~UserMobile() = default;

bool UserMobile::Initialize() {
    RegisterAttribute("Name", &UserMobile::NameGet);
    return AbstractObject::Initialize();
}

bool UserMobile::Finalize() { return AbstractObject::Finalize(); }

}  // namespace API
