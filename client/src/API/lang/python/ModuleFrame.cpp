// The frame of the module `_flumen`: the entry `InstanceMethod_New`, the build
// constants, the read-only variables of `cvar` and the constants that name the
// values of the API's enumerations. Enumerations whose classes are bound
// elsewhere still have their constants here, as plain ints, in one table.
#include "TableOrder.h"
#include "runtime/Binding.h"

#include <cstdint>
#include <limits>

namespace {

using PythonBinding::Module;

struct Constant {
    const char* name;
    long long value;
};

// Always 0: the library is built without the old compatibility layers.
constexpr Constant buildConstants[] = {
    {"CORVANE_ARCHLIB_HAVE_COMPAT_WARNINGS", 0},
    {"CORVANE_COMPAT_HAS_CXX0X", 0},
    {"CORVANE_COMPAT_HAS_CPP0X", 0},
    {"CORVANE_COMPAT_HAS_CXX11", 0},
};

// Each name carries its enumeration's name as a prefix, since all of them share the module's one
// namespace. Values are written out, not counted as indices: IGMPVersion and TCPConnectionState
// start at 1, the StreamRuntimeStatus unknowns are -1, and the FrameSizeModifier defaults are
// sizes (60 and 1514). A new enumerator needs its own entry here with the same value as in the
// API, because nothing in this table is derived from the C++ enumerations.
constexpr Constant enumerationConstants[] = {
    {"ResultDataType_Cumulative", 0},
    {"ResultDataType_Interval", 1},
    {"FrameTagType_TimeStamp", 0},
    {"FrameTagType_SequenceNumber", 1},
    {"TimeStampFormat_Microseconds", 0},
    {"TimeStampFormat_Microseconds_CRC", 1},
    {"TimeStampFormat_TenNanoseconds", 2},
    {"SequenceNumberFormat_SequenceNumber_0", 0},
    {"SequenceNumberFormat_SequenceNumber_0_CRC", 1},
    {"LinkStatus_Offline", 0},
    {"LinkStatus_Online", 1},
    {"LinkStatus_Unplugged", 2},
    {"LinkStatus_Unknown", 3},
    {"LinkType_Ethernet", 0},
    {"LinkType_USB", 1},
    {"PhysicalInterfaceType_Trunk", 0},
    {"PhysicalInterfaceType_NonTrunk", 1},
    {"PhysicalInterfaceType_NonTrunkUSB", 2},
    {"IGMPVersion_IGMPv1", 1},
    {"IGMPVersion_IGMPv2", 2},
    {"IGMPVersion_IGMPv3", 3},
    {"MLDVersion_MLDv1", 1},
    {"MLDVersion_MLDv2", 2},
    {"MulticastSourceFilter_Exclude", 0},
    {"MulticastSourceFilter_Include", 1},
    {"RetransmissionPolicy_Unknown", 0},
    {"RetransmissionPolicy_RfcSuggested", 1},
    {"RetransmissionPolicy_FixedTiming", 2},
    {"TimeUnit_Seconds", 0},
    {"TimeUnit_Milliseconds", 1},
    {"TimeUnit_Microseconds", 2},
    {"TimeUnit_Nanoseconds", 3},
    {"DescriptionFormat_PlainText", 0},
    {"Flumen_DefaultTimeout", 10000000000LL},
    {"StreamRuntimeStatus_transmit_error_status_UNKNOWN", -1},
    {"StreamRuntimeStatus_transmit_error_status_NONE", 0},
    {"StreamRuntimeStatus_transmit_error_status_OUT_OF_RESOURCES", 1},
    {"StreamRuntimeStatus_transmit_error_source_UNKNOWN", -1},
    {"StreamRuntimeStatus_transmit_error_source_NONE", 0},
    {"StreamRuntimeStatus_transmit_error_source_INTERFACE_HARDWARE", 1},
    {"StreamRuntimeStatus_transmit_error_source_SCHEDULING_CONFLICT", 2},
    {"StreamRuntimeStatus_transmit_error_source_TXUSER", 3},
    {"StreamRuntimeStatus_transmit_status_UNKNOWN", -1},
    {"StreamRuntimeStatus_transmit_status_INACTIVE", 0},
    {"StreamRuntimeStatus_transmit_status_ACTIVE", 1},
    {"TCPConnectionState_CLOSED", 1},
    {"TCPConnectionState_LISTEN", 2},
    {"TCPConnectionState_SYN_RECEIVED", 3},
    {"TCPConnectionState_SYN_SENT", 4},
    {"TCPConnectionState_ESTABLISHED", 5},
    {"TCPConnectionState_FIN_WAIT_1", 6},
    {"TCPConnectionState_FIN_WAIT_2", 7},
    {"TCPConnectionState_CLOSING", 8},
    {"TCPConnectionState_CLOSE_WAIT", 9},
    {"TCPConnectionState_LAST_ACK", 10},
    {"TCPConnectionState_TIME_WAIT", 11},
    {"TCPCongestionAvoidanceAlgorithm__None", 0},  // `None` is reserved in Python
    {"TCPCongestionAvoidanceAlgorithm_NewReno", 1},
    {"TCPCongestionAvoidanceAlgorithm_NewRenoWithCubic", 2},
    {"TCPCongestionAvoidanceAlgorithm_Sack", 3},
    {"TCPCongestionAvoidanceAlgorithm_SackWithCubic", 4},
    {"HTTPRequestMethod_Undefined", 0},
    {"HTTPRequestMethod_Options", 1},
    {"HTTPRequestMethod_Get", 2},
    {"HTTPRequestMethod_Head", 3},
    {"HTTPRequestMethod_Post", 4},
    {"HTTPRequestMethod_Put", 5},
    {"HTTPRequestMethod_Delete", 6},
    {"HTTPRequestMethod_Trace", 7},
    {"HTTPRequestStatus_Configuration", 0},
    {"HTTPRequestStatus_Scheduled", 1},
    {"HTTPRequestStatus_Connecting", 2},
    {"HTTPRequestStatus_Running", 3},
    {"HTTPRequestStatus_Finished", 4},
    {"HTTPRequestStatus_Stopped", 5},
    {"HTTPRequestStatus_Error", 6},
    {"HTTPMultiClientStatus_Configuration", 0},
    {"HTTPMultiClientStatus_Scheduled", 1},
    {"HTTPMultiClientStatus_Running", 2},
    {"HTTPMultiClientStatus_Finished", 3},
    {"HTTPMultiClientStatus_Stopped", 4},
    {"HTTPMultiServerStatus_Stopped", 0},
    {"HTTPMultiServerStatus_Started", 1},
    {"HTTPRequestType_Size", 0},
    {"HTTPRequestType_Duration", 1},
    {"HTTPSessionInfo_Role_Client", 0},
    {"HTTPSessionInfo_Role_Server", 1},
    {"HTTPMultiServerStatus_Stopped", 0},
    {"HTTPMultiServerStatus_Started", 1},
    {"HTTPClient_RequestStartType_Direct", 0},
    {"HTTPClient_RequestStartType_Scheduled", 1},
    {"HTTPServerStatus_Running", 0},
    {"HTTPServerStatus_Stopped", 1},
    {"HTTPServerStatus_Error", 2},
    {"HTTPServerStatus_Unknown", 3},
    {"EthernetEncoding_SNAP", 0},
    {"EthernetEncoding_DIX", 1},
    {"PPPoEStatus_Initial", 0},
    {"PPPoEStatus_Discovering", 1},
    {"PPPoEStatus_Requesting", 2},
    {"PPPoEStatus_SessionActive", 3},
    {"PPPoEStatus_Terminated", 4},
    {"ModifierType_GrowingSize", 0},
    {"ModifierType_RandomSize", 1},
    {"ModifierType_MultiBurst", 2},
    {"ModifierType_NormalDistributionTiming", 3},
    {"FrameSizeModifier_DEFAULT_MIN_SIZE", 60},
    {"FrameSizeModifier_DEFAULT_MAX_SIZE", 1514},
    {"FrameSizeModifierGrowing_DEFAULT_ITERATION", 1},
    {"FrameSizeModifierGrowing_DEFAULT_STEP_SIZE", 1},
    {"FlumenPortResultRxData_CounterType_RxBroadcast", 0},
    {"FlumenPortResultRxData_CounterType_RxUnicast", 1},
    {"FlumenPortResultRxData_CounterType_RxAll", 2},
    {"ScheduleGroupStatus_Configuration", 0},
    {"ScheduleGroupStatus_Prepared", 1},
    {"ScheduleGroupStatus_Started", 2},
    {"ScheduleGroupStatus_Stopped", 3},
    {"ScheduleGroupStatus_Error", 4},
    {"LogLevel_Debug", 0},
    {"LogLevel_Info", 1},
    {"LogLevel_Warning", 2},
    {"LogLevel_Error", 3},
    {"LogLevel_Critical", 4},
    {"DeviceStatus_Unavailable", 0},
    {"DeviceStatus_Available", 1},
    {"DeviceStatus_Reserved", 2},
    {"DeviceStatus_Starting", 3},
    {"DeviceStatus_Running", 4},
    {"CapabilityValue_Type_BOOLEAN", 0},
    {"CapabilityValue_Type_INTEGER", 1},
    {"CapabilityValue_Type_STRING", 2},
    {"DeviceOsType_Android", 0},
    {"DeviceOsType_iOS", 1},
    {"DeviceOsType_OSx", 2},
    {"DeviceOsType_Linux", 3},
    {"DeviceOsType_Windows", 4},
    {"DeviceOsType_Unknown", 5},
    {"NetworkInterfaceType_Unknown", 0},
    {"NetworkInterfaceType_Loopback", 1},
    {"NetworkInterfaceType_Ethernet", 2},
    {"NetworkInterfaceType_WiFi", 3},
    {"WiFiLinkState_Unknown", 0},
    {"WiFiLinkState_Invalid", 1},
    {"WiFiLinkState_Unassociated", 2},
    {"WiFiLinkState_Idle", 3},
    {"WiFiLinkState_Active", 4},
    {"WiFiBand_Unknown", 0},
    {"WiFiBand_Band_2_4_GHz", 1},
    {"WiFiBand_Band_5_GHz", 2},
    {"WiFiBand_Band_6_GHz", 3},
    {"WiFiBand_Band_60_GHz", 4},
};

// Turns a value fixed at compile time into a getter with no arguments and no state, so a plain
// function pointer can be handed to module.variable. Each distinct pair of T and Value is its own
// function. T picks the conversion below; the Python type is int either way.
template <class T, T Value>
PyObject* asPython() {
    // if constexpr drops the other branch, so only one conversion is compiled per instantiation.
    // The unsigned branch is needed for MAX_U_INT64, because 18446744073709551615 cannot be
    // represented as long long. MAX_U_INT32 is declared with std::int64_t and takes the signed
    // branch, where 4294967295 fits.
    if constexpr (std::is_signed_v<T>) return PyLong_FromLongLong(Value);
    else return PyLong_FromUnsignedLongLong(Value);
}

// The lambda does all the work of this file. It is stored in a BindingFile tagged
// TableOrder::ModuleFrame, the same way the other binding files tag theirs with their own
// TableOrder values.
const PythonBinding::BindingFile frame(PythonBinding::TableOrder::ModuleFrame, [](Module& module) {
    // The entry is added before any name from the tables, so it is in place ahead of the constants
    // and variables registered below.
    module.instanceMethodNew();
    // Uses the same Constant walk as the enumeration table below, so adding a build flag needs
    // only a new entry in buildConstants.
    for (const Constant& constant : buildConstants) module.constant(constant.name, constant.value);
    // MAX_INT16 reads 65535, the same as MAX_U_INT16: programs rely on the value as it always was.
    module.variable("MAX_U_INT16", &asPython<unsigned, 65535U>)
        .variable("MAX_U_INT32", &asPython<std::int64_t, 4294967295LL>)
        .variable("MAX_U_INT64", &asPython<std::uint64_t, std::numeric_limits<std::uint64_t>::max()>)
        .variable("MAX_INT16", &asPython<std::int64_t, 65535>)
        .variable("MAX_INT32", &asPython<std::int64_t, std::numeric_limits<std::int32_t>::max()>)
        .variable("MAX_INT64", &asPython<std::int64_t, std::numeric_limits<std::int64_t>::max()>);
    // Registered last, after the variable chain. Every entry becomes a plain int constant,
    // whatever enumeration it belongs to, so Python code compares status values against these
    // names as integers.
    for (const Constant& constant : enumerationConstants) module.constant(constant.name, constant.value);
});

}  // namespace
