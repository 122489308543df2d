// Remote commands as types. Every command is a type in Corvane::Communication
// that declares its argument tuple (wire order; a command on an existing object
// has its RemoteId first) and its result type (void for none):
//
//   namespace Corvane::Communication::Port {
//   struct Start : RPC::Command<void, RPC::RemoteId> {};
//   }
//
// Its wire name follows from the type's name: "Corvane::Communication::" is
// removed and "::" becomes ".", so Port::Start is sent as "Port.Start".
// Bound<C> is one entry of a batch and Batch<Bound<C>> sends many entries as one
// request named "<C's wire name>/Batch".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Corvane::RPC {

// An empty tag that selects an overload by type.
template <class T>
struct Identity {
    using type = T;
};

// Convenience base of a command type.
template <class Result, class... Arguments>
struct Command {
    using argument_type = std::tuple<Arguments...>;
    using result_type = Result;
};

namespace Detail {

// The wire name of the type with this compiler type-information name.
std::string CommandNameFromTypeName(const char* mangled);

// The server's list of commands, asked once when a client connects.
struct GetCommands : Command<std::vector<std::string>> {};
std::string GetTypeName(Identity<GetCommands>);

}  // namespace Detail
}  // namespace Corvane::RPC

namespace Corvane::Communication {

template <class C>
struct Bound;
template <class B>
class Batch;

// Overloads selected by Identity; a command type may also name itself with an
// overload of its own, found by argument-dependent lookup.
template <class C>
std::string GetTypeName(RPC::Identity<C>) {
    return RPC::Detail::CommandNameFromTypeName(typeid(C).name());
}
template <class C>
std::string GetTypeName(RPC::Identity<Bound<C>>) {
    return GetTypeName(RPC::Identity<C>{});
}
template <class B>
std::string GetTypeName(RPC::Identity<Batch<B>>) {
    return GetTypeName(RPC::Identity<B>{}) + "/Batch";
}

// The wire name of a command, a bound command or a batch; computed once per
// type and never destroyed: objects that end as the process exits send their
// destroy commands then, whichever name was made first.
template <class C>
const std::string& WireName() {
    static const std::string& name = *new std::string(GetTypeName(RPC::Identity<C>{}));
    return name;
}
template <class C>
std::string GetTypeName() {
    return WireName<C>();
}

// The command as one entry of a batch, with its arguments for one remote
// object (the RemoteId first, as a rule alone). Its result and wire name are
// the command's; a Bound of a Bound is the same command again.
template <class C>
struct Bound {
    using command_type = C;
    using argument_type = typename C::argument_type;
    using result_type = typename C::result_type;

    Bound() = default;
    template <class... A, class = std::enable_if_t<(sizeof...(A) > 0) &&
                                                   !(sizeof...(A) == 1 && (std::is_same_v<std::decay_t<A>, Bound> && ...))>>
    explicit Bound(A&&... a) : arguments(std::forward<A>(a)...) {}

    argument_type arguments;
};

namespace Detail {

// Numbers of a batch travel as 64-bit arrays; every other argument as a list of itself.
template <class T>
using BatchColumn =
    std::conditional_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, std::int64_t, T>;

template <class Tuple>
struct BatchColumns;
template <class... T>
struct BatchColumns<std::tuple<T...>> {
    using type = std::tuple<std::vector<BatchColumn<std::decay_t<T>>>...>;
};

// Appends each element of one entry to the list of its position.
template <class Columns, class Tuple, std::size_t... I>
void ArgumentUnrollerHelper(Columns& columns, Tuple&& entry, std::index_sequence<I...>) {
    (std::get<I>(columns).emplace_back(std::get<I>(std::forward<Tuple>(entry))), ...);
}

}  // namespace Detail

// Many entries of one bound command, kept as one list per argument position.
// Sent as LIST [list of argument 0, list of argument 1, ...]; the reply is a
// list of the command's results, one per entry, in entry order.
template <class B>
class Batch {
public:
    using bound_type = B;
    using entry_type = typename B::argument_type;
    using argument_type = typename Detail::BatchColumns<entry_type>::type;
    using result_type = std::vector<typename B::result_type>;

    static_assert(std::tuple_size_v<entry_type> > 0, "a batched command addresses objects: it has arguments");

    // One entry: a bound command, or its arguments in the command's order.
    template <class... A>
    void Emplace(A&&... a) {
        if constexpr (sizeof...(A) == 1 && (std::is_same_v<std::decay_t<A>, B> && ...)) {
            (append(a.arguments), ...);
        } else {
            append(entry_type(std::forward<A>(a)...));
        }
    }

    std::size_t size() const { return std::get<0>(columns_).size(); }
    bool empty() const { return size() == 0; }
    const argument_type& arguments() const { return columns_; }

private:
    template <class Tuple>
    void append(Tuple&& entry) {
        Detail::ArgumentUnrollerHelper(columns_, std::forward<Tuple>(entry),
                                       std::make_index_sequence<std::tuple_size_v<entry_type>>{});
    }

    argument_type columns_;
};

}  // namespace Corvane::Communication
