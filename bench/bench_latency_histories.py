#!/usr/bin/env python3
"""Latency distribution histories against flumen-simserver on a frozen clock:
100 histories of 10 samples of 1,000 buckets each,

1. emptied and refreshed with one batched ResultsRefresh, beside one Refresh
   per history (every sample is made anew);
2. refreshed again while they hold the same samples as the server's buffers
   (every sample is re-sent, nothing is added).

    python3 bench/bench_latency_histories.py [BUILD_DIR] [HISTORIES]

BUILD_DIR (default: $FLUMEN_BUILD_DIR or build) must hold the build-tree
package and flumen-simserver. Each measurement runs five times; the best
time counts.
"""
import sys

import benchsupport

SAMPLES = 10
INTERVAL = 1000000


def main():
    build_dir = benchsupport.build_dir(sys.argv[1] if len(sys.argv) > 1 else None)
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    flumen, SimServer = benchsupport.load(build_dir)

    with SimServer(build_dir) as sim:
        sim.freeze_clock()
        fm = flumen.FM()
        port = fm.ServerAdd("127.0.0.1", sim.port).PortCreate("trunk-1-2")
        histories = []
        for _ in range(count):
            history = port.RxLatencyDistributionAdd().ResultHistoryGet()
            history.SamplingBufferLengthSet(SAMPLES)
            history.SamplingIntervalDurationSet(INTERVAL)
            history.Refresh()
            histories.append(history)
        sim.advance_clock(INTERVAL * (SAMPLES - 1))
        batch = flumen.AbstractRefreshableResultList()
        for each in histories:
            batch.append(each)

        def clear():
            for each in histories:
                each.Clear()

        def batched():
            clear()
            fm.ResultsRefresh(batch)

        def single():
            clear()
            for each in histories:
                each.Refresh()

        def unchanged():
            fm.ResultsRefresh(batch)

        batched_time = benchsupport.best_of(5, batched)
        single_time = benchsupport.best_of(5, single)
        assert histories[0].CumulativeLengthGet() == SAMPLES
        assert len(histories[0].CumulativeLatestGet().PacketCountBucketsGet()) == 1000
        unchanged_time = benchsupport.best_of(5, unchanged)
        fm.ServerRemoveAll()

    print(f"{count} histories of {SAMPLES} samples of 1000 buckets:")
    print(f"  one ResultsRefresh:                  {batched_time * 1e3:8.2f} ms")
    print(f"  single Refresh each:                 {single_time * 1e3:8.2f} ms")
    print(f"  single / batched:                    {single_time / batched_time:8.2f}")
    print(f"  ResultsRefresh of unchanged buffers: {unchanged_time * 1e3:8.2f} ms")


if __name__ == "__main__":
    main()
