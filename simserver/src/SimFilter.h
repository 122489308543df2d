// The filter texts that the stand-in's receivers understand: a receiver
// counts only the frames its filter passes.
//
//   ""                         every frame
//   "ether src <MAC>"          frames from that Ethernet address
//   "ether dst <MAC>"          frames to that Ethernet address
//   "ether host <MAC>"         frames from or to it
//   "broadcast"                frames to ff:ff:ff:ff:ff:ff
//   <term> && <term> ...       frames every term passes ("and" works too)
//
// A MAC address is six hexadecimal pairs separated by ':' or '-'. Any other
// text is refused with InvalidConfig and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SimTraffic.h"

namespace Flumen::Sim {

class SimFilter {
public:
    // The filter that passes every frame.
    SimFilter() = default;
    // InvalidConfig for a text outside the forms above.
    static SimFilter parse(const std::string& text);

    bool passes(const FrameShape& frame) const;

private:
    struct Term {
        enum class Kind { Source, Destination, Host, Broadcast };
        Kind kind;
        std::array<std::uint8_t, 6> address{};
    };
    std::vector<Term> terms_;
};

}  // namespace Flumen::Sim
