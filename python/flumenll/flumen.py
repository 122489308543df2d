"""Python classes of the flumen client library.

The compiled module ``_flumen`` offers one flat table of functions and, in
``_binding_table``, the classes that the functions belong to. This module turns
that table into Python classes: one per wrapped class, with its bases; each
method is the module function bound with ``InstanceMethod_New``; each class is
registered with its ``<Class>_register`` function so that objects the library
returns arrive as instances of it. Exception classes derive from Python's
``Exception`` and print their message.
"""

from . import _flumen


class _Proxy:
    """Base of every wrapped class: the native object is in ``this``."""

    __slots__ = ()

    def __repr__(self):
        cls = type(self)
        this = getattr(self, "this", None)
        return f"<{cls.__module__}.{cls.__qualname__}; proxy of {this!r} >"


class _ExceptionProxy(_Proxy, Exception):
    """Base of the wrapped exception classes."""

    def __str__(self):
        if getattr(self, "this", None) is not None and hasattr(type(self), "what"):
            return self.what()
        return Exception.__str__(self)

    __repr__ = _Proxy.__repr__


def _no_constructor(self, *args, **kwargs):
    raise TypeError(f"{type(self).__name__} objects cannot be created from Python")


def _constructor(new):
    def __init__(self, *args):
        self.this = new(*args)

    return __init__


def _make_class(native, record, bases, module_name):
    method = native.InstanceMethod_New
    namespace = {"__module__": module_name, "__doc__": None}
    for name, entry in record["methods"]:
        namespace[name] = method(getattr(native, entry))
    for name, entry in record["static"]:
        namespace[name] = staticmethod(getattr(native, entry))
    for name, getter, setter in record["properties"]:
        namespace[name] = property(getattr(native, getter), setter and getattr(native, setter))
    namespace["__init__"] = _constructor(getattr(native, record["new"])) if record["new"] else _no_constructor
    if record["delete"]:
        namespace["__destroy__"] = getattr(native, record["delete"])
    if not bases:
        bases = (_ExceptionProxy,) if record["exception"] else (_Proxy,)
    return type(record["name"], bases, namespace)


def _build(native, namespace, module_name):
    """Defines the classes, functions, constants and ``cvar`` of ``native`` in
    ``namespace`` and registers each class with the native module."""
    table = native._binding_table
    classes = {}
    pending = list(table["classes"])
    while pending:
        ready = [r for r in pending if all(base in classes for base in r["bases"])]
        if not ready:
            names = ", ".join(r["name"] for r in pending)
            raise ImportError(f"classes with undeclared bases: {names}")
        for record in ready:
            bases = tuple(classes[base] for base in record["bases"])
            cls = _make_class(native, record, bases, module_name)
            getattr(native, record["register"])(cls)
            classes[record["name"]] = cls
        pending = [r for r in pending if r["name"] not in classes]
    namespace.update(classes)
    for name in table["functions"]:
        namespace[name] = getattr(native, name)
    for name, value in vars(native).items():
        if isinstance(value, int) and not name.startswith("_"):
            namespace[name] = value
    if hasattr(native, "cvar"):
        namespace["cvar"] = native.cvar
    return classes


_build(_flumen, globals(), __name__)
