#!/usr/bin/env python3
"""Calls per second of binding entries that make no remote call (one that
returns an int, one that returns an object, which makes a proxy with the
collector paused), beside a pure-Python method that returns a stored
attribute, in the same run.

    python3 bench/bench_binding.py [BUILD_DIR]

BUILD_DIR (default: $FLUMEN_BUILD_DIR or build) must hold the build-tree
package and the test extension (a build with FLUMEN_TESTS=ON). The entry is a
getter of the test extension's Widget; the same path serves getters such as
those of DataRate.
"""
import os
import pathlib
import sys
import timeit
import types

ROOT = pathlib.Path(__file__).resolve().parents[1]


def load(build_dir):
    sys.path[:0] = [str(build_dir / "python"), str(build_dir / "python-tests")]
    import _flumen_bindtest
    from flumenll import flumen

    module = types.ModuleType("bindtest")
    flumen._build(_flumen_bindtest, vars(module), "bindtest")
    return module


class Plain:
    def __init__(self):
        self._count = 12345

    def CountGet(self):
        return self._count


def rate(statement, names, calls):
    best = min(timeit.repeat(statement, globals=names, number=calls, repeat=5))
    return calls / best


def main():
    build_dir = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else os.environ.get("FLUMEN_BUILD_DIR", ROOT / "build"))
    bindtest = load(build_dir.resolve())
    names = {"widget": bindtest.Widget(), "plain": Plain()}
    calls = 1_000_000
    binding = rate("widget.CountGet()", names, calls)
    objects = rate("widget.Self()", names, calls)
    python = rate("plain.CountGet()", names, calls)
    print(f"binding entry (Widget.CountGet):   {binding / 1e6:6.2f} M calls/s")
    print(f"object result (Widget.Self):       {objects / 1e6:6.2f} M calls/s")
    print(f"pure-Python method (stored value): {python / 1e6:6.2f} M calls/s")
    print(f"time per call, binding / Python:   {python / binding:6.2f}")


if __name__ == "__main__":
    main()
