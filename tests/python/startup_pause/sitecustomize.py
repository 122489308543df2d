"""Test-only start-up hook of tests/python/test_examples_command_line.py: with
this folder on PYTHONPATH, a program that begins to import the module named by
FLUMEN_TEST_PAUSE_IMPORT first writes "paused" to the descriptor
FLUMEN_TEST_PAUSE_FD, then pauses for up to 30 s, so that the test sends its
signal at that known point of the program's start-up."""
import os
import sys
import time

_MODULE = os.environ.get("FLUMEN_TEST_PAUSE_IMPORT")
_FD = os.environ.get("FLUMEN_TEST_PAUSE_FD")


def _pause(event, args):
    if event == "import" and args[0] == _MODULE:
        os.write(int(_FD), b"paused\n")
        time.sleep(30)


if _MODULE and _FD:
    sys.addaudithook(_pause)
