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
//
// A change made of several requests (a stream's sizes given to each of its
// frames) that fails part-way has changed what the requests before took; a
// ChangeWatch tells whether any changing request went out while it was open.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "flumen/api/ExceptionTree.h"
#include "flumen/rpc/ReplyWait.h"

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

// Whether a request that may have changed something on the server went out
// on this thread while the watch was open: one that the server took, or one
// broken off on its way (a refused one changed nothing). Requests sent
// through SendChanging are seen. Watches nest; an outer one sees what an
// inner one saw. A watch over requests that send only what the server holds
// already (`resending`) sees no change, whatever became of them.
class ChangeWatch {
public:
    explicit ChangeWatch(bool resending = false) : outer_(Innermost()), resending_(resending) { Innermost() = this; }
    ~ChangeWatch() {
        Innermost() = outer_;
        if (outer_ && Changed()) outer_->changed_ = true;
    }
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    bool Changed() const { return changed_ && !resending_; }

    static void Note() {
        if (ChangeWatch* watch = Innermost()) watch->changed_ = true;
    }

private:
    static ChangeWatch*& Innermost() {
        thread_local ChangeWatch* innermost = nullptr;
        return innermost;
    }

    ChangeWatch* outer_;
    bool resending_;
    bool changed_ = false;
};

// Runs `send`, a request that changes `settings` on the server. An
// interrupted request forgets each of them before the interruption passes on;
// the caller keeps the new values once `send` has returned. An open
// ChangeWatch sees the request unless the server refused it.
template <class Send, class... Settings>
decltype(auto) SendChanging(Send&& send, Settings&... settings) {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Send>>) {
            std::forward<Send>(send)();
            ChangeWatch::Note();
        } else {
            auto result = std::forward<Send>(send)();
            ChangeWatch::Note();
            return result;
        }
    } catch (const Corvane::RPC::CallInterrupted&) {
        (Forget(settings), ...);
        ChangeWatch::Note();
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

// Why a kept setting is unknown, as its error says after its name.
struct UnknownBecause {
    const char* text;
};
inline constexpr UnknownBecause kChangeInterrupted{
    "its last change was interrupted and may or may not have reached the server"};
inline constexpr UnknownBecause kChangeFailedPartWay{
    "its last change failed part-way, after some of it had reached the server"};
inline constexpr UnknownBecause kReplacementFailed{
    "the modifier's replacement failed, and the server may hold the new one's values"};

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
            throw PrivateExceptions::IncompleteConfig(std::string(name_.what) + " is unknown: " + why_.text + "; " +
                                                      name_.remedy);
        return value_;
    }

    // A value taken by the server in a request sent through SendChanging, or
    // named by it in another answer.
    void Keep(T value) {
        value_ = std::move(value);
        known_ = true;
    }

    // Unknown, by default after an interrupted change.
    void Forget(UnknownBecause why = kChangeInterrupted) {
        known_ = false;
        why_ = why;
    }

    // Unknown after a change to `asked` that did not complete: the server
    // holds it or the value before.
    void Forget(T asked, UnknownBecause why = kChangeInterrupted) {
        value_ = std::move(asked);
        Forget(why);
    }

    // The value kept, or while unknown the one that Forget(asked) named (the
    // value before, after a plain Forget).
    const T& LastAsked() const { return value_; }

private:
    T value_{};
    SettingName name_;
    bool known_ = true;
    UnknownBecause why_ = kChangeInterrupted;
};

// Settings that one command sends together (a size modifier's minimum and
// maximum, ...): each setter sends all of them with its own one changed. A
// change that did not complete after one of its requests went out
// (interrupted, or refused by a frame after earlier frames took it) leaves
// only that one unknown; until it is set again, the other setters refuse,
// naming it, instead of sending a value the server may not hold. The setter
// of an unknown value is always accepted: should others be unknown too (a
// caller that sets them in turn was interrupted more than once, or the owner
// forgot them all), it sends them as last asked for, and all are known once
// it has succeeded. So following the refusals always leads back. Values that
// the server holds already change nothing when sent again, whatever becomes
// of the request: they stay known, and so does a change whose only requests
// that went out were such (a stream's frame that took a re-send of what it
// held, then refused the new value).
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

    // Every value unknown, last asked for as it was: the server may hold
    // those of a replacement that did not complete.
    void ForgetAll() {
        for (KeptSetting<T>& setting : settings_) setting.Forget(kReplacementFailed);
    }

    // Sends every value through `send` (Values -> void, its changing
    // requests through SendChanging) with value `which` replaced, and keeps
    // them all once `send` has returned. While another value is unknown,
    // IncompleteConfig names it, unless value `which` is unknown too: then
    // the unknown ones go as last asked for.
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
        ChangeWatch watch(Held(sent));
        try {
            send(static_cast<const Values&>(sent));
        } catch (const Corvane::RPC::CallInterrupted&) {
            ForgetSent(which, sent, watch, kChangeInterrupted);
            throw;
        } catch (...) {
            ForgetSent(which, sent, watch, kChangeFailedPartWay);
            throw;
        }
        for (std::size_t i = 0; i < N; ++i) settings_[i].Keep(sent[i]);
    }

    // Whether the server holds `sent` already: sending it again changes nothing.
    bool Held(const Values& sent) const {
        for (std::size_t i = 0; i < N; ++i)
            if (!settings_[i].Is(sent[i])) return false;
        return true;
    }

    // After a change that failed: once a request of it went out, the server
    // (or some of the frames) may hold `sent`, the rest the values before.
    void ForgetSent(std::size_t which, const Values& sent, const ChangeWatch& watch, UnknownBecause why) {
        if (!watch.Changed()) return;
        for (std::size_t i = 0; i < N; ++i)
            if (i == which || !settings_[i].Known()) settings_[i].Forget(sent[i], why);
    }

    std::array<KeptSetting<T>, N> settings_;
};

template <class C, class Object, class... Values>
void SendOnly(const Object& object, Values&&... values) {
    object.template send<C>(std::forward<Values>(values)...);
}

}  // namespace API::Detail
