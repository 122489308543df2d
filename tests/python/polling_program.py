"""A program for the test of what a long polling loop keeps: it connects to
flumen-simserver, lets an HTTP client capture a GET of CAPTURE bytes, then
polls a latency distribution's snapshot SNAPSHOTS times and the client's
capture CAPTURES times, keeping none of them, as a monitoring loop does. It
prints its peak resident size in KiB after a warm-up and after the loop, as
one JSON line.

    python polling_program.py BUILD_DIR PORT SNAPSHOTS CAPTURES CAPTURE
"""
import json
import resource
import sys

WARM_UP = 200


def peak_resident_kib():
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    return peak // 1024 if sys.platform == "darwin" else peak  # bytes there, KiB elsewhere


def main():
    build_dir, port, snapshots, captures, capture = sys.argv[1], int(sys.argv[2]), *map(int, sys.argv[3:6])
    sys.path.insert(0, f"{build_dir}/python")
    from flumenll import flumen

    from simserver import HOST, two_ports

    fm = flumen.FM()
    ports = two_ports(fm.ServerAdd(HOST, port))
    ports[1].ProtocolHttpServerAdd().Start()
    client = ports[0].ProtocolHttpClientAdd()
    client.RemoteAddressSet("10.0.0.2")
    client.RequestSizeSet(capture)
    client.CaptureEnable()
    client.RequestStart()
    client.WaitUntilFinished(10_000_000_000)
    distribution = ports[1].RxLatencyDistributionAdd()

    def poll(times, getter, check):
        for _ in range(times):
            check(getter())

    def snapshot_check(snapshot):
        assert snapshot.PacketCountGet() == 0

    def capture_check(data):
        assert data.HttpSizeGet() > capture

    poll(WARM_UP, distribution.ResultGet, snapshot_check)
    poll(WARM_UP, client.CaptureGet, capture_check)
    before = peak_resident_kib()
    poll(snapshots, distribution.ResultGet, snapshot_check)
    poll(captures, client.CaptureGet, capture_check)
    print(json.dumps({"before": before, "after": peak_resident_kib()}), flush=True)
    fm.ServerRemoveAll()


if __name__ == "__main__":
    main()
