#!/usr/bin/env python3
"""What a history sample costs in memory, family by family, against
flumen-simserver on a frozen clock, and the peak memory of a process that
holds 16 full port histories.

1. For each family, one history samples 2,000 windows of running traffic; a
   single Refresh makes its samples (interval and cumulative). The growth of
   the heap in use over that Refresh, divided by the number of samples made,
   is the cost of one sample: the sample objects, their counters and their
   places in the history's lists.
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
    """Bytes per sample that one Refresh of each of `histories` makes over `samples` windows of `interval`."""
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
    grown = heap_in_use() - before
    made = sum(map(sample_count, histories)) - held
    return grown / made, made


def sending_stream(port, flumen):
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


def server_families(flumen, sim, samples):
    fm = flumen.FM()
    server = fm.ServerAdd("127.0.0.1", sim.port)
    ports = []
    for number in (1, 2):
        port = server.PortCreate(f"trunk-1-{number}")
        port.Layer2EthIISet().MacSet(f"02:00:00:00:00:0{number}")
        port.Layer3IPv4Set().IpSet(f"10.0.0.{number}/24")
        ports.append(port)
    sender, receiver = ports
    # Warms up what the first object of each class makes once.
    for history in (receiver.ResultHistoryGet(), sender.TxStreamAdd().ResultHistoryGet()):
        history.Refresh()

    stream, frame = sending_stream(sender, flumen)
    trigger = receiver.RxTriggerBasicAdd()
    sequence = receiver.RxOutOfSequenceBasicAdd()
    sequence.FrameTagSet(frame.FrameTagSequenceGet())
    basic = receiver.RxLatencyBasicAdd()
    basic.FrameTagSet(frame.FrameTagTimeGet())
    distribution = receiver.RxLatencyDistributionAdd()
    distribution.FrameTagSet(frame.FrameTagTimeGet())

    http_server = receiver.ProtocolHttpServerAdd()
    http_server.Start()
    http = sender.ProtocolHttpClientAdd()
    http.RemoteAddressSet("10.0.0.2")
    http.RequestDurationSet(3600 * SECOND)
    http.RequestStart()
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

    families = [
        ("port", receiver.ResultHistoryGet()),
        ("stream", stream.ResultHistoryGet()),
        ("frame", frame.ResultHistoryGet()),
        ("trigger", trigger.ResultHistoryGet()),
        ("out-of-sequence", sequence.ResultHistoryGet()),
        ("latency basic", basic.ResultHistoryGet()),
        ("latency distribution", distribution.ResultHistoryGet()),
        ("HTTP", http.ResultHistoryGet()),
        ("TCP", http.HttpSessionInfoGet().TcpSessionInfoGet().ResultHistoryGet()),
    ]
    figures = [(name, *measure(sim, [history], samples)) for name, history in families]
    figures.append(("multi-session HTTP", *measure(sim, [multi_history], samples, sampled=False)))
    notes = {"latency distribution": f"{distribution.BucketCountGet()} buckets"}
    fm.ServerRemoveAll()
    return figures, notes


def endpoint_families(flumen, rallyhub, samples):
    from rallyhub_standin import PHONE

    fm = flumen.FM()
    phone = fm.RallyhubAdd("127.0.0.1", rallyhub.port).DeviceGet(PHONE)
    device = phone.DeviceInfoGet()
    rallyhub.advance_clock(SECOND - rallyhub.clock() % SECOND)
    # A monitor keeps the agent's 10 samples: many monitors make the samples to measure.
    histories = [device.NetworkInfoMonitorAdd().ResultHistoryGet() for _ in range(samples // MONITOR_BUFFER)]
    interfaces = len(device.NetworkInfoGet().InterfaceGet())
    figure = ("endpoint monitor", *measure(rallyhub, histories, MONITOR_BUFFER, interval=SECOND, sampled=False))
    fm.RallyhubRemoveAll()
    return [figure], {"endpoint monitor": f"{interfaces} interfaces"}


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


def main():
    build_dir = benchsupport.build_dir(sys.argv[1] if len(sys.argv) > 1 else None)
    if len(sys.argv) > 2 and sys.argv[2] == "--full-histories":
        full_histories(build_dir)
        return
    samples = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    flumen, SimServer = benchsupport.load(build_dir)
    from rallyhub_standin import RallyhubStandIn

    with SimServer(build_dir) as sim:
        sim.freeze_clock()
        figures, notes = server_families(flumen, sim, samples)
    with RallyhubStandIn(build_dir) as rallyhub:
        rallyhub.freeze_clock()
        more, more_notes = endpoint_families(flumen, rallyhub, samples)
        figures += more
        notes.update(more_notes)

    print("bytes per history sample (heap growth of one Refresh / samples it made):")
    for name, per_sample, made in figures:
        note = f"  ({notes[name]})" if name in notes else ""
        print(f"  {name:22s} {per_sample:9.0f}   over {made} samples{note}")

    out = subprocess.run([sys.executable, __file__, str(build_dir), "--full-histories"], check=True,
                         capture_output=True, text=True).stdout.split()
    before, after, held = (int(word) for word in out[:3])
    print(f"{FULL_HISTORIES} full port histories ({held} samples, one batched ResultsRefresh):")
    print(f"  peak resident size {after / 1024:8.1f} MiB (before the refresh {before / 1024:8.1f} MiB, "
          f"{(after - before) * 1024 / held:6.0f} bytes per sample)")


if __name__ == "__main__":
    main()
