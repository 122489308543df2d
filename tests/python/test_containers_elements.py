"""How elements cross into and out of the containers, per element kind:
ranges of the integer kinds, texts (bytes refused, None a null reference in
every entry, undecodable bytes round-tripping through "surrogateescape"), and
values that do not convert, in entries with one form (a plain argument error)
and with several (no form matches)."""
import pytest

from test_containers_support import containertest  # noqa: F401  (fixture)

# (list type, values it holds, values it refuses)
INTEGER_KINDS = [
    ("Int64List", [-(2 ** 63), 2 ** 63 - 1, True, 0], [2 ** 63, -(2 ** 63) - 1, 1.0, "1", None]),
    ("IntegerList", [-(2 ** 31), 2 ** 31 - 1], [2 ** 31, -(2 ** 31) - 1, 1.5]),
    ("Buffer", [0, 255, False], [256, -1, b"\x01"]),
]


@pytest.mark.parametrize("type_name, good, bad", INTEGER_KINDS)
def test_integer_elements_within_range_round_trip(flumen, type_name, good, bad):
    made = getattr(flumen, type_name)(good)
    assert list(made) == [int(value) for value in good]
    made[0] = good[-1]
    assert made[0] == int(good[-1])


@pytest.mark.parametrize("type_name, good, bad", INTEGER_KINDS)
def test_integer_elements_out_of_range_match_no_form(flumen, type_name, good, bad):
    made = getattr(flumen, type_name)(good)
    for value in bad:
        with pytest.raises(NotImplementedError, match=f"'{type_name}___setitem__'"):
            made[0] = value
        with pytest.raises(NotImplementedError, match=f"'new_{type_name}'"):
            getattr(flumen, type_name)([value])
    assert list(made) == [int(value) for value in good]


@pytest.mark.parametrize(
    "value, error",
    [(2 ** 15, OverflowError), (-(2 ** 15) - 1, OverflowError), (1.0, TypeError), (None, TypeError), ("1", TypeError)],
)
def test_one_form_entries_raise_the_argument_error(containertest, value, error):
    shorts = containertest.ShortList()
    with pytest.raises(error) as raised:
        shorts.append(value)
    assert str(raised.value) == "in method 'ShortList_append', argument 2 of type 'std::vector< short >::value_type const &'"
    assert list(shorts) == []


def test_text_elements(flumen):
    texts = flumen.StringList(["", "café", "a\x00b", "x" * 100000])
    assert list(texts) == ["", "café", "a\x00b", "x" * 100000]
    with pytest.raises(TypeError) as raised:
        texts.append(b"bytes")
    assert str(raised.value) == "in method 'StringList_append', argument 2 of type 'std::vector< std::string >::value_type const &'"
    # In entries with several forms they match no form; so does a sequence holding one.
    for refused in (b"bytes", 1):
        with pytest.raises(NotImplementedError):
            texts[0] = refused
    for refused in (b"bytes", None, 1):
        with pytest.raises(NotImplementedError):
            flumen.StringList([refused])
    assert len(texts) == 4


# None for a text element is a null reference, in entries with one form or several.
@pytest.mark.parametrize(
    "store, entry, position",
    [
        (lambda f: f.StringList(["a"]).append(None), "StringList_append", 2),
        (lambda f: f.StringList(["a"]).__setitem__(0, None), "StringList___setitem__", 3),
        (lambda f: f.StringList(2, None), "new_StringList", 2),
    ],
)
def test_none_for_a_text_element_is_a_null_reference(flumen, store, entry, position):
    with pytest.raises(ValueError) as raised:
        store(flumen)
    assert str(raised.value) == (
        f"invalid null reference in method '{entry}', argument {position} of type "
        "'std::vector< std::string >::value_type const &'"
    )


def test_undecodable_bytes_round_trip(containertest):
    store = containertest.Store()
    texts = store.TextsGet()
    assert type(texts) is containertest.StringList
    assert list(texts) == ["a", "café", "\udcff\udcfe", "n\x00l"]
    hex_of_each = "61 636166c3a9 fffe 6e006c"
    assert store.TextsHex(texts) == hex_of_each
    # Read back into Python and stored again, the bytes are the same.
    assert store.TextsHex(containertest.StringList(list(texts))) == hex_of_each
    copy = containertest.StringList(["?"] * 4)
    for index, text in enumerate(texts):
        copy[index] = text
    assert store.TextsHex(copy) == hex_of_each


def test_a_text_with_no_bytes_is_refused(flumen):
    texts = flumen.StringList()
    with pytest.raises(UnicodeEncodeError):
        texts.append("\ud800")  # a lone surrogate that no byte stands for
    assert list(texts) == []


def test_object_elements(containertest):
    tree = containertest.Tree.InstanceGet()
    item = tree.ItemAdd("element-item")
    outcome = tree.OutcomeAdd("element-outcome")
    try:
        objects = containertest.AbstractObjectList()
        objects.append(item)
        objects.append(outcome)  # a class derived from the element class
        objects.append(None)
        assert [type(element) for element in objects] == [containertest.AbstractObject] * 2 + [type(None)]
        assert [containertest.NameOf(element) for element in objects[:2]] == ["element-item", "element-outcome"]
        results = containertest.AbstractRefreshableResultList()
        with pytest.raises(TypeError) as raised:
            results.append(item)
        assert str(raised.value) == (
            "in method 'AbstractRefreshableResultList_append', argument 2 of type "
            "'std::vector< API::AbstractRefreshableResult * >::value_type'"
        )
        with pytest.raises(NotImplementedError, match="'new_AbstractRefreshableResultList'"):
            containertest.AbstractRefreshableResultList([outcome, item])
        for refused in (1, "x", containertest.Store()):
            with pytest.raises(TypeError):
                objects.append(refused)
        assert len(objects) == 3
    finally:
        tree.Remove(item)
        tree.Remove(outcome)
