/*
 * Builds the history under its analyser, on the analyser's client and remote id, and fills it from
 * the server at once.
 */
#include "flumen/api/OutOfSequenceResultHistory.h"

#include "flumen/api/OutOfSequence.h"

namespace API {

// The description calls the interval "Sampling.Duration".
OutOfSequenceResultHistory::OutOfSequenceResultHistory(OutOfSequence& analyser)
    : ResultHistoryImpl(analyser, "OutOfSequenceBasicResultHistory", analyser.getClient(), analyser.getRemoteId(),
                        "OutOfSequence History", {.intervalDuration = "Sampling.Duration"}) {
    RefreshImpl();
}

}  // namespace API
