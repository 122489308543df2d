"""Shared pytest set-up: where the build is, the wire codec on the path, the
stand-in server's fixtures, and the root and a server connection."""
import os
import pathlib
import sys

import pytest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))

BUILD_DIR = pathlib.Path(os.environ.get("FLUMEN_BUILD_DIR", ROOT / "build")).resolve()

from simserver import HOST, _module_simserver, shared_simserver, simserver  # noqa: E402,F401  (fixtures)


@pytest.fixture(scope="session")
def build_dir() -> pathlib.Path:
    if not BUILD_DIR.is_dir():
        pytest.fail(f"build directory {BUILD_DIR} not found; run tools/run-tests first")
    return BUILD_DIR


@pytest.fixture(scope="session")
def build_cmake(build_dir) -> str:
    """The CMake that configured the build under test (tools/configure: the
    cmake on the PATH, or FLUMEN_CMAKE, as CI sets Debian's own, the declared
    minimum); the tests that configure, build or install use it too."""
    for line in (build_dir / "CMakeCache.txt").read_text().splitlines():
        if line.startswith("CMAKE_COMMAND:INTERNAL="):
            return line.partition("=")[2]
    pytest.fail(f"{build_dir}/CMakeCache.txt names no CMAKE_COMMAND")


@pytest.fixture(scope="session")
def flumen(build_dir):
    """The package's proxy module, imported from the build-tree package as a user imports it. The
    test-only extension modules, kept out of the package, are importable beside it."""
    for root in (build_dir / "python-tests", build_dir / "python"):
        if str(root) not in sys.path:
            sys.path.insert(0, str(root))
    from flumenll import flumen as module

    return module


@pytest.fixture(scope="session")
def bindtest(flumen):
    """The classes of the test-only extension `_flumen_bindtest`, built by the proxy module's own builder."""
    import types

    import _flumen_bindtest as native

    module = types.ModuleType("bindtest")
    module.native = native
    flumen._build(native, vars(module), "bindtest")
    return module


@pytest.fixture(scope="session")
def apitest(flumen):
    """The test-only extension `_flumen_apitest`: the API entries of the value types, the error
    classes and the object base with helpers that make API objects, rates and errors, as classes
    built by the proxy module's own builder."""
    import types

    import _flumen_apitest as native

    module = types.ModuleType("apitest")
    module.native = native
    flumen._build(native, vars(module), "apitest")
    return module


@pytest.fixture
def fm(flumen):
    """The root object; every server added through it is removed after the test."""
    root = flumen.FM()
    yield root
    root.ServerRemoveAll()


@pytest.fixture
def server(fm, shared_simserver):
    """A connection to the module's stand-in server (its controls reset for the test)."""
    return fm.ServerAdd(HOST, shared_simserver.port)
