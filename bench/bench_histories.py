#!/usr/bin/env python3
"""Result histories against flumen-simserver on a frozen clock, for the
histories of streams and of HTTP sessions:

1. merging a whole buffer of 10,000 samples into a history that already
   holds every one of them (the samples are re-sent, nothing is added);
2. refreshing many histories with one batched ResultsRefresh beside a single
   Refresh call each (1,000 streams, 100 HTTP sessions).

    python3 bench/bench_histories.py [BUILD_DIR] [SAMPLES] [STREAMS] [SESSIONS]

BUILD_DIR (default: $FLUMEN_BUILD_DIR or build) must hold the build-tree
package and flumen-simserver. Each measurement runs five times; the best
time counts.
"""
import sys

import benchsupport

INTERVAL = 1000  # ns: one sample per microsecond


def held_merge(sim, history, samples):
    """The time of one refresh that re-sends a full buffer the history holds."""
    history.SamplingBufferLengthSet(samples)
    history.SamplingIntervalDurationSet(INTERVAL)
    history.Refresh()
    sim.advance_clock(INTERVAL * (samples - 1))
    history.Refresh()
    assert history.CumulativeLengthGet() == samples
    merge_time = benchsupport.best_of(5, history.Refresh)
    assert history.CumulativeLengthGet() == samples
    return merge_time


def batched_and_single(flumen, fm, histories):
    batch = flumen.AbstractRefreshableResultList()
    for each in histories:
        batch.append(each)

    def single():
        for each in histories:
            each.Refresh()

    return benchsupport.best_of(5, lambda: fm.ResultsRefresh(batch)), benchsupport.best_of(5, single)


def report(kind, samples, merge_time, count, batched_time, single_time):
    print(f"{kind}: re-merging {samples} held samples (one Refresh):  {merge_time * 1e3:8.2f} ms")
    print(f"{kind}: {count} histories, one ResultsRefresh:          {batched_time * 1e3:8.2f} ms"
          f"  ({batched_time / count * 1e6:8.1f} us per history)")
    print(f"{kind}: {count} histories, single Refresh:              {single_time * 1e3:8.2f} ms"
          f"  ({single_time / count * 1e6:8.1f} us per history)")
    print(f"{kind}: single / batched:                               {single_time / batched_time:8.2f}")


def main():
    build_dir = benchsupport.build_dir(sys.argv[1] if len(sys.argv) > 1 else None)
    samples = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    streams = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    sessions = int(sys.argv[4]) if len(sys.argv) > 4 else 100
    flumen, SimServer = benchsupport.load(build_dir)
    from simserver import two_ports

    with SimServer(build_dir) as sim:
        sim.freeze_clock()
        fm = flumen.FM()
        port = fm.ServerAdd("127.0.0.1", sim.port).PortCreate("trunk-1-1")
        stream_merge = held_merge(sim, port.TxStreamAdd().ResultHistoryGet(), samples)
        stream_batched, stream_single = batched_and_single(
            flumen, fm, [port.TxStreamAdd().ResultHistoryGet() for _ in range(streams)])
        fm.ServerRemoveAll()

    with SimServer(build_dir) as sim:
        sim.freeze_clock()
        fm = flumen.FM()
        ports = two_ports(fm.ServerAdd("127.0.0.1", sim.port))
        ports[1].ProtocolHttpServerAdd().Start()
        clients = [benchsupport.http_client(ports[0], "10.0.0.2") for _ in range(sessions + 1)]
        sim.advance_clock(1_000_000)  # connected
        session_merge = held_merge(sim, clients[0].ResultHistoryGet(), samples)
        histories = [client.ResultHistoryGet() for client in clients[1:]]
        sim.advance_clock(20 * 1_000_000_000)  # full buffers of the default ten samples
        session_batched, session_single = batched_and_single(flumen, fm, histories)
        # The sample held since each history was made, then the server's ten newest.
        assert all(history.CumulativeLengthGet() == 11 for history in histories)
        fm.ServerRemoveAll()

    report("streams", samples, stream_merge, streams, stream_batched, stream_single)
    report("HTTP sessions", samples, session_merge, sessions, session_batched, session_single)


if __name__ == "__main__":
    main()
