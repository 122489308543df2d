#include "HTTPScheduleRequestPage.h"

#include "Corvane/Communication/HTTPCommands.h"
#include "HTTPClient.h"

namespace API {

HTTPScheduleRequestPage::HTTPScheduleRequestPage(HTTPClient& client)
    : ScheduleHelper(client, client.send<Corvane::Communication::HTTP::Client::CreatePageRequestSchedule>(),
                     "HTTPRequestPage"),
      client_(client) {}

HTTPScheduleRequestPage::~HTTPScheduleRequestPage() = default;

}  // namespace API
