// An integer that is always within [Min, Max]. Making one from a value outside,
// and reading one from a reply, throws InvalidConfig with the value in decimal.
// Travels as the bare integer (INT32 or INT64 by the width of T), for every
// integer type alike (long and long long included).
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "flumen/communication/ServerErrors.h"
#include "flumen/rpc/Pack.h"

namespace Corvane::Communication {

template <class T, T Min, T Max>
class RangedValue {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "a ranged value is an integer");
    static_assert(Min <= Max);

public:
    using value_type = T;
    static constexpr T kMin = Min;
    static constexpr T kMax = Max;

    RangedValue() = default;
    RangedValue(T value) : value_(Checked(value)) {}  // NOLINT: converts like the integer it guards

    // Checks again, so a value that reaches the wire is always in range.
    operator T() const { return Checked(value_); }
    T get() const { return value_; }

    friend bool operator==(const RangedValue&, const RangedValue&) = default;

    static T Checked(T value) {
        if (value < Min || value > Max) throw InvalidConfig(value);
        return value;
    }

private:
    T value_ = Min;
};

// The ranges in use: UDP and TCP port numbers, a VLAN tag's protocol id read by
// index, and the durations (ns) of triggers and latency analysers.
using PositiveInt32 = RangedValue<std::int32_t, 1, std::numeric_limits<std::int32_t>::max()>;
using NonNegativeInt32 = RangedValue<std::int32_t, 0, std::numeric_limits<std::int32_t>::max()>;
using PositiveInt64 = RangedValue<std::int64_t, 1, std::numeric_limits<std::int64_t>::max()>;

}  // namespace Corvane::Communication

namespace Corvane::RPC {

template <class T, T Min, T Max>
struct Codec<Communication::RangedValue<T, Min, Max>> {
    using Ranged = Communication::RangedValue<T, Min, Max>;
    using Storage = Detail::StorageOf_t<T>;
    static RecursiveAttribute pack(const Ranged& value) {
        return RecursiveAttribute(std::vector<Storage>{static_cast<Storage>(static_cast<T>(value))});
    }
    static void unpack(const RecursiveAttribute& tree, Ranged& value) {
        const Storage raw = tree.get_by_index<T>(0);
        // A wire value that T cannot hold is out of range too.
        if (!std::in_range<T>(raw)) throw Communication::InvalidConfig(raw);
        value = Ranged(static_cast<T>(raw));
    }
};

}  // namespace Corvane::RPC
