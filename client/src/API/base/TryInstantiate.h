// A checked value made on behalf of a test server: a value that the check
// refuses raises the error that this server's error table maps the refusal
// to, before anything is sent.
//
//   send<SetLocalPort>(try_instantiate<CC::PositiveInt32>(*ServerGet(), port));
#pragma once

#include "flumen/communication/ServerErrors.h"
#include "flumen/api/FlumenServer.h"

namespace API {

template <class Checked, class Value>
Checked try_instantiate(FlumenServer& server, const Value& value) {
    try {
        return Checked(value);
    } catch (const Corvane::RPC::Exception& error) {
        server.HandleError(error);
    }
}

}  // namespace API
