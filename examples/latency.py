#!/usr/bin/env python3
"""Latency: one-way latency of time-stamped frames, as figures and as a histogram.

    python3 examples/latency.py SERVER      (HOST:PORT or HOST PORT)

On the test server the program makes two ports and a stream of 100 frames,
1 ms apart, from the first to the second; its frame carries a time stamp. On
the second port a basic latency analyser and a latency distribution analyser
take the stream's time-stamp tag. When the stream is done the program prints
the minimum, average and maximum latency, the jitter and the valid and invalid
frame counts, and then the frames of each non-empty bucket of the
distribution over [0, 100 us). It exits with 0 on success and 1 when the
server cannot be used.
"""
import example_support  # noqa: I001  (first: it guards the start-up against Ctrl-C)

import argparse
import sys
import time

from flumenll import flumen

FRAMES = 100
GAP_NS = 1000000
FRAME = "02 00 00 00 00 02  02 00 00 00 00 01  88 b5"
# The distribution's range, nanoseconds: minimum included, maximum excluded.
RANGE = (0, 100000)
SEND_TIMEOUT = 30


def time_stamped_stream(port):
    stream = port.TxStreamAdd()
    frame = stream.FrameAdd()
    frame.BytesSet(FRAME)
    tag = frame.FrameTagTimeGet()
    tag.Enable(True)
    stream.NumberOfFramesSet(FRAMES)
    stream.InterFrameGapSet(GAP_NS)
    return stream, tag


def wait_until_sent(stream):
    deadline = time.monotonic() + SEND_TIMEOUT
    status = stream.StatusGet()
    status.Refresh()
    while status.StatusGet() != flumen.StreamRuntimeStatus_transmit_status_INACTIVE:
        if time.monotonic() > deadline:
            raise TimeoutError("the stream did not finish in time")
        time.sleep(0.05)
        status.Refresh()


def print_figures(name, result):
    print(f"{name}: {result.PacketCountValidGet()} valid and {result.PacketCountInvalidGet()} invalid frames; "
          f"latency minimum {result.LatencyMinimumGet()} ns, average {result.LatencyAverageGet()} ns, "
          f"maximum {result.LatencyMaximumGet()} ns, jitter {result.JitterGet()} ns")


def run(host, port):
    fm = flumen.FM()
    server = example_support.connect(host, port)
    names = server.InterfaceNamesGet()
    sender, receiver = server.PortCreate(names[0]), server.PortCreate(names[1])
    stream, tag = time_stamped_stream(sender)

    basic = receiver.RxLatencyBasicAdd()
    distribution = receiver.RxLatencyDistributionAdd()
    basic.FrameTagSet(tag)
    distribution.FrameTagSet(tag)
    distribution.RangeSet(*RANGE)
    print(f"distribution over [{distribution.RangeMinimumGet()}, {distribution.RangeMaximumGet()}) ns: "
          f"{distribution.BucketCountGet()} buckets of {distribution.BucketWidthGet()} ns")

    stream.Start()
    wait_until_sent(stream)

    figures = basic.ResultGet()
    figures.Refresh()
    print_figures("basic", figures)
    histogram = distribution.ResultGet()
    print_figures("distribution", histogram)
    width = histogram.BucketWidthGet()
    for index, count in enumerate(histogram.PacketCountBucketsGet()):
        if count:
            low = histogram.RangeMinimumGet() + index * width
            print(f"  [{low}, {low + width}) ns: {count} frames")
    print(f"  below the range: {histogram.PacketCountBelowMinimumGet()} frames, "
          f"above: {histogram.PacketCountAboveMaximumGet()} frames")
    fm.ServerRemoveAll()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments = example_support.parse_arguments(parser)
    return example_support.run(run, *arguments.servers[0], failure="cannot measure the latency")


if __name__ == "__main__":
    sys.exit(main())
