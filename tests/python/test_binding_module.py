"""The module frame of `_flumen`: initialisation, `cvar`, constants, the
method table's calling rules and the class table behind the proxy module."""
import subprocess
import sys
import textwrap

import pytest


def run_fresh(build_dir, code):
    """Runs `code` in a new interpreter with the build-tree package on the path."""
    script = f"import sys; sys.path.insert(0, {str(build_dir / 'python')!r})\n" + textwrap.dedent(code)
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
    return result.stdout


def test_importing_twice_initialises_once(build_dir):
    out = run_fresh(
        build_dir,
        """
        import importlib, sys
        from flumenll import flumen, _flumen
        first_cvar, first_timeout = _flumen.cvar, _flumen.Flumen_DefaultTimeout
        del sys.modules["flumenll._flumen"]
        again = importlib.import_module("flumenll._flumen")
        print(again is not _flumen, again.cvar is first_cvar, again.Flumen_DefaultTimeout is first_timeout)
        print(str(again.cvar))
        """,
    )
    lines = out.splitlines()
    assert lines[0] == "True True True"
    # A second initialisation would have linked the variables again.
    assert lines[1] == "(MAX_INT64, MAX_INT32, MAX_INT16, MAX_U_INT64, MAX_U_INT32, MAX_U_INT16)"


@pytest.mark.parametrize(
    "name, value",
    [
        ("MAX_U_INT16", 65535),
        ("MAX_U_INT32", 4294967295),
        ("MAX_U_INT64", 18446744073709551615),
        ("MAX_INT16", 65535),
        ("MAX_INT32", 2147483647),
        ("MAX_INT64", 9223372036854775807),
    ],
)
def test_cvar_values_are_read_only(flumen, name, value):
    assert getattr(flumen.cvar, name) == value
    with pytest.raises(AttributeError) as error:
        setattr(flumen.cvar, name, 5)
    assert str(error.value) == f"Variable {name} is read-only."
    assert getattr(flumen.cvar, name) == value


def test_cvar_unknown_names_and_string_forms(flumen):
    with pytest.raises(AttributeError, match=r"^Unknown C global variable 'FOO'$"):
        flumen.cvar.FOO
    with pytest.raises(AttributeError, match=r"^Unknown C global variable 'FOO'$"):
        flumen.cvar.FOO = 1
    assert str(flumen.cvar) == "(MAX_INT64, MAX_INT32, MAX_INT16, MAX_U_INT64, MAX_U_INT32, MAX_U_INT16)"
    assert repr(flumen.cvar) == "<Global variables>"
    assert flumen.cvar is flumen._flumen.cvar


@pytest.mark.parametrize(
    "name, value",
    [
        ("CORVANE_ARCHLIB_HAVE_COMPAT_WARNINGS", 0),
        ("CORVANE_COMPAT_HAS_CXX11", 0),
        ("ResultDataType_Interval", 1),
        ("TimeStampFormat_TenNanoseconds", 2),
        ("LinkStatus_Online", 1),
        ("PhysicalInterfaceType_NonTrunkUSB", 2),
        ("IGMPVersion_IGMPv1", 1),
        ("Flumen_DefaultTimeout", 10000000000),
        ("StreamRuntimeStatus_transmit_status_UNKNOWN", -1),
        ("StreamRuntimeStatus_transmit_error_source_TXUSER", 3),
        ("TCPConnectionState_CLOSED", 1),
        ("TCPConnectionState_TIME_WAIT", 11),
        ("TCPCongestionAvoidanceAlgorithm__None", 0),
        ("HTTPRequestMethod_Trace", 7),
        ("FrameSizeModifier_DEFAULT_MAX_SIZE", 1514),
        ("FlumenPortResultRxData_CounterType_RxAll", 2),
        ("DeviceOsType_Unknown", 5),
        ("WiFiBand_Band_60_GHz", 4),
    ],
)
def test_constants(flumen, name, value):
    assert type(getattr(flumen._flumen, name)) is int
    assert getattr(flumen._flumen, name) == value
    assert getattr(flumen, name) == value


