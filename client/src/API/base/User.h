// One client connection that has ports on one test interface of a shared
// server, as the server's UsersGet reported it. A metadata child of its test
// interface, owned by the server's list of users; it sends nothing.
#pragma once

#include <string>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class FlumenInterface;

class User : public AbstractObject, public proxy::Proxiable<User> {
public:
    User(FlumenInterface* interface, const std::string& name);
    ~User() override;

    bool Initialize() override;
    bool Finalize() override;

    const std::string& NameGet() const;
    FlumenInterface* InterfaceGet() const;

private:
    const std::string name_;
    FlumenInterface* const interface_;
};

}  // namespace API
