"""Python objects of a native object that dies while Python still holds them
become dead: any later use raises ReferenceError instead of reaching freed memory."""
import gc

import pytest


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
