"""ContainerIterator: bounded iteration with StopIteration at both ends,
unbounded walking forward and backward, iterator arithmetic and comparison,
and the rules that keep iterators inside their container's storage: an
iterator over a container that changed or was deleted raises instead of
reading, and erase/insert refuse iterators of other containers."""
import gc

import pytest

from test_containers_support import containertest  # noqa: F401  (fixture)

STALE = "the container was changed after the iterator was made"


@pytest.fixture
def shorts(containertest):
    return containertest.ShortList([1, 2, 3])


def test_iteration_of_every_kind(flumen, containertest):
    assert list(flumen.Int64List([1, -2])) == [1, -2]
    assert list(flumen.Buffer(b"ab")) == [97, 98]
    assert [text for text in flumen.StringList(["x", "y"])] == ["x", "y"]
    assert list(flumen.AbstractObjectList(2)) == [None, None]
    options = flumen.Int64StringMap({2: "b", 1: "a"})
    assert list(options) == [1, 2]
    assert list(options.iterator()) == [(1, "a"), (2, "b")]
    assert list(options.value_iterator()) == ["a", "b"]
    assert list(containertest.ShortList([])) == []


def test_a_bounded_iterator_stops_at_both_ends(flumen):
    it = flumen.Int64List([1, 2, 3]).iterator()
    assert it.value() == 1
    assert [it.next(), next(it), it.__next__()] == [1, 2, 3]
    for read in (it.next, it.value, it.__next__):
        with pytest.raises(StopIteration):
            read()
    assert it.previous() == 3
    assert it.previous() == 2
    assert it.previous() == 1
    with pytest.raises(StopIteration):
        it.previous()
    assert it.value() == 1  # it stays at the first element
    # A step past either end raises; the steps before it stay taken.
    with pytest.raises(StopIteration):
        it.incr(10)
    with pytest.raises(StopIteration):
        it.value()
    it.decr(2)
    assert it.value() == 2
    with pytest.raises(StopIteration):
        it.advance(-5)
    assert it.value() == 1
    assert it.advance(2).value() == 3
    with pytest.raises(StopIteration):
        it.incr(2 ** 64 - 1)


def test_iterating_an_empty_container_stops_at_once(flumen, containertest):
    for empty in (flumen.Int64List(), flumen.StringList(), flumen.Int64StringMap(), containertest.ItemList()):
        it = iter(empty)
        for _ in range(2):
            with pytest.raises(StopIteration):
                next(it)
        with pytest.raises(StopIteration):
            it.previous()
    shorts = containertest.ShortList()
    assert shorts.begin() == shorts.end() and shorts.rbegin() == shorts.rend()
    for walker in (shorts.begin(), shorts.end(), shorts.rbegin(), shorts.rend()):
        with pytest.raises(StopIteration):
            walker.value()


@pytest.mark.parametrize(
    "change",
    [
        lambda l: l.append(4),
        lambda l: l.__setitem__(0, 9),
        lambda l: l.__delitem__(0),
        lambda l: l.__setitem__(slice(0, 1), [7, 8]),
        lambda l: l.__delitem__(slice(None, None, 2)),
        lambda l: l.__delslice__(0, 1),
        lambda l: l.clear(),
        lambda l: l.pop(),
        lambda l: l.pop_back(),
        lambda l: l.resize(10),
        lambda l: l.reserve(100),
        lambda l: l.assign(2, 5),
        lambda l: l.swap(type(l)([5])),
        lambda l: l.insert(l.begin(), 0),
        lambda l: l.erase(l.begin()),
    ],
)
def test_an_iterator_over_a_changed_container_raises(shorts, change):
    iterators = [shorts.iterator(), shorts.begin(), shorts.rbegin()]
    change(shorts)
    for it in iterators:
        for use in (it.value, it.next, it.incr, lambda: it.advance(0), it.copy().value):
            with pytest.raises(RuntimeError, match=STALE):
                use()


def test_failed_changes_and_reads_leave_iterators_valid(shorts):
    it = shorts.iterator()
    for failing in (lambda: shorts[5], lambda: shorts.__setitem__(5, 1), lambda: shorts.__delitem__(-9),
                    lambda: shorts.__setitem__(slice(None, None, 2), [1]), lambda: shorts.erase(shorts.end()),
                    lambda: shorts.append(2 ** 20)):
        with pytest.raises(Exception):
            failing()
    assert list(it) == [1, 2, 3]


def test_operations_that_may_change_a_list_argument_end_its_iterators(containertest):
    store = containertest.Store()
    values = containertest.Int64List([1])
    it = values.iterator()
    store.Int64sSet(values)  # a constant reference
    store.Int64sCount(containertest.Int64List())
    assert it.value() == 1
    store.Int64sAppendTo(values, 2)  # a reference it may change
    assert list(values) == [1, 2]
    with pytest.raises(RuntimeError, match=STALE):
        it.value()


def test_an_iterator_keeps_its_container_alive_until_deleted(flumen):
    it = flumen.Int64List([5, 6]).iterator()
    gc.collect()
    assert list(it) == [5, 6]
    values = flumen.Int64List([5, 6])
    it = values.iterator()
    flumen._flumen.delete_Int64List(values)
    with pytest.raises(ReferenceError, match="the Int64List object has been destroyed"):
        it.value()


