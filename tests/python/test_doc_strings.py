"""Doc strings: every entry of `_flumen` and every class and method of
`flumenll.flumen` reads its doc string as clean text, and pydoc renders the
whole package, as `help()` does."""
import inspect
import pydoc

import pytest


def unreadable(doc_of, objects):
    """The names whose doc string cannot be read or is not text: a doc string
    is None or printable text in lines."""
    bad = []
    for name, obj in objects:
        try:
            doc = doc_of(obj)
        except Exception as error:  # noqa: BLE001  (any failure is the finding)
            bad.append(f"{name}: {type(error).__name__}")
            continue
        if doc is not None and not (isinstance(doc, str) and all(line.isprintable() for line in doc.split("\n"))):
            bad.append(f"{name}: {doc!r:.40}")
    return bad


def proxy_classes(flumen):
    return [(name, cls) for name, cls in vars(flumen).items() if inspect.isclass(cls) and cls.__module__ == flumen.__name__]


def test_every_entry_of_the_native_module_reads_its_doc_string(flumen):
    native = flumen._flumen
    entries = [(name, obj) for name, obj in vars(native).items() if inspect.isbuiltin(obj)]
    assert entries
    assert unreadable(lambda obj: obj.__doc__, entries) == []


def test_every_class_and_method_of_the_proxy_module_reads_its_doc_string(flumen):
    members = []
    for class_name, cls in proxy_classes(flumen):
        members.append((class_name, cls))
        members += [(f"{class_name}.{name}", member) for name, member in vars(cls).items()]
    assert unreadable(lambda obj: obj.__doc__, members) == []
    # What help() shows for a method: its own text, found through the class.
    assert unreadable(inspect.getdoc, members) == []


@pytest.mark.parametrize("module_name", ["flumenll", "flumenll.flumen", "flumenll._flumen"])
def test_pydoc_renders_each_module_of_the_package(flumen, module_name):
    module = pydoc.locate(module_name)
    text = pydoc.render_doc(module, renderer=pydoc.plaintext)
    assert module_name in text.splitlines()[0]


def test_help_of_a_result_class_shows_the_doc_string_of_every_getter(flumen):
    cls = flumen.HTTPMultiResultSnapshot
    text = pydoc.render_doc(cls, renderer=pydoc.plaintext)
    for name in ("TxTimestampFirstGet", "TcpRxTimestampLastGet", "RoundTripTimeAverageGet", "RoundTripTimeMaximumGet"):
        description = inspect.getdoc(getattr(cls, name)).splitlines()[0]
        assert description and description in text, name
