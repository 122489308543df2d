// The doc strings of the optional list entries, for Doc<Extra, text>.
#pragma once

namespace PythonBinding::Containers::docs {

inline constexpr char sizeDeprecated[] =
    "\n\n\n.. deprecated:: 2.22.0\n\nThis is a leaked implementation detail, please use 'len'.\n\n"
    ".. code-block:: python\n\n    portlist = FlumenPortList()\n    if len(portlist) == 1:\n"
    "        print('list only has a single item')\n\n\n";

// The same, kept out of the generated documentation.
inline constexpr char sizeDeprecatedPrivate[] =
    "\n\n\n.. deprecated:: 2.22.0\n\nThis is a leaked implementation detail, please use 'len'.\n\n"
    ".. code-block:: python\n\n    portlist = FlumenPortList()\n    if len(portlist) == 1:\n"
    "        print('list only has a single item')\n\n:meta private:\n\n\n";

inline constexpr char sizeDeprecatedEndpoints[] =
    "\n\n\n.. deprecated:: 2.22.0\n\nThis is a leaked implementation detail, please use 'len'.\n\n"
    ".. code-block:: python\n\n    eplist = WirelessEndpointList()\n    if len(eplist) == 1:\n"
    "        print('list only has a single item')\n\n:meta private:\n\n\n";

inline constexpr char pushBackDeprecated[] =
    "\n\n\n.. deprecated:: 2.22.0\n\nThis is a leaked implementation detail, please use :meth:`append`.\n\n\n";

inline constexpr char appendBlank[] = "\n\n\n\n";

}  // namespace PythonBinding::Containers::docs
