"""Python face of the error classes: the classes and their tree, their
constructors and readers, and how an error inside any call reaches Python."""
import gc

import pytest

# Each public class, its Python base, and its message without information.
CLASSES = [
    ("TechnicalError", "FlumenAPIException", "Technical error"),
    ("DomainError", "FlumenAPIException", "Domain error"),
    ("ConfigError", "DomainError", "Config error"),
    ("InitializationError", "DomainError", "Initialization error"),
    ("InProgressError", "DomainError", "In Progress error"),
    ("AddressResolutionFailed", "InitializationError", "Address resolution failed"),
    ("DHCPFailed", "InitializationError", "DHCP failed"),
    ("RouterRequired", "InitializationError", "A router is required to reach (null)"),
    ("RouterSolicitationFailed", "InitializationError", "Router solicitation failed"),
    ("TCPAlreadyConnected", "InitializationError", "TCP connection already exists"),
    ("TCPConnectionRefused", "InitializationError", "TCP connection refused"),
    ("TCPConnectionTimeout", "InitializationError", "TCP connection attempt timed out"),
    ("TCPConnectionResetByPeer", "DomainError", "TCP connection was reset by peer"),
    ("TCPConnectionAborted", "DomainError", "TCP connection was aborted"),
    ("PortNumberAlreadyUsed", "ConfigError", "Port number already in use"),
    ("FlumenServerUnreachable", "DomainError", "Failed to connect with the Flumen server"),
    ("RallyhubUnreachable", "DomainError", "Failed to connect with the Rallyhub"),
    ("FlumenServerIncompatible", "DomainError",
     "Flumen server 1.x is not compatible with 2.x client. Please update your server to 2.x."),
    ("UnsupportedFeature", "DomainError", "Feature not supported by Flumen server"),
    ("ResponseTimeout", "DomainError", "Timeout exceeded while waiting for client response"),
]
NAMES = [name for name, _, _ in CLASSES]


def python_bases(module, name):
    """The Python classes that must catch an error of class `name`: itself up to Exception."""
    chain = [getattr(module, name)]
    parents = {cls: base for cls, base, _ in CLASSES}
    while name in parents:
        name = parents[name]
        chain.append(getattr(module, name))
    return chain + [Exception]


@pytest.fixture(scope="module")
def native(flumen):
    return flumen._flumen


@pytest.mark.parametrize("name, base, message", CLASSES)
def test_classes_and_constructors(flumen, name, base, message):
    cls = getattr(flumen, name)
    assert cls.__bases__ == (getattr(flumen, base),)
    assert cls.__destroy__ is getattr(flumen._flumen, f"delete_{name}")

    plain = cls()
    assert plain.getInfo() == "" and plain.getMessage() == plain.what() == str(plain) == message
    with_info = cls("ünïcode info")
    assert with_info.getInfo() == "ünïcode info"
    assert with_info.getMessage() == with_info.what() == str(with_info)
    assert "ünïcode info" in with_info.getMessage() and with_info.getMessage() != message
    assert with_info.this.own() is True


def test_the_root_class(flumen):
    assert issubclass(flumen.FlumenAPIException, Exception)
    error = flumen.FlumenAPIException()
    assert error.getMessage() == error.what() == str(error) == "localhost"
    assert error.getInfo() == ""
    assert flumen.ConfigError("x").getMessage() == "Config error: x"
    with pytest.raises(TypeError, match="new_FlumenAPIException"):
        flumen.FlumenAPIException("x")


@pytest.mark.parametrize("arguments", [("a", "b"), (5,), (b"bytes",), (1.5,)])
def test_a_constructor_refuses_other_arguments(flumen, arguments):
    with pytest.raises(NotImplementedError) as raised:
        flumen.ConfigError(*arguments)
    assert str(raised.value) == (
        "Wrong number or type of arguments for overloaded function 'new_ConfigError'.\n"
        "  Possible C/C++ prototypes are:\n"
        "    API::ConfigError::ConfigError()\n"
        "    API::ConfigError::ConfigError(std::string const &)\n"
    )


def test_a_constructor_refuses_none(native):
    with pytest.raises(ValueError) as raised:
        native.new_ResponseTimeout(None)
    assert str(raised.value) == (
        "invalid null reference in method 'new_ResponseTimeout', argument 1 of type 'std::string const &'"
    )


@pytest.mark.parametrize(
    "function, argument, type_text",
    [
        ("FlumenAPIException_getInfo", None, "API::Exception const *"),
        ("FlumenAPIException_getMessage", "text", "API::Exception const *"),
        ("FlumenAPIException_what", None, "API::Exception const *"),
        ("delete_FlumenAPIException", 1, "API::Exception *"),
        ("delete_ConfigError", 1, "API::ConfigError *"),
    ],
)
def test_reader_and_destructor_argument_errors(native, function, argument, type_text):
    with pytest.raises(TypeError) as raised:
        getattr(native, function)(argument)
    assert str(raised.value) == f"in method '{function}', argument 1 of type '{type_text}'"


