# Sourced by the scripts that build or test (tools/configure, tools/run-tests,
# the examples' scripts): the Python they use is the checkout's own virtual
# environment `.venv`, made on first use with the python3 on the PATH, and
# holding what the build and the tests take from the Python package index. No
# Python outside the checkout is changed (Debian's own refuses pip installs).
# build_cmake names the CMake that a build was configured with.

# project_python: makes the environment if it has no pip yet, adds the
# packages it lacks and sets PY to its interpreter.
project_python() {
  local venv missing=() entry
  venv="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/.venv"
  PY=$venv/bin/python
  if ! "$PY" -c "import pip" 2>/dev/null; then
    echo "making the virtual environment $venv"
    # Over a half-made environment too: a first try without python3-venv leaves one.
    python3 -m venv "$venv" ||
      { echo "cannot make $venv: tools/install-deps installs python3-venv" >&2; return 1; }
  fi
  for entry in pytest:pytest google.protobuf:protobuf scikit_build_core:scikit-build-core; do
    "$PY" -c "import ${entry%%:*}" 2>/dev/null || missing+=("${entry#*:}")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "pip installing ${missing[*]} into $venv"
    "$PY" -m pip install -q --disable-pip-version-check "${missing[@]}" ||
      { echo "cannot install ${missing[*]} into $venv" >&2; return 1; }
  fi
}

# build_cmake BUILD_DIR: prints the CMake that configured BUILD_DIR (from its
# cache; nothing when it has none), so that it builds and tests it too.
build_cmake() {
  sed -n 's/^CMAKE_COMMAND:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null
}
