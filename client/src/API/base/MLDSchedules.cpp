#include "MLDSchedules.h"

#include "Corvane/Communication/MLDCommands.h"
#include "MLDListenerSession.h"
#include "MulticastMembership.h"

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
    SourceFilterSet(Exclude);
}

MLDv2IPMulticastListen::~MLDv2IPMulticastListen() = default;

void MLDv2IPMulticastListen::SourceFilterSet(MulticastSourceFilter filter) {
    RequireAttached();
    send<MLDCC::Schedule::SetFilterMode>(Detail::CheckedFilter(filter));
    filter_ = filter;
}

MulticastSourceFilter MLDv2IPMulticastListen::SourceFilterGet() const { return filter_; }

void MLDv2IPMulticastListen::MulticastSourcesSet(std::vector<std::string> sources) {
    RequireAttached();
    send<MLDCC::Schedule::SetSourceList>(Detail::ParsedSources<Corvane::IPv6Address>(sources));
    sources_ = std::move(sources);
}

std::vector<std::string> MLDv2IPMulticastListen::MulticastSourcesGet() const { return sources_; }

}  // namespace API
