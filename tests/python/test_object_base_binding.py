"""Python face of the object base: AbstractObject and AbstractRefreshableResult,
and Python objects that outlive their API object."""
import gc

import pytest

OVERLOAD_ERROR = (
    "Wrong number or type of arguments for overloaded function 'AbstractObject_DescriptionGet'.\n"
    "  Possible C/C++ prototypes are:\n"
    "    API::AbstractObject::DescriptionGet(API::DescriptionFormat)\n"
    "    API::AbstractObject::DescriptionGet()\n"
)


@pytest.fixture
def root(apitest):
    """The root of the test extension's API object tree, emptied after each test."""
    root = apitest.TestObject.RootGet()
    yield root
    root.ChildrenClear()


def test_the_classes(flumen):
    assert flumen.AbstractRefreshableResult.__bases__ == (flumen.AbstractObject,)
    assert {"DescriptionGet", "Refresh"} <= set(vars(flumen.AbstractObject))
    assert flumen.AbstractRefreshableResult.__destroy__ is flumen._flumen.delete_AbstractRefreshableResult
    assert not hasattr(flumen._flumen, "new_AbstractObject")
    with pytest.raises(TypeError):
        flumen.AbstractObject()


@pytest.mark.parametrize(
    "function, arguments, type_text",
    [
        # None as the object never reaches the API.
        ("AbstractObject_Refresh", (None,), "API::AbstractObject *"),
        ("AbstractObject_DescriptionGet", (None,), "API::AbstractObject *"),
        ("AbstractObject_DescriptionGet", (None, 0), "API::AbstractObject *"),
        ("AbstractObject_Refresh", ("object",), "API::AbstractObject *"),
        ("delete_AbstractRefreshableResult", (1,), "API::AbstractRefreshableResult *"),
    ],
)
def test_argument_errors(flumen, function, arguments, type_text):
    with pytest.raises(TypeError) as raised:
        getattr(flumen._flumen, function)(*arguments)
    assert type(raised.value) is TypeError
    assert str(raised.value) == f"in method '{function}', argument 1 of type '{type_text}'"


@pytest.mark.parametrize("arguments", [("object",), (), (None, 0, 0)])
def test_description_arguments_that_fit_no_form(flumen, arguments):
    with pytest.raises(NotImplementedError) as raised:
        flumen._flumen.AbstractObject_DescriptionGet(*arguments)
    assert str(raised.value) == OVERLOAD_ERROR


def test_an_object_of_another_class_is_refused(flumen):
    with pytest.raises(TypeError) as raised:
        flumen._flumen.AbstractObject_Refresh(flumen.ConfigError())
    assert str(raised.value) == "in method 'AbstractObject_Refresh', argument 1 of type 'API::AbstractObject *'"
    assert flumen._flumen.delete_AbstractRefreshableResult(None) is None


def test_doc_strings(flumen):
    native = flumen._flumen
    description = native.AbstractObject_DescriptionGet.__doc__
    assert description.startswith("\n\nGets a textual description for the current object\n")
    assert "print(server.DescriptionGet())" in description
    assert native.AbstractObject_Refresh.__doc__.startswith("\n\nRetrieves the latest data from the server.\n\n")
    assert native.delete_AbstractRefreshableResult.__doc__ is None


def test_description_refreshes_and_prints_the_subtree(root):
    child = root.ChildAdd("child")
    grandchild = child.ChildAdd("grandchild")
    text = child.DescriptionGet()
    # Bytes that are not UTF-8 come back as lone surrogates.
    assert text == (
        "child: {\n  Text: caf\u00e9 \udcff\n  grandchild: {\n    Text: caf\u00e9 \udcff\n  }\n}\n"
    )
    assert child.RefreshCountGet() == grandchild.RefreshCountGet() == 1
    # Every format gives the same text; only the form without one is the default.
    assert child.DescriptionGet(0) == child.DescriptionGet(7) == child.DescriptionGet(True) == text
    assert grandchild.RefreshCountGet() == 4


@pytest.mark.parametrize("arguments", [("plain",), (2**40,), (1.0,), (None,), (0, 0)])
def test_description_refuses_other_arguments(root, arguments):
    child = root.ChildAdd("child")
    with pytest.raises(NotImplementedError) as raised:
        child.DescriptionGet(*arguments)
    assert str(raised.value) == OVERLOAD_ERROR
    assert child.RefreshCountGet() == 0


def test_refresh_walks_the_subtree(root):
    child = root.ChildAdd("child")
    grandchild = child.ChildAdd("grandchild")
    result = child.ResultAdd("result")
    assert child.Refresh() is None
    assert (child.RefreshCountGet(), grandchild.RefreshCountGet()) == (1, 1)
    # Derived objects are taken where the base class is expected.
    result.Refresh()
    root.Refresh()
    assert (child.RefreshCountGet(), grandchild.RefreshCountGet()) == (2, 2)


def test_an_error_during_refresh_raises_its_class(apitest, root):
    child = root.ChildAdd("child")
    grandchild = child.ChildAdd("grandchild")
    grandchild.RefreshFailureSet("CounterUnavailable")
    with pytest.raises(apitest.DomainError) as raised:
        child.Refresh()
    assert type(raised.value) is apitest.DomainError
    assert raised.value.getMessage() == "The counter refresh is unavailable"
    grandchild.RefreshFailureSet("ResponseTimeout")
    with pytest.raises(apitest.ResponseTimeout):
        child.DescriptionGet()


def test_python_objects_of_a_destroyed_api_object_are_dead(apitest, root):
    child = root.ChildAdd("child")
    grandchild = child.ChildAdd("grandchild")
    as_base = root.ChildGet(0)
    assert type(as_base) is apitest.AbstractObject and as_base.this == child.this
    assert as_base.DescriptionGet() == child.DescriptionGet()

    root.ChildRemove(child)  # destroys the child and its subtree
    for stale, cls in ((child, "TestObject"), (as_base, "AbstractObject"), (grandchild, "TestObject")):
        message = f"^the {cls} object has been destroyed$"
        with pytest.raises(ReferenceError, match=message):
            stale.Refresh()
        with pytest.raises(ReferenceError, match=message):
            stale.DescriptionGet()
        with pytest.raises(ReferenceError, match=message):
            stale.DescriptionGet(0)
    # As an argument, too: nothing reaches the API.
    with pytest.raises(ReferenceError):
        root.ChildRemove(child)
    assert root.ChildCount() == 0
    del child, grandchild, as_base
    gc.collect()


def test_a_result_is_never_deleted_from_python(apitest, root):
    native = apitest.native
    result = root.ResultAdd("result")
    assert type(result) is apitest.AbstractRefreshableResult
    # Borrowed from the tree: refused, and nothing is destroyed.
    with pytest.raises(ValueError, match="not owned by Python"):
        native.delete_AbstractRefreshableResult(result)
    assert root.ChildCount() == 1
    result.Refresh()
    root.ChildRemove(result)
    with pytest.raises(ReferenceError, match="^the AbstractRefreshableResult object has been destroyed$"):
        result.Refresh()
    assert native.delete_AbstractRefreshableResult(result) is None


def test_api_objects_outlive_their_python_objects(root):
    child = root.ChildAdd("child")
    child.Refresh()
    del child
    gc.collect()
    fresh = root.ChildGet(0)
    assert fresh.DescriptionGet().startswith("child: {")
    del fresh
    gc.collect()
    root.ChildrenClear()  # the API object dies with no Python object left
    again = root.ChildAdd("again")
    assert again.RefreshCountGet() == 0
