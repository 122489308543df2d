# Sourced by the scripts that run an example against stand-in test servers of
# their own (run-quickstart, run-schedule-group, run-example): building the
# examples and what the Python examples need, and starting flumen-simserver on
# loopback. Every stand-in started here is stopped when the script exits.
source "$(dirname "${BASH_SOURCE[0]}")/../tools/venv.sh"

standin_pids=()
standin_files=()
stop_standins() {
  local pid
  for pid in "${standin_pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -f "${standin_files[@]}"
}
trap stop_standins EXIT

# build_for_examples BUILD_DIR: configures BUILD_DIR as the tests do (so that
# they reuse it), brings the stand-in, the Python package and the native
# examples up to date, and sets PY to the Python the build is configured with.
# Run from the top of the tree.
build_for_examples() {
  project_python || return 1
  tools/configure "$1" || return 1
  "$(build_cmake "$1")" --build "$1" --target flumen-simserver _flumen flumenll_package flumen_examples ||
    { echo "build failed" >&2; return 1; }
}

# start_standin SIMSERVER [OPTION...]: starts SIMSERVER on a free port of
# 127.0.0.1 and sets standin_port to the port it printed first.
start_standin() {
  local simserver=$1 out err line=
  shift
  out=$(mktemp); err=$(mktemp)
  standin_files+=("$out" "$err")
  "$simserver" --port 0 "$@" >"$out" 2>"$err" &
  local pid=$!
  standin_pids+=("$pid")
  for _ in $(seq 100); do  # up to 10 s
    if [ "$(wc -l <"$out")" -ge 1 ]; then line=$(head -n 1 "$out"); break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  case "$line" in
    "listening on 127.0.0.1:"*) standin_port=${line##*:} ;;
    *) echo "flumen-simserver did not start: $(cat "$err")" >&2; return 1 ;;
  esac
}
