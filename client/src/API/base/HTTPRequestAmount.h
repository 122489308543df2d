// What an HTTP client's request moves: a size in bytes or a duration in
// nanoseconds, whichever was set last; kept by the client, since the server
// cannot be asked for it.
#pragma once

#include <cstdint>

#include "flumen/api/HTTPEnumerations.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/RemoteSetting.h"

namespace API::Detail {

class HTTPRequestAmount {
public:
    explicit HTTPRequestAmount(HTTPRequestType type) : type_(type), value_(0) {}

    // Sends C with `value`, then keeps both; an interrupted send leaves both unknown.
    template <class C, class Client>
    void Set(const Client& client, HTTPRequestType type, std::int64_t value) {
        SendChanging([&] { client.template send<C>(value); }, type_, value_);
        type_.Keep(type);
        value_.Keep(value);
    }

    // The value when the request has that type, else 0.
    std::int64_t ValueIf(HTTPRequestType type) const {
        const HTTPRequestType kept = type_.Get();
        if (kept != HTTPRequestType::Size && kept != HTTPRequestType::Duration) throw InvalidEnumerator(kept);
        return kept == type ? value_.Get() : 0;
    }

private:
    KeptSetting<HTTPRequestType> type_;
    KeptSetting<std::int64_t> value_;
};

}  // namespace API::Detail
