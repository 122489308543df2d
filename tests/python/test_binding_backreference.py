"""Python objects of a native object that dies while Python still holds them
become dead: any later use raises ReferenceError instead of reaching freed memory."""
import gc
import operator

import pytest

from simserver import HOST, shared_simserver, _module_simserver, sim  # noqa: F401  (fixtures)
from test_containers_support import containertest  # noqa: F401  (fixture)


@pytest.fixture
def tree(bindtest):
    return bindtest.Tree.InstanceGet()


def test_objects_of_a_destroyed_node_are_dead(bindtest, tree):
    node = tree.NodeAdd("first")
    again = tree.NodeGet("first")
    assert node.NameGet() == again.NameGet() == "first"
    assert tree.PythonObjectsOf("first")
    tree.NodeRemove(node)
    for stale in (node, again):
        with pytest.raises(ReferenceError, match=r"^the Node object has been destroyed$"):
            stale.NameGet()
        assert repr(stale.this).endswith("(destroyed)>")
        assert int(stale.this) == 0
    # As an argument, too; nothing reaches the tree.
    count = tree.NodeCount()
    with pytest.raises(ReferenceError):
        tree.NodeRemove(node)
    assert tree.NodeCount() == count
    # A dead object can still be dropped.
    del node, again
    gc.collect()


def test_subclasses_inherit_the_back_reference(bindtest, tree):
    leaf = tree.LeafAdd("leaf")
    as_node = tree.NodeGet("leaf")
    assert type(leaf) is bindtest.Leaf and type(as_node) is bindtest.Node
    assert leaf.NameGet() == "leaf"  # a base method, through an adjusted address
    tree.NodeRemove(as_node)
    with pytest.raises(ReferenceError, match="the Leaf object has been destroyed"):
        leaf.NameGet()
    with pytest.raises(ReferenceError, match="the Node object has been destroyed"):
        as_node.NameGet()


def test_python_objects_leave_the_back_reference_when_freed(tree):
    node = tree.NodeAdd("second")
    again = tree.NodeGet("second")
    pointer = again.this
    del node, again
    gc.collect()
    assert tree.PythonObjectsOf("second")  # the bare pointer object still refers to it
    del pointer
    gc.collect()
    assert not tree.PythonObjectsOf("second")
    # The node dies with no Python object left; a new one works and dies in turn.
    fresh = tree.NodeGet("second")
    tree.NodeRemove(fresh)
    with pytest.raises(ReferenceError):
        fresh.NameGet()


def test_objects_without_back_reference_are_not_affected(bindtest, tree):
    node = tree.NodeAdd("third")
    widget = bindtest.Widget()
    tree.NodeRemove(node)
    assert widget.Self().IntGet() == 0


def test_an_object_is_dead_once_another_takes_its_place(bindtest):
    """A type that tells which object lives at an address: its Python objects
    stand for the object they were made for, never for a successor at the
    same address, even with no back reference to mark them dead."""
    desk = bindtest.Desk.InstanceGet()
    ticket = desk.Issue("first")
    address = int(ticket.this)
    successor = desk.Replace(ticket, "second")
    assert int(successor.this) == address
    for use in (ticket.NameGet, lambda: desk.Replace(ticket, "third")):
        with pytest.raises(ReferenceError, match=r"^the Ticket object has been destroyed$"):
            use()
    assert repr(ticket.this).endswith("(destroyed)>")
    assert successor.NameGet() == "second"


# Python code that an entry runs while it converts its arguments (a property
# `this`, a slice bound's __index__, the length of a sequence) may destroy an
# object argument that was converted before it. The entry then refuses to
# run on it, whatever took its place.


class Converted:
    """An argument whose `this` is a property: its `at`-th reading (an
    overloaded entry's check reads it first) runs `hook`, whose result, if
    any, becomes the target; every reading gives the target's pointer object."""

    def __init__(self, target, hook, at=1):
        self.target, self.hook, self.at, self.readings = target, hook, at, 0

    @property
    def this(self):
        self.readings += 1
        if self.readings == self.at:
            self.target = self.hook() or self.target
        return self.target.this


class Bound:
    """A slice bound whose __index__ runs `hook`."""

    def __init__(self, hook):
        self.hook = hook

    def __index__(self):
        self.hook()
        return 1


