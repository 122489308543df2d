"""Python face of the value types and converters: DataRate, Demangle and the
text conversions of link states, link types and time units."""
import gc

import pytest


@pytest.fixture(scope="module")
def native(flumen):
    return flumen._flumen


@pytest.mark.parametrize(
    "function, argument, expected",
    [
        ("ConvertLinkStatusToString", 0, "Offline"),
        ("ConvertLinkStatusToString", 2, "Unplugged"),
        ("ConvertLinkStatusToString", True, "Online"),  # a bool counts as an int
        ("ParseLinkStatus", "unplugged", 2),
        ("ParseLinkStatus", "UNKNOWN", 3),
        ("ConvertLinkTypeToString", 0, "Ethernet"),
        ("ConvertLinkTypeToString", 1, "USB"),
        ("ParseLinkType", "usb", 1),
        ("ParseLinkType", "Ethernet", 0),
        ("ConvertTimeUnitToString", 0, "s"),
        ("ConvertTimeUnitToString", 3, "ns"),
        ("ParseTimeUnitFromString", "ms", 1),
        ("ParseTimeUnitFromString", "us", 2),
        ("ToNanoseconds", 0, 1000000000),
        ("ToNanoseconds", 2, 1000),
        ("ToNanoseconds", 3, 1),
    ],
)
def test_enumeration_converters(flumen, function, argument, expected):
    result = getattr(flumen, function)(argument)
    assert result == expected and type(result) is type(expected)


def test_converters_agree_with_the_module_constants(flumen):
    for name in ("Offline", "Online", "Unplugged", "Unknown"):
        assert flumen.ParseLinkStatus(name) == getattr(flumen, f"LinkStatus_{name}")
        assert flumen.ConvertLinkStatusToString(getattr(flumen, f"LinkStatus_{name}")) == name
    assert flumen.ToNanoseconds(flumen.TimeUnit_Microseconds) == 1000


@pytest.mark.parametrize(
    "function, value, enumeration",
    [
        ("ConvertLinkStatusToString", 7, "LinkStatus"),
        ("ConvertLinkTypeToString", -1, "LinkType"),
        ("ConvertTimeUnitToString", 4, "TimeUnit"),
        ("ToNanoseconds", 2147483647, "TimeUnit"),
    ],
)
def test_a_value_without_enumerator_raises_runtime_error(flumen, function, value, enumeration):
    with pytest.raises(RuntimeError) as raised:
        getattr(flumen, function)(value)
    assert type(raised.value) is RuntimeError
    name = f"API::InvalidEnumException<API::{enumeration}>"
    assert str(raised.value) == f"{name}: localhost\tInvalidEnumException\tAPI::{enumeration}: {value}"


@pytest.mark.parametrize(
    "function, text, info",
    [
        ("ParseLinkStatus", "bogus", "LinkStatus: bogus"),
        ("ParseLinkStatus", " online", "LinkStatus:  online"),  # nothing is trimmed
        ("ParseLinkStatus", "ünplugged", "LinkStatus: ünplugged"),  # UTF-8 in and out
        ("ParseLinkType", "", "LinkType: "),
        # Time units are exact and case-sensitive.
        ("ParseTimeUnitFromString", "MS", "Failed to parse TimeUnit: MS. Valid units are: s, ms, us and ns."),
    ],
)
def test_a_text_without_enumerator_raises_config_error(flumen, function, text, info):
    with pytest.raises(flumen.ConfigError) as raised:
        getattr(flumen, function)(text)
    error = raised.value
    assert type(error) is flumen.ConfigError
    assert isinstance(error, (flumen.DomainError, flumen.FlumenAPIException))
    assert error.getInfo() == info
    assert error.getMessage() == error.what() == str(error) == "Failed to parse enum string: " + info


def argument_error_text(error, function, position, type_text):
    """The text of an argument error: the entry, the argument's position and its declared type."""
    prefix = "invalid null reference " if error is ValueError else ""
    return f"{prefix}in method '{function}', argument {position} of type '{type_text}'"


