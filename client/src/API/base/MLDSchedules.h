// The scheduled actions of MLD listener sessions: the server starts or stops
// listening, or listens with a source filter, once the schedule's wait has
// passed after its start. Whoever constructs one owns it; a session's
// createSchedule hands them out too.
#pragma once

#include <string>
#include <vector>

#include "flumen/api/MulticastEnumerations.h"
#include "flumen/api/RemoteSetting.h"
#include "flumen/api/ScheduleHelper.h"

namespace API {

class MLDv1MulticastListenerSession;
class MLDv2MulticastListenerSession;

// Sends "MLD.CreateStartListeningSchedule" with the session's id.
class MLDv1StartListening : public ScheduleHelper<MLDv1StartListening> {
public:
    explicit MLDv1StartListening(MLDv1MulticastListenerSession& session);
    ~MLDv1StartListening() override;
};

// Sends "MLD.CreateStopListeningSchedule" with the session's id.
class MLDv1StopListening : public ScheduleHelper<MLDv1StopListening> {
public:
    explicit MLDv1StopListening(MLDv1MulticastListenerSession& session);
    ~MLDv1StopListening() override;
};

// Sends "MLD.CreateIPMulticastListenSchedule", then the filter Exclude.
class MLDv2IPMulticastListen : public ScheduleHelper<MLDv2IPMulticastListen> {
public:
    explicit MLDv2IPMulticastListen(MLDv2MulticastListenerSession& session);
    ~MLDv2IPMulticastListen() override;

    // ParseEnumException, with nothing sent, for a filter other than Exclude
    // and Include; kept once the server took it.
    void SourceFilterSet(MulticastSourceFilter filter);
    MulticastSourceFilter SourceFilterGet() const;
    // IPv6Address::ParseError, with nothing sent, for a text that is no IPv6
    // address; the texts are kept as given.
    void MulticastSourcesSet(std::vector<std::string> sources);
    std::vector<std::string> MulticastSourcesGet() const;

private:
    Detail::KeptSetting<MulticastSourceFilter> filter_{Exclude};
    Detail::KeptSetting<std::vector<std::string>> sources_;
};

}  // namespace API
