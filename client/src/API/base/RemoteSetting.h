// The two shapes of a session's setters, written once:
//
//   void LocalPortSet(std::int32_t port) { Detail::SendThenCache<CC::RTP::SetLocalPort>(*this, impl_->localPort, port); }
//   void InboundSecretSet(const Bytes& s) { Detail::SendOnly<CC::RTP::SetInboundSecret>(*this, CC::SecretBytes(s)); }
//
// The value travels after the object's id, converted to the command's
// argument type; the cache changes only once the server has taken it.
#pragma once

#include <utility>

namespace API::Detail {

template <class C, class Object, class Cache, class Value>
void SendThenCache(const Object& object, Cache& cache, const Value& value) {
    object.template send<C>(value);
    cache = value;
}

template <class C, class Object, class... Values>
void SendOnly(const Object& object, Values&&... values) {
    object.template send<C>(std::forward<Values>(values)...);
}

}  // namespace API::Detail
