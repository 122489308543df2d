#!/usr/bin/env python3
"""Refreshing 1,000 results of each kind (port, stream, basic trigger,
out-of-sequence and basic latency snapshots, basic trigger histories): one
batched ResultsRefresh beside 1,000 single Refresh calls, against
flumen-simserver in the same run.

    python3 bench/bench_port_refresh.py [BUILD_DIR] [COUNT]

BUILD_DIR (default: $FLUMEN_BUILD_DIR or build) must hold the build-tree
package and flumen-simserver. Each way runs five times; the best time counts.
For the batched refresh it prints the cost per result, stand-in included (the
goal is at most 3 us per port snapshot with COUNT 10000), and how much of it
the stand-in's CPU time takes.
"""
import sys

import benchsupport

INTERFACES = ["trunk-1-1", "trunk-1-2", "trunk-1-3", "trunk-1-4", "nontrunk-1", "nontrunk-2"]


def main():
    build_dir = benchsupport.build_dir(sys.argv[1] if len(sys.argv) > 1 else None)
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    flumen, SimServer = benchsupport.load(build_dir)

    timings = []
    with SimServer(build_dir) as sim:
        fm = flumen.FM()
        server = fm.ServerAdd("127.0.0.1", sim.port)
        ports = [server.PortCreate(INTERFACES[i % len(INTERFACES)]) for i in range(count)]
        triggers = [port.RxTriggerBasicAdd() for port in ports]
        kinds = [
            ("port snapshots", [port.ResultGet() for port in ports]),
            ("stream snapshots", [port.TxStreamAdd().ResultGet() for port in ports]),
            ("trigger snapshots", [trigger.ResultGet() for trigger in triggers]),
            ("trigger histories", [trigger.ResultHistoryGet() for trigger in triggers]),
            ("out-of-sequence snapshots", [port.RxOutOfSequenceBasicAdd().ResultGet() for port in ports]),
            ("latency snapshots", [port.RxLatencyBasicAdd().ResultGet() for port in ports]),
        ]
        for name, results in kinds:
            batch = flumen.AbstractRefreshableResultList()
            for result in results:
                batch.append(result)

            def batched():
                fm.ResultsRefresh(batch)

            def single():
                for result in results:
                    result.Refresh()

            batched()
            single()
            stand_in_before = benchsupport.cpu_seconds(sim.process.pid)
            batched_time = benchsupport.best_of(5, batched)
            stand_in_share = (benchsupport.cpu_seconds(sim.process.pid) - stand_in_before) / 5
            timings.append((name, batched_time, benchsupport.best_of(5, single), stand_in_share))
        fm.ServerRemoveAll()

    print("goal of a batched refresh: at most 3 us per result for 10000 port snapshots, the same order for the "
          "other kinds, stand-in included")
    for name, batched_time, single_time, stand_in in timings:
        per_result = batched_time / count * 1e6
        stand_in_per_result = stand_in / count * 1e6
        print(f"{count} {name}:")
        print(f"  one ResultsRefresh: {batched_time * 1e3:8.2f} ms, {per_result:6.2f} us per result, "
              f"of which the stand-in about {stand_in_per_result:6.2f} us (its CPU time, "
              f"10 ms grain) and the client about {per_result - stand_in_per_result:6.2f} us")
        print(f"  single Refresh:     {single_time * 1e3:8.2f} ms")
        print(f"  single / batched:   {single_time / batched_time:8.2f}")


if __name__ == "__main__":
    main()
