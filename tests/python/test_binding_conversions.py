"""Argument and result conversions, overload selection and ownership of the
binding runtime, on the small classes of the test extension."""
import gc

import pytest

W = "BindTest::Widget"


def convert_cases():
    """(method, arguments, error class or None, message or expected result)."""
    return [
        # bool: exactly True or False
        ("BoolSet", (True,), None, None),
        ("BoolSet", (1,), TypeError, "in method 'Widget_BoolSet', argument 2 of type 'bool'"),
        ("BoolSet", (None,), TypeError, "in method 'Widget_BoolSet', argument 2 of type 'bool'"),
        # int: 32-bit signed, a bool counts as an int, a float never does
        ("IntSet", (True,), None, None),
        ("IntSet", (-(2**31),), None, None),
        ("IntSet", (2**31 - 1,), None, None),
        ("IntSet", (2**31,), OverflowError, "in method 'Widget_IntSet', argument 2 of type 'int'"),
        ("IntSet", (-(2**31) - 1,), OverflowError, "in method 'Widget_IntSet', argument 2 of type 'int'"),
        ("IntSet", (1.5,), TypeError, "in method 'Widget_IntSet', argument 2 of type 'int'"),
        ("IntSet", (1.0,), TypeError, "in method 'Widget_IntSet', argument 2 of type 'int'"),
        ("IntSet", ("1",), TypeError, "in method 'Widget_IntSet', argument 2 of type 'int'"),
        # 64-bit signed, with the type text given at the entry
        ("Int64Set", (2**63 - 1,), None, None),
        ("Int64Set", (2**63,), OverflowError, "in method 'Widget_Int64Set', argument 2 of type 'std::int64_t'"),
        ("Int64Set", (2**100,), OverflowError, "in method 'Widget_Int64Set', argument 2 of type 'std::int64_t'"),
        ("Int64Set", (None,), TypeError, "in method 'Widget_Int64Set', argument 2 of type 'std::int64_t'"),
        # unsigned
        ("U32Set", (4294967295,), None, None),
        ("U32Set", (4294967296,), OverflowError, "in method 'Widget_U32Set', argument 2 of type 'u_int32'"),
        ("U32Set", (-1,), OverflowError, "in method 'Widget_U32Set', argument 2 of type 'u_int32'"),
        ("SizeSet", (2**64 - 1,), None, None),
        ("SizeSet", (2**64,), OverflowError, "in method 'Widget_SizeSet', argument 2 of type 'size_t'"),
        ("SizeSet", (-1,), OverflowError, "in method 'Widget_SizeSet', argument 2 of type 'size_t'"),
        # enumerations: ints in the int range, not checked against the members
        ("ColorSet", (7,), None, None),
        ("ColorSet", (2**40,), OverflowError, "in method 'Widget_ColorSet', argument 2 of type 'BindTest::Color'"),
        ("ColorSet", (0.0,), TypeError, "in method 'Widget_ColorSet', argument 2 of type 'BindTest::Color'"),
        # strings: by constant reference None is a null reference, by value a wrong type; bytes never
        ("NameSet", ("x",), None, None),
        ("NameSet", (None,), ValueError, "invalid null reference in method 'Widget_NameSet', argument 2 of type 'std::string const &'"),
        ("NameSet", (b"x",), TypeError, "in method 'Widget_NameSet', argument 2 of type 'std::string const &'"),
        ("LabelSet", (None,), TypeError, "in method 'Widget_LabelSet', argument 2 of type 'std::string'"),
        ("LabelSet", (1,), TypeError, "in method 'Widget_LabelSet', argument 2 of type 'std::string'"),
        ("TextSet", (None,), None, None),
        ("TextSet", (b"x",), TypeError, "in method 'Widget_TextSet', argument 2 of type 'char const *'"),
        # objects: pointers take None, references refuse it; other classes are refused
        ("Describe", (None,), None, "none"),
        ("Describe", ("Other",), TypeError, f"in method 'Widget_Describe', argument 2 of type '{W} const *'"),
        ("Describe", (3,), TypeError, f"in method 'Widget_Describe', argument 2 of type '{W} const *'"),
        ("Compare", (None,), ValueError, f"invalid null reference in method 'Widget_Compare', argument 2 of type '{W} const &'"),
        ("Compare", ("Other",), TypeError, f"in method 'Widget_Compare', argument 2 of type '{W} const &'"),
        ("AmountSet", (None,), ValueError, "invalid null reference in method 'Widget_AmountSet', argument 2 of type 'BindTest::Amount'"),
        ("AmountSet", ("Widget",), TypeError, "in method 'Widget_AmountSet', argument 2 of type 'BindTest::Amount'"),
    ]


