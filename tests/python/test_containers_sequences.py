"""The list types as Python sequences, with Python's own list as the oracle:
the same indexes, slices, assignments and deletions give the same contents
and the same error classes; then the texts and rules of the list entries
where they differ from Python's list."""
import itertools

import pytest

BASE = [10, 20, 30, 40, 50]

INDEXES = [0, 4, -1, -5, 5, -6, 100, -100, True]

SLICES = [
    slice(None),
    slice(1, 3),
    slice(-2, None),
    slice(None, -2),
    slice(3, 1),
    slice(5, None),
    slice(10, None),
    slice(-10, None),
    slice(-10, 2),
    slice(2, 2),
    slice(None, None, 2),
    slice(None, None, 3),
    slice(1, -1, 100),
    slice(None, None, -1),
    slice(10, None, -1),
    slice(None, None, -2),
    slice(4, 1, -1),
    slice(-1, -10, -2),
    slice(-100, 100, -1),
    slice(1, 4, 2),
    slice(None, None, 0),
    slice(2 ** 70, None),
    slice(-(2 ** 70), 2 ** 70, 2 ** 70),
    slice("a", None),
]

KEYS = INDEXES + SLICES


def outcome(action):
    try:
        return ("ok", action())
    except Exception as error:  # the class is what the oracle compares
        return ("error", type(error))


def as_list(value):
    return list(value) if not isinstance(value, int) else value


@pytest.fixture(params=["Int64List", "IntegerList", "Buffer"])
def make(request, flumen):
    """A function that makes a list of the type from Python values."""
    return getattr(flumen, request.param)


@pytest.mark.parametrize("key", KEYS, ids=repr)
def test_reading_matches_python_lists(make, key):
    native = make(BASE)
    expected = outcome(lambda: BASE[key])
    got = outcome(lambda: native[key])
    if got[0] == "ok" and not isinstance(got[1], int):
        assert type(got[1]) is type(native)
        got = ("ok", list(got[1]))
    assert got == expected


SOURCES = [[], [1], [1, 2], [1, 2, 3], [1, 2, 3, 4, 5, 6, 7]]


@pytest.mark.parametrize(
    "key, values",
    [(key, 7) for key in INDEXES] + list(itertools.product(SLICES, SOURCES)),
    ids=repr,
)
def test_assignment_matches_python_lists(make, key, values):
    native = make(BASE)
    expected = list(BASE)
    want = outcome(lambda: expected.__setitem__(key, values))
    got = outcome(lambda: native.__setitem__(key, values))
    assert got[0] == want[0] and (got[0] == "ok" or got[1] is want[1])
    assert list(native) == expected  # a failure changes nothing


@pytest.mark.parametrize("key", KEYS, ids=repr)
def test_deletion_matches_python_lists(make, key):
    native = make(BASE)
    expected = list(BASE)
    want = outcome(lambda: expected.__delitem__(key))
    got = outcome(lambda: native.__delitem__(key))
    assert got[0] == want[0] and (got[0] == "ok" or got[1] is want[1])
    assert list(native) == expected


@pytest.mark.parametrize("key", [slice(None), slice(1, 1), slice(None, None, -1), slice(0, 2)], ids=repr)
def test_a_list_assigned_to_a_slice_of_itself_reads_its_old_contents(make, key):
    native = make(BASE)
    expected = list(BASE)
    expected[key] = list(expected)
    native[key] = native
    assert list(native) == expected


def test_lists_of_other_kinds_and_containers_of_the_type_are_sources(flumen):
    native = flumen.Int64List([1, 2, 3])
    native[0:1] = flumen.Int64List([7, 8])
    native[3:] = flumen.IntegerList([9])  # another list converts as a sequence
    native[4:] = (5, 6)
    native[:0] = range(2)
    assert list(native) == [0, 1, 7, 8, 2, 9, 5, 6]


RANGES = [(0, 2), (-1, 2), (1, 100), (-5, -1), (3, 1), (2, 2), (100, 200), (-(2 ** 63), 2 ** 63 - 1)]


