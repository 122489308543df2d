// The malformed replies every command is tried with: values of the wrong kind
// or size, numbers at the edges, the well-formed value cut short or padded,
// nesting deep and deeper than the reader allows, and reply bodies whose
// result code or error is malformed. Each says which result shapes read it
// as a sane value; every other shape must fail with an exception.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "HostileServer.h"

namespace HostileTest {

// What a command returns, as far as its reading goes.
enum Shape : unsigned {
    Void = 1u << 0,       // nothing: any value is ignored
    Int32 = 1u << 1,      // one INT32
    Int64 = 1u << 2,      // one INT64
    Text = 1u << 3,       // one STRING
    Id = 1u << 4,         // an object id: one INT64 or one STRING
    Records = 1u << 5,    // a LIST of records, any number of them
    Record = 1u << 6,     // one record: missing trailing fields keep their defaults
    Batch = 1u << 7,      // a LIST of exactly one record per requested object
    Pair = 1u << 8,       // LIST [keys, values] of a map
    NameList = 1u << 9,   // the command list: its names must include what is used
    History = 1u << 10,   // a history record: like Record, but every sample needs its time stamp
    HistoryBatch = 1u << 11,
};

struct MalformedReply {
    std::string label;
    // The whole reply body, made from the well-formed value.
    std::function<RecursiveAttribute(const RecursiveAttribute& good)> body;
    // The shapes that read it as a sane value.
    unsigned tolerated;
};

namespace Make {

inline RecursiveAttribute I32(std::vector<std::int32_t> v) { return RecursiveAttribute(std::move(v)); }
inline RecursiveAttribute I64(std::vector<std::int64_t> v) { return RecursiveAttribute(std::move(v)); }
inline RecursiveAttribute Str(std::vector<std::string> v) { return RecursiveAttribute(std::move(v)); }
inline RecursiveAttribute Dbl(std::vector<double> v) { return RecursiveAttribute(std::move(v)); }
inline RecursiveAttribute List(RecursiveAttribute::Children v = {}) { return RecursiveAttribute(std::move(v)); }

inline RecursiveAttribute Nested(std::size_t depth) {
    RecursiveAttribute tree = I32({1});
    for (std::size_t i = 0; i < depth; ++i) tree = List({tree});
    return tree;
}

// The well-formed LIST with one more child; a scalar becomes LIST [scalar, extra].
inline RecursiveAttribute WithExtraChild(const RecursiveAttribute& good) {
    RecursiveAttribute::Children children;
    if (good.kind() == RecursiveAttribute::Kind::LIST)
        children = good.elements<RecursiveAttribute>();
    else
        children.push_back(good);
    children.push_back(I32({9}));
    return List(std::move(children));
}

// The well-formed LIST without its second half (an empty LIST for a scalar).
inline RecursiveAttribute CutShort(const RecursiveAttribute& good) {
    if (good.kind() != RecursiveAttribute::Kind::LIST) return List();
    const auto& children = good.elements<RecursiveAttribute>();
    return List(RecursiveAttribute::Children(children.begin(), children.begin() + children.size() / 2));
}

}  // namespace Make

inline std::vector<MalformedReply> MalformedValues() {
    using namespace Make;
    constexpr auto i32min = std::numeric_limits<std::int32_t>::min();
    constexpr auto i32max = std::numeric_limits<std::int32_t>::max();
    constexpr auto i64min = std::numeric_limits<std::int64_t>::min();
    constexpr auto i64max = std::numeric_limits<std::int64_t>::max();
    auto value = [](RecursiveAttribute v) { return [v](const RecursiveAttribute&) { return Ok(v); }; };
    return {
        {"INT32 scalar", value(I32({7})), Void | Int32},
        {"INT64 scalar", value(I64({7})), Void | Int64 | Id},
        {"DOUBLE scalar", value(Dbl({1.5})), Void},
        {"STRING scalar", value(Str({"x"})), Void | Text | Id},
        {"empty INT32 array", value(I32({})), Void},
        {"empty INT64 array", value(I64({})), Void},
        {"empty STRING array", value(Str({})), Void},
        {"empty LIST", value(List()), Void | Records | Record | History},
        {"negative INT32", value(I32({-1})), Void | Int32},
        {"smallest INT32", value(I32({i32min})), Void | Int32},
        {"largest INT32", value(I32({i32max})), Void | Int32},
        {"negative INT64", value(I64({-1})), Void | Int64 | Id},
        {"smallest INT64", value(I64({i64min})), Void | Int64 | Id},
        {"largest INT64", value(I64({i64max})), Void | Int64 | Id},
        {"INT32 array of two", value(I32({1, 2})), Void | Int32},
        {"LIST of one INT32", value(List({I32({1})})), Void},
        {"LIST of LIST of strings", value(List({List({Str({"a"})})})), Void},
        {"LIST nested 90 deep", value(Nested(90)), Void},
        {"LIST nested 200 deep", value(Nested(200)), 0},
        {"well-formed value with an extra child", [](const RecursiveAttribute& g) { return Ok(WithExtraChild(g)); },
         Void | Record | History | Pair},
        {"well-formed value cut short", [](const RecursiveAttribute& g) { return Ok(CutShort(g)); },
         Void | Records | Record | History},
    };
}

inline std::vector<MalformedReply> MalformedBodies() {
    using namespace Make;
    auto code = [](RecursiveAttribute c) {
        return [c](const RecursiveAttribute& good) { return List({c, good}); };
    };
    auto body = [](RecursiveAttribute b) { return [b](const RecursiveAttribute&) { return b; }; };
    auto error = [](RecursiveAttribute e) { return [e](const RecursiveAttribute&) { return Body(101, e); }; };
    return {
        {"result code 102", code(I32({102})), 0},
        {"result code 0", code(I32({0})), 0},
        {"result code -1", code(I32({-1})), 0},
        {"result code 100 as INT64", code(I64({100})), 0},
        {"result code as empty array", code(I32({})), 0},
        {"result code 100 without value", body(List({I32({100})})), 0},
        {"empty body", body(List()), 0},
        {"body that is no LIST", body(I32({100})), 0},
        {"code 101 with an empty type list", error(List({Str({}), Str({"boom"})})), 0},
        {"code 101 without message", error(List({Str({"DomainError"})})), 0},
        {"code 101 with an empty LIST", error(List()), 0},
        {"code 101 with an INT32", error(I32({5})), 0},
        {"code 101 with types of the wrong kind", error(List({I32({1, 2}), Str({"boom"})})), 0},
    };
}

}  // namespace HostileTest
