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


def read(getter):
    """What a getter gives, or the name of the error it raises."""
    try:
        return getter()
    except Exception as error:  # noqa: B902  (the error is the result)
        return type(error).__name__


# An interrupted setter whose request went out: the server may hold the new
# value, so the client no longer claims the old one. A getter with a command of
# its own asks the server; one without refuses until the value is set again.
def setter_case(make, setter, value, getter, again):
    def scenario(flumen, fm, server, port):
        target = make(server.PortCreate("trunk-1-1"))

        def call():
            getattr(target, setter)(value)

        def after():
            interrupted = read(getattr(target, getter))
            getattr(target, setter)(again)
            return {"interrupted": interrupted, "set again": read(getattr(target, getter))}

        return call, after

    return scenario


def ethernet(port):
    return port.Layer2EthIISet()


def vlan_tag(port):
    port.Layer2EthIISet()
    tag = port.Layer25VlanAdd()
    tag.IDSet(10)
    tag.PriorityGet()  # both kept by the client now
    return tag


def pppoe(port):
    port.Layer2EthIISet()
    return port.Layer25PPPoEAdd()


def chap(port):
    return pppoe(port).PppGet().AuthProtocolChapAdd()


mac_set = setter_case(ethernet, "MacSet", "00:00:00:00:00:02", "MacGet", "00:00:00:00:00:03")
vlan_id_set = setter_case(vlan_tag, "IDSet", 20, "IDGet", 30)
vlan_priority_set = setter_case(vlan_tag, "PrioritySet", 5, "PriorityGet", 6)
service_name_set = setter_case(pppoe, "ServiceNameSet", "new", "ServiceNameGet", "again")
chap_secret_set = setter_case(chap, "SecretSet", "new", "SecretGet", "again")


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


# A program's handler that uses the API while a call waits: every entry refuses
# with RuntimeError and sends nothing; uncaught, that error ends the waiting call.
def handled_by(handler):
    def install(*objects):
        signal.signal(signal.SIGINT, lambda signum, frame: handler(*objects))
    return install


def handler_port_destroy(flumen, fm, server, port):
    port = server.PortCreate("trunk-1-1")
    handled_by(server.PortDestroy)(port)

    def call():
        port.ResultGet()

    def after():
        return {"ports": len(server.PortGet()), "next": port.ResultGet().RxAllGet().PacketCountGet()}

    return call, after


def handler_stream_add(flumen, fm, server, port):
    port = server.PortCreate("trunk-1-1")
    handled_by(server.PortDestroy)(port)

    def call():
        port.TxStreamAdd()

    def after():
        port.TxStreamAdd()
        return {"ports": len(server.PortGet()), "streams": len(port.TxStreamGet())}

    return call, after


def handler_server_remove(flumen, fm, server, port):
    other = fm.ServerAdd("127.0.0.1", port)
    group = fm.ScheduleGroupCreate()
    for each in (server, other):
        group.MembersAdd(each.PortCreate("trunk-1-1").TxStreamAdd())
    group.Prepare()
    handled_by(fm.ServerRemove)(other)

    def call():
        group.Start()

    def after():
        return {"servers": len(fm.ServerGet()), "members": group.MembersLengthGet()}

    return call, after


def handler_frame_destroy(flumen, fm, server, port):
    stream = server.PortCreate("trunk-1-1").TxStreamAdd()
    modifier = stream.GrowingSizeModifierAdd()
    handled_by(stream.FrameDestroy)(stream.FrameGet())

    def call():
        modifier.MinimumSet(100)

    def after():
        return {"frame": stream.FrameGet() is not None}

    return call, after


def handler_stream_remove(flumen, fm, server, port):
    port = server.PortCreate("trunk-1-1")
    stream = port.TxStreamAdd()
    results = flumen.AbstractRefreshableResultList()
    results.append(stream.ResultGet())
    handled_by(port.TxStreamRemove)(stream)

    def call():
        fm.ResultsRefresh(results)

    def after():
        fm.ResultsRefresh(results)
        return {"streams": len(port.TxStreamGet())}

    return call, after


def handler_catches(flumen, fm, server, port):
    port = server.PortCreate("trunk-1-1")
    port.MDLSet(1000)
    refused = []

    def handler(signum, frame):
        try:
            server.PortDestroy(port)
        except RuntimeError as error:
            refused.append("from a signal handler" in str(error))

    signal.signal(signal.SIGINT, handler)

    def call():
        say(f"answered {port.MDLGet()}")

    def after():
        return {"refused": refused, "ports": len(server.PortGet())}

    return call, after


def handler_sets_flag(flumen, fm, server, port):
    port = server.PortCreate("trunk-1-1")
    port.MDLSet(1000)
    flags = []
    signal.signal(signal.SIGINT, lambda signum, frame: flags.append(signum))

    def call():
        say(f"answered {port.MDLGet()}")

    def after():
        return {"flagged": flags == [signal.SIGINT]}

    return call, after


def handler_drops_owned(flumen, fm, server, port):
    port = server.PortCreate("trunk-1-1")
    port.MDLSet(1000)
    port.Layer2EthIISet()
    port.Layer3IPv4Set().IpSet("10.0.0.1/24")
    session = port.Layer3IPv4Get().ProtocolIgmpGet().SessionV1Add("239.1.1.1")
    owned = {"join": flumen.IGMPJoin(session)}

    def handler(signum, frame):
        owned.clear()  # the last reference: destroyed only once the waiting call has returned

    signal.signal(signal.SIGINT, handler)

    def call():
        say(f"answered {port.MDLGet()}")

    def after():
        return {"owned": len(owned)}

    return call, after


# An interrupted scenario step leaves no request behind: the next one is sent anew.
def endpoint_prepare(flumen, fm, hub, port):
    phone = hub.DeviceGet(PHONE)
    phone.Lock(True)

    def call():
        phone.Prepare()

    def after():
        phone.PrepareAsync()
        phone.Prepare()
        return {"prepared": True}

    return call, after


PHONE = "3f6c1a52-9d1e-4b8a-a1c4-0d2e5f7a9b10"

SCENARIOS = {"mac_set": mac_set, "vlan_id_set": vlan_id_set, "vlan_priority_set": vlan_priority_set,
             "service_name_set": service_name_set, "chap_secret_set": chap_secret_set}
SCENARIOS |= {f.__name__: f for f in (port_create, mdl_get, results_refresh, own_handler, server_add, endpoint_prepare,
                                     handler_port_destroy, handler_stream_add, handler_server_remove,
                                     handler_frame_destroy, handler_stream_remove, handler_catches,
                                     handler_sets_flag, handler_drops_owned)}


def main(build_dir, port, scenario):
    # A test run started with SIGINT ignored (nohup, a background shell) passes that on.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    sys.path.insert(0, f"{build_dir}/python")
    from flumenll import flumen

    fm = flumen.FM()
    # An endpoint scenario talks to a stand-in Rallyhub, every other to a test server.
    if scenario.startswith("endpoint_"):
        server = fm.RallyhubAdd("127.0.0.1", int(port))
    else:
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
    fm.RallyhubRemoveAll()


if __name__ == "__main__":
    main(*sys.argv[1:])
