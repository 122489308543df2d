"""Translation of native exceptions into Python exceptions by SetPythonException."""
import gc

import pytest

# Widget.Fail(kind) throws, by kind:
CONFIG, PRIVATE, DOMAIN, STANDARD, ANONYMOUS, UNREGISTERED, UNTRANSLATED = range(7)


@pytest.fixture
def widget(bindtest):
    return bindtest.Widget()


@pytest.fixture
def no_leaked_errors(bindtest):
    gc.collect()
    before = bindtest.native.ErrorsAlive()
    yield
    gc.collect()
    assert bindtest.native.ErrorsAlive() == before


@pytest.mark.parametrize(
    "kind, cls, message, info",
    [
        (CONFIG, "TestConfigError", "Domain error: bad value", "bad value"),
        # A class the binding does not know arrives as its nearest translated base, keeping its texts.
        (PRIVATE, "TestConfigError", "Domain error: private", "private"),
        (DOMAIN, "TestDomainError", "Domain error: far away", "far away"),
    ],
)
def test_registered_exceptions_become_their_python_class(bindtest, widget, no_leaked_errors, kind, cls, message, info):
    with pytest.raises(getattr(bindtest, cls)) as raised:
        widget.Fail(kind)
    error = raised.value
    assert type(error) is getattr(bindtest, cls)
    assert isinstance(error, bindtest.TestError) and isinstance(error, Exception)
    assert error.getMessage() == message and error.what() == message and error.getInfo() == info
    assert str(error) == message
    # Made with an empty argument tuple, so args and repr work.
    assert error.args == ()
    assert repr(error).startswith(f"<bindtest.{cls}; proxy of <PointerObject of type 'BindTest::{cls} *' at ")
    assert error.this.own() is True
    del error, raised


def test_a_python_handler_of_a_base_catches_the_subclass(bindtest, widget):
    for base in (bindtest.TestConfigError, bindtest.TestDomainError, bindtest.TestError, Exception):
        with pytest.raises(base):
            widget.Fail(CONFIG)
    with pytest.raises(bindtest.TestDomainError) as raised:
        widget.Fail(DOMAIN)
    assert not isinstance(raised.value, bindtest.TestConfigError)


@pytest.mark.parametrize(
    "kind, text",
    [
        (STANDARD, "std::out_of_range: too far"),
        (ANONYMOUS, "C++ anonymous exception"),
        # The base class has no clause of its own: its dynamic type names it.
        (UNTRANSLATED, "BindTest::TestError: plain"),
    ],
)
def test_other_exceptions_become_runtime_error(widget, no_leaked_errors, kind, text):
    with pytest.raises(RuntimeError) as raised:
        widget.Fail(kind)
    assert type(raised.value) is RuntimeError
    assert str(raised.value) == text


def test_a_class_without_python_class_raises_runtime_error_with_its_object(bindtest, widget, no_leaked_errors):
    with pytest.raises(RuntimeError) as raised:
        widget.Fail(UNREGISTERED)
    (pointer,) = raised.value.args
    assert type(pointer).__name__ == "PointerObject"
    assert repr(pointer).startswith("<PointerObject of type 'BindTest::TestUnregisteredError *'")
    assert pointer.own() is True
    del pointer, raised


def test_the_copy_is_freed_exactly_once(bindtest, widget):
    native = bindtest.native
    gc.collect()
    before = native.ErrorsAlive()
    try:
        widget.Fail(CONFIG)
    except bindtest.TestConfigError as error:
        assert native.ErrorsAlive() == before + 1
        kept = error
    assert native.ErrorsAlive() == before + 1
    # An explicit delete takes the ownership away first; freeing the object afterwards frees nothing more.
    native.delete_TestConfigError(kept)
    assert native.ErrorsAlive() == before
    assert native.delete_TestConfigError(kept) is None
    del kept
    gc.collect()
    assert native.ErrorsAlive() == before
