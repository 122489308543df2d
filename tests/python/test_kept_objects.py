"""What the getters that make a new object at every call (a latency
distribution's snapshot, an HTTP client's capture) keep, end to end against
flumen-simserver: an earlier object lives while Python holds it, one that
Python let go of is released by the next call, and a polling loop that keeps
nothing stays the same size."""
import json
import pathlib
import subprocess
import sys

import pytest

from simserver import shared_simserver, _module_simserver, sim, ports, simserver  # noqa: F401  (fixtures)

PROGRAM = pathlib.Path(__file__).resolve().parent / "polling_program.py"
GROWTH_LIMIT_KIB = 5 * 1024


def test_an_earlier_snapshot_lives_while_python_holds_it(flumen, fm, sim, ports):
    distribution = ports[1].RxLatencyDistributionAdd()
    held = distribution.ResultGet()
    listed = flumen.AbstractRefreshableResultList()
    listed.append(distribution.ResultGet())  # only the list refers to this one
    current = distribution.ResultGet()
    assert held.PacketCountGet() == 0 and current.PacketCountGet() == 0
    assert held.RefreshTimestampGet() <= current.RefreshTimestampGet()
    # The listed snapshot was released: the list's element is dead, never freed memory.
    with pytest.raises(ReferenceError):
        fm.ResultsRefresh(listed)
    with pytest.raises(ReferenceError):
        listed[0].PacketCountGet()
    # Held ones die with their owner.
    ports[1].RxLatencyDistributionRemove(distribution)
    with pytest.raises(ReferenceError):
        held.PacketCountGet()


def test_a_polling_loop_that_keeps_nothing_stays_the_same_size(build_dir, simserver):
    result = subprocess.run(
        [sys.executable, str(PROGRAM), str(build_dir), str(simserver.port), "20000", "2000", "50000"],
        capture_output=True, text=True, timeout=300)
    assert result.returncode == 0, result.stderr
    sizes = json.loads(result.stdout)
    assert sizes["after"] - sizes["before"] < GROWTH_LIMIT_KIB, sizes