def test_every_constant_is_a_plain_int(flumen):
    constants = {name for name, value in vars(flumen._flumen).items() if type(value) is int}
    assert len(constants) == 153
    assert "TCPCongestionAvoidanceAlgorithm_None" not in constants


def test_instance_method_new_takes_exactly_one_object(flumen):
    native = flumen._flumen
    with pytest.raises(TypeError):
        native.InstanceMethod_New(len, len)
    with pytest.raises(TypeError):
        native.InstanceMethod_New(1)

    class Holder:
        identity = native.InstanceMethod_New(id)

    # Read through an instance it binds to it; through the class it is the function.
    holder = Holder()
    assert Holder.identity is id
    assert holder.identity() == id(holder)
    assert Holder.__dict__["identity"].__func__ is id


def test_entries_take_positional_arguments_only(bindtest):
    widget = bindtest.Widget()
    with pytest.raises(TypeError, match="takes no keyword arguments"):
        bindtest.native.Widget_IntSet(widget, value=1)
    with pytest.raises(TypeError, match=r"^Widget_IntSet\(\) takes exactly 2 arguments \(1 given\)$"):
        bindtest.native.Widget_IntSet(widget)
    with pytest.raises(TypeError, match=r"^Widget_IntGet\(\) takes exactly 1 argument \(2 given\)$"):
        bindtest.native.Widget_IntGet(widget, 1)


def test_method_table_groups_each_class_with_its_registration_last(bindtest):
    table = bindtest.native._binding_table
    names = [record["name"] for record in table["classes"]]
    assert names[:3] == ["Amount", "Widget", "Gadget"]
    gadget = next(record for record in table["classes"] if record["name"] == "Gadget")
    assert gadget["bases"] == ("Widget",)
    assert gadget["new"] == "new_Gadget" and gadget["delete"] == "delete_Gadget"
    assert gadget["register"] == "Gadget_register"
    assert set(table["functions"]) >= {"InstanceMethod_New", "Echo", "Demangle"}


def test_registration_takes_one_class(bindtest):
    with pytest.raises(TypeError):
        bindtest.native.Widget_register()
    with pytest.raises(TypeError):
        bindtest.native.Widget_register(bindtest.Widget, bindtest.Widget)
    bindtest.native.Widget_register(bindtest.Widget)  # registering again replaces: harmless


def test_proxy_classes_follow_the_class_table(bindtest):
    for record in bindtest.native._binding_table["classes"]:
        cls = getattr(bindtest, record["name"])
        assert [base.__name__ for base in cls.__bases__ if base.__module__ == "bindtest"] == list(record["bases"])
        for name, entry in record["methods"]:
            assert getattr(cls, name) is getattr(bindtest.native, entry)
    assert issubclass(bindtest.TestConfigError, bindtest.TestDomainError)
    assert issubclass(bindtest.TestError, Exception)
    assert not issubclass(bindtest.Widget, Exception)


def test_doc_strings_and_members(bindtest):
    assert bindtest.Widget.CountGet.__doc__ == "\n\nReturns the count.\n\n:rtype: int\n\n\n"
    assert bindtest.native.Widget_IntGet.__doc__ is None
    widget = bindtest.Widget()
    widget.number = 41
    assert widget.IntGet() == 41 and widget.number == 41
    assert widget.count() == widget.CountGet() == 12345
    assert bindtest.Tree.InstanceGet().this == bindtest.Tree.InstanceGet().this


def test_classes_without_constructor_cannot_be_made(bindtest):
    with pytest.raises(TypeError, match="cannot be created from Python"):
        bindtest.Node()


def test_package_imports_with_the_frame_alone(flumen):
    assert flumen.InstanceMethod_New is flumen._flumen.InstanceMethod_New
    assert flumen.LinkStatus_Unplugged == 2
    assert flumen.cvar.MAX_INT32 == 2147483647
