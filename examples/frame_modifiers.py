#!/usr/bin/env python3
"""Frame modifiers: tagged frames of growing sizes, sent in bursts.

    python3 examples/frame_modifiers.py SERVER      (HOST:PORT or HOST PORT)

On the test server the program makes two ports and a stream of 30 frames
from the first to the second. Its frame carries a time stamp and a sequence
number tag for receive-side analysers, grows from 60 to 64 bytes in steps of
2 bytes (each size twice), and goes out in bursts of 5 frames, 5 ms apart.
When the stream is done the program prints how many frames went out at each
size and what the receiving port counted. It exits with 0 on success and 1
when the server cannot be used.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

import argparse
import sys
import time

from flumenll import flumen

FRAMES = 30
GAP_NS = 100000
BURST_SIZE = 5
INTER_BURST_GAP_NS = 5000000
FRAME = "02 00 00 00 00 02  02 00 00 00 00 01  88 b5"
SEND_TIMEOUT = 30


def tagged_frame(stream):
    """A frame whose copies carry both tags."""
    frame = stream.FrameAdd()
    frame.BytesSet(FRAME)
    for tag in (frame.FrameTagTimeGet(), frame.FrameTagSequenceGet()):
        tag.Enable(True)
        tag.PositionAutomaticSet()
        print(f"{tag.FormatStringGet()} tag of {tag.MetricsGet().LengthGet()} bytes, "
              f"{tag.PositionGet()} bytes before the end of the frame")
    return frame


def wait_until_sent(stream):
    deadline = time.monotonic() + SEND_TIMEOUT
    status = stream.StatusGet()
    status.Refresh()
    while status.StatusGet() != flumen.StreamRuntimeStatus_transmit_status_INACTIVE:
        if time.monotonic() > deadline:
            raise TimeoutError("the stream did not finish in time")
        time.sleep(0.05)
        status.Refresh()


def run(host, port):
    fm = flumen.FM()
    server = example_support.connect(host, port)
    names = server.InterfaceNamesGet()
    sender, receiver = server.PortCreate(names[0]), server.PortCreate(names[1])
    stream = sender.TxStreamAdd()
    frame = tagged_frame(stream)
    stream.NumberOfFramesSet(FRAMES)
    stream.InterFrameGapSet(GAP_NS)

    sizes = frame.ModifierSizeGrowingSet()
    sizes.MaximumSet(64)
    sizes.StepSet(2)
    sizes.IterationSet(2)
    bursts = stream.MultipleBurstModifierAdd()
    bursts.BurstSizeSet(BURST_SIZE)
    bursts.InterBurstGapSet(INTER_BURST_GAP_NS)

    receiver.ResultClear()
    stream.Start()
    wait_until_sent(stream)

    counts = sizes.ResultGet()
    counts.Refresh()
    for size in range(sizes.MinimumGet(), sizes.MaximumGet() + 1):
        if counts.PacketCountGet(size):
            print(f"{size} bytes: {counts.PacketCountGet(size)} frames")
    print(f"sent {counts.PacketCountGet()} frames, {counts.ByteCountGet()} bytes "
          f"in bursts of {bursts.BurstSizeGet()}")
    received = receiver.ResultGet()
    received.Refresh()
    print(f"port on {names[1]} received {received.RxUnicastGet().PacketCountGet()} frames")
    fm.ServerRemoveAll()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments = example_support.parse_arguments(parser)
    return example_support.run(run, *arguments.servers[0], failure="cannot send the frames")


if __name__ == "__main__":
    sys.exit(main())
