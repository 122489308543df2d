// What the IGMP hosts and the MLD hosts share, written once over a family's
// address type and commands: making a membership session, the session's own
// state, a listen with a source filter, and the refusal of a schedule class
// that a session does not make.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "flumen/api/ChildObjects.h"
#include "flumen/api/CountersSlot.h"
#include "flumen/api/InvalidEnumException.h"
#include "flumen/api/MulticastEnumerations.h"
#include "flumen/rpc/RemoteId.h"
#include "flumen/api/RemoteSetting.h"

namespace API::Detail {

// Every text parsed as an Address, in order; the first that fails throws the
// address type's ParseError and nothing is sent.
template <class Address>
std::vector<Address> ParsedSources(const std::vector<std::string>& texts) {
    std::vector<Address> parsed;
    parsed.reserve(texts.size());
    for (const std::string& text : texts) parsed.push_back(Address::FromString(text));
    return parsed;
}

// A new session of class Session on `host` for the group text: parsed first
// (nothing is sent for a bad text), then made on the server with `Create`
// and adopted by `sessions`.
template <class Create, class Session, class Address, class Host, class Version, class Base>
Session* AddMembershipSession(Host& host, ChildObjects<Base>& sessions, Version version, const std::string& group) {
    const Address address = Address::FromString(group);
    const Corvane::RPC::RemoteId id = host.template send<Create>(static_cast<std::int32_t>(version), address);
    auto* session = new Session(host, id, address);
    sessions.Add(session);
    return session;
}

// The state of a membership session of either family: its version, its group
// and the slot of its counters.
template <class Address, class Version, class Info>
struct MembershipState {
    Version version;
    Address group;
    CountersSlot<Info> counters{};

    // The version as the public enumeration E, whose members run from 1 to `highest`.
    template <class E>
    E VersionAs(unsigned highest) const {
        const auto number = static_cast<unsigned>(version);
        if (number < 1 || number > highest) throw InvalidEnumerator(version);
        return static_cast<E>(number);
    }
};

// The filter and the source texts (as given) that the server last took.
struct SourceSelection {
    KeptSetting<MulticastSourceFilter> filter{Include};
    KeptSetting<std::vector<std::string>> sources;
};

// A session's listen: the checked filter and the parsed sources in one
// `Listen` command; kept once the server took them.
template <class Listen, class Address, class Session>
void SendListen(Session& session, SourceSelection& kept, MulticastSourceFilter filter,
                std::vector<std::string> sources) {
    const std::int32_t mode = CheckedFilter(filter);
    const auto parsed = ParsedSources<Address>(sources);
    SendChanging([&] { session.template send<Listen>(mode, parsed); }, kept.filter, kept.sources);
    kept.filter.Keep(filter);
    kept.sources.Keep(std::move(sources));
}

// TechnicalError "<sessionClass>::createSchedule did not implement: <type>".
[[noreturn]] void RefuseSchedule(const char* sessionClass, const std::type_info& type);

}  // namespace API::Detail
