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
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "Commands.h"
#include "Logger.h"
#include "RemoteId.h"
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

template <class C, class Object, class Access>
void SettingCommand(SimServer& sim, Access access) {
    using Value = std::tuple_element_t<1, typename C::argument_type>;
    sim.command<C>([&sim, access](const Corvane::RPC::RemoteId& id, const Value& value) {
        Object& object = sim.objects().get<Object>(id);
        auto& field = access(object);
        field = static_cast<std::remove_reference_t<decltype(field)>>(value);
        FLUMEN_LOG(TRACE) << "Sim: " << Corvane::Communication::WireName<C>() << " " << id << ": "
                          << Detail::SettingText(value);
    });
}

template <class C, class Object, class Field>
void SettingCommand(SimServer& sim, Field Object::*field) {
    SettingCommand<C, Object>(sim, [field](Object& object) -> Field& { return object.*field; });
}

}  // namespace Flumen::Sim
