/*
 * Each setter stores its field and rebuilds the message from the code and the additional
 * information. setPublicName also overwrites the code, and setServer changes neither input.
 */
#include "flumen/api/Exception.h"

#include "flumen/api/ErrorMessages.h"

namespace API {

void Exception::setServer(const std::string& server) {
    server_ = server;
    updateMessage();
}

void Exception::setPublicName(const std::string& name) {
    publicName_ = name;
    code_ = name;
    updateMessage();
}

void Exception::setPrivateName(const std::string& name) {
    code_ = name;
    updateMessage();
}

void Exception::setInfo(const std::string& info) {
    additionalInfo_ = info;
    updateMessage();
}

void Exception::updateMessage() { message_ = GetErrorMessage(code_, additionalInfo_); }

}  // namespace API