def test_objects_convert_to_their_bases_only(flumen, native):
    config = flumen.PortNumberAlreadyUsed("9002")
    assert native.FlumenAPIException_getInfo(config) == "9002"
    with pytest.raises(TypeError, match=r"^in method 'delete_ConfigError', argument 1 of type 'API::ConfigError \*'$"):
        native.delete_ConfigError(flumen.DomainError())
    # A subclass object is destroyed through its base's destructor entry, once.
    assert native.delete_DomainError(config) is None
    assert config.this.own() is False
    with pytest.raises(ReferenceError, match="^the PortNumberAlreadyUsed object has been destroyed$"):
        config.getInfo()
    assert native.delete_DomainError(config) is None
    assert native.delete_ConfigError(None) is None


def test_reader_doc_strings(native):
    info = "\n\nGets some additional info of the error\n\n:rtype: str\n\n\n"
    assert native.FlumenAPIException_getInfo.__doc__ == info
    description = "\n\nGet a description of the error\n\n:rtype: str\n\n\n"
    assert native.FlumenAPIException_getMessage.__doc__ == description
    assert native.FlumenAPIException_what.__doc__ == description
    for undocumented in ("new_ConfigError", "delete_ConfigError", "ConfigError_register", "new_FlumenAPIException"):
        assert getattr(native, undocumented).__doc__ is None


def test_a_library_error_reaches_python_as_its_class(flumen):
    # A private error (enum parsing) arrives as its nearest public base, with its own message.
    for handler in python_bases(flumen, "ConfigError"):
        with pytest.raises(handler) as raised:
            flumen.ParseLinkType("token ring")
        assert type(raised.value) is flumen.ConfigError
    error = raised.value
    assert error.getMessage() == "Failed to parse enum string: LinkType: token ring"
    assert error.args == ()  # made with an empty argument tuple: args and repr work
    pointer = "<PointerObject of type 'API::ConfigError *' at "
    assert repr(error).startswith("<flumenll.flumen.ConfigError; proxy of " + pointer)


# Errors thrown by name inside an entry of the test extension, which holds the
# same error classes and translation as the module.
@pytest.mark.parametrize("name", NAMES)
def test_each_public_error_raises_its_own_class(apitest, name):
    expected = getattr(apitest, name)
    for handler in python_bases(apitest, name):
        with pytest.raises(handler) as raised:
            apitest.native.ThrowError(name, "some info")
        assert type(raised.value) is expected
    error = raised.value
    assert error.getInfo() == "some info"
    assert error.getMessage() == error.what() == str(error) == expected("some info").getMessage()
    assert error.args == ()
    assert repr(error).startswith(f"<apitest.{name}; proxy of <PointerObject of type 'API::{name} *' at ")
    assert error.this.own() is True


@pytest.mark.parametrize(
    "name, raised_as, message",
    [
        ("BadIPv4Address", "ConfigError", "Bad IPv4 address: 1.2.3"),
        ("OutOfRange", "ConfigError", "Value outside of allowed range: 1.2.3"),
        ("ConfigAttemptedDuringRun", "InProgressError", "Config attempted during run. Info: 1.2.3"),
        ("PPPoEDiscoveryTimeout", "InitializationError", "PPPoE discovery timed out. Info: 1.2.3"),
        ("CounterUnavailable", "DomainError", "The counter 1.2.3 is unavailable"),
        ("NotImplemented", "TechnicalError", "Not implemented: 1.2.3"),
    ],
)
def test_a_private_error_raises_its_nearest_public_base(apitest, name, raised_as, message):
    with pytest.raises(apitest.FlumenAPIException) as raised:
        apitest.native.ThrowError(name, "1.2.3")
    error = raised.value
    assert type(error) is getattr(apitest, raised_as)
    assert all(isinstance(error, handler) for handler in python_bases(apitest, raised_as))
    assert error.getMessage() == str(error) == message
    assert error.getInfo() == "1.2.3"


@pytest.mark.parametrize(
    "name, info, text",
    [
        # The root class has no clause of its own: its dynamic type names it.
        ("Exception", "bare", "API::Exception: localhost\tbare"),
        (
            "InvalidEnum",
            "",
            "API::InvalidEnumException<API::LinkStatus>: localhost\tInvalidEnumException\tAPI::LinkStatus: 7",
        ),
        ("Standard", "too far", "std::out_of_range: too far"),
        ("Anonymous", "", "C++ anonymous exception"),
        ("NoSuchError", "", "std::invalid_argument: no error named NoSuchError"),
    ],
)
def test_other_failures_raise_runtime_error(apitest, name, info, text):
    with pytest.raises(RuntimeError) as raised:
        apitest.native.ThrowError(name, info)
    assert type(raised.value) is RuntimeError
    assert str(raised.value) == text


def test_the_copy_of_an_error_is_freed_exactly_once(apitest):
    native = apitest.native
    gc.collect()
    before = native.DeletionsOf("API::ConfigError")
    try:
        native.ThrowError("BadMACAddress", "00:zz")  # copied as ConfigError
    except apitest.ConfigError as error:
        kept = error
    assert native.DeletionsOf("API::ConfigError") == before
    del kept
    gc.collect()
    assert native.DeletionsOf("API::ConfigError") == before + 1

    # An explicit delete destroys the copy itself (uncounted) and takes the
    # ownership away: freeing the object afterwards frees nothing more.
    try:
        native.ThrowError("ConfigError", "")
    except apitest.ConfigError as error:
        kept = error
    assert native.delete_ConfigError(kept) is None
    assert native.delete_ConfigError(kept) is None
    assert kept.this.own() is False
    del kept
    gc.collect()
    assert native.DeletionsOf("API::ConfigError") == before + 1
