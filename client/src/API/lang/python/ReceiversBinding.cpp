// The receivers of a port that count frames: basic and size-distribution
// triggers and out-of-sequence analysers, the port's entries that make them,
// and their lists. Python receives them borrowed: the port owns them.
#include "DocStrings.h"
#include "PortListEntries.h"
#include "TableOrder.h"
#include "containers/ContainerDocs.h"
#include "containers/ObjectList.h"
#include "runtime/Binding.h"

#include "flumen/api/FlumenPort.h"
#include "flumen/api/OutOfSequence.h"
#include "flumen/api/OutOfSequenceResultHistory.h"
#include "flumen/api/OutOfSequenceResultSnapshot.h"
#include "flumen/api/TaggedRx.h"
#include "flumen/api/Trigger.h"
#include "flumen/api/TriggerBasic.h"
#include "flumen/api/TriggerBasicResultHistory.h"
#include "flumen/api/TriggerBasicResultSnapshot.h"
#include "flumen/api/TriggerSizeDistribution.h"
#include "flumen/api/TriggerSizeDistributionResultSnapshot.h"

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

namespace doc {

// Both macros are spliced into the doc texts by string-literal concatenation. They are #undef'd at
// the end of the doc namespace, so they do not reach the code below.
#define FLUMEN_SINCE_2_5 "\n\n.. versionadded:: 2.5.0"
// The note tells users that counting starts when the receiver is added. Frames matched before the
// filter is set count too, unless the results are cleared.
#define FLUMEN_COUNTS_FROM_NOW \
    " It counts the matching frames the port receives from now on: clear its results after setting its filter."

// The Add entries use the getter form because Add returns the new receiver. The Remove entries use
// the parameter form instead.
constexpr const char* RxTriggerBasicAdd = FLUMEN_GETTER_DOC(
    "Adds a basic trigger to the port, which counts the frames that pass its filter." FLUMEN_COUNTS_FROM_NOW
        FLUMEN_SINCE_2_5,
    "The trigger", "TriggerBasic");
constexpr const char* RxTriggerBasicGet = FLUMEN_GETTER_DOC(
    "Returns the basic triggers of the port, in the order added." FLUMEN_SINCE_2_5, "The triggers", "TriggerBasicList");
// The parameter is named "trigger" here and for all three Remove texts, the analyser one included.
constexpr const char* RxTriggerBasicRemove = FLUMEN_PARAM_DOC(
    "Removes a basic trigger from the port and destroys it.", "trigger", "The trigger", "TriggerBasic");
constexpr const char* RxTriggerSizeDistributionAdd = FLUMEN_GETTER_DOC(
    "Adds a size-distribution trigger to the port, which counts the frames that pass its filter per frame "
    "size." FLUMEN_COUNTS_FROM_NOW FLUMEN_SINCE_2_5,
    "The trigger", "TriggerSizeDistribution");
constexpr const char* RxTriggerSizeDistributionGet =
    FLUMEN_GETTER_DOC("Returns the size-distribution triggers of the port, in the order added." FLUMEN_SINCE_2_5,
                      "The triggers", "TriggerSizeDistributionList");
constexpr const char* RxTriggerSizeDistributionRemove = FLUMEN_PARAM_DOC(
    "Removes a size-distribution trigger from the port and destroys it.",
    "trigger", "The trigger", "TriggerSizeDistribution");
constexpr const char* RxOutOfSequenceBasicAdd = FLUMEN_GETTER_DOC(
    "Adds an out-of-sequence analyser to the port, which reads the sequence-number tag of the frames that pass its "
    "filter." FLUMEN_COUNTS_FROM_NOW FLUMEN_SINCE_2_5,
    "The analyser", "OutOfSequence");
constexpr const char* RxOutOfSequenceBasicGet =
    FLUMEN_GETTER_DOC("Returns the out-of-sequence analysers of the port, in the order added." FLUMEN_SINCE_2_5,
                      "The analysers", "OutOfSequenceList");
// The analyser's parameter keeps the name "trigger", like the triggers' Remove texts.
constexpr const char* RxOutOfSequenceBasicRemove = FLUMEN_PARAM_DOC(
    "Removes an out-of-sequence analyser from the port and destroys it.", "trigger", "The analyser", "OutOfSequence");

// The filter setters get two hand-written texts. TriggerBasic and OutOfSequence take this clearing
// one, and TriggerSizeDistribution takes the keeping one. A binding that moves to the other text
// changes what its users are told about their counts.
constexpr const char* FilterSetClearing =
    "\n\nSets the filter that selects the frames counted, and clears the results.\n\n:param filter: The filter; "
    "empty for all frames\n:type filter: str\n:raises ConfigError: when the server refuses the filter\n\n\n";
constexpr const char* FilterSetKeeping =
    "\n\nSets the filter that selects the frames counted; the counts so far stay.\n\n:param filter: The filter; "
    "empty for all frames\n:type filter: str\n:raises ConfigError: when the server refuses the filter\n\n\n";
// One getter text serves the filters of all three receiver classes.
constexpr const char* FilterGet = FLUMEN_GETTER_DOC("Returns the filter last set.", "The filter", "str");
// Defined late because only the trigger result texts below carry the 2.1.0 note. The
// out-of-sequence texts do not use it.
#define FLUMEN_SINCE_2_1 "\n\n.. versionadded:: 2.1.0"
// The snapshot is the same object on every call, so Python holds a borrowed object that the
// trigger keeps.
constexpr const char* ResultGet = FLUMEN_GETTER_DOC(
    "Returns the counter snapshot; the first call makes it and fetches its first counters; refresh it to see new "
    "ones." FLUMEN_SINCE_2_1,
    "The snapshot, the same object on every call", "TriggerBasicResultSnapshot");
// The history is likewise made on the first call and then returned again on every later call.
constexpr const char* ResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the counter history; the first call makes it and fetches its first samples." FLUMEN_SINCE_2_1,
    "The history, the same object on every call", "TriggerBasicResultHistory");