def clamped(i, j):
    """The range entries use the bounds as they are: a negative one acts as 0."""
    start = max(i, 0)
    return slice(start, max(start, j))


@pytest.mark.parametrize("i, j", RANGES)
def test_range_entries_do_not_count_from_the_end(flumen, i, j):
    expected = BASE[clamped(i, j)]
    native = flumen.Int64List(BASE)
    assert list(native.__getslice__(i, j)) == expected
    native.__delslice__(i, j)
    remaining = list(BASE)
    del remaining[clamped(i, j)]
    assert list(native) == remaining
    native = flumen.Int64List(BASE)
    native.__setslice__(i, j)
    assert list(native) == remaining
    native = flumen.Int64List(BASE)
    native.__setslice__(i, j, [1, 2])
    replaced = list(BASE)
    replaced[clamped(i, j)] = [1, 2]
    assert list(native) == replaced


@pytest.mark.parametrize(
    "action, error, text",
    [
        (lambda l: l[3], IndexError, "index out of range"),
        (lambda l: l[-4], IndexError, "index out of range"),
        (lambda l: l.__setitem__(3, 1), IndexError, "index out of range"),
        (lambda l: l.__delitem__(-4), IndexError, "index out of range"),
        (lambda l: l[::0], ValueError, "slice step cannot be zero"),
        (lambda l: l.__setitem__(slice(None, None, 0), [1]), ValueError, "slice step cannot be zero"),
        (lambda l: l.__delitem__(slice(None, None, 0)), ValueError, "slice step cannot be zero"),
        (
            lambda l: l.__setitem__(slice(None, None, 2), [1]),
            ValueError,
            "attempt to assign sequence of size 1 to extended slice of size 2",
        ),
        (
            lambda l: l.__setitem__(slice(None, None, -1), [1, 2, 3, 4]),
            ValueError,
            "attempt to assign sequence of size 4 to extended slice of size 3",
        ),
        (
            lambda l: l.__getslice__(1.0, 2),
            TypeError,
            "in method 'Int64List___getslice__', argument 2 of type 'std::vector< long long >::difference_type'",
        ),
        (
            lambda l: l.__delslice__(0, 2 ** 63),
            OverflowError,
            "in method 'Int64List___delslice__', argument 3 of type 'std::vector< long long >::difference_type'",
        ),
        (
            lambda l: l.__delitem__(1.5),
            NotImplementedError,
            "Wrong number or type of arguments for overloaded function 'Int64List___delitem__'.\n"
            "  Possible C/C++ prototypes are:\n"
            "    std::vector< int64 >::__delitem__(std::vector< long long >::difference_type)\n"
            "    std::vector< int64 >::__delitem__(PySliceObject *)\n",
        ),
        (
            lambda l: l[2 ** 63],
            NotImplementedError,
            "Wrong number or type of arguments for overloaded function 'Int64List___getitem__'.\n"
            "  Possible C/C++ prototypes are:\n"
            "    std::vector< int64 >::__getitem__(PySliceObject *)\n"
            "    std::vector< int64 >::__getitem__(std::vector< long long >::difference_type)\n",
        ),
    ],
)
def test_error_texts(flumen, action, error, text):
    native = flumen.Int64List([1, 2, 3])
    with pytest.raises(error) as raised:
        action(native)
    assert str(raised.value) == text
    assert list(native) == [1, 2, 3]


def test_the_spec_examples_of_three_element_lists(flumen):
    lst = flumen.Int64List([1, 2, 3])
    lst[0:2] = [7, 8, 9]
    assert list(lst) == [7, 8, 9, 3]
    lst = flumen.Int64List([1, 2, 3])
    lst[3:3] = [4]
    assert list(lst) == [1, 2, 3, 4]
    lst = flumen.Int64List([1, 2, 3])
    del lst[::2]
    assert list(lst) == [2]
    lst = flumen.Int64List([1, 2, 3])
    assert list(lst.__getslice__(-1, 2)) == [1, 2]
    lst.__delslice__(1, 100)
    assert list(lst) == [1]


