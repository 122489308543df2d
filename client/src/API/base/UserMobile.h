// One client that has a wireless endpoint on one device of a Rallyhub, as the
// Rallyhub's UsersGet reported it: the device's UUID and the client's
// identity. Owned by the Rallyhub until its next UsersGet; it sends nothing.
#pragma once

#include <string>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class Rallyhub;

class UserMobile : public AbstractObject, public proxy::Proxiable<UserMobile> {
public:
    // The UUID comes before the name.
    UserMobile(Rallyhub* rallyhub, const std::string& uuid, const std::string& name);
    ~UserMobile() override;

    bool Initialize() override;
    bool Finalize() override;

    const std::string& NameGet() const { return name_; }
    const std::string& UUIDGet() const { return uuid_; }

private:
    const std::string name_;
    const std::string uuid_;
};

}  // namespace API
