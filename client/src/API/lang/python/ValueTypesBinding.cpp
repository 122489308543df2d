// The value types and converters: the class DataRate, Demangle, and the text
// conversions of link states, link types and time units. Enumerations travel
// as ints; an int without enumerator raises RuntimeError from the library.
#include "TableOrder.h"
#include "runtime/Binding.h"

#include "flumen/api/DataRate.h"
#include "flumen/api/LinkStatus.h"
#include "flumen/api/LinkType.h"
#include "flumen/api/TimeUnit.h"
#include "flumen/api/Utils.h"

namespace {

using namespace PythonBinding;

namespace doc {

// A reading method of DataRate: description, return text, a usage example.
#define FLUMEN_DATARATE_DOC(description, returns, rtype, method) \
    "\n\n" description "\n\n"                                    \
    ":return: " returns "\n"                                     \
    ":rtype: " rtype "\n\n"                                      \
    "Example\n\n"                                                \
    ".. code-block:: python\n"                                   \
    "   :emphasize-lines: 1\n\n"                                 \
    "   print(dataRate." method "())\n\n\n"

#define FLUMEN_DATARATE_DEPRECATED(replacement) \
    ".. deprecated: 2.x\n"                      \
    "   Use :meth:`" replacement "` instead"

constexpr const char* toString = FLUMEN_DATARATE_DOC("Returns the bytes per second in a readable string format",
                                                     "A human readable format of the speed", "str", "toString");
constexpr const char* ByteRateGet = FLUMEN_DATARATE_DOC("Returns the bytes per second of the http session",
                                                        "The speed in bytes per second", "float", "ByteRateGet");
constexpr const char* BitRateGet = FLUMEN_DATARATE_DOC("Returns the bits per second of the http session",
                                                       "The speed in bits per second", "float", "BitRateGet");
constexpr const char* KbpsGet = FLUMEN_DATARATE_DOC("Returns the kilobits per second of the http session",
                                                    "The speed in kilobits per second", "float", "KbpsGet");
constexpr const char* MbpsGet = FLUMEN_DATARATE_DOC("Returns the megabits per second of the http session",
                                                    "The speed in megabits per second", "float", "MbpsGet");
constexpr const char* GbpsGet = FLUMEN_DATARATE_DOC("Returns the gigabits per second of the http session",
                                                    "The speed in gigabits per second", "float", "GbpsGet");
constexpr const char* bitrate =
    FLUMEN_DATARATE_DOC("Returns the number of bits per second\n\n" FLUMEN_DATARATE_DEPRECATED("BitRateGet"),
                        "The speed in bits per second", "float", "bitrate");
// No description line: an empty line stands in its place.
constexpr const char* byterate = FLUMEN_DATARATE_DOC("\n\n" FLUMEN_DATARATE_DEPRECATED("ByteRateGet"),
                                                     "The speed in bytes per second", "float", "byterate");

#undef FLUMEN_DATARATE_DEPRECATED
#undef FLUMEN_DATARATE_DOC

}  // namespace doc

// Demangle, DataRate, and the link status and link type converters.
const BindingFile valueTypes(TableOrder::ValueTypes, [](Module& module) {
    module.function<"Demangle", &API::Demangle>();

    module.cls<API::DataRate>("DataRate")
        .constructor<"new_DataRate", API::DataSize, API::Duration>()
        .method<"DataRate_toString", &API::DataRate::toString>(doc::toString)
        .method<"DataRate_ByteRateGet", &API::DataRate::ByteRateGet>(doc::ByteRateGet)
        .method<"DataRate_BitRateGet", &API::DataRate::BitRateGet>(doc::BitRateGet)
        .method<"DataRate_KbpsGet", &API::DataRate::KbpsGet>(doc::KbpsGet)
        .method<"DataRate_MbpsGet", &API::DataRate::MbpsGet>(doc::MbpsGet)
        .method<"DataRate_GbpsGet", &API::DataRate::GbpsGet>(doc::GbpsGet)
        .method<"DataRate_bitrate", &API::DataRate::bitrate>(doc::bitrate)
        .method<"DataRate_byterate", &API::DataRate::byterate>(doc::byterate)
        .destructor<"delete_DataRate">();

    module.function<"ConvertLinkStatusToString", &API::ConvertLinkStatusToString>()
        .function<"ParseLinkStatus", &API::ParseLinkStatus>()
        .function<"ConvertLinkTypeToString", &API::ConvertLinkTypeToString>()
        .function<"ParseLinkType", &API::ParseLinkType>();
});

// The time unit converters stand after the converters of the interface type
// (declared with the servers) in the method table.
const BindingFile timeUnits(TableOrder::TimeUnits, [](Module& module) {
    module.function<"ConvertTimeUnitToString", &API::ConvertTimeUnitToString>()
        .function<"ParseTimeUnitFromString", &API::ParseTimeUnitFromString>()
        .function<"ToNanoseconds", &API::ToNanoseconds>();
});

}  // namespace
