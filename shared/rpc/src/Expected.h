// A value or the exception that took its place: what a completion of the
// message layer receives for each reply.
#pragma once

#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <variant>

namespace Corvane::RPC {

template <class T>
class Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}

    // Stores a copy of `e`. The copy would lose everything a more derived
    // class adds, so `e` must be exactly an E.
    template <class E>
    static Expected fromException(const E& e) {
        if (typeid(e) != typeid(E)) throw std::invalid_argument("slicing detected");
        return Expected(std::make_exception_ptr(e));
    }

    bool valid() const { return state_.index() == 0; }
    std::exception_ptr exception() const { return valid() ? nullptr : std::get<1>(state_); }

    // The value; rethrows the stored exception instead.
    T& get() & {
        if (!valid()) std::rethrow_exception(std::get<1>(state_));
        return std::get<0>(state_);
    }
    T&& get() && { return std::move(get()); }

private:
    explicit Expected(std::exception_ptr e) : state_(std::in_place_index<1>, std::move(e)) {}

    std::variant<T, std::exception_ptr> state_;
};

}  // namespace Corvane::RPC