@pytest.mark.parametrize("method, arguments, error, expected", convert_cases())
def test_argument_conversion(bindtest, method, arguments, error, expected):
    widget = bindtest.Widget()
    samples = {"Other": bindtest.Other(), "Widget": bindtest.Widget()}
    arguments = tuple(samples.get(a, a) if isinstance(a, str) and a in samples else a for a in arguments)
    call = getattr(widget, method)
    if error is None:
        result = call(*arguments)
        if expected is not None:
            assert result == expected
        return
    with pytest.raises(error) as raised:
        call(*arguments)
    assert str(raised.value) == expected


@pytest.mark.parametrize(
    "setter, getter, value",
    [
        ("BoolSet", "BoolGet", True),
        ("IntSet", "IntGet", -5),
        ("Int64Set", "Int64Get", -(2**63)),
        ("U32Set", "U32Get", 4294967295),
        ("SizeSet", "SizeGet", 2**64 - 1),
        ("ColorSet", "ColorGet", 2),
        ("RatioSet", "RatioGet", 0.25),
        ("NameSet", "NameGet", "caf\u00e9 \u263a"),
        ("LabelSet", "LabelGet", "a\x00b"),
        ("TextSet", "TextGet", "text"),
    ],
)
def test_values_round_trip(bindtest, setter, getter, value):
    widget = bindtest.Widget()
    getattr(widget, setter)(value)
    result = getattr(widget, getter)()
    assert result == value and type(result) is type(value)


def test_bool_given_to_an_int_arrives_as_one(bindtest):
    widget = bindtest.Widget()
    widget.IntSet(True)
    assert widget.IntGet() == 1 and type(widget.IntGet()) is int


def test_text_results(bindtest):
    widget = bindtest.Widget()
    # Bytes that are not UTF-8 come back as lone surrogates.
    assert widget.BytesGet() == "caf\u00e9 \udcff"
    assert widget.TextGet() is None
    # A str that has no UTF-8 form is no text: the argument's TypeError.
    with pytest.raises(TypeError, match=r"^in method 'Widget_NameSet', argument 2 of type 'std::string const &'$"):
        widget.NameSet("\udcff")
    assert widget.NameGet() == ""


def test_object_argument_none_or_wrong_class(bindtest):
    native = bindtest.native
    with pytest.raises(TypeError, match=rf"^in method 'Widget_IntGet', argument 1 of type '{W} const \*'$"):
        native.Widget_IntGet(None)
    with pytest.raises(TypeError, match=rf"^in method 'Widget_IntSet', argument 1 of type '{W} \*'$"):
        native.Widget_IntSet(bindtest.Other(), 1)
    with pytest.raises(TypeError, match=rf"^in method 'Widget_IntSet', argument 1 of type '{W} \*'$"):
        native.Widget_IntSet(object(), 1)
    # A bare pointer object is accepted as well as a proxy holding one.
    widget = bindtest.Widget()
    native.Widget_IntSet(widget.this, 3)
    assert widget.IntGet() == 3


def test_derived_objects_are_accepted_with_their_address_adjusted(bindtest):
    gadget = bindtest.Gadget()
    gadget.IntSet(9)  # a base method on a derived object
    assert gadget.IntGet() == 9
    assert bindtest.Widget().Describe(gadget) == "widget 9"
    assert gadget.GadgetOnly() == "gadget"
    with pytest.raises(TypeError, match=r"argument 1 of type 'BindTest::Gadget const \*'"):
        bindtest.native.Gadget_GadgetOnly(bindtest.Widget())


