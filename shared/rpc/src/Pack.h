// Packing typed values into value trees and reading them back.
//
//   Pack(value)          -> RecursiveAttribute
//   Unpack(tree, target) -> writes into target
//   Write(writer, value) -> the body bytes of Pack(value), without the tree
//   Read(view, target)   -> what Unpack(view.tree(), target) writes, without the tree
//
// The rules are chosen by the value's type through Codec<T>; a type with its
// own wire form (an identifier, an address) specialises Codec. A record is a
// structure that names its fields in wire order with a static template
//
//   template <class S> static auto fields(S& s) { return std::tie(s.a, s.b); }
//
// and travels as a LIST of its fields; reading one tolerates missing trailing
// fields, which keep their previous values. A codec may also `write` a value
// straight into a WireWriter and `read` one from a NodeView of a body; one
// that does not is written or read through its tree.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "flumen/rpc/BodyDecoder.h"
#include "flumen/rpc/BodyEncoder.h"
#include "flumen/rpc/RecursiveAttribute.h"

namespace Corvane::RPC {

template <class T, class Enable = void>
struct Codec;

template <class T>
RecursiveAttribute Pack(const T& value) {
    return Codec<T>::pack(value);
}
inline RecursiveAttribute Pack(const char* text) { return RecursiveAttribute(RecursiveAttribute::StringList{text}); }
inline RecursiveAttribute Pack(std::string&& text) {
    RecursiveAttribute::StringList list;
    list.push_back(std::move(text));
    return RecursiveAttribute(std::move(list));
}
// Lists that are moved in are taken over without copying their elements.
inline RecursiveAttribute Pack(RecursiveAttribute::Int32List&& v) { return RecursiveAttribute(std::move(v)); }
inline RecursiveAttribute Pack(RecursiveAttribute::Int64List&& v) { return RecursiveAttribute(std::move(v)); }
inline RecursiveAttribute Pack(RecursiveAttribute::DoubleList&& v) { return RecursiveAttribute(std::move(v)); }
inline RecursiveAttribute Pack(RecursiveAttribute::StringList&& v) { return RecursiveAttribute(std::move(v)); }
inline RecursiveAttribute Pack(RecursiveAttribute::Children&& v) { return RecursiveAttribute(std::move(v)); }
// The arguments of a call without parameters: a LIST with no children.
inline RecursiveAttribute Pack() { return RecursiveAttribute(RecursiveAttribute::Children{}); }

template <class T>
void Unpack(const RecursiveAttribute& tree, T& target) {
    Codec<T>::unpack(tree, target);
}

// Writes the node of Pack(value).
template <class T>
void Write(WireWriter& writer, const T& value) {
    if constexpr (requires { Codec<T>::write(writer, value); })
        Codec<T>::write(writer, value);
    else
        writer.tree(Codec<T>::pack(value));
}

// Reads the node into `target`, as Unpack(view.tree(), target) would.
template <class T>
void Read(const NodeView& view, T& target) {
    if constexpr (requires { Codec<T>::read(view, target); })
        Codec<T>::read(view, target);
    else
        Codec<T>::unpack(view.tree(), target);
}

// The body of Pack(value), as Serialize would write it.
template <class T>
std::string EncodeValue(const T& value) {
    WireWriter writer;
    Write(writer, value);
    return writer.take();
}

namespace Detail {

template <class T>
inline constexpr bool IsScalarElement =
    (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T> || std::is_same_v<T, std::string>;

template <class T>
using ElementStorage = std::conditional_t<std::is_enum_v<T>, std::int32_t,
                                          std::conditional_t<std::is_floating_point_v<T>, double, StorageOf_t<T>>>;

template <class T>
concept Record = requires(T& t) { T::fields(t); };

template <class T>
struct IsByteType : std::bool_constant<std::is_same_v<T, std::uint8_t> || std::is_same_v<T, char> ||
                                       std::is_same_v<T, unsigned char> || std::is_same_v<T, std::byte>> {};

// Appends the packed elements of a tuple to a child list.
template <class Tuple, std::size_t... I>
void PackHelper(RecursiveAttribute::Children& children, const Tuple& tuple, std::index_sequence<I...>) {
    (children.push_back(Pack(std::get<I>(tuple))), ...);
}

// Writes a LIST of the given values.
template <class... Values>
void WriteList(WireWriter& writer, const Values&... values) {
    writer.list([&] { (writer.item([&] { Write(writer, values); }), ...); });
}

// Writes a node of `count` numbers stored as S (int32, int64 or double),
// element i being `element(i)`.
template <class S, class Element>
void WriteNumbers(WireWriter& writer, std::size_t count, Element&& element) {
    if constexpr (std::is_same_v<S, double>)
        writer.doubles(count, element);
    else if constexpr (std::is_same_v<S, std::int32_t>)
        writer.int32s(count, element);
    else
        writer.int64s(count, element);
}

// Writes the one-element node of a number.
template <class T>
void WriteScalar(WireWriter& writer, T value) {
    WriteNumbers<ElementStorage<T>>(writer, 1, [&](std::size_t) { return value; });
}

template <class Tuple>
RecursiveAttribute PackTuple(const Tuple& tuple) {
    constexpr std::size_t n = std::tuple_size_v<Tuple>;
    RecursiveAttribute::Children children;
    children.reserve(n);
    PackHelper(children, tuple, std::make_index_sequence<n>{});
    return RecursiveAttribute(std::move(children));
}

// Reads tuple elements in order; a missing child is std::out_of_range after
// the elements before it have been written.
template <class Tuple, std::size_t... I>
void UnpackHelper(const RecursiveAttribute::Children& children, Tuple&& tuple, std::index_sequence<I...>) {
    [[maybe_unused]] auto one = [&](auto index, auto& element) {
        if (index >= children.size()) throw std::out_of_range("value tree: tuple has too few elements");
        Unpack(children[index], element);
    };
    (one(I, std::get<I>(tuple)), ...);
}

template <class Tuple>
void ReadTuple(const NodeView& view, Tuple&& tuple) {
    auto children = view.children();
    std::apply(
        [&](auto&... elements) {
            [[maybe_unused]] auto one = [&](auto& element) {
                NodeView child;
                if (!children.next(child)) throw std::out_of_range("value tree: tuple has too few elements");
                Read(child, element);
            };
            (one(elements), ...);
        },
        std::forward<Tuple>(tuple));
}

template <class Tuple>
void UnpackTuple(const RecursiveAttribute& tree, Tuple&& tuple) {
    const auto& children = tree.elements<RecursiveAttribute>();
    UnpackHelper(children, std::forward<Tuple>(tuple),
                 std::make_index_sequence<std::tuple_size_v<std::remove_reference_t<Tuple>>>{});
}

// Packs a record's fields, given in order.
template <class... Fields>
RecursiveAttribute PackStruct(const Fields&... fields) {
    RecursiveAttribute::Children children;
    children.reserve(sizeof...(Fields));
    (children.push_back(Pack(fields)), ...);
    return RecursiveAttribute(std::move(children));
}

// Reads a record's fields, given by reference in order. A field whose child is
// missing, or whose reading runs out of range, keeps its value; other errors pass.
template <class... Fields>
void UnpackStructImpl(const RecursiveAttribute& tree, Fields&... fields) {
    const auto& children = tree.elements<RecursiveAttribute>();
    std::size_t i = 0;
    [[maybe_unused]] auto one = [&](auto& field) {
        const std::size_t index = i++;
        if (index >= children.size()) return;
        try {
            Unpack(children[index], field);
        } catch (const std::out_of_range&) {
        }
    };
    (one(fields), ...);
}

template <class... Fields>
void ReadStruct(const NodeView& view, Fields&... fields) {
    auto children = view.children();
    bool more = true;
    [[maybe_unused]] auto one = [&](auto& field) {
        NodeView child;
        if (!more || !(more = children.next(child))) return;
        try {
            Read(child, field);
        } catch (const std::out_of_range&) {
        }
    };
    (one(fields), ...);
}

}  // namespace Detail

// Booleans: INT32 [0 or 1]; any non-zero value reads as true.
template <>
struct Codec<bool> {
    static RecursiveAttribute pack(bool v) { return RecursiveAttribute(RecursiveAttribute::Int32List{v ? 1 : 0}); }
    static void unpack(const RecursiveAttribute& t, bool& v) { v = t.get_by_index<std::int32_t>(0) != 0; }
    static void write(WireWriter& w, bool v) { Detail::WriteScalar<std::int32_t>(w, v ? 1 : 0); }
    static void read(const NodeView& view, bool& v) { v = view.first<std::int32_t>() != 0; }
};

// Integers, enumerations and doubles: a one-element node of their storage kind.
// Enumerations are read unchecked.
template <class T>
struct Codec<T, std::enable_if_t<(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    using S = Detail::ElementStorage<T>;
    static RecursiveAttribute pack(T v) { return RecursiveAttribute(std::vector<S>{static_cast<S>(v)}); }
    static void unpack(const RecursiveAttribute& t, T& v) { v = static_cast<T>(t.get_by_index<S>(0)); }
    static void write(WireWriter& w, T v) { Detail::WriteScalar(w, v); }
    static void read(const NodeView& view, T& v) { v = static_cast<T>(view.first<S>()); }
};

template <>
struct Codec<std::string> {
    static RecursiveAttribute pack(const std::string& v) { return RecursiveAttribute(RecursiveAttribute::StringList{v}); }
    static void unpack(const RecursiveAttribute& t, std::string& v) { v = t.get_by_index<std::string>(0); }
    static void write(WireWriter& w, const std::string& v) {
        const std::string_view one[] = {v};
        w.strings(one);
    }
    static void read(const NodeView& view, std::string& v) { v = view.first<std::string>(); }
};

template <>
struct Codec<RecursiveAttribute> {
    static RecursiveAttribute pack(const RecursiveAttribute& v) { return v; }
    static void unpack(const RecursiveAttribute& t, RecursiveAttribute& v) { v = t; }
    static void write(WireWriter& w, const RecursiveAttribute& v) { w.tree(v); }
    static void read(const NodeView& view, RecursiveAttribute& v) { v = view.tree(); }
};

// A node kept to be read later, as the reader of a reply keeps its value.
template <>
struct Codec<NodeView> {
    static void read(const NodeView& view, NodeView& v) { v = view; }
};

template <class T, class A>
struct Codec<std::vector<T, A>> {
    using List = std::vector<T, A>;

