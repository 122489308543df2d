// The batched refresh of a list of results across every connection: what the
// root object's `ResultsRefresh` runs.
#pragma once

#include <vector>

#include "flumen/api/AbstractRefreshableResult.h"

namespace API::Detail {

class ClientOwner;

// How many ancestors up a result's owning connection is looked for.
inline constexpr int kOwnerSearchDepth = 10;

// The nearest test server or Rallyhub among the first `kOwnerSearchDepth`
// ancestors of `result`, or null.
ClientOwner* FindClientOwner(const AbstractRefreshableResult& result);

// Refreshes `results` with one request per connection and result class:
//  1. finds each result's owning connection (results without one are left
//     alone);
//  2. groups the results per connection, keeping their order: test servers
//     first, then Rallyhubs, each in ascending order of the owner's address;
//  3. sends every group's requests (`RefreshResults`) before any answer is
//     awaited;
//  4. accepts the answers from the last request sent to the first.
// A null entry, or one that is no longer a live object, raises an error before
// anything is sent. An error while sending or accepting ends the refresh:
// answers not yet accepted are dropped and their results keep their values.
void RefreshResultsByOwner(const std::vector<AbstractRefreshableResult*>& results);

}  // namespace API::Detail