class Sequence:
    """A sequence of `items` whose length, read for the `at`-th time, runs `hook` first."""

    def __init__(self, items, hook, at):
        self.items, self.hook, self.at, self.readings = items, hook, at, 0

    def __len__(self):
        self.readings += 1
        if self.readings == self.at:
            self.hook()
        return len(self.items)

    def __getitem__(self, index):
        return self.items[index]


def destroy(proxy):
    type(proxy).__destroy__(proxy)


def widget_deleted(bindtest, containertest):
    widget, other = bindtest.Widget(), bindtest.Widget()
    return "Widget", lambda: widget.Compare(Converted(other, lambda: destroy(widget)))


def widget_deleted_in_an_overloaded_entry(bindtest, containertest):
    widget, other = bindtest.Widget(), bindtest.Widget()
    return "Widget", lambda: widget.Configure(Converted(other, lambda: destroy(widget), at=2))


def ticket_replaced_at_its_address(bindtest, containertest):
    desk = bindtest.Desk.InstanceGet()
    ticket, other = desk.Issue("same"), desk.Issue("same")
    return "Ticket", lambda: ticket.SameName(Converted(other, lambda: desk.Replace(ticket, "same")))


def list_deleted_by_a_slice_bound(bindtest, containertest):
    shorts = containertest.ShortList([1, 2, 3])
    return "ShortList", lambda: shorts[Bound(lambda: destroy(shorts)):]


def list_deleted_while_a_sequence_is_read(bindtest, containertest):
    shorts = containertest.ShortList([1, 2, 3])
    return "ShortList", lambda: operator.setitem(shorts, slice(0, 1), Sequence([7], lambda: destroy(shorts), at=2))


def object_list_deleted_by_a_slice_bound(bindtest, containertest):
    items = containertest.ItemList([containertest.Tree.InstanceGet().ItemAdd("a")])
    return "ItemList", lambda: operator.delitem(items, slice(Bound(lambda: destroy(items)), None))


def object_list_deleted_while_a_sequence_is_read(bindtest, containertest):
    items = containertest.ItemList()
    item = containertest.Tree.InstanceGet().ItemAdd("a")
    return "ItemList", lambda: operator.setitem(items, slice(0, 0), Sequence([item], lambda: destroy(items), at=2))


def position_deleted_while_an_element_converts(bindtest, containertest):
    item = containertest.Tree.InstanceGet().ItemAdd("a")
    items = containertest.ItemList([item])
    position = items.begin()
    return "ContainerIterator", lambda: items.insert(position, Converted(item, lambda: destroy(position), at=2))


@pytest.mark.parametrize("case", [
    widget_deleted,
    widget_deleted_in_an_overloaded_entry,
    ticket_replaced_at_its_address,
    list_deleted_by_a_slice_bound,
    list_deleted_while_a_sequence_is_read,
    object_list_deleted_by_a_slice_bound,
    object_list_deleted_while_a_sequence_is_read,
    position_deleted_while_an_element_converts,
], ids=lambda case: case.__name__)
def test_an_object_destroyed_while_later_arguments_convert_is_refused(bindtest, containertest, case):
    try:
        name, call = case(bindtest, containertest)
        with pytest.raises(ReferenceError, match=f"^the {name} object has been destroyed$"):
            call()
    finally:
        containertest.Tree.InstanceGet().Clear()


def test_a_port_destroyed_and_made_again_while_its_stream_converts_is_refused(fm, sim):
    server = fm.ServerAdd(HOST, sim.port)
    port = server.PortCreate("trunk-1-1")
    port.TxStreamAdd()
    successors = []

    def make_the_port_again():
        server.PortDestroy(port)
        successors.append(server.PortCreate("trunk-1-1"))  # the allocator may give it the old port's address
        return successors[0].TxStreamAdd()

    with pytest.raises(ReferenceError, match="^the FlumenPort object has been destroyed$"):
        port.TxStreamRemove(Converted(None, make_the_port_again))
    assert len(successors[0].TxStreamGet()) == 1


def test_nested_calls_from_a_conversion_still_work(bindtest):
    widget, other = bindtest.Widget(), bindtest.Widget()
    other.IntSet(3)
    assert widget.Compare(Converted(other, lambda: widget.IntSet(3))) == "same"
