// The entries of the list types, and the tags by which a list's declaration
// names the optional ones it has:
//
//   objectList<"StreamList", API::Stream, Empty, Doc<Size, docs::sizeDeprecated>>(module);
//
// A tag is data for the object lists (the entries it adds, with their doc
// strings) and, for the value lists, the template that adds its entry.
#pragma once

#include "ContainerType.h"

namespace PythonBinding::Containers {

// Every entry a list type can have, in no particular order; Count is the number of them.
enum class ListEntry : unsigned char {
    // the sequence protocol, which every list has
    Iterator, Nonzero, Bool, Len, GetSlice, SetSlice, DelSlice, DelItem, GetItem, SetItem,
    // the optional entries
    Append, PushBack, Empty, Size, Clear, Pop, PopBack, Front, Back, Swap, Begin, End, RBegin, REnd, Assign,
    Reserve, Capacity, GetAllocator, Erase, Insert, Resize,
    // `new_<List>` and `delete_<List>`
    New, Delete,
    Count
};

// One optional entry of a list's declaration, with its doc string (or null).
struct ExtraEntry {
    ListEntry entry;
    DocText doc;
};

template <class C>
struct SequenceEntries;  // the value lists' entries (Sequence.h)

// Each names what it adds; Doc<Extra, text> gives it a doc string.

template <class Extra, const char* Text>
struct Doc {
    static constexpr ExtraEntry extras[] = {{Extra::extras[0].entry, Text}};
    template <FixedString Name, class C>
    static void add(ClassBuilder<C>& builder, DocText = nullptr) {
        Extra::template add<Name, C>(builder, Text);
    }
};

#define FLUMEN_CONTAINER_EXTRA(Tag, suffix, function)                                          \
    struct Tag {                                                                               \
        static constexpr ExtraEntry extras[] = {{ListEntry::Tag, nullptr}};                    \
        template <FixedString Name, class C>                                                   \
        static void add(ClassBuilder<C>& builder, DocText doc = nullptr) {                     \
            builder.template method<entry<Name, suffix>(), &SequenceEntries<C>::function>(doc); \
        }                                                                                      \
    };

FLUMEN_CONTAINER_EXTRA(Append, "_append", append)
FLUMEN_CONTAINER_EXTRA(PushBack, "_push_back", append)
FLUMEN_CONTAINER_EXTRA(Empty, "_empty", empty)
FLUMEN_CONTAINER_EXTRA(Size, "_size", length)
FLUMEN_CONTAINER_EXTRA(Clear, "_clear", clear)
FLUMEN_CONTAINER_EXTRA(Pop, "_pop", pop)
FLUMEN_CONTAINER_EXTRA(PopBack, "_pop_back", popBack)
FLUMEN_CONTAINER_EXTRA(Front, "_front", front)
FLUMEN_CONTAINER_EXTRA(Back, "_back", back)
FLUMEN_CONTAINER_EXTRA(Swap, "_swap", swap)
FLUMEN_CONTAINER_EXTRA(Begin, "_begin", begin)
FLUMEN_CONTAINER_EXTRA(End, "_end", end)
FLUMEN_CONTAINER_EXTRA(RBegin, "_rbegin", rbegin)
FLUMEN_CONTAINER_EXTRA(REnd, "_rend", rend)
FLUMEN_CONTAINER_EXTRA(Assign, "_assign", assignCopies)
FLUMEN_CONTAINER_EXTRA(Reserve, "_reserve", reserve)
FLUMEN_CONTAINER_EXTRA(Capacity, "_capacity", capacity)
FLUMEN_CONTAINER_EXTRA(GetAllocator, "_get_allocator", allocator)
#undef FLUMEN_CONTAINER_EXTRA

struct Erase {
    static constexpr ExtraEntry extras[] = {{ListEntry::Erase, nullptr}};
    template <FixedString Name, class C>
    static void add(ClassBuilder<C>& builder, DocText doc = nullptr) {
        using S = SequenceEntries<C>;
        builder.template overloaded<entry<Name, "_erase">(), ContainerForm<&S::eraseAt, "erase">,
                                    ContainerForm<&S::eraseRange, "erase">>(doc);
    }
};

struct Insert {
    static constexpr ExtraEntry extras[] = {{ListEntry::Insert, nullptr}};
    template <FixedString Name, class C>
    static void add(ClassBuilder<C>& builder, DocText doc = nullptr) {
        using S = SequenceEntries<C>;
        builder.template overloaded<entry<Name, "_insert">(), ContainerForm<&S::insertOne, "insert">,
                                    ContainerForm<&S::insertCopies, "insert">>(doc);
    }
};

struct Resize {
    static constexpr ExtraEntry extras[] = {{ListEntry::Resize, nullptr}};
    template <FixedString Name, class C>
    static void add(ClassBuilder<C>& builder, DocText doc = nullptr) {
        using S = SequenceEntries<C>;
        builder.template overloaded<entry<Name, "_resize">(), ContainerForm<&S::resize, "resize">,
                                    ContainerForm<&S::resizeWith, "resize">>(doc);
    }
};

// Several tags as one, in order.
template <class... Tags>
struct ExtraList {
    static constexpr ExtraEntry extras[] = {Tags::extras[0]...};
    template <FixedString Name, class C>
    static void add(ClassBuilder<C>& builder, DocText = nullptr) {
        (Tags::template add<Name, C>(builder), ...);
    }
};

// The whole vector interface, in its usual order; `SizeDoc`: the doc string
// of `size`.
template <const char* SizeDoc = nullptr>
struct FullVector : ExtraList<Pop, Append, Empty, Doc<Size, SizeDoc>, Swap, Begin, End, RBegin, REnd, Clear, GetAllocator,
                              PopBack, Erase, PushBack, Front, Back, Assign, Resize, Insert, Reserve, Capacity> {};

}  // namespace PythonBinding::Containers