def test_unbounded_iterators_walk_both_ways(shorts):
    forward = shorts.begin()
    assert [forward.next(), forward.next(), forward.next()] == [1, 2, 3]
    assert forward == shorts.end()
    with pytest.raises(StopIteration):
        forward.value()
    backward = shorts.rbegin()
    assert [backward.next() for _ in range(3)] == [3, 2, 1]
    assert backward == shorts.rend()
    # Positions outside the list are only numbers until they are read.
    far = shorts.end().incr(1000)
    with pytest.raises(StopIteration):
        far.value()
    assert far.decr(1001).value() == 3
    assert (shorts.begin() + 2).value() == 3
    assert (shorts.end() - 3).value() == 1
    assert shorts.end() - shorts.begin() == 3
    assert shorts.begin().distance(shorts.end()) == 3
    assert shorts.rend() - shorts.rbegin() == 3
    with pytest.raises(OverflowError):
        shorts.begin().decr(2 ** 64 - 1)


def test_arithmetic_and_ownership_of_results(containertest, shorts):
    it = shorts.begin()
    moved = it.incr()
    assert moved.this == it.this and not moved.this.own()  # the same native iterator, not owned
    assert moved.value() == 2
    copy = it.copy()
    assert copy.this.own() and copy == it
    copy.incr()
    assert copy != it and it.value() == 2
    before = it
    it += 1
    assert it.value() == 3
    assert it.this.own() and not before.this.own()  # `+=` hands the ownership on
    # Objects that do not own an iterator keep its owner alive ...
    assert shorts.end().decr(3).value() == 1
    del it
    gc.collect()
    assert before.value() == moved.value() == 3
    # ... and die with it when it is deleted explicitly.
    owner = before.this.next()
    containertest.native.delete_ContainerIterator(owner)
    for gone in (before, moved):
        with pytest.raises(ReferenceError, match="the ContainerIterator object has been destroyed"):
            gone.value()
    containertest.native.delete_ContainerIterator(owner)  # twice is harmless
    with pytest.raises(ValueError, match="not owned by Python"):
        containertest.native.delete_ContainerIterator(shorts.begin().incr())
    it = shorts.end()
    it -= 3
    assert it.value() == 1
    with pytest.raises(TypeError):
        it - "x"  # neither an iterator nor an int: NotImplemented, so Python raises
    with pytest.raises(OverflowError, match="argument 2 of type 'ptrdiff_t'"):
        it - 2 ** 63


def test_iterators_of_other_kinds_do_not_compare(flumen, shorts):
    numbers = flumen.Int64List([1]).iterator()
    texts = flumen.StringList(["a"]).iterator()
    with pytest.raises(RuntimeError) as raised:
        numbers == texts
    (argument,) = raised.value.args
    assert repr(argument).startswith("<PointerObject of type 'std::invalid_argument *'")
    assert argument.own()
    with pytest.raises(RuntimeError):
        shorts.begin().distance(shorts.rbegin())  # forward and backward
    with pytest.raises(RuntimeError):
        shorts.begin() - shorts.rend()
    assert shorts.iterator() == shorts.begin()  # bounded and unbounded forward ones mix
    with pytest.raises(TypeError, match="argument 2 of type 'ContainerIterator const &'"):
        shorts.begin() == 1


def test_erase_and_insert_take_iterators_of_their_own_list_only(containertest, shorts):
    end = shorts.insert(shorts.end(), 4)
    assert end.value() == 4 and list(shorts) == [1, 2, 3, 4]
    assert shorts.erase(shorts.begin()).value() == 2
    assert shorts.insert(shorts.begin(), 2, 9) is None
    assert list(shorts) == [9, 9, 2, 3, 4]
    at = shorts.erase(shorts.begin() + 1, shorts.end() - 1)
    assert at.value() == 4 and list(shorts) == [9, 4]
    other = containertest.ShortList([1])
    with pytest.raises(ValueError, match="the iterator belongs to another container"):
        shorts.erase(other.begin())
    with pytest.raises(IndexError, match="iterator out of range"):
        shorts.erase(shorts.end())
    with pytest.raises(IndexError, match="iterator out of range"):
        shorts.insert(shorts.end() + 1, 0)
    with pytest.raises(ValueError, match="do not form a range"):
        shorts.erase(shorts.end(), shorts.begin())
    stale = shorts.begin()
    shorts.append(5)
    with pytest.raises(RuntimeError, match=STALE):
        shorts.erase(stale)
    # Iterators of another type or direction match no form.
    for foreign in (containertest.Int64List([1]).iterator(), shorts.rbegin(), 0):
        with pytest.raises(NotImplementedError, match="'ShortList_erase'"):
            shorts.erase(foreign)
    assert list(shorts) == [9, 4, 5]


def test_front_back_and_pops_on_empty_lists(containertest):
    for empty in (containertest.ShortList(), containertest.ItemList()):
        with pytest.raises(IndexError, match="^pop from empty container$"):
            empty.pop()
        with pytest.raises(IndexError, match="^pop from empty container$"):
            empty.pop_back()
        for read in (empty.front, empty.back):
            with pytest.raises(IndexError, match="the container is empty"):
                read()
    shorts = containertest.ShortList([1, 2, 3])
    assert (shorts.front(), shorts.back(), shorts.pop()) == (1, 3, 3)
    assert shorts.pop_back() is None and list(shorts) == [1]
    assert not shorts.empty() and shorts.size() == 1 and shorts.capacity() >= 1
    assert repr(shorts.get_allocator()).startswith("<PointerObject of type 'std::vector< short >::allocator_type *'")
