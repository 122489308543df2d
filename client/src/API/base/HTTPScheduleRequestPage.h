// The schedule that starts an HTTP client's request at a planned moment. Only
// the client makes it, when its start type becomes Scheduled; everything else
// is the schedule's (initial time to wait, prepare, start, stop, groups).
#pragma once

#include "flumen/api/ScheduleHelper.h"

namespace API {

class HTTPClient;

class HTTPScheduleRequestPage : public ScheduleHelper<HTTPScheduleRequestPage> {
public:
    // Sends "HTTP.Client.CreatePageRequestSchedule" on the client's connection.
    explicit HTTPScheduleRequestPage(HTTPClient& client);
    ~HTTPScheduleRequestPage() override;

    HTTPClient& ClientGet() const { return client_; }

private:
    HTTPClient& client_;
};

}  // namespace API
