#!/usr/bin/env python3
"""Stream result histories against flumen-simserver on a frozen clock:

1. merging a whole buffer of 10,000 samples into a history that already
   holds every one of them (the samples are re-sent, nothing is added);
2. refreshing 1,000 stream histories with one batched ResultsRefresh beside
   1,000 single Refresh calls.

    python3 bench/bench_stream_histories.py [BUILD_DIR] [SAMPLES] [STREAMS]

BUILD_DIR (default: $FLUMEN_BUILD_DIR or build) must hold the build-tree
package and flumen-simserver. Each measurement runs five times; the best
time counts.
"""
import os
import pathlib
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]


def best_of(runs, action):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    build_dir = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else os.environ.get("FLUMEN_BUILD_DIR", ROOT / "build"))
    samples = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    streams = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    build_dir = build_dir.resolve()
    sys.path.insert(0, str(build_dir / "python"))
    sys.path.insert(0, str(ROOT / "tests" / "python"))
    from flumenll import flumen
    from simserver import SimServer

    with SimServer(build_dir) as sim:
        sim.freeze_clock()
        fm = flumen.FM()
        port = fm.ServerAdd("127.0.0.1", sim.port).PortCreate("trunk-1-1")

        # A full buffer of one-microsecond samples, held already.
        history = port.TxStreamAdd().ResultHistoryGet()
        history.SamplingBufferLengthSet(samples)
        history.SamplingIntervalDurationSet(1000)
        history.Refresh()
        sim.advance_clock(1000 * (samples - 1))
        history.Refresh()
        assert history.CumulativeLengthGet() == samples
        merge_time = best_of(5, history.Refresh)
        assert history.CumulativeLengthGet() == samples

        histories = [port.TxStreamAdd().ResultHistoryGet() for _ in range(streams)]
        batch = flumen.AbstractRefreshableResultList()
        for each in histories:
            batch.append(each)

        def batched():
            fm.ResultsRefresh(batch)

        def single():
            for each in histories:
                each.Refresh()

        batched_time = best_of(5, batched)
        single_time = best_of(5, single)
        fm.ServerRemoveAll()

    print(f"re-merging {samples} held samples (one Refresh):  {merge_time * 1e3:8.2f} ms")
    print(f"{streams} histories, one ResultsRefresh:          {batched_time * 1e3:8.2f} ms")
    print(f"{streams} histories, single Refresh:              {single_time * 1e3:8.2f} ms")
    print(f"single / batched:                               {single_time / batched_time:8.2f}")


if __name__ == "__main__":
    main()
