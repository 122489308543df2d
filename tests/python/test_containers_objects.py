"""Object lists (AbstractObjectList, AbstractRefreshableResultList and the
scheme every object list shares), containers as arguments and results of
operations, and who owns what: a list returned by an operation is a copy,
freeing a list frees no API object, a container view dies with its owner,
and an element whose API object died never reaches the API."""
import gc

import pytest

from test_containers_support import containertest  # noqa: F401  (fixture)

OBJECTS = "std::vector< API::AbstractObject * >"
DEAD = "the AbstractObject object has been destroyed"


@pytest.fixture
def tree(containertest):
    tree = containertest.Tree.InstanceGet()
    yield tree
    tree.Clear()


@pytest.fixture
def items(tree):
    return [tree.ItemAdd(name) for name in ("a", "b", "c")]


def names(containertest, elements):
    return [None if element is None else containertest.NameOf(element) for element in elements]


def test_a_list_of_objects_as_a_sequence(containertest, items):
    objects = containertest.AbstractObjectList()
    assert not objects and len(objects) == 0
    objects.append(items[0])
    assert objects and len(objects) == 1 and objects.size() == 1
    objects = containertest.AbstractObjectList(items)
    assert names(containertest, objects) == ["a", "b", "c"]
    assert containertest.NameOf(objects[-1]) == "c"
    for index in (3, -4):
        with pytest.raises(IndexError, match="^index out of range$"):
            objects[index]
    assert list(objects[5:]) == []
    assert names(containertest, objects[1:100]) == ["b", "c"]
    assert names(containertest, objects[::-1]) == ["c", "b", "a"]
    assert type(objects[1:]) is containertest.AbstractObjectList
    objects[0:1] = [items[1], items[2]]
    assert names(containertest, objects) == ["b", "c", "b", "c"]
    objects = containertest.AbstractObjectList(items)
    objects[::2] = [items[1], items[1]]
    assert names(containertest, objects) == ["b", "b", "b"]
    with pytest.raises(ValueError, match="^attempt to assign sequence of size 3 to extended slice of size 2$"):
        objects[::2] = items
    objects[1] = None
    assert objects[1] is None
    assert list(containertest.AbstractObjectList(3)) == [None, None, None]
    assert all(element is None for element in containertest.AbstractObjectList(2, None))


def test_elements_come_back_as_the_element_class(containertest, tree, items):
    outcome = tree.OutcomeAdd("result")
    objects = containertest.AbstractObjectList([items[0], outcome])
    assert [type(element) for element in objects] == [containertest.AbstractObject] * 2
    assert not hasattr(objects[0], "NameGet") and hasattr(objects[0], "DescriptionGet")
    first, again = objects[0], objects[0]
    assert first is not again and first.this == again.this  # two reads, two Python objects
    results = containertest.AbstractRefreshableResultList([outcome, None])
    assert [type(element) for element in results] == [containertest.AbstractRefreshableResult, type(None)]
    assert results[0].this == outcome.this


def test_error_texts_name_the_element_class(containertest, items):
    with pytest.raises(TypeError) as raised:
        containertest.native.AbstractObjectList_append(containertest.Int64List(), items[0])
    assert str(raised.value) == f"in method 'AbstractObjectList_append', argument 1 of type '{OBJECTS} *'"
    with pytest.raises(TypeError) as raised:
        containertest.native.AbstractObjectList_size(None)
    assert str(raised.value) == f"in method 'AbstractObjectList_size', argument 1 of type '{OBJECTS} const *'"
    with pytest.raises(TypeError) as raised:
        containertest.AbstractObjectList().append(1)
    assert str(raised.value) == f"in method 'AbstractObjectList_append', argument 2 of type '{OBJECTS}::value_type'"
    with pytest.raises(NotImplementedError) as raised:
        containertest.AbstractObjectList()["x"]
    assert str(raised.value).endswith(
        f"    {OBJECTS}::__getitem__(PySliceObject *)\n    {OBJECTS}::__getitem__({OBJECTS}::difference_type)\n"
    )
    with pytest.raises(ValueError, match="^invalid null reference in method 'AbstractObjectList___setslice__', argument 4"):
        containertest.AbstractObjectList().__setslice__(0, 0, None)


def test_size_doc_strings(containertest):
    assert containertest.AbstractObjectList.size.__doc__.endswith(
        "        print('list only has a single item')\n\n:meta private:\n\n\n"
    )
    assert containertest.ItemList.size.__doc__.endswith("        print('list only has a single item')\n\n\n")
    assert containertest.AbstractObjectList.__len__.__doc__ is None


