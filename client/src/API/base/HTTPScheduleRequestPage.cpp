/*
 * Creates the remote schedule by sending the create command on the client's connection while the
 * base's arguments are evaluated, then hands the new id to ScheduleHelper.
 */
#include "flumen/api/HTTPScheduleRequestPage.h"

#include "flumen/communication/HTTPCommands.h"
#include "flumen/api/HTTPClient.h"

namespace API {

HTTPScheduleRequestPage::HTTPScheduleRequestPage(HTTPClient& client)
    : ScheduleHelper(client, client.send<Corvane::Communication::HTTP::Client::CreatePageRequestSchedule>(),
                     "HTTPRequestPage"),
      client_(client) {}

HTTPScheduleRequestPage::~HTTPScheduleRequestPage() = default;

}  // namespace API
