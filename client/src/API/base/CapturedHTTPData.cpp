/*
 * Keeps the bytes an HTTP client captured, fetched once by the constructor. It offers their size
 * as an attribute and can write them to a file, turning file stream errors into SystemError with
 * the system's reason.
 */
#include "flumen/api/CapturedHTTPData.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "flumen/communication/HTTPCommands.h"
#include "flumen/api/DataSize.h"
#include "flumen/api/HTTPClient.h"

namespace API {

namespace {
[[noreturn]] void ThrowSaveError(const std::string& fileName, const char* what, int error) {
    throw PrivateExceptions::SystemError(fileName + ": " + what + ": " + std::strerror(error));
}
}  // namespace

CapturedHTTPData::CapturedHTTPData(HTTPClient& client)
    : AbstractObject(client, "CapturedHTTPData"),
      bytes_(client.send<Corvane::Communication::HTTP::Client::GetCapture>()) {}

CapturedHTTPData::~CapturedHTTPData() = default;

bool CapturedHTTPData::Initialize() {
    RegisterAttributeImpl("Size", [this] {
        return MetaData::ToStringImpl(DataSize(static_cast<std::int64_t>(bytes_.size())), MetaData::Identity<DataSize>{});
    });
    return AbstractObject::Initialize();
}

bool CapturedHTTPData::Finalize() {
    // Swapping with an empty string frees the buffer itself, not just its contents.
    std::string().swap(bytes_);
    return AbstractObject::Finalize();
}

void CapturedHTTPData::HttpBytesSave(const std::string& fileName) {
    errno = 0;
    std::ofstream file(fileName, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file) ThrowSaveError(fileName, "cannot open", errno);
    file.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    // Closing before the check makes a failed final flush count as a write error.
    file.close();
    if (!file) ThrowSaveError(fileName, "cannot write", errno);
}

}  // namespace API