    static RecursiveAttribute pack(const List& list) {
        if constexpr (Detail::IsByteType<T>::value) {
            // Bytes travel as one string element, even when there are none.
            const auto* bytes = reinterpret_cast<const char*>(list.data());
            return RecursiveAttribute(RecursiveAttribute::StringList{std::string(bytes, bytes + list.size())});
        } else if constexpr (std::is_same_v<T, RecursiveAttribute>) {
            return RecursiveAttribute(RecursiveAttribute::Children(list.begin(), list.end()));
        } else if constexpr (Detail::IsScalarElement<T>) {
            using S = Detail::ElementStorage<T>;
            if constexpr (std::is_same_v<List, std::vector<S>>) {
                return RecursiveAttribute(list);
            } else {
                std::vector<S> values;
                values.reserve(list.size());
                for (const auto& e : list) values.push_back(static_cast<S>(e));
                return RecursiveAttribute(std::move(values));
            }
        } else {
            RecursiveAttribute::Children children;
            children.reserve(list.size());
            for (const auto& e : list) children.push_back(Pack(e));
            return RecursiveAttribute(std::move(children));
        }
    }

    static void write(WireWriter& w, const List& list) {
        if constexpr (Detail::IsByteType<T>::value) {
            const std::string_view one[] = {{reinterpret_cast<const char*>(list.data()), list.size()}};
            w.strings(one);
        } else if constexpr (Detail::IsScalarElement<T>) {
            using S = Detail::ElementStorage<T>;
            if constexpr (std::is_same_v<S, std::string>)
                w.strings(list);
            else
                Detail::WriteNumbers<S>(w, list.size(), [&](std::size_t i) { return list[i]; });
        } else {
            w.list([&] {
                for (const auto& e : list) w.item([&] { Write(w, e); });
            });
        }
    }

