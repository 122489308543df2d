"""A program for the tests of Ctrl-C during a call: it connects to
flumen-simserver, prepares one scenario, says "ready", waits for a line on
standard input, says "waiting", makes the scenario's call, says what the call
raised, then checks what the scenario leaves behind and prints that as one JSON
line.

    python interrupted_program.py BUILD_DIR PORT SCENARIO
"""
import json
import signal
import sys


class OwnStop(Exception):
    """What the program's own SIGINT handler raises."""


def say(*lines):
    for line in lines:
        print(line, flush=True)


def port_create(flumen, fm, server, port):
    def call():
        server.PortCreate("trunk-1-1")

    def after():
        ports = len(server.PortGet())
        return {"ports": ports, "next": server.PortCreate("trunk-1-1").MDLGet()}

    return call, after


def mdl_get(flumen, fm, server, port):
    port = server.PortCreate("trunk-1-1")
    port.MDLSet(1000)

    def call():
        port.MDLGet()

    def after():
        port.MDLSet(2000)
        return {"next": port.MDLGet()}

    return call, after


def mac_set(flumen, fm, server, port):
    ethernet = server.PortCreate("trunk-1-1").Layer2EthIISet()
    ethernet.MacSet("00:00:00:00:00:01")

    def call():
        ethernet.MacSet("00:00:00:00:00:02")

    def after():
        return {"cached": ethernet.MacGet()}

    return call, after


def results_refresh(flumen, fm, server, port):
    ports = [server.PortCreate(name) for name in ("trunk-1-1", "trunk-1-2")]
    results = flumen.AbstractRefreshableResultList()
    # Histories first: their batch is accepted last.
    snapshots = [port.ResultGet() for port in ports]
    for result in [port.ResultHistoryGet() for port in ports] + snapshots:
        results.append(result)
    fm.ResultsRefresh(results)

    def stamps():
        return [[s.TimestampGet(), s.RefreshTimestampGet()] for s in snapshots]

    before = stamps()

    def call():
        fm.ResultsRefresh(results)

    def after():
        unchanged = stamps() == before
        fm.ResultsRefresh(results)
        return {"unchanged": unchanged, "next_changes": stamps() != before}

    return call, after


def own_handler(flumen, fm, server, port):
    call, after = mdl_get(flumen, fm, server, port)

    def stop(signum, frame):
        raise OwnStop("stopped by the program")

    signal.signal(signal.SIGINT, stop)
    return call, after


def server_add(flumen, fm, server, port):
    def call():
        fm.ServerAdd("127.0.0.1", port, 60 * 10 ** 9)

    def after():
        servers = len(fm.ServerGet())
        fm.ServerAdd("127.0.0.1", port)
        return {"servers": servers, "next": len(fm.ServerGet())}

    return call, after


SCENARIOS = {f.__name__: f for f in (port_create, mdl_get, mac_set, results_refresh, own_handler, server_add)}


def main(build_dir, port, scenario):
    sys.path.insert(0, f"{build_dir}/python")
    from flumenll import flumen

    fm = flumen.FM()
    server = fm.ServerAdd("127.0.0.1", int(port))
    call, after = SCENARIOS[scenario](flumen, fm, server, int(port))
    say("ready")
    sys.stdin.readline()
    try:
        say("waiting")
        call()
        say("raised nothing")
    except BaseException as error:  # noqa: B902  (what the call raised is the result)
        say(f"raised {type(error).__name__}")
    say(json.dumps(after()))
    fm.ServerRemoveAll()


if __name__ == "__main__":
    main(*sys.argv[1:])