def test_an_element_whose_object_died_is_never_used(containertest, tree, items):
    objects = containertest.AbstractObjectList(items)
    full = containertest.ItemList(items)
    tree.Remove(items[1])
    assert len(objects) == 3  # the list itself still works
    with pytest.raises(ReferenceError, match=f"^{DEAD}$"):
        objects[1]
    with pytest.raises(ReferenceError, match=DEAD):
        list(objects)
    with pytest.raises(ReferenceError, match="the Item object has been destroyed"):
        full[1]
    full.pop_back()  # removes c, which is alive
    with pytest.raises(ReferenceError, match="the Item object has been destroyed"):
        full.pop()
    assert len(full) == 2  # a pop that fails leaves the list as it was
    # An operation never receives a list with a dead element.
    calls = tree.Calls()
    with pytest.raises(ReferenceError, match=DEAD):
        tree.Names(objects)
    with pytest.raises(ReferenceError):
        tree.ObjectsCollect(objects)
    assert tree.Calls() == calls
    # A dead object is not taken into a list either.
    for store in (lambda: objects.append(items[1]), lambda: objects.__setitem__(0, items[1]),
                  lambda: containertest.AbstractObjectList([items[0], items[1]])):
        with pytest.raises(ReferenceError):
            store()
    del objects[1]
    assert tree.Names(objects) == "a,c"


# Every way of reading an element out of a list, or of handing a list on.
READS = [
    ("index", lambda t, l: l[1]),
    ("iteration", lambda t, l: list(l)),
    ("slice", lambda t, l: l[1:2][0]),
    ("copy", lambda t, l: type(l)(l)[1]),
    ("operation", lambda t, l: t.Names(l)),
]


def test_an_object_in_the_place_of_a_dead_element_is_not_that_element(containertest, tree, items):
    """A new object that the allocator puts at a dead element's address does
    not bring the element back: lists made by Python and lists returned by an
    operation remember which object they were given."""
    made = containertest.ItemList(items)
    generic = containertest.AbstractObjectList(items)
    returned = tree.ObjectsGet()
    address = int(items[1].this)
    successor = tree.Replace(items[1], "successor")
    assert int(successor.this) == address  # the same place, another object
    calls = tree.Calls()
    for objects in (made, generic, returned):
        for name, read in READS:
            if name == "operation" and objects is made:
                continue  # Names takes a list of the base class
            with pytest.raises(ReferenceError, match="object has been destroyed"):
                read(tree, objects)
        assert containertest.NameOf(objects[0]) == "a" and len(objects) == 3  # the rest still works
    assert tree.Calls() == calls
    with pytest.raises(ReferenceError):
        items[1].DescriptionGet()
    # What is put into a list or returned from now on is the successor.
    assert names(containertest, tree.ObjectsGet()) == ["a", "successor", "c"]
    assert names(containertest, containertest.AbstractObjectList([successor])) == ["successor"]
    made[1] = successor
    assert containertest.NameOf(made[1]) == "successor"


def test_results_refresh_takes_a_result_list_only(containertest, tree):
    outcomes = [tree.OutcomeAdd(f"r{i}") for i in range(3)]
    results = containertest.AbstractRefreshableResultList(outcomes)
    assert tree.ResultsRefresh(results) == 3
    results.append(None)
    assert tree.ResultsRefresh(results) == 3  # null entries are handed on as they are
    with pytest.raises(TypeError) as raised:
        tree.ResultsRefresh(outcomes)
    assert str(raised.value) == (
        "in method 'Tree_ResultsRefresh', argument 2 of type 'std::vector< API::AbstractRefreshableResult * > const &'"
    )
    with pytest.raises(ValueError, match="^invalid null reference in method 'Tree_ResultsRefresh', argument 2"):
        tree.ResultsRefresh(None)
    with pytest.raises(TypeError):
        tree.ResultsRefresh(containertest.AbstractObjectList())  # another list type
    tree.Remove(outcomes[0])
    calls = tree.Calls()
    with pytest.raises(ReferenceError, match="the AbstractRefreshableResult object has been destroyed"):
        tree.ResultsRefresh(results)
    assert tree.Calls() == calls


