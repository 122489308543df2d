// The base of every error class the API throws. Its code is the name of the
// error's most specific class, its public name that of the nearest class with
// a Python counterpart, and its message the error-message table's text for the
// code filled with the additional information (the server takes no part).
#pragma once

#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

#include "flumen/remoteexception/RemoteException.h"

namespace API {

// The server of an error made in the library, until the remote-error
// translation names the real one.
inline constexpr const char* kLocalHostName = "localhost";

namespace Detail {

// A value that becomes an error's additional information; never an error
// itself, so that copying one is never mistaken for making one from a value.
template <class T>
concept ExceptionInfo = !std::is_base_of_v<RemoteException, std::remove_cvref_t<T>> && requires(std::ostream& os, const T& v) {
    os << v;
};

// What the type's stream output writes: numbers in plain decimal, texts unchanged.
template <class T>
std::string InfoText(const T& value) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << value;
    return os.str();
}

}  // namespace Detail

class Exception : public RemoteException {
public:
    // Server the local host, no code: the message is the local host's name.
    Exception() : RemoteException(kLocalHostName, "") {}
    // Server the local host, no code, the value's text as information; the
    // message is "localhost<TAB>information" until a name is set.
    template <Detail::ExceptionInfo T>
    explicit Exception(const T& info) : RemoteException(kLocalHostName, "", Detail::InfoText(info)) {}
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override = default;

    const std::string& getInfo() const { return additionalInfo_; }
    const std::string& getMessage() const { return message_; }
    const std::string& getPublicName() const { return publicName_; }

    // Each setter rebuilds the message.
    void setServer(const std::string& server);
    void setPublicName(const std::string& name);  // also the code
    void setPrivateName(const std::string& name);  // the code only
    void setInfo(const std::string& info);
    void updateMessage();

private:
    std::string publicName_;
};

}  // namespace API
