// The shapes of a remote object's settings, written once:
//
//   Detail::CachedSetting<std::int32_t> remotePort{-1};   // the server can be asked: -1 means not known, ask
//   std::int32_t RemotePortGet() const { return impl_->remotePort.Get<CC::GetRemotePort>(*this); }
//   void RemotePortSet(std::int32_t port) { impl_->remotePort.Set<CC::SetRemotePort>(*this, port); }
//
//   Detail::KeptSetting<std::int32_t> localPort{5004};   // the server cannot be asked: the client keeps it
//   std::int32_t LocalPortGet() const { return impl_->localPort.Get(); }
//   void LocalPortSet(std::int32_t port) { impl_->localPort.Set<CC::RTP::SetLocalPort>(*this, port); }
//
//   void InboundSecretSet(const Bytes& s) { Detail::SendOnly<CC::RTP::SetInboundSecret>(*this, CC::SecretBytes(s)); }
//
// The value travels after the object's id, converted to the command's
// argument type; the setting changes only once the server has taken it.
//
// A change that is interrupted on its way (Ctrl-C while it waits) may or may
// not have reached the server, so the setting becomes unknown: a cached
// setting asks the server again at its next read, a kept one refuses to be
// read (IncompleteConfig) until it is set again. Code that keeps settings of
// its own sends through SendChanging, which forgets them the same way.
#pragma once

#include <optional>
#include <utility>

#include "ExceptionTree.h"
#include "ReplyWait.h"

namespace API::Detail {

template <class T>
void Forget(std::optional<T>& setting) {
    setting.reset();
}
template <class Setting>
    requires requires(Setting& s) { s.Forget(); }
void Forget(Setting& setting) {
    setting.Forget();
}

// Runs `send`, a request that changes `settings` on the server. An
// interrupted request forgets each of them before the interruption passes on;
// the caller keeps the new values once `send` has returned.
template <class Send, class... Settings>
decltype(auto) SendChanging(Send&& send, Settings&... settings) {
    try {
        return std::forward<Send>(send)();
    } catch (const Corvane::RPC::CallInterrupted&) {
        (Forget(settings), ...);
        throw;
    }
}

// What both kinds of setting do with a change: send it, and keep it once the
// server has taken it (Derived::Keep).
template <class Derived, class T>
class SettingChanges {
public:
    // Sends C with `values`, then keeps T{values...}.
    template <class C, class Object, class... Values>
    void Set(const Object& object, const Values&... values) {
        SetAs<C>(object, T{values...}, values...);
    }

    // Sends C with `sent` (the value as the command spells it), then keeps `value`.
    template <class C, class Object, class... Sent>
    void SetAs(const Object& object, T value, const Sent&... sent) {
        Derived& self = static_cast<Derived&>(*this);
        SendChanging([&] { object.template send<C>(sent...); }, self);
        self.Keep(std::move(value));
    }
};

// A setting asked from the server while it is not known and kept once it is:
// after a getter's answer or a setter's success. A value equal to the
// `unknown` mark (when there is one) counts as not known, so the next read
// asks again.
template <class T>
class CachedSetting : public SettingChanges<CachedSetting<T>, T> {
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

    // A value the server has named in another answer, or taken in a request
    // sent through SendChanging.
    void Keep(T value) { value_ = std::move(value); }

    // Not known any more: the next read asks the server.
    void Forget() { value_.reset(); }

private:
    std::optional<T> value_;
    std::optional<T> unknown_;
};

// A setting that the server cannot be asked for: the client keeps the value
// it set last (or the server's default, given at construction).
template <class T>
class KeptSetting : public SettingChanges<KeptSetting<T>, T> {
public:
    KeptSetting() = default;
    // Implicit, so that an Impl's aggregate initialiser can give the server's defaults.
    KeptSetting(T initial) : value_(std::move(initial)) {}

    bool Known() const { return known_; }

    // Whether the value is known to be `value`.
    bool Is(const T& value) const { return known_ && value_ == value; }

    // IncompleteConfig while the value is unknown.
    const T& Get() const {
        if (!known_)
            throw PrivateExceptions::IncompleteConfig(
                "the value is unknown: its last change was interrupted before the server answered; set it again");
        return value_;
    }

    // A value taken by the server in a request sent through SendChanging, or
    // named by it in another answer.
    void Keep(T value) {
        value_ = std::move(value);
        known_ = true;
    }

    void Forget() { known_ = false; }

private:
    T value_{};
    bool known_ = true;
};

template <class C, class Object, class... Values>
void SendOnly(const Object& object, Values&&... values) {
    object.template send<C>(std::forward<Values>(values)...);
}

}  // namespace API::Detail
