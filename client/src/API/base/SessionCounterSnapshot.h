// The counters of a protocol session as the server last reported them: a
// time stamp and counters by name, replaced whole by each report.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "flumen/api/ExceptionTree.h"

namespace API::Detail {

class SessionCounterSnapshot {
public:
    using Report = std::pair<std::int64_t, std::map<std::string, std::int64_t>>;

    // Keys missing from the report are gone afterwards.
    void Replace(Report report) {
        counters_ = std::move(report.second);
        timestamp_ = report.first;
    }

    // Exact, case-sensitive key; CounterUnavailable (the key as information)
    // when the last report lacks it.
    std::int64_t Get(const std::string& key) const {
        const auto it = counters_.find(key);
        if (it == counters_.end()) throw PrivateExceptions::CounterUnavailable(key);
        return it->second;
    }

    // Nanoseconds since the epoch as the server stamps them; 0 before the first report.
    std::int64_t Timestamp() const { return timestamp_; }

private:
    std::map<std::string, std::int64_t> counters_;
    std::int64_t timestamp_ = 0;
};

}  // namespace API::Detail