def test_results_carry_their_static_type_and_are_borrowed(bindtest):
    gadget = bindtest.Gadget()
    itself = gadget.Self()
    assert type(itself) is bindtest.Widget
    assert itself is not gadget.Self()
    assert itself.this == gadget.Self().this
    assert itself.this.own() is False
    assert gadget.Null() is None
    assert gadget.Ref().this == itself.this
    family = gadget.Family()
    assert type(family) is tuple and family[1] is None and family[0].this == family[2].this == itself.this


def test_owned_values_are_freed_once(bindtest):
    native = bindtest.native
    gc.collect()
    before = native.AmountsAlive()
    widget = bindtest.Widget()
    widget.Int64Set(77)
    amount = widget.AmountGet()
    assert type(amount) is bindtest.Amount and amount.BytesGet() == 77 and amount.this.own() is True
    assert native.AmountsAlive() == before + 1
    widget.AmountSet(bindtest.Amount(5))  # a value argument is copied for the call
    assert widget.Int64Get() == 5
    del amount
    gc.collect()
    assert native.AmountsAlive() == before


def test_constructor_and_destructor_entries(bindtest):
    native = bindtest.native
    before = native.WidgetsAlive()
    pointer = native.new_Widget()
    assert type(pointer).__name__ == "PointerObject" and pointer.own() is True
    widget = bindtest.Widget()
    assert native.WidgetsAlive() == before + 2
    del pointer
    assert native.WidgetsAlive() == before + 1
    assert native.delete_Widget(None) is None
    widget.__destroy__(widget)
    assert native.WidgetsAlive() == before
    # Deleting twice is harmless; any other use of a deleted object raises.
    assert native.delete_Widget(widget) is None
    assert native.WidgetsAlive() == before
    with pytest.raises(ReferenceError, match="the Widget object has been destroyed"):
        widget.IntGet()
    del widget
    assert native.WidgetsAlive() == before


def test_deleting_an_object_that_python_does_not_own_is_refused(bindtest):
    native = bindtest.native
    widget = bindtest.Widget()
    borrowed = widget.Self()
    before = native.WidgetsAlive()
    with pytest.raises(ValueError, match=r"^in method 'delete_Widget', argument 1 of type 'BindTest::Widget \*': "
                                         "the object is not owned by Python, so it was not destroyed$"):
        native.delete_Widget(borrowed)
    assert native.WidgetsAlive() == before
    assert borrowed.IntGet() == 0
    # Taking ownership of what Python did not make is refused too.
    with pytest.raises(ValueError):
        borrowed.this.acquire()
    with pytest.raises(ValueError):
        borrowed.this.own(True)
    assert borrowed.this.own(False) is False


def test_pointer_object_behaviour(bindtest):
    widget = bindtest.Widget()
    pointer = widget.this
    assert int(pointer) == int(widget.Self().this) != 0
    assert pointer == widget.Self().this and not pointer != widget.Self().this
    assert pointer != bindtest.Widget().this
    with pytest.raises(TypeError):
        pointer < widget.Self().this
    assert repr(pointer) == f"<PointerObject of type '{W} *' at {hex(int(pointer))}>"
    assert pointer.next() is None
    with pytest.raises(TypeError):
        pointer.append(1)
    # A chained pointer object is searched when the first does not fit.
    other = bindtest.Other()
    chained = bindtest.Widget()
    other.this.append(chained.Self().this)
    assert other.this.next() is not None
    assert bindtest.native.Widget_IntGet(other) == 0
    with pytest.raises(ValueError):
        other.this.next().append(other.this)
    # Ownership flags.
    assert pointer.own() is True
    pointer.disown()
    assert pointer.own() is False
    pointer.acquire()
    assert pointer.own(False) is True and pointer.own() is False
    pointer.acquire()


def test_overloads_are_tried_objects_first_then_ints_then_strings(bindtest):
    widget = bindtest.Widget()
    other = bindtest.Widget()
    other.IntSet(4)
    assert widget.Configure("abc") == "text abc"
    assert widget.Configure(3) == "number 3"
    assert widget.Configure(True) == "number 1"
    assert widget.Configure(other) == "widget 4"
    assert widget.Configure(bindtest.Gadget()) == "widget 0"
    # None passes the object check first and then fails as a null reference.
    with pytest.raises(ValueError, match=r"invalid null reference in method 'Widget_Configure', argument 2"):
        widget.Configure(None)


