// Commands that store one setting of a stand-in object, written once:
//
//   SettingCommand<RTP::SetLocalPort>(sim, &SimRtpSession::localPort);
//   SettingCommand<RTP::SetInboundSecret, SimRtpSession>(sim, [](SimRtpSession& s) -> auto& { return s.inbound.secret; });
//
// The command carries the object's id and the value; the value is converted
// to the field's type (an enumeration to its number, an INT32 flag to bool).
// Each one is logged at TRACE level; a secret reads "********" there, a list
// only its length.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "flumen/rpc/Commands.h"
#include "flumen/logging/Logger.h"
#include "flumen/rpc/RemoteId.h"
#include "SimServer.h"

namespace Flumen::Sim {

namespace Detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
std::string SettingText(const T& value) {
    if constexpr (IsVector<T>::value) {
        return std::to_string(value.size()) + " entries";
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::int64_t>(value));
    } else {
        std::ostringstream os;
        os << value;
        return os.str();
    }
}

}  // namespace Detail

namespace Detail {

// One handler type per kind of setting, not per command, keeps the typed
// command machinery instantiated a few times only.
template <class Object, class Value, class Field>
struct StoreSetting {
    SimServer* sim;
    std::function<Field&(Object&)> access;
    std::string name;

    void operator()(const Corvane::RPC::RemoteId& id, const Value& value) const {
        Field& field = access(sim->objects().get<Object>(id));
        field = static_cast<Field>(value);
        FLUMEN_LOG(TRACE) << "Sim: " << name << " " << id << ": " << SettingText(value);
    }
};

}  // namespace Detail

template <class C, class Object, class Access>
void SettingCommand(SimServer& sim, Access access) {
    using Value = std::tuple_element_t<1, typename C::argument_type>;
    using Field = std::remove_reference_t<std::invoke_result_t<Access, Object&>>;
    const std::string& name = Corvane::Communication::WireName<C>();
    sim.command(name, Detail::StoreSetting<Object, Value, Field>{&sim, access, name});
}

template <class C, class Object, class Field>
void SettingCommand(SimServer& sim, Field Object::*field) {
    SettingCommand<C, Object>(sim, [field](Object& object) -> Field& { return object.*field; });
}

}  // namespace Flumen::Sim
