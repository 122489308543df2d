#!/usr/bin/env python3
"""The cost of one history refresh as the history grows: a stream's history
refreshed against flumen-simserver on a frozen clock while it holds 1,000
samples of each kind and again while it holds 100,000. Every measured refresh
re-sends the server's ten newest samples and adds one, so the answer is the
same size at both lengths and any difference is the merge's.

    python3 bench/bench_history_length.py [BUILD_DIR] [SHORT] [LONG] [REFRESHES]

BUILD_DIR (default: $FLUMEN_BUILD_DIR or build) must hold the build-tree
package and flumen-simserver. The cost printed is the median of REFRESHES
(default 500) refreshes at each length, the clock moved on between them.
"""
import statistics
import sys
import time

import benchsupport

INTERVAL = 1000  # ns: one sample per microsecond
FILL_BUFFER = 10000  # the stand-in's largest buffer: samples added per filling refresh
ANSWER_BUFFER = 10


def grow(sim, history, held):
    """Refreshes with full buffers until the history holds `held` samples of each kind."""
    history.SamplingBufferLengthSet(FILL_BUFFER)
    while history.CumulativeLengthGet() < held:
        sim.advance_clock(INTERVAL * min(FILL_BUFFER, held - history.CumulativeLengthGet()))
        history.Refresh()
    history.SamplingBufferLengthSet(ANSWER_BUFFER)
    history.Refresh()


def refresh_cost(sim, history, refreshes):
    """The median time of one refresh that adds one sample to each list."""
    times = []
    for _ in range(refreshes):
        sim.advance_clock(INTERVAL)
        start = time.perf_counter()
        history.Refresh()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    build_dir = benchsupport.build_dir(sys.argv[1] if len(sys.argv) > 1 else None)
    short = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    long = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
    refreshes = int(sys.argv[4]) if len(sys.argv) > 4 else 500
    flumen, SimServer = benchsupport.load(build_dir)

    with SimServer(build_dir) as sim:
        sim.freeze_clock()
        fm = flumen.FM()
        history = fm.ServerAdd("127.0.0.1", sim.port).PortCreate("trunk-1-1").TxStreamAdd().ResultHistoryGet()
        history.SamplingIntervalDurationSet(INTERVAL)
        costs = []
        for held in (short, long):
            grow(sim, history, held)
            costs.append(refresh_cost(sim, history, refreshes))
        assert history.CumulativeLengthGet() == history.IntervalLengthGet() >= long
        fm.ServerRemoveAll()

    for held, cost in zip((short, long), costs):
        print(f"one refresh with {held:>7} samples held: {cost * 1e6:8.1f} us")
    print(f"{long} held / {short} held:        {costs[1] / costs[0]:8.2f}")


if __name__ == "__main__":
    main()
