// Reading counters out of a result's counter map, and describing them.
//
// A result family declares its counters once, as getters over `CounterValue`
// and as rows of description attributes that its class's attribute table
// (AttributeTable.h) takes:
//
//   std::int64_t PacketCountGet() const { return Detail::CounterValue(counters_, CounterId::PacketCount); }
//
//   constexpr Detail::CounterAttribute<CounterId> kAttributes[] = {
//       {"PacketCount", CounterId::PacketCount, Detail::CounterFormat::Decimal},
//       {"ByteCount", CounterId::ByteCount, Detail::CounterFormat::DataSize},
//   };
//   Detail::AddCounterAttributes(table, kAttributes, [](const Result& result) -> const Map& { return result.counters_; });
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "flumen/api/AttributeTable.h"
#include "flumen/api/DataSize.h"
#include "flumen/api/Duration.h"
#include "flumen/api/ExceptionTree.h"
#include "flumen/api/MetaData.h"

namespace API::Detail {

// The value of `id`; a counter the map lacks raises CounterUnavailable with
// the counter's name.
template <class Map>
std::int64_t CounterValue(const Map& counters, typename Map::key_type id) {
    if (const auto* value = counters.find(id)) return static_cast<std::int64_t>(*value);
    throw PrivateExceptions::CounterUnavailable(id);
}

// The low 32 bits of the value, read as a signed number (frame sizes).
template <class Map>
std::int32_t CounterValue32(const Map& counters, typename Map::key_type id) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(CounterValue(counters, id)));
}

// How a counter reads in a description.
enum class CounterFormat {
    Decimal,     // the value in decimal
    DataSize,    // a byte count
    DataSize32,  // a byte count of 32 bits (the low 32 bits, signed)
    Duration,    // nanoseconds
};

template <class Id>
struct CounterAttribute {
    const char* name;
    Id id;
    CounterFormat format;
};

// The text of one counter of `counters` in `format`; CounterUnavailable when
// the counter is missing, which a description prints as "(unavailable)".
template <class Map>
std::string CounterText(const Map& counters, typename Map::key_type id, CounterFormat format) {
    switch (format) {
        case CounterFormat::DataSize:
            return MetaData::ToStringImpl(DataSize(CounterValue(counters, id)), MetaData::Identity<DataSize>{});
        case CounterFormat::DataSize32:
            return MetaData::ToStringImpl(DataSize(CounterValue32(counters, id)), MetaData::Identity<DataSize>{});
        case CounterFormat::Duration:
            return MetaData::ToStringImpl(Duration(CounterValue(counters, id)), MetaData::Identity<Duration>{});
        case CounterFormat::Decimal:
            break;
    }
    return std::to_string(CounterValue(counters, id));
}

// Adds one attribute per row to the attribute table of class C;
// `counters(object)` gives the map that the attribute reads when the object
// is printed.
template <class C, class Table, class CounterSource>
void AddCounterAttributes(AttributeTableOf<C>& attributes, const Table& table, CounterSource counters) {
    for (const auto& row : table) {
        attributes.Add(row.name, [counters, id = row.id, format = row.format](const C& object) {
            return CounterText(counters(object), id, format);
        });
    }
}

// The counters every frame result reports, as descriptions name them, in
// the order they print.
template <class CounterId>
inline constexpr CounterAttribute<CounterId> kFrameCounterAttributes[] = {
    {"PacketCount", CounterId::PacketCount, CounterFormat::Decimal},
    {"ByteCount", CounterId::ByteCount, CounterFormat::DataSize},
    {"Timestamp", CounterId::Timestamp, CounterFormat::Duration},
    {"Timestamp.First", CounterId::TimestampFirst, CounterFormat::Duration},
    {"Timestamp.Last", CounterId::TimestampLast, CounterFormat::Duration},
    {"Framesize.Minimum", CounterId::FramesizeMinimum, CounterFormat::DataSize32},
    {"Framesize.Maximum", CounterId::FramesizeMaximum, CounterFormat::DataSize32},
};

// The rows of `table`, then those of `more`: a family's own counters after
// the shared ones.
template <class Id, std::size_t N, std::size_t M>
constexpr std::array<CounterAttribute<Id>, N + M> JoinCounterAttributes(const CounterAttribute<Id> (&table)[N],
                                                                         const CounterAttribute<Id> (&more)[M]) {
    std::array<CounterAttribute<Id>, N + M> joined{};
    std::copy(std::begin(table), std::end(table), joined.begin());
    std::copy(std::begin(more), std::end(more), joined.begin() + N);
    return joined;
}

// The counters of transmitted frames (streams, frames, frame size modifiers);
// the interval duration last, for the families that print it from their
// counters.
template <class CounterId>
inline constexpr auto kTransmitCounterAttributes = JoinCounterAttributes<CounterId>(
    kFrameCounterAttributes<CounterId>, {{"Interval.Duration", CounterId::IntervalDuration, CounterFormat::Duration}});

}  // namespace API::Detail