def test_lists_returned_by_operations_are_copies(containertest, tree, items):
    first = tree.ObjectsGet()
    assert type(first) is containertest.AbstractObjectList and first.this.own()
    second = tree.ObjectsGet()
    del first[0]
    assert len(first) == 2 and len(second) == 3 and len(tree.ObjectsGet()) == 3
    store = containertest.Store()
    values = store.Int64sGet()
    values.__setitem__(0, 99)
    assert list(store.Int64sGet()) == [1, 2, 3]
    collected = containertest.AbstractObjectList()
    tree.ObjectsCollect(collected)  # an operation may fill a list given by reference
    assert names(containertest, collected) == ["a", "b", "c"]


def test_freeing_a_list_frees_no_api_object(containertest, tree, items):
    live = containertest.LiveInstances()
    objects = containertest.AbstractObjectList(items)
    copy = tree.ObjectsGet()
    del objects, copy
    gc.collect()
    explicit = containertest.ItemList(items)
    containertest.native.delete_ItemList(explicit)
    containertest.native.delete_ItemList(explicit)  # twice is harmless
    with pytest.raises(ReferenceError, match="the ItemList object has been destroyed"):
        len(explicit)
    assert containertest.LiveInstances() == live and tree.Count() == 3
    assert names(containertest, items) == ["a", "b", "c"]


@pytest.mark.parametrize(
    "call, error, text",
    [
        (lambda s, t: s.Int64sSet([1, 2]), TypeError, "in method 'Store_Int64sSet', argument 2 of type 'std::vector< int64 > const &'"),
        (lambda s, t: s.Int64sSet((1, 2)), TypeError, "in method 'Store_Int64sSet', argument 2 of type 'std::vector< int64 > const &'"),
        (lambda s, t: s.Int64sSet(t.IntegerList([1])), TypeError, "in method 'Store_Int64sSet', argument 2 of type 'std::vector< int64 > const &'"),
        (lambda s, t: s.Int64sSet(None), ValueError, "invalid null reference in method 'Store_Int64sSet', argument 2 of type 'std::vector< int64 > const &'"),
        (lambda s, t: s.Int64sByValue(None), ValueError, "invalid null reference in method 'Store_Int64sByValue', argument 2 of type 'std::vector< int64 >'"),
        (lambda s, t: s.Int64sAppendTo(None, 1), ValueError, "invalid null reference in method 'Store_Int64sAppendTo', argument 2 of type 'std::vector< int64 > &'"),
        (lambda s, t: s.Int64sCount([1]), TypeError, "in method 'Store_Int64sCount', argument 2 of type 'std::vector< int64 > const *'"),
        (lambda s, t: s.TextsHex(["a"]), TypeError, "in method 'Store_TextsHex', argument 2 of type 'std::vector< std::string > const &'"),
    ],
)
def test_container_arguments_take_container_objects_only(containertest, call, error, text):
    store = containertest.Store()
    with pytest.raises(error) as raised:
        call(store, containertest)
    assert str(raised.value) == text


def test_container_arguments_by_value_reference_and_pointer(containertest):
    store = containertest.Store()
    values = containertest.Int64List([4, 5])
    store.Int64sSet(values)
    assert list(store.Int64sGet()) == [4, 5]
    assert store.Int64sCount(None) == 0 and store.Int64sCount(values) == 2
    assert store.Int64sByValue(values) == 2
    store.Int64sAppendTo(values, 6)
    assert list(values) == [4, 5, 6]


def test_a_buffer_view_changes_its_frame_and_dies_with_it(containertest, tree):
    frame = containertest.Frame(containertest.Buffer([1, 2, 3]))  # made for Python, which owns it
    view = frame.BufferGet()
    assert type(view) is containertest.Buffer and not view.this.own()
    view[0] = 9
    view[3:] = [4, 5]
    assert frame.SizeGet() == 5 and list(frame.BufferGet()) == [9, 2, 3, 4, 5]
    with pytest.raises(ValueError, match="not owned by Python"):
        containertest.native.delete_Buffer(view)
    assert list(view[:1]) == [9]
    walker = view.iterator()
    del frame
    gc.collect()
    for use in (lambda: len(view), lambda: view[0], walker.value):
        with pytest.raises(ReferenceError, match="the Buffer object has been destroyed"):
            use()
    owned = tree.FrameAdd(containertest.Buffer(b"xy"))  # owned by the API tree
    view = owned.BufferGet()
    assert bytes(list(view)) == b"xy"
    tree.Remove(owned)
    with pytest.raises(ReferenceError):
        view[0] = 1
