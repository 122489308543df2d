"""The texts a program can match on, for every entry of the module: the version
notes of its doc string, the type text that an error about its argument 1
names, and, for every list, the type text of the sequence it takes. The
expected texts are data files of these tests; every entry of the module must
be listed there, so that no text changes unnoticed."""
import pathlib
import re

import pytest

DATA = pathlib.Path(__file__).resolve().parent / "data"

NOTE = re.compile(r"^\.\. (versionadded|versionchanged|deprecated)::? (\S+)", re.M)
ARGUMENT_ONE = re.compile(r"(?:invalid null reference )?in method '([^']*)', argument 1 of type '(.*)'$")
COUNT = re.compile(r"\(\) takes exactly (\d+) argument")
PROTOTYPE = re.compile(r"^    .*?\((.*)\)(?: const)?$", re.M)


class Wrong:
    """An argument that no entry accepts."""


@pytest.fixture(scope="module")
def native(flumen):
    from flumenll import _flumen

    return _flumen


def read_table(name):
    rows = {}
    for line in (DATA / name).read_text().splitlines():
        if line and not line.startswith("#"):
            key, *values = line.split("\t")
            rows[key] = tuple("" if value == "-" else value for value in values)
    return rows


def entries(native):
    for name in sorted(dir(native)):
        entry = getattr(native, name)
        if callable(entry) and not isinstance(entry, type) and name != "InstanceMethod_New" \
                and not name.endswith("_register"):
            yield name, entry


def notes(entry):
    return ", ".join(sorted(f"{kind} {version}" for kind, version in NOTE.findall(entry.__doc__ or "")))


def error_of(entry, *args):
    try:
        entry(*args)
    except Exception as error:  # noqa: BLE001 - the error is what is read
        return error
    return None


def parameters(prototype):
    """The parameter texts of a prototype line, split at the commas outside angle brackets."""
    found, depth, current = [], 0, ""
    for char in prototype:
        depth += {"<": 1, ">": -1}.get(char, 0)
        if char == "," and depth == 0:
            found.append(current)
            current = ""
        else:
            current += char
    return found + [current] if current else found


def passing_values(text, native, list_name):
    """Values that pass the overload check of a parameter spelled `text`, most likely first."""
    if text == "PySliceObject *":
        return [slice(None)]
    if text.endswith("::iterator"):
        return [getattr(native, list_name + "_iterator")(getattr(native, "new_" + list_name)())]
    if text.endswith(("difference_type", "size_type", "key_type const &")) or text in ("int", "int32_t", "int64_t"):
        return [0]
    if text == "bool":
        return [False]
    if text.endswith("mapped_type const &") or text.startswith("std::string"):
        return [""]
    return [None, 0, ""]


def argument_one_text(native, name, entry):
    """The type text that an error about argument 1 of the entry names, or "" when none can.

    A wrong object in argument 1 (with as many arguments as the entry takes)
    names it. An overloaded entry only says that no form fits; None passes
    the form check of an object, so None with values that pass the other
    parameters of a form reaches the conversion of argument 1, which refuses
    it. A constructor's forms take no object: of them only one whose one
    parameter is a reference names argument 1, refusing None."""
    error = error_of(entry, Wrong())
    count = COUNT.search(str(error)) if isinstance(error, TypeError) else None
    if count:
        given = int(count.group(1))
        error = error_of(entry, *[Wrong()] * given) if given else None
    if isinstance(error, NotImplementedError):
        forms = [parameters(form) for form in PROTOTYPE.findall(str(error))]
        if name.startswith("new_"):
            error = error_of(entry, None) if any(len(f) == 1 and f[0].endswith("&") for f in forms) else None
        else:
            for form in forms:
                values = [passing_values(text, native, name.rsplit("_", 1)[0]) for text in form]
                for choice in range(3):
                    error = error_of(entry, None, *(v[min(choice, len(v) - 1)] for v in values))
                    if ARGUMENT_ONE.match(str(error)):
                        break
                if ARGUMENT_ONE.match(str(error)):
                    break
    match = ARGUMENT_ONE.match(str(error)) if error is not None else None
    return match.group(2) if match and match.group(1) == name else ""