@pytest.mark.parametrize(
    "function, arguments, error, type_text",
    [
        ("ConvertTimeUnitToString", (1.5,), TypeError, "API::TimeUnit"),
        ("ConvertTimeUnitToString", (2**40,), OverflowError, "API::TimeUnit"),
        ("ConvertLinkStatusToString", (-(2**31) - 1,), OverflowError, "API::LinkStatus"),
        ("ConvertLinkTypeToString", ("USB",), TypeError, "API::LinkType"),
        ("ToNanoseconds", (None,), TypeError, "API::TimeUnit"),
        ("ParseLinkType", (None,), TypeError, "std::string"),
        ("ParseLinkType", (1,), TypeError, "std::string"),
        ("ParseLinkStatus", (b"online",), TypeError, "std::string"),
        ("ParseTimeUnitFromString", (None,), ValueError, "std::string const &"),
        ("ParseTimeUnitFromString", (1,), TypeError, "std::string const &"),
        ("Demangle", (5,), TypeError, "char const *"),
        ("DataRate_ByteRateGet", (None,), TypeError, "API::DataRate const *"),
        ("DataRate_toString", ("rate",), TypeError, "API::DataRate const *"),
        ("new_DataRate", (None, None), ValueError, "API::DataSize"),
        ("new_DataRate", (1500, 1), TypeError, "API::DataSize"),
        ("delete_DataRate", (1,), TypeError, "API::DataRate *"),
    ],
)
def test_argument_errors(native, function, arguments, error, type_text):
    with pytest.raises(error) as raised:
        getattr(native, function)(*arguments)
    assert type(raised.value) is error
    assert str(raised.value) == argument_error_text(error, function, 1, type_text)


def test_an_object_of_another_class_is_refused(flumen, native):
    error = flumen.ConfigError()
    with pytest.raises(TypeError) as raised:
        native.DataRate_ByteRateGet(error)
    assert str(raised.value) == argument_error_text(TypeError, "DataRate_ByteRateGet", 1, "API::DataRate const *")


def test_argument_count_and_text_encoding(flumen, native):
    with pytest.raises(TypeError, match=r"ConvertLinkStatusToString\(\) takes exactly (one|1) argument \(0 given\)"):
        native.ConvertLinkStatusToString()
    with pytest.raises(TypeError):
        native.ParseLinkType("usb", "usb")
    # A str without UTF-8 form (a lone surrogate) is no text: the argument's TypeError.
    with pytest.raises(TypeError) as raised:
        flumen.ParseLinkStatus("\udcff")
    assert str(raised.value) == argument_error_text(TypeError, "ParseLinkStatus", 1, "std::string")


@pytest.mark.parametrize(
    "name, readable",
    [
        ("N3API8DataRateE", "API::DataRate"),
        ("N3API20InvalidEnumExceptionINS_10LinkStatusEEE", "API::InvalidEnumException<API::LinkStatus>"),
        ("not an encoded name", "not an encoded name"),
        ("", ""),
        (None, ""),
    ],
)
def test_demangle(flumen, name, readable):
    assert flumen.Demangle(name) == readable