// This is the same text as TriggerResultClear, without the version note; OutOfSequence takes it.
constexpr const char* SequenceResultClear =
    FLUMEN_ACTION_DOC("Clears the counters on the server and the results held here.");
constexpr const char* TriggerResultClear =
    FLUMEN_ACTION_DOC("Clears the counters on the server and the results held here." FLUMEN_SINCE_2_1);
// The size-distribution snapshot's text has the same wording as ResultGet, minus the hint to
// refresh.
constexpr const char* SizeResultGet = FLUMEN_GETTER_DOC(
    "Returns the counter snapshot; the first call makes it and fetches its first counters." FLUMEN_SINCE_2_1,
    "The snapshot, the same object on every call", "TriggerSizeDistributionResultSnapshot");
constexpr const char* SequenceResultGet = FLUMEN_GETTER_DOC(
    "Returns the counter snapshot; the first call makes it and fetches its first counters.",
    "The snapshot, the same object on every call", "OutOfSequenceResultSnapshot");
constexpr const char* SequenceResultHistoryGet = FLUMEN_GETTER_DOC(
    "Returns the counter history; the first call makes it and fetches its first samples.",
    "The history, the same object on every call", "OutOfSequenceResultHistory");

#undef FLUMEN_COUNTS_FROM_NOW
#undef FLUMEN_SINCE_2_5
#undef FLUMEN_SINCE_2_1

}  // namespace doc

using API::FlumenPort;
using API::OutOfSequence;
using API::TriggerBasic;
using API::TriggerSizeDistribution;

// Adds the receiver classes and the port's entries for them; TableOrder::Receivers places this
// among the binding files.
const BindingFile receivers(TableOrder::Receivers, [](Module& module) {
    // Trigger is bound with no entries of its own, as the common base that TriggerBasic and
    // TriggerSizeDistribution name.
    module.cls<API::Trigger, API::Rx>("Trigger");

    // Adds entries to the already bound port class. The prefixes passed in match the doc constants
    // named <prefix>Add, <prefix>Get and <prefix>Remove above.
    module.more<FlumenPort>()
        FLUMEN_PORT_LIST_ENTRIES(RxTriggerBasic)
        FLUMEN_PORT_LIST_ENTRIES(RxTriggerSizeDistribution)
        FLUMEN_PORT_LIST_ENTRIES(RxOutOfSequenceBasic);

    // FilterSet here takes the clearing text, and ResultClear the trigger text with its version
    // note.
    module.cls<TriggerBasic, API::Trigger>("TriggerBasic")
        .method<"TriggerBasic_ResultGet", &TriggerBasic::ResultGet>(doc::ResultGet)
        .method<"TriggerBasic_ResultHistoryGet", &TriggerBasic::ResultHistoryGet>(doc::ResultHistoryGet)
        .method<"TriggerBasic_FilterSet", &TriggerBasic::FilterSet>(doc::FilterSetClearing)
        .method<"TriggerBasic_FilterGet", &TriggerBasic::FilterGet>(doc::FilterGet)
        .method<"TriggerBasic_ResultClear", &TriggerBasic::ResultClear>(doc::TriggerResultClear);

    // This is the only receiver whose FilterSet takes the keeping text. It has no history entry.
    module.cls<TriggerSizeDistribution, API::Trigger>("TriggerSizeDistribution")
        .method<"TriggerSizeDistribution_ResultGet", &TriggerSizeDistribution::ResultGet>(doc::SizeResultGet)
        .method<"TriggerSizeDistribution_ResultClear", &TriggerSizeDistribution::ResultClear>(doc::TriggerResultClear)
        .method<"TriggerSizeDistribution_FilterSet", &TriggerSizeDistribution::FilterSet>(doc::FilterSetKeeping)
        .method<"TriggerSizeDistribution_FilterGet", &TriggerSizeDistribution::FilterGet>(doc::FilterGet);

    // The analyser derives from TaggedRx rather than Trigger. Its ResultClear text has no version
    // note.
    module.cls<OutOfSequence, API::TaggedRx>("OutOfSequence")
        .method<"OutOfSequence_ResultClear", &OutOfSequence::ResultClear>(doc::SequenceResultClear)
        .method<"OutOfSequence_ResultGet", &OutOfSequence::ResultGet>(doc::SequenceResultGet)
        .method<"OutOfSequence_ResultHistoryGet", &OutOfSequence::ResultHistoryGet>(doc::SequenceResultHistoryGet)
        .method<"OutOfSequence_FilterGet", &OutOfSequence::FilterGet>(doc::FilterGet)
        .method<"OutOfSequence_FilterSet", &OutOfSequence::FilterSet>(doc::FilterSetClearing);

    // Only the basic trigger list carries the deprecated Size doc.
    objectList<"TriggerBasicList", TriggerBasic, Empty, Doc<Size, docs::sizeDeprecated>>(module);
    // This list passes Empty but no Doc, unlike the basic trigger list.
    objectList<"TriggerSizeDistributionList", TriggerSizeDistribution, Empty>(module);
    // The analysers' list takes neither extra argument.
    objectList<"OutOfSequenceList", OutOfSequence>(module);
});

}  // namespace
