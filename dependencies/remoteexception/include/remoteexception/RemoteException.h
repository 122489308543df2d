// The root of every error the API reports: which server it concerns, a short
// code and free additional information, plus the message composed from them
// ("server<TAB>code<TAB>information", empty parts left out with their TAB).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

class RemoteException : public std::runtime_error {
public:
    // A TAB inside `code` splits it: the part before stays the code, the rest
    // becomes the additional information.
    RemoteException(std::string server, std::string code)
        : std::runtime_error("RemoteException"), server_(std::move(server)) {
        const auto tab = code.find('\t');
        if (tab == std::string::npos) {
            code_ = std::move(code);
        } else {
            code_ = code.substr(0, tab);
            additionalInfo_ = code.substr(tab + 1);
        }
        message_ = CreateExceptionString(server_, code_, additionalInfo_);
    }

    // The three texts are stored as given; a TAB in the code stays there.
    RemoteException(std::string server, std::string code, std::string additionalInfo)
        : std::runtime_error("RemoteException"),
          server_(std::move(server)),
          code_(std::move(code)),
          additionalInfo_(std::move(additionalInfo)),
          message_(CreateExceptionString(server_, code_, additionalInfo_)) {}

    RemoteException(const RemoteException&) = default;
    RemoteException& operator=(const RemoteException&) = default;
    ~RemoteException() override = default;

    const char* what() const noexcept override { return message_.c_str(); }

    const std::string& GetServer() const { return server_; }
    const std::string& GetCode() const { return code_; }
    const std::string& GetAdditionalInfo() const { return additionalInfo_; }

    static std::string CreateExceptionString(const std::string& server, const std::string& code,
                                             const std::string& additionalInfo) {
        std::string text = server;
        if (!code.empty()) text.append(1, '\t').append(code);
        if (!additionalInfo.empty()) text.append(1, '\t').append(additionalInfo);
        return text;
    }

protected:
    // Derived classes keep the message in step with the other fields.
    std::string server_;
    std::string code_;
    std::string additionalInfo_;
    std::string message_;
};
