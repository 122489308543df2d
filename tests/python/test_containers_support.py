"""The test extension of the container types, shared by the container tests:
`from test_containers_support import containertest`."""
import types

import pytest


@pytest.fixture(scope="session")
def containertest(flumen):
    """`_flumen_containertest` as classes built by the proxy module's own builder: the containers
    of `_flumen`, two lists with every optional entry (`ShortList`, `ItemList`), operations that
    take and return containers (`Store`), and a tree of API objects (`Tree`). Built once, whichever
    module asks first."""
    import _flumen_containertest as native

    module = getattr(native, "_classes", None)
    if module is None:
        module = types.ModuleType("containertest")
        module.native = native
        flumen._build(native, vars(module), "containertest")
        native._classes = module
    return module
