// The bytes of an HTTP exchange that a client received while capturing was
// on, headers and payload together, fetched once when the object is made.
// Only HTTPClient::CaptureGet makes one. The bytes are never logged.
#pragma once

#include <cstddef>
#include <string>

#include "flumen/api/FlumenObject.h"
#include "flumen/api/Proxy.h"

namespace API {

class HTTPClient;

class CapturedHTTPData : public AbstractObject, public proxy::Proxiable<CapturedHTTPData> {
public:
    // Sends "HTTP.Client.GetCapture"; its failure passes out.
    explicit CapturedHTTPData(HTTPClient& client);
    ~CapturedHTTPData() override;

    // Registers "Size".
    bool Initialize() override;
    bool Finalize() override;

    std::size_t HttpSizeGet() const { return bytes_.size(); }
    const std::string& HttpBytesGet() const { return bytes_; }
    // Writes the bytes unchanged, creating or truncating the file; a file that
    // cannot be opened or written raises SystemError naming file and reason.
    void HttpBytesSave(const std::string& fileName);

private:
    std::string bytes_;
};

}  // namespace API
