#!/usr/bin/env python3
"""What a history sample costs in memory, family by family, against
flumen-simserver on a frozen clock, and the peak memory of a process that
holds 16 full port histories.

1. For each family, in a process of its own, one history samples 2,000
   windows of running traffic; a single Refresh makes its samples (interval
   and cumulative). Per sample: the heap that the samples hold (their
   objects and counters, freed when the history is cleared), and the growth
   of the heap over that Refresh, which also holds the samples' places in
   the history's lists and in the table of live objects, and the connection's
   receive buffer grown to the size of the answer.
2. In a fresh process: 16 port histories of 10,000 samples each, filled by one
   batched ResultsRefresh (320,000 samples), and the process's peak resident
   size before and after.

    python3 bench/bench_sample_sizes.py [BUILD_DIR] [SAMPLES]

BUILD_DIR (default: $FLUMEN_BUILD_DIR or build) must hold the build-tree
package and flumen-simserver. Heap figures come from glibc's mallinfo2.
"""
import ctypes
import gc
import pathlib
import subprocess
import sys

import benchsupport

US = 1000
MS = 1000 * US
SECOND = 1000 * MS
INTERVAL = MS
FULL_HISTORIES = 16
FULL_LENGTH = 10000
MONITOR_BUFFER = 10
FAMILIES = ["port", "stream", "frame", "trigger", "out-of-sequence", "latency basic", "latency distribution", "HTTP",
            "TCP", "multi-session HTTP", "endpoint monitor"]


class _MallInfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in
                ("arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks", "fordblks",
                 "keepcost")]


_libc = ctypes.CDLL(None)
_libc.mallinfo2.restype = _MallInfo2


def heap_in_use():
    """Bytes of the C heap in use (small blocks and mapped ones), after a garbage collection."""
    gc.collect()
    info = _libc.mallinfo2()
    return info.uordblks + info.hblkhd


