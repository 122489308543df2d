#!/usr/bin/env python3
"""Schedule group: start traffic on two test servers together.

    python3 examples/schedule_group.py SERVER SERVER      (each HOST:PORT or HOST PORT)

On each server the program makes two ports and a stream of 50 frames from the
first to the second, gathers both streams into one schedule group, prepares
and starts the group (one request per server), waits until both streams are
done, stops the group and prints what each stream sent and each receiving
port counted. It exits with 0 on success and 1 when a server cannot be used.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

import argparse
import sys
import time

from flumenll import flumen

FRAMES = 50
GAP_NS = 1000000
FRAME = "02 00 00 00 00 02  02 00 00 00 00 01  88 b5"
SEND_TIMEOUT = 30


def stream_between(server):
    """A stream on a port of the first test interface towards a port of the second."""
    names = server.InterfaceNamesGet()
    sender, receiver = server.PortCreate(names[0]), server.PortCreate(names[1])
    stream = sender.TxStreamAdd()
    stream.FrameAdd().BytesSet(FRAME)
    stream.NumberOfFramesSet(FRAMES)
    stream.InterFrameGapSet(GAP_NS)
    return stream, receiver


def wait_until_sent(streams):
    deadline = time.monotonic() + SEND_TIMEOUT
    for stream in streams:
        status = stream.StatusGet()
        status.Refresh()
        while status.StatusGet() != flumen.StreamRuntimeStatus_transmit_status_INACTIVE:
            if time.monotonic() > deadline:
                raise TimeoutError("the streams did not finish in time")
            time.sleep(0.05)
            status.Refresh()


def run(endpoints):
    fm = flumen.FM()
    pairs = [stream_between(example_support.connect(host, port)) for host, port in endpoints]
    group = fm.ScheduleGroupCreate()
    for stream, _ in pairs:
        group.MembersAdd(stream)
    print(f"Group of {group.MembersLengthGet()} streams on {len(endpoints)} servers")
    group.Prepare()
    group.Start()
    print(f"Group {flumen.ConvertScheduleGroupStatusToString(group.StatusGet())}")
    wait_until_sent([stream for stream, _ in pairs])
    group.Stop()
    print(f"Group {flumen.ConvertScheduleGroupStatusToString(group.StatusGet())}")
    for (host, port), (stream, receiver) in zip(endpoints, pairs):
        sent = stream.ResultGet()
        sent.Refresh()
        counted = receiver.ResultGet()
        counted.Refresh()
        print(f"  {host}:{port}: stream sent {sent.PacketCountGet()} frames, {sent.ByteCountGet()} bytes; "
              f"port on {receiver.InterfaceNameGet()} received {counted.RxAllGet().PacketCountGet()} frames")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments = example_support.parse_arguments(parser, count=2)
    return example_support.run(run, arguments.servers, failure="cannot run the group")


if __name__ == "__main__":
    sys.exit(main())
