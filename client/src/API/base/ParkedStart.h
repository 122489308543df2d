// The one background start of a protocol client ("PerformAsync"), collected
// by the next waiting start ("Perform").
//
//   Detail::ParkedStart start(Detail::ParkedStart::Again::KeepsTheFirst);
//   start.Park([&] { return send_async<Perform>(); });
//   start.Collect([&] { send<Perform>(); });
//
// Parking while a start is parked follows the client's rule: KeepsTheFirst
// sends nothing; ReplacesTheFirst sends again and drops the first reply
// unread (its outcome is never reported). Collecting takes the start out
// before waiting, so a failed start is raised once and leaves nothing parked.
// Dropping a parked start (Clear, destruction) does not wait for its reply.
#pragma once

#include <utility>

#include "flumen/api/ParkedRequests.h"

namespace API::Detail {

class ParkedStart {
public:
    enum class Again { KeepsTheFirst, ReplacesTheFirst };

    explicit ParkedStart(Again rule) : rule_(rule) {}

    bool IsParked() const { return slot_.IsParked(); }

    template <class Send>
    void Park(Send&& send) {
        if (rule_ == Again::KeepsTheFirst || !slot_.IsParked()) return slot_.Park(std::forward<Send>(send));
        // The new request is sent before the first is dropped: a send that
        // throws leaves the first parked.
        auto request = send();
        slot_.Clear();
        slot_.Park([&request] { return std::move(request); });
    }

    template <class SendAndWait>
    void Collect(SendAndWait&& sendAndWait) {
        slot_.Collect(std::forward<SendAndWait>(sendAndWait));
    }

    void Clear() { slot_.Clear(); }

private:
    Again rule_;
    ParkedRequest<void> slot_;
};

}  // namespace API::Detail