@pytest.mark.parametrize("arguments", [(1.5,), (2**40,), (), ("a", "b"), (b"x",)])
def test_no_overload_matches(bindtest, arguments):
    with pytest.raises(NotImplementedError) as raised:
        bindtest.Widget().Configure(*arguments)
    assert str(raised.value) == (
        "Wrong number or type of arguments for overloaded function 'Widget_Configure'.\n"
        "  Possible C/C++ prototypes are:\n"
        "    BindTest::Widget::Configure(std::string const &)\n"
        "    BindTest::Widget::Configure(int)\n"
        f"    BindTest::Widget::Configure({W} const &)\n"
    )


def test_default_arguments_are_shorter_forms(bindtest):
    widget = bindtest.Widget()
    assert widget.Connect("host") == "host:9002/10000000000"
    assert widget.Connect("host", 1) == "host:1/10000000000"
    assert widget.Connect("host", 1, 2) == "host:1/2"
    with pytest.raises(NotImplementedError) as raised:
        widget.Connect("host", 1, 2, 3)
    assert str(raised.value).endswith(
        "    BindTest::Widget::Connect(std::string const &,int,int64_t)\n"
        "    BindTest::Widget::Connect(std::string const &,int)\n"
        "    BindTest::Widget::Connect(std::string const &)\n"
    )
    # The chosen form converts with its own messages.
    with pytest.raises(ValueError, match=r"^invalid null reference in method 'Widget_Connect', argument 2 of type "
                                         r"'std::string const &'$"):
        widget.Connect(None, 1)
    with pytest.raises(NotImplementedError):
        widget.Connect("host", 2**31)


def test_constructor_overloads(bindtest):
    native = bindtest.native
    assert bindtest.TestConfigError().getMessage() == "Domain error"
    assert bindtest.TestConfigError("x").getInfo() == "x"
    with pytest.raises(ValueError, match=r"^invalid null reference in method 'new_TestConfigError', argument 1 of "
                                         r"type 'std::string const &'$"):
        native.new_TestConfigError(None)
    with pytest.raises(NotImplementedError, match="BindTest::TestConfigError::TestConfigError\\(\\)\n"):
        native.new_TestConfigError(b"x")


def test_module_functions(bindtest):
    native = bindtest.native
    assert bindtest.Echo("\u00e9") == "\u00e9"
    assert native.Demangle("N8BindTest6WidgetE") == "BindTest::Widget"
    assert native.Demangle("not a name") == "not a name"
    with pytest.raises(TypeError, match=r"^in method 'Echo', argument 1 of type 'std::string const &'$"):
        native.Echo(1)


def test_other_entry_forms(bindtest):
    widget = bindtest.Widget()
    widget.IntSet(6)
    # A text default, a static overloaded method, an overloaded module function.
    assert widget.Greet() == "hello world" and widget.Greet("you") == "hello you"
    assert bindtest.Widget.Kind(3) == "kind 3" and bindtest.Widget.Kind("x") == "kind x"
    assert bindtest.Repeat("ab") == "abab" and bindtest.Repeat("ab", 3) == "ababab"
    # A free function bound as a method takes the object first, by reference here.
    assert widget.Summary() == "widget 6"
    with pytest.raises(TypeError, match=rf"^in method 'Widget_Summary', argument 1 of type '{W} const &'$"):
        bindtest.native.Widget_Summary(None)


def test_none_as_the_object_of_an_overloaded_method(bindtest):
    with pytest.raises(TypeError, match=rf"^in method 'Widget_Configure', argument 1 of type '{W} \*'$"):
        bindtest.native.Widget_Configure(None, 1)
    with pytest.raises(TypeError, match=rf"^in method 'Widget_Greet', argument 1 of type '{W} const \*'$"):
        bindtest.native.Widget_Greet(None)
