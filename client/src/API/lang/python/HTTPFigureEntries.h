// The entries of the HTTP session figures (API::HTTPSessionFigures), the same
// for the session's snapshot and the samples of its history: written once
// here, named <Class>_<Operation>.
//
//   httpFigureEntries<"HTTPResultData">(module.cls<API::HTTPResultData, API::AbstractObject>("HTTPResultData"));
#pragma once

#include "DocStrings.h"
#include "ResultHistoryEntries.h"
#include "runtime/Binding.h"

namespace PythonBinding {

// The ClassBuilder comes in and goes out by value so the caller can continue the chain. T must
// declare every getter named below. Class only prefixes the entry names: with "HTTPResultData",
// Join yields "HTTPResultData_JitterGet".
template <FixedString Class, class T>
ClassBuilder<T> httpFigureEntries(ClassBuilder<T> cls) {
    using Detail::Join;
    using Int64 = Texts<"", "int64_t">;
// This is the :raises text given as last argument to every counter getter's
// FLUMEN_RAISING_GETTER_DOC. It and FLUMEN_LATENCY_DOC are undefined before the return so that,
// from a header, they do not reach the files that include it.
#define FLUMEN_UNAVAILABLE "DomainError: when the server reported no such counter"
// Splices `what` into one literal: FLUMEN_LATENCY_DOC("maximum latency") reads "Returns the
// maximum latency, or the default when latency was not measured." These four getters take that
// default as a parameter, which is why they alone are registered with Int64.
#define FLUMEN_LATENCY_DOC(what)                                                                                \
    "\n\nReturns the " what ", or the default when latency was not measured.\n\n:param value: The default\n" \
    ":type value: int\n:return: Nanoseconds\n:rtype: int\n\n\n"
    // Function-local static constexpr pointers to string literals: each instantiation has one set,
    // fixed at compile time, and nothing is built per call.
    static constexpr const char* kTimestampGet = FLUMEN_RAISING_GETTER_DOC(
        "Returns the time the server took the counters.", "Nanoseconds since the epoch", "int", FLUMEN_UNAVAILABLE);
    // The only entry raising RuntimeError rather than DomainError. Which side's payload counts
    // depends on the method: for GET, a client reports what it received and its server what it
    // sent.
    static constexpr const char* kAverageDataSpeedGet = FLUMEN_RAISING_GETTER_DOC(
        "Returns the rate of the payload as this side saw it (received by a GET client, sent by its server; PUT the "
        "reverse).",
        "The rate", "DataRate", "RuntimeError: for a method other than GET or PUT");
    static constexpr const char* kRxByteCountHeaderGet =
        FLUMEN_RAISING_GETTER_DOC("Returns the header bytes received.", "Bytes", "int", FLUMEN_UNAVAILABLE);
    static constexpr const char* kRxByteCountPayloadGet =
        FLUMEN_RAISING_GETTER_DOC("Returns the payload bytes received.", "Bytes", "int", FLUMEN_UNAVAILABLE);
    // The window depends on the object. A snapshot divides by the span from first to last packet,
    // an interval sample by its interval. For example, 50000000 bytes over 2 s of packets give
    // 25000000 bytes per second.
    static constexpr const char* kRxByteCountRateGet = FLUMEN_RAISING_GETTER_DOC(
        "Returns the receive rate: over the time between the first and the last packet, or over the interval of an "
        "interval sample.",
        "The rate", "DataRate", FLUMEN_UNAVAILABLE);
    static constexpr const char* kRxByteCountTotalGet =
        FLUMEN_RAISING_GETTER_DOC("Returns the bytes received.", "Bytes", "int", FLUMEN_UNAVAILABLE);
    static constexpr const char* kTxByteCountHeaderGet =
        FLUMEN_RAISING_GETTER_DOC("Returns the header bytes sent.", "Bytes", "int", FLUMEN_UNAVAILABLE);
    static constexpr const char* kTxByteCountPayloadGet =
        FLUMEN_RAISING_GETTER_DOC("Returns the payload bytes sent.", "Bytes", "int", FLUMEN_UNAVAILABLE);
    static constexpr const char* kTxByteCountRateGet = FLUMEN_RAISING_GETTER_DOC(
        "Returns the send rate: over the time between the first and the last packet, or over the interval of an "
        "interval sample.",
        "The rate", "DataRate", FLUMEN_UNAVAILABLE);
    static constexpr const char* kTxByteCountTotalGet =
        FLUMEN_RAISING_GETTER_DOC("Returns the bytes sent.", "Bytes", "int", FLUMEN_UNAVAILABLE);
    static constexpr const char* kTxTimestampFirstGet = FLUMEN_RAISING_GETTER_DOC(
        "Returns the time of the first packet sent.", "Nanoseconds", "int", FLUMEN_UNAVAILABLE);
    static constexpr const char* kTxTimestampLastGet = FLUMEN_RAISING_GETTER_DOC(
        "Returns the time of the last packet sent.", "Nanoseconds", "int", FLUMEN_UNAVAILABLE);
    static constexpr const char* kRxTimestampFirstGet = FLUMEN_RAISING_GETTER_DOC(
        "Returns the time of the first packet received.", "Nanoseconds", "int", FLUMEN_UNAVAILABLE);
    static constexpr const char* kRxTimestampLastGet = FLUMEN_RAISING_GETTER_DOC(
        "Returns the time of the last packet received.", "Nanoseconds", "int", FLUMEN_UNAVAILABLE);
    // Unlike the counters above, the four latency texts promise the caller's default instead of an
    // exception when nothing was measured.
    static constexpr const char* kLatencyMinimumGet = FLUMEN_LATENCY_DOC("minimum latency");
    static constexpr const char* kLatencyMaximumGet = FLUMEN_LATENCY_DOC("maximum latency");
    static constexpr const char* kLatencyAverageGet = FLUMEN_LATENCY_DOC("average latency");
    static constexpr const char* kJitterGet = FLUMEN_LATENCY_DOC("jitter of the latency");
    // Documented as a raising getter like the counters, although it reports a setting of the
    // sampling.
    static constexpr const char* kIntervalDurationGet = FLUMEN_RAISING_GETTER_DOC(
        "Returns the sampling interval.", "Nanoseconds", "int", FLUMEN_UNAVAILABLE);
#undef FLUMEN_LATENCY_DOC
#undef FLUMEN_UNAVAILABLE

    // `template` is required after `cls.` because cls's type depends on T, which makes method a
    // dependent member template; without it the `<` would parse as less-than. Each entry names its
    // own text, so the registration order, which differs from the order of the texts, changes no
    // pairing.
    return cls.template method<Join<Class, "_AverageDataSpeedGet">(), &T::AverageDataSpeedGet>(kAverageDataSpeedGet)
        .template method<Join<Class, "_RxByteCountHeaderGet">(), &T::RxByteCountHeaderGet>(kRxByteCountHeaderGet)
        .template method<Join<Class, "_RxByteCountPayloadGet">(), &T::RxByteCountPayloadGet>(kRxByteCountPayloadGet)
        .template method<Join<Class, "_RxByteCountRateGet">(), &T::RxByteCountRateGet>(kRxByteCountRateGet)
        .template method<Join<Class, "_RxByteCountTotalGet">(), &T::RxByteCountTotalGet>(kRxByteCountTotalGet)
        .template method<Join<Class, "_TxByteCountHeaderGet">(), &T::TxByteCountHeaderGet>(kTxByteCountHeaderGet)
        .template method<Join<Class, "_TxByteCountRateGet">(), &T::TxByteCountRateGet>(kTxByteCountRateGet)
        .template method<Join<Class, "_TxByteCountPayloadGet">(), &T::TxByteCountPayloadGet>(kTxByteCountPayloadGet)
        .template method<Join<Class, "_TxByteCountTotalGet">(), &T::TxByteCountTotalGet>(kTxByteCountTotalGet)
        .template method<Join<Class, "_TxTimestampFirstGet">(), &T::TxTimestampFirstGet>(kTxTimestampFirstGet)
        .template method<Join<Class, "_TxTimestampLastGet">(), &T::TxTimestampLastGet>(kTxTimestampLastGet)
        .template method<Join<Class, "_RxTimestampFirstGet">(), &T::RxTimestampFirstGet>(kRxTimestampFirstGet)
        .template method<Join<Class, "_RxTimestampLastGet">(), &T::RxTimestampLastGet>(kRxTimestampLastGet)
        .template method<Join<Class, "_LatencyMinimumGet">(), &T::LatencyMinimumGet, Int64>(kLatencyMinimumGet)
        .template method<Join<Class, "_LatencyMaximumGet">(), &T::LatencyMaximumGet, Int64>(kLatencyMaximumGet)
        .template method<Join<Class, "_LatencyAverageGet">(), &T::LatencyAverageGet, Int64>(kLatencyAverageGet)
        .template method<Join<Class, "_JitterGet">(), &T::JitterGet, Int64>(kJitterGet)
        .template method<Join<Class, "_IntervalDurationGet">(), &T::IntervalDurationGet>(kIntervalDurationGet)
        .template method<Join<Class, "_TimestampGet">(), &T::TimestampGet>(kTimestampGet);
}

}  // namespace PythonBinding