def differences(actual, expected):
    lines = [f"{key}: {actual.get(key, '(absent)')!r}, expected {expected.get(key, '(absent)')!r}"
             for key in sorted(set(actual) | set(expected)) if actual.get(key) != expected.get(key)]
    return "\n".join(lines)


def test_every_entry_has_its_texts_listed(native):
    listed = set(read_table("entry_texts.tsv"))
    present = {name for name, _ in entries(native)}
    assert present - listed == set(), "entries whose texts are not listed"
    assert listed - present == set(), "listed entries that the module lacks"


@pytest.mark.parametrize("column, read", [
    (0, lambda native, name, entry: notes(entry)),
    (1, argument_one_text),
], ids=["version notes", "argument 1"])
def test_entry_texts(native, column, read):
    expected = {name: values[column] for name, values in read_table("entry_texts.tsv").items()}
    actual = {name: read(native, name, entry) for name, entry in entries(native) if name in expected}
    assert differences(actual, expected) == ""


def sequence_texts(native, name):
    """What the list's entries call a sequence: in the prototypes of __setitem__ and
    __setslice__ and their null-reference errors, and in the copying constructor's."""
    prototypes = {}
    for entry in ("___setitem__", "___setslice__"):
        forms = [parameters(form) for form in PROTOTYPE.findall(str(error_of(getattr(native, name + entry), Wrong())))]
        prototypes[entry] = max(forms, key=len)[-1]  # the first of the longest forms takes the sequence
    refusals = [error_of(getattr(native, name + "___setitem__"), getattr(native, "new_" + name)(), slice(None), None),
                error_of(getattr(native, name + "___setslice__"), getattr(native, "new_" + name)(), 0, 0, None)]
    texts = {prototypes["___setitem__"], prototypes["___setslice__"]}
    texts |= {re.sub(r"^.*argument \d of type '(.*)'$", r"\1", str(error)) for error in refusals}
    copied = [parameters(form)[0] for form in PROTOTYPE.findall(str(error_of(getattr(native, "new_" + name), Wrong())))
              if len(parameters(form)) == 1 and parameters(form)[0].endswith("&")]
    return " | ".join(sorted(texts)), " | ".join(copied)


def test_list_sequence_texts(native):
    expected = read_table("list_texts.tsv")
    lists = {name[: -len("___setitem__")] for name, _ in entries(native) if name.endswith("List___setitem__")}
    assert lists == set(expected), "lists whose texts are not listed, or listed lists that the module lacks"
    assert differences({name: sequence_texts(native, name) for name in lists}, expected) == ""


PRIVATE_SIZE_DOC = ("\n\n\n.. deprecated:: 2.22.0\n\nThis is a leaked implementation detail, please use 'len'.\n\n"
                    ".. code-block:: python\n\n    portlist = FlumenPortList()\n    if len(portlist) == 1:\n"
                    "        print('list only has a single item')\n\n:meta private:\n\n\n")


@pytest.mark.parametrize("name, doc", [
    ("WirelessEndpointList_append", "\n\n\n\n"),
    ("FlumenPortList_append", "\n\n\n\n"),
    ("RallyhubList_size", PRIVATE_SIZE_DOC),
    ("AbstractObjectList_size", PRIVATE_SIZE_DOC),
])
def test_fixed_doc_strings(native, name, doc):
    assert getattr(native, name).__doc__ == doc


@pytest.mark.parametrize("prefix", ["HTTPServerList", "HTTPClientList", "HTTPResultDataList"])
def test_documented_lists_document_every_entry(native, prefix):
    names = [name for name, _ in entries(native) if prefix in (name.split("_")[0], name.split("_", 1)[-1])]
    assert names
    assert [name for name in names if not getattr(native, name).__doc__] == []


def test_start_type_converters_are_documented(native):
    assert native.ConvertRequestStartTypeToString.__doc__ and native.ParseRequestStartType.__doc__
