// Weak links that are cleared when their target dies.
//
// An object that may be pointed at derives from `proxy::Proxiable<T>`; a
// `proxy::Proxy<T>` points at one such object. The target keeps the set of
// proxies that point at it and, when it is destroyed, sets each of them to
// null, so a proxy never points at a dead object.
#pragma once

#include <cstddef>
#include <memory>
#include <set>

namespace proxy {

template <class T>
class Proxiable;

template <class T>
class Proxy {
public:
    Proxy() = default;
    explicit Proxy(Proxiable<T>* target) { reset(target); }
    Proxy(const Proxy& other) { reset(other.target_); }
    Proxy& operator=(const Proxy& other) {
        reset(other.target_);
        return *this;
    }
    ~Proxy() { reset(nullptr); }

    // Points this proxy at `target` (or at nothing).
    void reset(Proxiable<T>* target) {
        if (target == target_) return;
        if (target_) target_->proxies_->erase(this);
        target_ = target;
        if (target_) target_->Proxies().insert(this);
    }

    bool isNull() const { return target_ == nullptr; }
    explicit operator bool() const { return target_ != nullptr; }
    // The target, or null; a `Proxiable<T>` is always a base of a T.
    T* get() const { return target_ ? static_cast<T*>(target_) : nullptr; }

private:
    friend class Proxiable<T>;
    Proxiable<T>* target_ = nullptr;
};

template <class T>
class Proxiable {
public:
    Proxiable() = default;
    // A copy is a new object: no proxy points at it yet.
    Proxiable(const Proxiable&) {}
    Proxiable& operator=(const Proxiable&) { return *this; }
    ~Proxiable() {
        if (proxies_)
            for (Proxy<T>* proxy : *proxies_) proxy->target_ = nullptr;
    }

    // Number of proxies that point at this object.
    std::size_t proxyCount() const { return proxies_ ? proxies_->size() : 0; }

private:
    friend class Proxy<T>;
    std::set<Proxy<T>*>& Proxies() {
        if (!proxies_) proxies_ = std::make_unique<std::set<Proxy<T>*>>();
        return *proxies_;
    }

    // Made when the first proxy points here: most objects never have one.
    std::unique_ptr<std::set<Proxy<T>*>> proxies_;
};

}  // namespace proxy