@pytest.mark.parametrize(
    "type_name, arguments, expected",
    [
        ("Int64List", (), []),
        ("Int64List", (3,), [0, 0, 0]),
        ("Int64List", (2, -7), [-7, -7]),
        ("Int64List", ([1, 2],), [1, 2]),
        ("IntegerList", ((5, 6),), [5, 6]),
        ("Buffer", (b"\x01\x02",), [1, 2]),
        ("Buffer", (bytearray(b"\x01\x02"),), [1, 2]),
        ("Buffer", (2, 255), [255, 255]),
        ("StringList", ("abc",), ["a", "b", "c"]),
        ("StringList", (2,), ["", ""]),
        ("StringList", (1, "x"), ["x"]),
        ("AbstractObjectList", (2,), [None, None]),
    ],
)
def test_constructor_forms(flumen, type_name, arguments, expected):
    made = getattr(flumen, type_name)(*arguments)
    assert list(made) == expected
    assert len(made) == len(expected) and bool(made) == bool(expected)


@pytest.mark.parametrize(
    "type_name, arguments",
    [
        ("Int64List", (-1,)),
        ("Int64List", (2 ** 64,)),
        ("Int64List", (1.0,)),
        ("Int64List", ({1: 2},)),
        ("Int64List", (1, 2, 3)),
        ("StringList", (b"abc",)),
        ("StringList", ([1],)),
        ("Buffer", ([256],)),
        ("IntegerList", ([2 ** 31],)),
    ],
)
def test_constructor_arguments_that_fit_no_form(flumen, type_name, arguments):
    with pytest.raises(NotImplementedError, match=rf"^Wrong number or type of arguments for overloaded function 'new_{type_name}'"):
        getattr(flumen, type_name)(*arguments)


def test_constructor_prototypes_and_null_source(flumen):
    with pytest.raises(NotImplementedError) as raised:
        flumen.Int64List(-1)
    assert str(raised.value).endswith(
        "  Possible C/C++ prototypes are:\n"
        "    std::vector< int64 >::vector()\n"
        "    std::vector< int64 >::vector(std::vector< int64 > const &)\n"
        "    std::vector< int64 >::vector(std::vector< long long >::size_type)\n"
        "    std::vector< int64 >::vector(std::vector< long long >::size_type,std::vector< long long >::value_type const &)\n"
    )
    with pytest.raises(ValueError) as raised:
        flumen.Int64List(None)
    assert str(raised.value) == (
        "invalid null reference in method 'new_Int64List', argument 1 of type 'std::vector< int64 > const &'"
    )
    with pytest.raises(ValueError, match="^invalid null reference in method 'Int64List___setitem__', argument 3"):
        flumen.Int64List([1])[0:1] = None


def test_a_count_beyond_what_a_list_can_hold_fails_cleanly(flumen):
    with pytest.raises(RuntimeError):
        flumen.Int64List(2 ** 63)


def test_the_container_argument_must_be_a_list_of_the_type(flumen):
    native = flumen._flumen
    with pytest.raises(TypeError) as raised:
        native.Int64List___getitem__([1, 2, 3], 0)  # a plain list converts as a sequence, but is no list object
    assert str(raised.value) == "in method 'Int64List___getitem__', argument 1 of type 'std::vector< int64 > *'"
    with pytest.raises(TypeError) as raised:
        native.Int64List___len__(flumen.IntegerList([1]))
    assert str(raised.value) == "in method 'Int64List___len__', argument 1 of type 'std::vector< int64 > const *'"
    with pytest.raises(TypeError, match="argument 1 of type 'std::vector< int64 > const \\*'"):
        native.Int64List___len__(None)


def test_string_list_extras(flumen):
    texts = flumen.StringList()
    assert not texts and texts.size() == 0
    texts.append("a")
    texts.append("b")
    assert texts.size() == 2 and list(texts) == ["a", "b"]
    texts.clear()
    assert list(texts) == []
    assert "len" in flumen.StringList.size.__doc__ and ":meta private:" in flumen.StringList.size.__doc__
    for missing in ("pop", "push_back", "erase", "begin"):
        assert not hasattr(texts, missing)
