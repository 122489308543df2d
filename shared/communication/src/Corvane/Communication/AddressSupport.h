// The wire form of addresses: the text form in a one-element STRING. Reading
// applies the address rule, so a bad text throws that class's ParseError.
// IPv6 addresses are always sent in the full, uncompressed form.
#pragma once

#include <string>

#include "flumen/address/IPv4Address.h"
#include "flumen/address/IPv6Address.h"
#include "flumen/rpc/Pack.h"

namespace Corvane::Communication::Detail {

template <class Address>
struct AddressCodec {
    static RPC::RecursiveAttribute pack(const Address& address) {
        return RPC::RecursiveAttribute(RPC::RecursiveAttribute::StringList{address.toString()});
    }
    static void unpack(const RPC::RecursiveAttribute& tree, Address& address) {
        address = Address::FromString(tree.get_by_index<std::string>(0));
    }
};

}  // namespace Corvane::Communication::Detail

namespace Corvane::RPC {

template <>
struct Codec<IPv4Address> : Communication::Detail::AddressCodec<IPv4Address> {};
template <>
struct Codec<IPv6Address> : Communication::Detail::AddressCodec<IPv6Address> {};

}  // namespace Corvane::RPC
