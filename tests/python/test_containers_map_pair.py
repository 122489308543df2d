"""Int64StringMap as a Python mapping in ascending key order, and Int64Pair
with its two fields."""
import pytest

from test_containers_support import containertest  # noqa: F401  (fixture)


@pytest.fixture
def options(flumen):
    return flumen.Int64StringMap({3: "c", 1: "a", -(2 ** 63): "min"})


def test_reading_a_map(flumen, options):
    assert len(options) == 3 and bool(options) and not flumen.Int64StringMap()
    assert options[1] == "a" and options[-(2 ** 63)] == "min"
    assert options.keys() == [-(2 ** 63), 1, 3]
    assert options.values() == ["min", "a", "c"]
    assert options.items() == [(-(2 ** 63), "min"), (1, "a"), (3, "c")]
    assert options.asdict() == {1: "a", 3: "c", -(2 ** 63): "min"} and dict(options) == options.asdict()
    assert 1 in options and 2 not in options and options.has_key(3) and not options.has_key(4)
    assert list(options) == [-(2 ** 63), 1, 3]


def test_changing_a_map(flumen, options):
    options[2] = "b"
    options[1] = "A"
    assert options.items() == [(-(2 ** 63), "min"), (1, "A"), (2, "b"), (3, "c")]
    del options[2]
    options.__setitem__(3)  # the key alone removes it
    options.__setitem__(99)  # and a missing one is no error
    assert options.keys() == [-(2 ** 63), 1]
    other = flumen.Int64StringMap({7: "x"})
    options.swap(other)
    assert options.items() == [(7, "x")] and other.keys() == [-(2 ** 63), 1]


@pytest.mark.parametrize(
    "action, error, text",
    [
        (lambda m: m[2], IndexError, "key not found"),
        (lambda m: m.__delitem__(2), IndexError, "key not found"),
        (lambda m: m["1"], TypeError, "in method 'Int64StringMap___getitem__', argument 2 of type 'std::map< long long,std::string >::key_type const &'"),
        (lambda m: m[2 ** 63], OverflowError, "in method 'Int64StringMap___getitem__', argument 2 of type 'std::map< long long,std::string >::key_type const &'"),
        (lambda m: 1.0 in m, TypeError, "in method 'Int64StringMap___contains__', argument 2 of type 'std::map< long long,std::string >::key_type const &'"),
        (lambda m: m.swap(None), ValueError, "invalid null reference in method 'Int64StringMap_swap', argument 2 of type 'std::map< int64_t,std::string > &'"),
        (lambda m: m.swap({}), TypeError, "in method 'Int64StringMap_swap', argument 2 of type 'std::map< int64_t,std::string > &'"),
        (lambda m: m.__setitem__(1, None), ValueError, "invalid null reference in method 'Int64StringMap___setitem__', argument 3 of type 'std::map< long long,std::string >::mapped_type const &'"),
    ],
)
def test_map_errors(options, action, error, text):
    with pytest.raises(error) as raised:
        action(options)
    assert str(raised.value) == text
    assert options.keys() == [-(2 ** 63), 1, 3]


@pytest.mark.parametrize("value", [b"b", 2])
def test_values_that_are_no_text_match_no_setitem_form(options, value):
    with pytest.raises(NotImplementedError, match="^Wrong number or type of arguments for overloaded function 'Int64StringMap___setitem__'"):
        options[2] = value
    assert 2 not in options


def test_constructing_a_map(flumen, options):
    assert flumen.Int64StringMap(options).items() == options.items()
    assert flumen.Int64StringMap({2: "b", 1: "a"}).items() == [(1, "a"), (2, "b")]
    with pytest.raises(ValueError) as raised:
        flumen.Int64StringMap(None)
    assert str(raised.value) == (
        "invalid null reference in method 'new_Int64StringMap', argument 1 of type 'std::less< long long > const &'"
    )
    for refused in ({"1": "a"}, {1: b"a"}, {2 ** 63: "a"}, {1: None}, [(1, "a")], 5):
        with pytest.raises(NotImplementedError) as raised:
            flumen.Int64StringMap(refused)
        assert str(raised.value).endswith(
            "    std::map< int64_t,std::string >::map()\n"
            "    std::map< int64_t,std::string >::map(std::map< int64_t,std::string > const &)\n"
            "    std::map< int64_t,std::string >::map(std::less< long long > const &)\n"
        )


def test_map_iterators(flumen, options):
    found = options.find(1)
    assert found.value() == (1, "a")
    assert found.next() == (1, "a") and found.value() == (3, "c")
    with pytest.raises(StopIteration):
        options.find(2).value()  # a missing key: the end position
    assert options.lower_bound(2).value() == (3, "c")
    assert options.lower_bound(3).value() == (3, "c")
    with pytest.raises(StopIteration):
        options.upper_bound(3).value()
    keys = options.key_iterator()
    assert keys.next() == -(2 ** 63)
    options[5] = "e"
    with pytest.raises(RuntimeError, match="changed after the iterator was made"):
        keys.next()


def test_map_results_of_operations_are_copies(containertest):
    store = containertest.Store()
    first = store.OptionsGet()
    assert type(first) is containertest.Int64StringMap and first.items() == [(1, "a"), (3, "c")]
    first[2] = "b"
    assert store.OptionsGet().items() == [(1, "a"), (3, "c")]
    assert store.OptionsCount(first) == 3
    with pytest.raises(TypeError, match="argument 2 of type 'std::map< int64_t,std::string > const &'"):
        store.OptionsCount({1: "a"})  # a plain dict is no map object


def test_pairs(flumen, containertest):
    assert (flumen.Int64Pair().first, flumen.Int64Pair().second) == (0, 0)
    for made in (flumen.Int64Pair(1, 2), flumen.Int64Pair((1, 2)), flumen.Int64Pair([1, 2]),
                 flumen.Int64Pair(flumen.Int64Pair(1, 2))):
        assert (made.first, made.second) == (1, 2)
    pair = flumen.Int64Pair(-(2 ** 63), 2 ** 63 - 1)
    pair.first = 5
    pair.second_set(6)
    assert (pair.first_get(), pair.second) == (5, 6)
    with pytest.raises(OverflowError) as raised:
        pair.first = 2 ** 63
    assert str(raised.value) == "in method 'Int64Pair_first_set', argument 2 of type 'long long'"
    with pytest.raises(TypeError, match="argument 2 of type 'long long'"):
        pair.second = 1.0
    for refused in ((1, 2, 3), (1,), ("a", 2), (1, 2 ** 63)):
        with pytest.raises(NotImplementedError, match="'new_Int64Pair'"):
            flumen.Int64Pair(refused)
    with pytest.raises(NotImplementedError, match=r"std::pair< int64,int64 >::pair\(long long,long long\)"):
        flumen.Int64Pair(1, 2 ** 63)
    assert not hasattr(pair, "__len__") and not hasattr(pair, "__getitem__")
    store = containertest.Store()
    got = store.RangeGet()
    assert (got.first, got.second) == (10, 20) and store.RangeWidth(got) == 10
    with pytest.raises(TypeError, match="argument 2 of type 'std::pair< int64,int64 > const &'"):
        store.RangeWidth((1, 2))
