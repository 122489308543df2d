/*
 * Builds the MLD schedule proxies. Each constructor sends its session's create command for that
 * kind and passes the result to ScheduleHelper. The v2 listen schedule keeps the filter and the
 * source list in KeptSetting members. Each of its setters checks attachment, validates before
 * sending and keeps the value only once the send returns.
 */
#include "flumen/api/MLDSchedules.h"

#include "flumen/communication/MLDCommands.h"
#include "flumen/api/MLDListenerSession.h"
#include "flumen/api/MulticastMembership.h"

namespace API {

namespace MLDCC = Corvane::Communication::MLD;

MLDv1StartListening::MLDv1StartListening(MLDv1MulticastListenerSession& session)
    : ScheduleHelper(session, session.send<MLDCC::CreateStartListeningSchedule>(), "MLDv1StartListening") {}
MLDv1StartListening::~MLDv1StartListening() = default;

MLDv1StopListening::MLDv1StopListening(MLDv1MulticastListenerSession& session)
    : ScheduleHelper(session, session.send<MLDCC::CreateStopListeningSchedule>(), "MLDv1StopListening") {}
MLDv1StopListening::~MLDv1StopListening() = default;

// A filter the server refuses takes the new schedule down again, and its
// remote object with it.
MLDv2IPMulticastListen::MLDv2IPMulticastListen(MLDv2MulticastListenerSession& session)
    : ScheduleHelper(session, session.send<MLDCC::CreateIPMulticastListenSchedule>(), "MLDv2IPMulticastListen") {
    // Sent even though `filter_` already starts at Exclude, so the server's mode matches the kept
    // value from construction on.
    SourceFilterSet(Exclude);
}

MLDv2IPMulticastListen::~MLDv2IPMulticastListen() = default;

void MLDv2IPMulticastListen::SourceFilterSet(MulticastSourceFilter filter) {
    RequireAttached();
    // CheckedFilter runs inside the lambda before `send`, so a value outside 0 and 1 throws before
    // anything goes out.
    Detail::SendChanging([&] { send<MLDCC::Schedule::SetFilterMode>(Detail::CheckedFilter(filter)); }, filter_);
    // Reached only when the send returned, so a refused filter leaves the previous kept value in
    // place.
    filter_.Keep(filter);
}

MulticastSourceFilter MLDv2IPMulticastListen::SourceFilterGet() const { return filter_.Get(); }

void MLDv2IPMulticastListen::MulticastSourcesSet(std::vector<std::string> sources) {
    RequireAttached();
    // Every text is parsed first, so one bad address throws before anything is sent. The server
    // gets the parsed addresses, while the kept list holds the caller's texts unchanged.
    const auto parsed = Detail::ParsedSources<Corvane::IPv6Address>(sources);
    Detail::SendChanging([&] { send<MLDCC::Schedule::SetSourceList>(parsed); }, sources_);
    sources_.Keep(std::move(sources));
}

std::vector<std::string> MLDv2IPMulticastListen::MulticastSourcesGet() const { return sources_.Get(); }

}  // namespace API
