/*
 * Keeps the name a server reported for a user, along with the test interface it came with, and
 * registers the name as attribute "Name" before the base initialization runs.
 */
#include "flumen/api/User.h"

#include "flumen/api/FlumenInterface.h"

namespace API {

User::User(FlumenInterface* interface, const std::string& name)
    : AbstractObject(interface, "User"), name_(name), interface_(interface) {}

User::~User() = default;

bool User::Initialize() {
    RegisterAttribute("Name", &User::NameGet);
    return AbstractObject::Initialize();
}

bool User::Finalize() { return AbstractObject::Finalize(); }

const std::string& User::NameGet() const { return name_; }

FlumenInterface* User::InterfaceGet() const { return interface_; }

}  // namespace API
