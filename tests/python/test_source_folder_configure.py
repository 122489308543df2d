"""A configure in the source folder itself (cmake -S . -B .) is refused at once
with one message that says to use a build folder, and leaves the folder as it
was: checked with the CMake that configured the build under test, on a folder
that holds a copy of the top-level CMakeLists.txt alone (the refusal comes
before anything else of it is read)."""
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def _contents(folder):
    return sorted(str(path.relative_to(folder)) for path in folder.rglob("*"))


@pytest.mark.parametrize("build_folder", ["the source folder", "the source folder by a link"])
def test_a_configure_in_the_source_folder_is_refused_and_leaves_nothing(build_cmake, tmp_path, build_folder):
    source = tmp_path / "checkout"
    source.mkdir()
    shutil.copy(ROOT / "CMakeLists.txt", source)
    binary = source
    if build_folder == "the source folder by a link":
        binary = tmp_path / "link"
        binary.symlink_to(source)
    before = _contents(tmp_path)
    result = subprocess.run([build_cmake, "-S", str(source), "-B", str(binary), "-G", "Ninja"], cwd=source,
                            capture_output=True, text=True, timeout=120)
    assert result.returncode != 0
    assert result.stderr.count("CMake Error") == 1, result.stderr
    assert "flumen is built in a build folder of its own, not in its source" in result.stderr, result.stderr
    assert result.stdout == "", result.stdout
    assert _contents(tmp_path) == before
