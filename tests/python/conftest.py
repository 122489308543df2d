"""Shared pytest set-up: where the build is, and the wire codec on the path."""
import os
import pathlib
import sys

import pytest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))

BUILD_DIR = pathlib.Path(os.environ.get("FLUMEN_BUILD_DIR", ROOT / "build")).resolve()


@pytest.fixture(scope="session")
def build_dir() -> pathlib.Path:
    if not BUILD_DIR.is_dir():
        pytest.fail(f"build directory {BUILD_DIR} not found; run tools/run-tests first")
    return BUILD_DIR
