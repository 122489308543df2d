// The shapes of a remote object's settings, written once:
//
//   void LocalPortSet(std::int32_t port) { Detail::SendThenCache<CC::RTP::SetLocalPort>(*this, impl_->localPort, port); }
//   void InboundSecretSet(const Bytes& s) { Detail::SendOnly<CC::RTP::SetInboundSecret>(*this, CC::SecretBytes(s)); }
//
//   Detail::CachedSetting<std::int32_t> remotePort{-1};   // -1: not known, ask
//   std::int32_t RemotePortGet() const { return impl_->remotePort.Get<CC::GetRemotePort>(*this); }
//   void RemotePortSet(std::int32_t port) { impl_->remotePort.Set<CC::SetRemotePort>(*this, port); }
//
// The value travels after the object's id, converted to the command's
// argument type; the cache changes only once the server has taken it.
#pragma once

#include <optional>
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

// A setting asked from the server while it is not known and kept once it is:
// after a getter's answer or a setter's success. A value equal to the
// `unknown` mark (when there is one) counts as not known, so the next read
// asks again.
template <class T>
class CachedSetting {
public:
    CachedSetting() = default;
    explicit CachedSetting(T unknown) : unknown_(std::move(unknown)) {}

    bool Known() const { return value_ && (!unknown_ || *value_ != *unknown_); }

    template <class C, class Object>
    T Get(const Object& object) {
        // A ranged answer converts here, and refuses what is out of its range.
        if (!Known()) value_ = static_cast<T>(object.template send<C>());
        return *value_;
    }

    // The same, the answer read through `convert` first.
    template <class C, class Object, class Convert>
    T Get(const Object& object, Convert convert) {
        if (!Known()) value_ = convert(object.template send<C>());
        return *value_;
    }

    // The kept value, else the server's answer without keeping it: for a
    // setting the server may still change on its own until the caller sets it.
    template <class C, class Object>
    T KnownOrAsked(const Object& object) const {
        return Known() ? *value_ : static_cast<T>(object.template send<C>());
    }

    template <class C, class Object, class Value>
    void Set(const Object& object, const Value& value) {
        object.template send<C>(value);
        value_ = T(value);
    }

    // A value the server has named in another answer.
    void Keep(T value) { value_ = std::move(value); }

private:
    std::optional<T> value_;
    std::optional<T> unknown_;
};

}  // namespace API::Detail
