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
// read (IncompleteConfig, naming it and its setter) until it is set again.
// Code that keeps settings of its own sends through SendChanging, which
// forgets them the same way. Settings that one command sends together go
// through SettingsSentTogether, whose setters name the one left unknown.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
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

// How the error of an unknown kept setting names it: what it holds, and what
// makes it known again.
struct SettingName {
    const char* what = "the value";
    const char* remedy = "set it again";
};

// A setting that the server cannot be asked for: the client keeps the value
// it set last (or the server's default, given at construction).
template <class T>
class KeptSetting : public SettingChanges<KeptSetting<T>, T> {
public:
    KeptSetting() = default;
    // Implicit, so that an Impl's aggregate initialiser can give the server's defaults.
    KeptSetting(T initial) : value_(std::move(initial)) {}
    KeptSetting(T initial, SettingName name) : value_(std::move(initial)), name_(name) {}

    bool Known() const { return known_; }

    // Whether the value is known to be `value`.
    bool Is(const T& value) const { return known_ && value_ == value; }

    // IncompleteConfig while the value is unknown: "the minimum is unknown:
    // its last change was interrupted ...; set it again with MinimumSet".
    const T& Get() const {
        if (!known_)
            throw PrivateExceptions::IncompleteConfig(
                std::string(name_.what) +
                " is unknown: its last change was interrupted and may or may not have reached the server; " +
                name_.remedy);
        return value_;
    }

    // A value taken by the server in a request sent through SendChanging, or
    // named by it in another answer.
    void Keep(T value) {
        value_ = std::move(value);
        known_ = true;
    }

    void Forget() { known_ = false; }

    // Unknown after an interrupted change to `asked`: the server holds it or
    // the value before.
    void Forget(T asked) {
        value_ = std::move(asked);
        known_ = false;
    }

    // The value kept, or while unknown the one that Forget(asked) named (the
    // value before, after a plain Forget).
    const T& LastAsked() const { return value_; }

private:
    T value_{};
    SettingName name_;
    bool known_ = true;
};

// Settings that one command sends together (a size modifier's minimum and
// maximum, ...): each setter sends all of them with its own one changed. An
// interrupted change leaves only that one unknown; until it is set again, the
// other setters refuse, naming it, instead of sending a value the server may
// not hold. The setter of an unknown value is always accepted: should others
// be unknown too (a caller that sets them in turn was interrupted more than
// once), it sends them as last asked for, and all are known once it has
// succeeded. So following the refusals always leads back.
//
//   Detail::SettingsSentTogether<std::int64_t, 2> sizes_{
//       {60, 1514}, {{{"the minimum", "set it again with MinimumSet"}, {"the maximum", "set it again with MaximumSet"}}}};
//   void MaximumSet(std::int64_t maximum) { sizes_.Set(1, maximum, [this](const auto& sizes) { Send(sizes); }); }
template <class T, std::size_t N>
class SettingsSentTogether {
public:
    using Values = std::array<T, N>;

    SettingsSentTogether(const Values& initial, const std::array<SettingName, N>& names) {
        for (std::size_t i = 0; i < N; ++i) settings_[i] = KeptSetting<T>(initial[i], names[i]);
    }

    const T& Get(std::size_t which) const { return settings_[which].Get(); }

    // Every value; IncompleteConfig naming the first unknown one.
    Values All() const {
        Values values;
        for (std::size_t i = 0; i < N; ++i) values[i] = settings_[i].Get();
        return values;
    }

    // Sends every value through `send` (Values -> void) with value `which`
    // replaced, and keeps them all once `send` has returned. While another
    // value is unknown, IncompleteConfig names it, unless value `which` is
    // unknown too: then the unknown ones go as last asked for.
    template <class Send>
    void Set(std::size_t which, T value, Send&& send) {
        Change(which, std::move(value), send, nullptr);
    }

    // The same for a caller that sets every value in turn: one still unknown
    // is sent as in `coming` (its own set comes later) instead of refused.
    template <class Send>
    void Set(std::size_t which, T value, Send&& send, const Values& coming) {
        Change(which, std::move(value), send, &coming);
    }

private:
    template <class Send>
    void Change(std::size_t which, T value, Send& send, const Values* coming) {
        // The named setter of an unknown value: it settles every unknown one.
        const bool settling = !settings_[which].Known();
        Values sent;
        for (std::size_t i = 0; i < N; ++i) {
            const KeptSetting<T>& setting = settings_[i];
            if (i == which)
                sent[i] = value;
            else if (setting.Known() || (!coming && !settling))
                sent[i] = setting.Get();  // refuses while unknown
            else
                sent[i] = coming ? (*coming)[i] : setting.LastAsked();
        }
        try {
            send(static_cast<const Values&>(sent));
        } catch (const Corvane::RPC::CallInterrupted&) {
            // The server holds either the values before or all of `sent`.
            for (std::size_t i = 0; i < N; ++i)
                if (i == which || !settings_[i].Known()) settings_[i].Forget(sent[i]);
            throw;
        }
        for (std::size_t i = 0; i < N; ++i) settings_[i].Keep(sent[i]);
    }

    std::array<KeptSetting<T>, N> settings_;
};

template <class C, class Object, class... Values>
void SendOnly(const Object& object, Values&&... values) {
    object.template send<C>(std::forward<Values>(values)...);
}

}  // namespace API::Detail
