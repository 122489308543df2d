"""A build in flumen's own source folder is refused, and the refusal leaves
what is not flumen's as it was. Configured with flumen as the project
(cmake -S . -B .), it is refused at once with one message that says to use a
build folder, and leaves the folder as it was, or, where CMake cannot be ended
(here SIGTERM is blocked), says that CMake writes its cache there. Configured
by a project that includes flumen and builds in its own source folder, or
whose add_subdirectory gives flumen its source folder as its build folder, it
is refused with the message alone: that project's cache and files stay.
tools/configure refuses the source folder before it writes anything. Checked
with the CMake that configured the build under test, on folders that hold a
copy of the top-level CMakeLists.txt alone (the refusal comes before anything
else of it is read)."""
import os
import pathlib
import shutil
import signal
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
MESSAGE = "flumen is built in a build folder of its own, not in its source"


def _contents(folder):
    return sorted(str(path.relative_to(folder)) for path in folder.rglob("*"))


def _checkout(folder):
    """A folder holding a copy of flumen's top-level CMakeLists.txt alone."""
    folder.mkdir()
    shutil.copy(ROOT / "CMakeLists.txt", folder)
    return folder


def _block_sigterm():
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})


@pytest.mark.parametrize("build_folder", ["the source folder", "the source folder by a link"])
def test_a_configure_in_the_source_folder_is_refused_and_leaves_nothing(build_cmake, tmp_path, build_folder):
    source = _checkout(tmp_path / "checkout")
    binary = source
    if build_folder == "the source folder by a link":
        binary = tmp_path / "link"
        binary.symlink_to(source)
    before = _contents(tmp_path)
    result = subprocess.run([build_cmake, "-S", str(source), "-B", str(binary), "-G", "Ninja"], cwd=source,
                            capture_output=True, text=True, timeout=120)
    assert result.returncode != 0
    assert result.stderr.count("CMake Error") == 1, result.stderr
    assert MESSAGE in result.stderr, result.stderr
    assert result.stdout == "", result.stdout
    assert _contents(tmp_path) == before


def test_a_cmake_that_cannot_be_ended_says_that_it_writes_its_cache(build_cmake, tmp_path):
    source = _checkout(tmp_path / "checkout")
    result = subprocess.run([build_cmake, "-S", ".", "-B", ".", "-G", "Ninja"], cwd=source, capture_output=True,
                            text=True, timeout=120, preexec_fn=_block_sigterm)
    assert 0 < result.returncode < 128, result.stderr
    assert result.stderr.count("CMake Error") == 1, result.stderr
    assert MESSAGE in result.stderr, result.stderr
    assert "it writes its cache (CMakeCache.txt and CMakeFiles/) into the source folder" in result.stderr
    assert (source / "CMakeCache.txt").is_file() and (source / "CMakeFiles").is_dir()


@pytest.mark.parametrize("include, build, remedy", [
    ("add_subdirectory(flumen)", ".", "configure the project in a build folder of its own"),
    ("add_subdirectory(flumen ${CMAKE_CURRENT_SOURCE_DIR}/flumen)", "build",
     "give add_subdirectory another build folder for it"),
], ids=["the project configured in its own source folder", "add_subdirectory given flumen's source folder"])
def test_a_project_that_builds_flumen_in_its_source_folder_keeps_its_cache_and_files(build_cmake, tmp_path, include,
                                                                                      build, remedy):
    project = tmp_path / "app"
    project.mkdir()
    (project / "CMakeLists.txt").write_text("cmake_minimum_required(VERSION 3.25)\n"
                                            "project(app CXX)\n"
                                            'set(MY_SETTING keep-me CACHE STRING "")\n'
                                            f"{include}\n")
    (project / "notes.txt").write_text("the project's own\n")
    _checkout(project / "flumen")
    result = subprocess.run([build_cmake, "-G", "Ninja", "-S", ".", "-B", build], cwd=project, capture_output=True,
                            text=True, timeout=120)
    assert 0 < result.returncode < 128, result.stderr
    assert result.stderr.count("CMake Error") == 1, result.stderr
    assert MESSAGE in result.stderr and remedy in " ".join(result.stderr.split()), result.stderr
    assert "MY_SETTING:STRING=keep-me" in (project / build / "CMakeCache.txt").read_text()
    assert (project / build / "CMakeFiles").is_dir()
    assert (project / "notes.txt").read_text() == "the project's own\n"


@pytest.mark.parametrize("build_folder", [".", "./", "the checkout's full path", "a link to the checkout"])
def test_tools_configure_refuses_the_source_folder_and_writes_nothing(build_cmake, tmp_path, build_folder):
    # The script and what it sources, beside a CMakeLists.txt that refuses the
    # source folder too, and the checkout's environment, should the script reach it.
    checkout = _checkout(tmp_path / "checkout")
    (checkout / "tools").mkdir()
    for script in "configure", "venv.sh":
        shutil.copy2(ROOT / "tools" / script, checkout / "tools")
    (checkout / ".venv").symlink_to(ROOT / ".venv")
    (tmp_path / "link").symlink_to(checkout)
    argument = {"the checkout's full path": str(checkout), "a link to the checkout": str(tmp_path / "link")}
    before = _contents(tmp_path)
    result = subprocess.run([str(checkout / "tools" / "configure"), argument.get(build_folder, build_folder)],
                            cwd=tmp_path, capture_output=True, text=True, timeout=120,
                            env=dict(os.environ, FLUMEN_CMAKE=build_cmake))
    assert result.returncode == 2, result.stderr
    assert "is the source folder: flumen is built in a build folder of its own" in result.stderr
    assert _contents(tmp_path) == before