def peak_rss_kib():
    """The process's peak resident size (Linux /proc; unlike ru_maxrss, not inherited over exec)."""
    for line in pathlib.Path("/proc/self/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    raise RuntimeError("no VmHWM in /proc/self/status")


def sample_count(history):
    """The samples the history holds; a monitor's history has intervals only."""
    cumulative = history.CumulativeLengthGet() if hasattr(history, "CumulativeLengthGet") else 0
    return history.IntervalLengthGet() + cumulative


def measure(clock, histories, samples, interval=INTERVAL, sampled=True):
    """What one Refresh of each of `histories` over `samples` windows of `interval` costs: bytes per sample
    that the samples hold (freed when they die), bytes per sample that the refresh grew the heap by, and the
    number of samples made."""
    for history in histories:
        if sampled:
            history.SamplingIntervalDurationSet(interval)
            history.SamplingBufferLengthSet(samples)
        history.Refresh()  # sampling begins
        history.Refresh()  # whatever one refresh keeps besides its samples
    clock.advance_clock(samples * interval)
    held, before = sum(map(sample_count, histories)), heap_in_use()
    for history in histories:
        history.Refresh()
    after, count = heap_in_use(), sum(map(sample_count, histories))
    for history in histories:
        history.Clear()
    return (after - heap_in_use()) / count, (after - before) / (count - held), count - held


def sending_stream(port):
    """A unicast stream of 100-byte frames, one every 10 us, with sequence number and time stamp, started."""
    stream = port.TxStreamAdd()
    frame = stream.FrameAdd()
    frame.BytesSet("02000000000202000000000108004500" + "00" * 84)
    frame.FrameTagSequenceGet().Enable(True)
    frame.FrameTagTimeGet().Enable(True)
    stream.NumberOfFramesSet(10 ** 12)
    stream.InterFrameGapSet(10 * US)
    stream.Start()
    return stream, frame


def server_family(flumen, sim, name, samples):
    """Bytes per sample of one family of a test server's results, samples made, and a note."""
    fm = flumen.FM()
    from simserver import two_ports

    sender, receiver = two_ports(fm.ServerAdd("127.0.0.1", sim.port))
    # Warms up what the first object of each class makes once.
    for history in (receiver.ResultHistoryGet(), sender.TxStreamAdd().ResultHistoryGet()):
        history.Refresh()

    stream, frame = sending_stream(sender)
    trigger = receiver.RxTriggerBasicAdd()
    sequence = receiver.RxOutOfSequenceBasicAdd()
    sequence.FrameTagSet(frame.FrameTagSequenceGet())
    basic = receiver.RxLatencyBasicAdd()
    basic.FrameTagSet(frame.FrameTagTimeGet())
    distribution = receiver.RxLatencyDistributionAdd()
    distribution.FrameTagSet(frame.FrameTagTimeGet())

    receiver.ProtocolHttpServerAdd().Start()
    http = benchsupport.http_client(sender, "10.0.0.2")
    sim.advance_clock(MS)

    multi_server = receiver.ProtocolHttpMultiServerAdd()
    multi_server.PortSet(8080)
    multi_server.Start()
    multi = sender.ProtocolHttpMultiClientAdd()
    multi.RemoteAddressSet("10.0.0.2")
    multi.RemotePortSet(8080)
    multi.MaximumConcurrentRequestsSet(2)
    multi.SessionSizeSet(125_000)
    multi.DurationSet(3600 * SECOND)
    multi.SamplingIntervalDurationSet(INTERVAL)
    multi.SamplingBufferLengthSet(samples)
    multi_history = multi.ResultHistoryGet()
    multi.Start()

    histories = {
        "port": receiver.ResultHistoryGet,
        "stream": stream.ResultHistoryGet,
        "frame": frame.ResultHistoryGet,
        "trigger": trigger.ResultHistoryGet,
        "out-of-sequence": sequence.ResultHistoryGet,
        "latency basic": basic.ResultHistoryGet,
        "latency distribution": distribution.ResultHistoryGet,
        "HTTP": http.ResultHistoryGet,
        "TCP": lambda: http.HttpSessionInfoGet().TcpSessionInfoGet().ResultHistoryGet(),
    }
    if name == "multi-session HTTP":
        figure = measure(sim, [multi_history], samples, sampled=False)
    else:
        figure = measure(sim, [histories[name]()], samples)
    note = f"{distribution.BucketCountGet()} buckets" if name == "latency distribution" else ""
    fm.ServerRemoveAll()
    return (*figure, note)


def endpoint_family(flumen, rallyhub, samples):
    """Bytes per sample of a network-information monitor, samples made, and a note."""
    from rallyhub_standin import PHONE

    fm = flumen.FM()
    phone = fm.RallyhubAdd("127.0.0.1", rallyhub.port).DeviceGet(PHONE)
    device = phone.DeviceInfoGet()
    rallyhub.advance_clock(SECOND - rallyhub.clock() % SECOND)
    # A monitor keeps the agent's 10 samples: many monitors make the samples to measure.
    histories = [device.NetworkInfoMonitorAdd().ResultHistoryGet() for _ in range(samples // MONITOR_BUFFER)]
    interfaces = len(device.NetworkInfoGet().InterfaceGet())
    figure = measure(rallyhub, histories, MONITOR_BUFFER, interval=SECOND, sampled=False)
    fm.RallyhubRemoveAll()
    return (*figure, f"{interfaces} interfaces")


def one_family(build_dir, name, samples):
    """Measures one family (run alone, so that the tables every object enters grow alike for each)."""
    flumen, SimServer = benchsupport.load(build_dir)
    if name == "endpoint monitor":
        from rallyhub_standin import RallyhubStandIn

        with RallyhubStandIn(build_dir) as rallyhub:
            rallyhub.freeze_clock()
            held, grown, made, note = endpoint_family(flumen, rallyhub, samples)
    else:
        with SimServer(build_dir) as sim:
            sim.freeze_clock()
            held, grown, made, note = server_family(flumen, sim, name, samples)
    print(f"{held:.0f} {grown:.0f} {made} {note}")


def full_histories(build_dir):
    """Peak resident size of this process before and after filling 16 full port histories (run alone)."""
    flumen, SimServer = benchsupport.load(build_dir)
    with SimServer(build_dir) as sim:
        sim.freeze_clock()
        fm = flumen.FM()
        server = fm.ServerAdd("127.0.0.1", sim.port)
        histories = [server.PortCreate("trunk-1-1").ResultHistoryGet() for _ in range(FULL_HISTORIES)]
        for history in histories:
            history.SamplingIntervalDurationSet(US)
            history.SamplingBufferLengthSet(FULL_LENGTH)
            history.Refresh()
        before = peak_rss_kib()
        sim.advance_clock(FULL_LENGTH * US)
        batch = flumen.AbstractRefreshableResultList()
        for history in histories:
            batch.append(history)
        fm.ResultsRefresh(batch)
        held = sum(sample_count(history) for history in histories)
        print(before, peak_rss_kib(), held)
        fm.ServerRemoveAll()


def alone(build_dir, *arguments):
    """The words that this program prints when run with `arguments` in a process of its own."""
    return subprocess.run([sys.executable, __file__, str(build_dir), *map(str, arguments)], check=True,
                          capture_output=True, text=True).stdout.split()


def main():
    build_dir = benchsupport.build_dir(sys.argv[1] if len(sys.argv) > 1 else None)
    if len(sys.argv) > 2 and sys.argv[2] == "--full-histories":
        full_histories(build_dir)
        return
    if len(sys.argv) > 3 and sys.argv[2] == "--family":
        one_family(build_dir, sys.argv[3], int(sys.argv[4]))
        return
    samples = int(sys.argv[2]) if len(sys.argv) > 2 else 2000

    print("bytes per history sample: what the samples hold (freed when they die), and what the refresh that made")
    print("them grew the heap by, divided by the samples made (the latter includes the places in the history's")
    print("lists and in the table of live objects, and the connection's buffer grown to the largest answer)")
    print(f"  {'':22s} {'held':>9s} {'grown':>9s}")
    for name in FAMILIES:
        held, grown, made, *note = alone(build_dir, "--family", name, samples)
        note = f"  ({' '.join(note)})" if note else ""
        print(f"  {name:22s} {held:>9s} {grown:>9s}   over {made} samples{note}")

    before, after, held = (int(word) for word in alone(build_dir, "--full-histories")[:3])
    print(f"{FULL_HISTORIES} full port histories ({held} samples, one batched ResultsRefresh):")
    print(f"  peak resident size {after / 1024:8.1f} MiB (before the refresh {before / 1024:8.1f} MiB, "
          f"{(after - before) * 1024 / held:6.0f} bytes per sample)")


if __name__ == "__main__":
    main()
