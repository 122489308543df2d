// The doc strings of the optional list entries, for Doc<Extra, text>, and of
// the entries that every list has, for the lists that document them
// (ProtocolDocs).
#pragma once

#include "ListExtras.h"

namespace PythonBinding::Containers::docs {

// Deprecation text for the size entry in reST, with a sample that checks a list's length with len;
// it has no ":meta private:" field, so it stays visible in the generated documentation.
inline constexpr char sizeDeprecated[] =
    "\n\n\n.. deprecated:: 2.22.0\n\nThis is a leaked implementation detail, please use 'len'.\n\n"
    ".. code-block:: python\n\n    portlist = FlumenPortList()\n    if len(portlist) == 1:\n"
    "        print('list only has a single item')\n\n\n";

// The same, kept out of the generated documentation.
inline constexpr char sizeDeprecatedPrivate[] =
    "\n\n\n.. deprecated:: 2.22.0\n\nThis is a leaked implementation detail, please use 'len'.\n\n"
    ".. code-block:: python\n\n    portlist = FlumenPortList()\n    if len(portlist) == 1:\n"
    "        print('list only has a single item')\n\n:meta private:\n\n\n";

// The same deprecation text with a sample built on an endpoint list, and marked private like
// sizeDeprecatedPrivate.
inline constexpr char sizeDeprecatedEndpoints[] =
    "\n\n\n.. deprecated:: 2.22.0\n\nThis is a leaked implementation detail, please use 'len'.\n\n"
    ".. code-block:: python\n\n    eplist = WirelessEndpointList()\n    if len(eplist) == 1:\n"
    "        print('list only has a single item')\n\n:meta private:\n\n\n";

// The :meth: role lets the documentation renderer link the text to append.
inline constexpr char pushBackDeprecated[] =
    "\n\n\n.. deprecated:: 2.22.0\n\nThis is a leaked implementation detail, please use :meth:`append`.\n\n\n";

// Only the blank-line padding shared by the other texts, so the append entry gets no words of its
// own.
inline constexpr char appendBlank[] = "\n\n\n\n";

// Each text opens and closes with the same blank-line padding as the deprecation texts; the
// ":rtype:" field gives the return type to reST renderers.
inline constexpr char iterator[] =
    "\n\nReturns an iterator over the elements, first to last.\n\n:rtype: ContainerIterator\n\n\n";
inline constexpr char truth[] = "\n\nReturns whether the list holds an element.\n\n:rtype: bool\n\n\n";
inline constexpr char length[] = "\n\nReturns the number of elements.\n\n:rtype: int\n\n\n";
// The slice texts describe positions i and j as half-open ranges, so j itself is never included.
inline constexpr char getSlice[] =
    "\n\nReturns a new list of the elements from position i up to, not including, j (a negative position counts "
    "as 0).\n\n\n";
inline constexpr char setSlice[] =
    "\n\nReplaces the elements from position i up to, not including, j by those of a sequence, or removes them "
    "when no sequence is given.\n\n\n";
inline constexpr char delSlice[] = "\n\nRemoves the elements from position i up to, not including, j.\n\n\n";
inline constexpr char delItem[] =
    "\n\nRemoves the element at an index (a negative one counts from the end), or the elements of a "
    "slice.\n\n\n";
inline constexpr char getItem[] =
    "\n\nReturns the element at an index (a negative one counts from the end), or a new list of the elements "
    "of a slice.\n\n\n";
inline constexpr char setItem[] =
    "\n\nReplaces the element at an index, or assigns a sequence to the elements of a slice, or removes them "
    "when no sequence is given.\n\n\n";
inline constexpr char construct[] =
    "\n\nMakes a list: empty, a copy of a sequence, a number of empty elements, or a number of copies of one "
    "element.\n\n\n";
inline constexpr char destroy[] = "\n\nFrees the list; the objects it refers to stay.\n\n\n";

}  // namespace PythonBinding::Containers::docs

namespace PythonBinding::Containers {

// Doc strings for the entries that every list has, for the lists that carry them.
struct ProtocolDocs {
    // Pairs each always-present list entry with its text; Nonzero and Bool share the truth text
    // because both answer Python's truth test.
    static constexpr ExtraEntry extras[] = {
        {ListEntry::Iterator, docs::iterator}, {ListEntry::Nonzero, docs::truth},
        {ListEntry::Bool, docs::truth},        {ListEntry::Len, docs::length},
        {ListEntry::GetSlice, docs::getSlice}, {ListEntry::SetSlice, docs::setSlice},
        {ListEntry::DelSlice, docs::delSlice}, {ListEntry::DelItem, docs::delItem},
        {ListEntry::GetItem, docs::getItem},   {ListEntry::SetItem, docs::setItem},
        {ListEntry::New, docs::construct},     {ListEntry::Delete, docs::destroy},
    };
};

}  // namespace PythonBinding::Containers