    static void read(const NodeView& view, List& list) {
        if constexpr (Detail::IsByteType<T>::value) {
            const std::string bytes = view.first<std::string>();
            list.assign(reinterpret_cast<const T*>(bytes.data()), reinterpret_cast<const T*>(bytes.data() + bytes.size()));
        } else if constexpr (Detail::IsScalarElement<T>) {
            using S = Detail::ElementStorage<T>;
            std::vector<S> values = view.elements<S>();
            if constexpr (std::is_same_v<List, std::vector<S>>) {
                list = std::move(values);
            } else {
                list.clear();
                list.reserve(values.size());
                for (const auto& e : values) list.push_back(static_cast<T>(e));
            }
        } else {
            auto children = view.children();
            list.clear();
            list.reserve(view.size());
            for (NodeView child; children.next(child);) {
                T element{};
                Read(child, element);
                list.push_back(std::move(element));
            }
        }
    }

    static void unpack(const RecursiveAttribute& t, List& list) {
        if constexpr (Detail::IsByteType<T>::value) {
            const std::string& bytes = t.get_by_index<std::string>(0);
            list.assign(reinterpret_cast<const T*>(bytes.data()), reinterpret_cast<const T*>(bytes.data() + bytes.size()));
        } else if constexpr (std::is_same_v<T, RecursiveAttribute>) {
            const auto& children = t.elements<RecursiveAttribute>();
            list.assign(children.begin(), children.end());
        } else if constexpr (Detail::IsScalarElement<T>) {
            using S = Detail::ElementStorage<T>;
            const auto& values = t.elements<S>();
            if constexpr (std::is_same_v<List, std::vector<S>>) {
                list = values;
            } else {
                list.clear();
                list.reserve(values.size());
                for (const auto& e : values) list.push_back(static_cast<T>(e));
            }
        } else {
            const auto& children = t.elements<RecursiveAttribute>();
            list.clear();
            list.reserve(children.size());
            for (const auto& child : children) {
                T element{};
                Unpack(child, element);
                list.push_back(std::move(element));
            }
        }
    }
};

// A field that a reader must be able to tell missing: it stays empty when the
// record is too short to carry it. An empty one travels as LIST [].
template <class T>
struct Codec<std::optional<T>> {
    static RecursiveAttribute pack(const std::optional<T>& v) {
        return v ? Pack(*v) : RecursiveAttribute(RecursiveAttribute::Children{});
    }
    static void read(const NodeView& view, std::optional<T>& v) {
        if (view.kind() == RecursiveAttribute::Kind::LIST && view.size() == 0) return v.reset();
        T value{};
        Read(view, value);
        v = std::move(value);
    }
    static void write(WireWriter& w, const std::optional<T>& v) {
        if (v)
            Write(w, *v);
        else
            Detail::WriteList(w);
    }
    static void unpack(const RecursiveAttribute& t, std::optional<T>& v) {
        if (t.kind() == RecursiveAttribute::Kind::LIST && t.size() == 0) return v.reset();
        T value{};
        Unpack(t, value);
        v = std::move(value);
    }
};

template <class... Ts>
struct Codec<std::tuple<Ts...>> {
    static RecursiveAttribute pack(const std::tuple<Ts...>& v) { return Detail::PackTuple(v); }
    static void write(WireWriter& w, const std::tuple<Ts...>& v) {
        std::apply([&](const auto&... e) { Detail::WriteList(w, e...); }, v);
    }
    static void unpack(const RecursiveAttribute& t, std::tuple<Ts...>& v) { Detail::UnpackTuple(t, v); }
    static void read(const NodeView& view, std::tuple<Ts...>& v) { Detail::ReadTuple(view, v); }
};

template <class A, class B>
struct Codec<std::pair<A, B>> {
    static RecursiveAttribute pack(const std::pair<A, B>& v) { return Detail::PackTuple(std::tie(v.first, v.second)); }
    static void write(WireWriter& w, const std::pair<A, B>& v) { Detail::WriteList(w, v.first, v.second); }
    static void unpack(const RecursiveAttribute& t, std::pair<A, B>& v) { Detail::UnpackTuple(t, std::tie(v.first, v.second)); }
    static void read(const NodeView& view, std::pair<A, B>& v) { Detail::ReadTuple(view, std::tie(v.first, v.second)); }
};

// A map travels as a pair (list of keys, list of values) joined by position;
// on reading, a later occurrence of a key wins. The client only reads maps;
// servers write them.
template <class K, class V, class C, class A>
struct Codec<std::map<K, V, C, A>> {
    static RecursiveAttribute pack(const std::map<K, V, C, A>& map) {
        std::pair<std::vector<K>, std::vector<V>> lists;
        lists.first.reserve(map.size());
        lists.second.reserve(map.size());
        for (const auto& [key, value] : map) {
            lists.first.push_back(key);
            lists.second.push_back(value);
        }
        return Codec<decltype(lists)>::pack(lists);
    }
    static void unpack(const RecursiveAttribute& t, std::map<K, V, C, A>& map) {
        std::pair<std::vector<K>, std::vector<V>> lists;
        Codec<decltype(lists)>::unpack(t, lists);
        if (lists.first.size() != lists.second.size())
            throw std::runtime_error("Deserialization failed for std::map: number of keys != number of values.");
        for (std::size_t i = 0; i < lists.first.size(); ++i)
            map.insert_or_assign(std::move(lists.first[i]), std::move(lists.second[i]));
    }
};

template <Detail::Record T>
struct Codec<T> {
    static RecursiveAttribute pack(const T& v) {
        return std::apply([](const auto&... f) { return Detail::PackStruct(f...); }, T::fields(v));
    }
    static void write(WireWriter& w, const T& v) {
        std::apply([&](const auto&... f) { Detail::WriteList(w, f...); }, T::fields(v));
    }
    static void unpack(const RecursiveAttribute& t, T& v) {
        std::apply([&](auto&... f) { Detail::UnpackStructImpl(t, f...); }, T::fields(v));
    }
    static void read(const NodeView& view, T& v) {
        std::apply([&](auto&... f) { Detail::ReadStruct(view, f...); }, T::fields(v));
    }
};

}  // namespace Corvane::RPC