def test_doc_strings(native):
    assert native.DataRate_ByteRateGet.__doc__.startswith(
        "\n\nReturns the bytes per second of the http session\n\n"
        ":return: The speed in bytes per second\n:rtype: float\n\n"
    )
    assert "print(dataRate.ByteRateGet())" in native.DataRate_ByteRateGet.__doc__
    assert native.DataRate_toString.__doc__.startswith(
        "\n\nReturns the bytes per second in a readable string format\n\n"
        ":return: A human readable format of the speed\n:rtype: str\n"
    )
    assert native.DataRate_bitrate.__doc__.startswith(
        "\n\nReturns the number of bits per second\n\n.. deprecated: 2.x\n   Use :meth:`BitRateGet` instead\n\n"
        ":return: The speed in bits per second\n"
    )
    assert native.DataRate_byterate.__doc__.startswith(
        "\n\n\n\n.. deprecated: 2.x\n   Use :meth:`ByteRateGet` instead\n\n:return: The speed in bytes per second\n"
    )
    for getter, unit in (("KbpsGet", "kilobits"), ("MbpsGet", "megabits"), ("GbpsGet", "gigabits")):
        doc = getattr(native, f"DataRate_{getter}").__doc__
        description = f"\n\nReturns the {unit} per second of the http session\n\n"
        assert doc.startswith(description + f":return: The speed in {unit} per second\n")
    for undocumented in ("Demangle", "new_DataRate", "delete_DataRate", "ParseLinkType", "DataRate_register"):
        assert getattr(native, undocumented).__doc__ is None


def test_the_data_rate_class(flumen):
    methods = {"toString", "ByteRateGet", "BitRateGet", "KbpsGet", "MbpsGet", "GbpsGet", "bitrate", "byterate"}
    assert methods <= set(vars(flumen.DataRate))
    assert flumen.DataRate.__destroy__ is flumen._flumen.delete_DataRate
    # The constructor wants a size and a duration, which Python has no way to make.
    with pytest.raises(ValueError) as raised:
        flumen.DataRate(None, None)
    assert str(raised.value) == argument_error_text(ValueError, "new_DataRate", 1, "API::DataSize")


# Rates come from result getters, by value; the test extension makes them the same way.
@pytest.mark.parametrize(
    "size, nanoseconds, byte_rate, text",
    [
        (1500, 1_000_000_000, 1500.0, "1.46 KiB/s"),
        (3_000_000, 2_000_000_000, 1_500_000.0, "1.43 MiB/s"),
        (512, 1_000_000_000, 512.0, "512.00 B/s"),
        (5 * 2**30, 1_000_000_000, 5.0 * 2**30, "5.00 GiB/s"),
        (1000, 500_000_000, 2000.0, "1.95 KiB/s"),
        # No duration: the speeds divide by one second, the text gives up.
        (5, 0, 5.0, "(unknown)"),
    ],
)
def test_data_rate_values(apitest, size, nanoseconds, byte_rate, text):
    rate = apitest.native.DataRateMake(size, nanoseconds)
    assert type(rate) is apitest.DataRate
    assert rate.toString() == text
    readings = {
        "ByteRateGet": byte_rate,
        "byterate": byte_rate,
        "BitRateGet": byte_rate * 8,
        "bitrate": byte_rate * 8,
        "KbpsGet": byte_rate * 8 / 1e3,
        "MbpsGet": byte_rate * 8 / 1e6,
        "GbpsGet": byte_rate * 8 / 1e9,
    }
    for name, expected in readings.items():
        value = getattr(rate, name)()
        assert type(value) is float and value == pytest.approx(expected, rel=1e-12), name


def test_a_data_rate_is_freed_once(apitest):
    native = apitest.native
    gc.collect()
    before = native.DeletionsOf("API::DataRate")
    rate = native.DataRateMake(1, 1)
    assert rate.this.own() is True
    del rate
    gc.collect()
    assert native.DeletionsOf("API::DataRate") == before + 1

    # An explicit delete destroys the value itself (uncounted) and takes the
    # ownership away: freeing the object afterwards frees nothing more.
    rate = native.DataRateMake(1, 1)
    assert native.delete_DataRate(rate) is None
    assert rate.this.own() is False
    with pytest.raises(ReferenceError, match="^the DataRate object has been destroyed$"):
        rate.ByteRateGet()
    assert native.delete_DataRate(rate) is None  # deleting twice is harmless
    assert native.delete_DataRate(None) is None
    del rate
    gc.collect()
    assert native.DeletionsOf("API::DataRate") == before + 1
