"""A program for the tests of Ctrl-C during a call: it connects to
flumen-simserver, prepares one scenario, says "ready", waits for a line on
standard input, says "waiting", makes the scenario's call, says what the call
raised (all of that again for each further call of the scenario), then checks
what the scenario leaves behind and prints that as one JSON line.

    python interrupted_program.py BUILD_DIR PORT SCENARIO
"""
import gc
import json
import signal
import sys
import threading


class OwnStop(Exception):
    """What the program's own SIGINT handler raises."""


def say(*lines):
    for line in lines:
        print(line, flush=True)


# A creation broken off before its answer came: once the test lets the
# program go on, then(create, target) tries another and says what came of it.
def creation_case(parent, create, then):
    def scenario(flumen, fm, server, port):
        target = parent(server)

        def after():
            sys.stdin.readline()
            return then(create, target)

        return lambda: create(target), after

    return scenario


def made_again(made):
    """The test sees the late answer's object destroyed; the parent takes another."""
    def then(create, target):
        create(target)
        return {"made": len(made(target))}

    return then


def refused_again(create, target):
    """No command destroys the object and the parent holds one: the server keeps
    it and refuses the next in its place."""
    return {"again": refusal(lambda: create(target))}


def a_port(server):
    return server.PortCreate("trunk-1-1")


def a_stream(server):
    return a_port(server).TxStreamAdd()


def an_ethernet_port(server):
    """A port with the layer 2 that a layer 3 needs."""
    port = a_port(server)
    port.Layer2EthIISet()
    return port


port_create = creation_case(lambda server: server, a_port, made_again(lambda server: server.PortGet()))
stream_add = creation_case(a_port, lambda port: port.TxStreamAdd(), made_again(lambda port: port.TxStreamGet()))
frame_add = creation_case(a_stream, lambda stream: stream.FrameAdd(), made_again(lambda stream: stream.FrameGet()))
field_modifier_add = creation_case(lambda server: a_stream(server).FrameAdd(),
                                   lambda frame: frame.ModifierFieldIncrementalAdd(),
                                   made_again(lambda frame: frame.ModifierFieldIncrementalGet()))
trigger_add = creation_case(a_port, lambda port: port.RxTriggerBasicAdd(),
                            made_again(lambda port: port.RxTriggerBasicGet()))
latency_add = creation_case(a_port, lambda port: port.RxLatencyBasicAdd(),
                            made_again(lambda port: port.RxLatencyBasicGet()))
http_client_add = creation_case(a_port, lambda port: port.ProtocolHttpClientAdd(),
                                made_again(lambda port: port.ProtocolHttpClientGet()))
ipv4_stack_set = creation_case(an_ethernet_port, lambda port: port.Layer3IPv4Set(), refused_again)
ipv6_stack_set = creation_case(an_ethernet_port, lambda port: port.Layer3IPv6Set(), refused_again)
dhcp4_get = creation_case(lambda server: an_ethernet_port(server).Layer3IPv4Set(),
                          lambda ipv4: ipv4.ProtocolDhcpGet(), refused_again)
dhcp6_get = creation_case(lambda server: an_ethernet_port(server).Layer3IPv6Set(),
                          lambda ipv6: ipv6.ProtocolDhcpGet(), refused_again)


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


def refusal(call):
    """What a call that should be refused says, or "accepted"."""
    try:
        call()
    except Exception as error:  # noqa: B902  (the error is the result)
        return str(error)
    return "accepted"


# A receive tag keeps the format and metrics it read. An interrupted change
# (it may have reached the analyser) drops them, so the next read asks again.
def tag_case(before, change):
    def scenario(flumen, fm, server, port):
        port = server.PortCreate("trunk-1-1")
        tag = port.RxOutOfSequenceBasicAdd().FrameTagGet()
        ten_bytes = port.RxLatencyBasicAdd().FrameTagGet().MetricsGet()  # a latency tag's metrics
        before(tag, ten_bytes)

        def reads():
            return {"format": tag.FormatStringGet(), "length": tag.MetricsGet().LengthGet()}

        reads()  # kept by the client now

        def call():
            change(tag, ten_bytes)

        return call, reads

    return scenario


def nothing(*objects):
    pass


def set_crc(tag, metrics):
    tag.FormatSetFromString("SequenceNumber-0_CRC")


def set_metrics(tag, metrics):
    tag.MetricsSet(metrics)


tag_format_set = tag_case(nothing, set_crc)
tag_format_default_set = tag_case(set_crc, lambda tag, metrics: tag.FormatDefaultSet())
tag_metrics_set = tag_case(nothing, set_metrics)
tag_metrics_default_set = tag_case(set_metrics, lambda tag, metrics: tag.MetricsDefaultSet())


# Settings that one command sends together: the interrupted one is unknown,
# the other's setter refuses, naming it, until it is set again.
def together_case(make, setter, value, other, other_value):
    def scenario(flumen, fm, server, port):
        target = make(server.PortCreate("trunk-1-1").TxStreamAdd())

        def call():
            getattr(target, setter)(value)

        def after():
            interrupted = read(getattr(target, setter.replace("Set", "Get")))
            refused = refusal(lambda: getattr(target, other)(other_value))
            getattr(target, setter)(value)
            getattr(target, other)(other_value)
            return {"interrupted": interrupted, "other": refused,
                    "set again": [getattr(target, name.replace("Set", "Get"))() for name in (setter, other)]}

        return call, after

    return scenario


frame_size_minimum_set = together_case(lambda stream: stream.FrameAdd().ModifierSizeGrowingSet(),
                                       "MinimumSet", 100, "MaximumSet", 1000)
burst_size_set = together_case(lambda stream: stream.MultipleBurstModifierAdd(),
                               "BurstSizeSet", 3, "InterBurstGapSet", 10 ** 7)


# The stream's size modifier gives each frame its values one setter after the
# other: broken off in the frame's second setter, the frame's maximum is
# unknown too, which the next stream-level set must not trip over.
def stream_size_minimum_set(flumen, fm, server, port):
    streams = []

    def make(stream):
        streams.append(stream)
        stream.FrameAdd()
        return stream.GrowingSizeModifierAdd()

    call, after = together_case(make, "MinimumSet", 100, "MaximumSet", 1000)(flumen, fm, server, port)

    def frame_too():
        frame = streams[0].FrameGet()[0].ModifierSizeGrowingGet()
        return after() | {"frame": [frame.MinimumGet(), frame.MaximumGet(), frame.StepGet(), frame.IterationGet()]}

    return call, frame_too


# Broken off at a frame's second command, which re-sends the maximum it holds
# and so changes nothing, then at its first, which carries a new minimum: the
# frame's minimum is unknown, its maximum known. Once the stream's modifier is
# gone, the frame's own setters make every value known again, each accepted.
def size_twice_interrupted(kind):
    def scenario(flumen, fm, server, port):
        stream = server.PortCreate("trunk-1-1").TxStreamAdd()
        frame = stream.FrameAdd()
        modifier = getattr(stream, f"{kind}SizeModifierAdd")()

        def minimum(value):
            return lambda: modifier.MinimumSet(value)

        def after():
            stream.ModifierFrameDestroy()
            sizes = getattr(frame, f"ModifierSize{kind}Get")()
            unknown = [read(sizes.MinimumGet), read(sizes.MaximumGet)]
            return {"unknown": unknown, "minimum": refusal(lambda: sizes.MinimumSet(70)),
                    "maximum": refusal(lambda: sizes.MaximumSet(1000)),
                    "frame": [read(sizes.MinimumGet), read(sizes.MaximumGet)]}

        return [minimum(100), minimum(110)], after

    return scenario


growing_size_twice_interrupted = size_twice_interrupted("Growing")
random_size_twice_interrupted = size_twice_interrupted("Random")


def sizes(modifier):
    names = ("Minimum", "Maximum", "Step", "Iteration") if hasattr(modifier, "StepGet") else ("Minimum", "Maximum")
    return [read(getattr(modifier, f"{name}Get")) for name in names]


def bursts(modifier):
    return [read(modifier.InterBurstGapGet), read(modifier.BurstSizeGet)]


# A replacement of a modifier broken off after its request went out: the server
# may hold the new one, so the owner's old modifier claims none of its values
# (nor does a frame's that the replacement reached). Its setter is accepted and
# sends its kind again with the values it had.
def replaced(replace, old, values, setter, value, frame=None):
    def after():
        report = {"interrupted": values(old)}
        if frame:
            report["frame"] = sizes(frame.ModifierSizeGrowingGet())
        report["set again"] = refusal(lambda: getattr(old, setter)(value))
        report["values"] = values(old)
        if frame:
            report["frame after"] = sizes(frame.ModifierSizeGrowingGet())
        return report

    return replace, after


def burst_replaced(flumen, fm, server, port):
    stream = server.PortCreate("trunk-1-1").TxStreamAdd()
    modifier = stream.MultipleBurstModifierAdd()
    modifier.InterBurstGapSet(5000)
    modifier.BurstSizeSet(10)
    return replaced(stream.MultipleBurstModifierAdd, modifier, bursts, "BurstSizeSet", 10)


def frame_size_replaced(flumen, fm, server, port):
    frame = server.PortCreate("trunk-1-1").TxStreamAdd().FrameAdd()
    growing = frame.ModifierSizeGrowingSet()
    growing.MinimumSet(100)
    return replaced(frame.ModifierSizeRandomSet, growing, sizes, "MaximumSet", 1514)


def stream_size_replaced(flumen, fm, server, port):
    stream = server.PortCreate("trunk-1-1").TxStreamAdd()
    frame = stream.FrameAdd()
    growing = stream.GrowingSizeModifierAdd()
    growing.MinimumSet(100)
    return replaced(stream.RandomSizeModifierAdd, growing, sizes, "MinimumSet", 100, frame)


# A group step broken off after the server started the traffic: the status is
# unknown, a refused call says what to do, and Stop is accepted.
def group_start(flumen, fm, server, port):
    port = server.PortCreate("trunk-1-1")
    group = fm.ScheduleGroupCreate()
    group.MembersAdd(port.TxStreamAdd())
    group.Prepare()

    def call():
        group.Start()

    def after():
        status = refusal(group.StatusGet)
        add = refusal(lambda: group.MembersAdd(port.TxStreamAdd()))
        start = refusal(group.Start)
        group.Stop()
        group.MembersAdd(port.TxStreamAdd())
        return {"status": status, "add": add, "start": start, "stopped then added": group.MembersLengthGet()}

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


# A port whose MDL is 1000, and the call that reads it and says what it read:
# for the handlers that let the waiting call go on.
def answering_port(server):
    port = server.PortCreate("trunk-1-1")
    port.MDLSet(1000)
    return port, lambda: say(f"answered {port.MDLGet()}")


def handler_catches(flumen, fm, server, port):
    port, call = answering_port(server)
    refused = []

    def handler(signum, frame):
        try:
            server.PortDestroy(port)
        except RuntimeError as error:
            refused.append("from a signal handler" in str(error))

    signal.signal(signal.SIGINT, handler)

    def after():
        return {"refused": refused, "ports": len(server.PortGet())}

    return call, after


# A handler that lets go of the interpreter lock while it waits for another
# thread: that thread's call is refused, saying why, and the waiting call goes on.
def handler_lets_a_thread_in(flumen, fm, server, port):
    port, call = answering_port(server)
    calls = []

    def worker():
        calls.append(refusal(port.MDLGet))

    def handler(signum, frame):
        thread = threading.Thread(target=worker)
        thread.start()
        thread.join(60)
        say("handled")

    signal.signal(signal.SIGINT, handler)

    def after():
        return {"other thread": calls}

    return call, after


def handler_sets_flag(flumen, fm, server, port):
    _, call = answering_port(server)
    flags = []
    signal.signal(signal.SIGINT, lambda signum, frame: flags.append(signum))

    def after():
        return {"flagged": flags == [signal.SIGINT]}

    return call, after


def handler_drops_owned(flumen, fm, server, port):
    port, call = answering_port(server)
    port.Layer2EthIISet()
    port.Layer3IPv4Set().IpSet("10.0.0.1/24")
    session = port.Layer3IPv4Get().ProtocolIgmpGet().SessionV1Add("239.1.1.1")
    owned = {"join": flumen.IGMPJoin(session)}

    def handler(signum, frame):
        owned.clear()  # the last reference: destroyed only once the waiting call has returned

    signal.signal(signal.SIGINT, handler)

    def after():
        return {"owned": len(owned)}

    return call, after


def handler_drops_garbage(flumen, fm, server, port):
    _, call = answering_port(server)
    other = server.PortCreate("trunk-1-2")
    finalized = []

    class CleanUp:
        """Garbage in a reference cycle whose finalizer uses the API."""

        def __init__(self):
            self.cycle = self

        def __del__(self):
            finalized.append(read(lambda: server.PortDestroy(other)))

    def handler(signum, frame):
        CleanUp()
        [[] for _ in range(10 * gc.get_threshold()[0])]  # enough to start a collection

    signal.signal(signal.SIGINT, handler)

    def after():
        gc.collect()
        return {"finalized": finalized, "ports": len(server.PortGet())}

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


def endpoint_devices_prepare(flumen, fm, hub, port):
    call, after = endpoint_prepare(flumen, fm, hub, port)
    endpoints = flumen.WirelessEndpointList([hub.DeviceGet(PHONE)])
    return lambda: hub.DevicesPrepare(endpoints), after


# A start at a set moment, far ahead: Ctrl-C ends the wait for it.
def endpoint_start_and_wait(flumen, fm, hub, port):
    phone = hub.DeviceGet(PHONE)
    phone.Lock(True)
    endpoints = flumen.WirelessEndpointList([phone])
    fm.WirelessEndpointsPrepare(endpoints)

    def call():
        fm.WirelessEndpointsStartAndWait(endpoints)

    def after():
        return {"starting": phone.StatusGet() == flumen.DeviceStatus_Starting}

    return call, after


PHONE = "3f6c1a52-9d1e-4b8a-a1c4-0d2e5f7a9b10"

SCENARIOS = {"mac_set": mac_set, "vlan_id_set": vlan_id_set, "vlan_priority_set": vlan_priority_set,
             "service_name_set": service_name_set, "chap_secret_set": chap_secret_set}
SCENARIOS |= {"tag_format_set": tag_format_set, "tag_format_default_set": tag_format_default_set,
              "tag_metrics_set": tag_metrics_set, "tag_metrics_default_set": tag_metrics_default_set,
              "frame_size_minimum_set": frame_size_minimum_set, "burst_size_set": burst_size_set,
              "growing_size_twice_interrupted": growing_size_twice_interrupted,
              "random_size_twice_interrupted": random_size_twice_interrupted, "burst_replaced": burst_replaced,
              "frame_size_replaced": frame_size_replaced, "stream_size_replaced": stream_size_replaced}
SCENARIOS |= {"port_create": port_create, "stream_add": stream_add, "frame_add": frame_add,
              "field_modifier_add": field_modifier_add, "trigger_add": trigger_add, "latency_add": latency_add,
              "http_client_add": http_client_add, "ipv4_stack_set": ipv4_stack_set,
              "ipv6_stack_set": ipv6_stack_set, "dhcp4_get": dhcp4_get, "dhcp6_get": dhcp6_get}
SCENARIOS |= {f.__name__: f for f in (mdl_get, results_refresh, own_handler, server_add, endpoint_prepare,
                                     endpoint_devices_prepare, endpoint_start_and_wait, stream_size_minimum_set,
                                     group_start, handler_port_destroy, handler_stream_add, handler_server_remove,
                                     handler_frame_destroy, handler_stream_remove, handler_catches,
                                     handler_lets_a_thread_in,
                                     handler_sets_flag, handler_drops_owned, handler_drops_garbage)}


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
    for each in call if isinstance(call, list) else [call]:
        sys.stdin.readline()
        try:
            say("waiting")
            each()
            say("raised nothing")
        except BaseException as error:  # noqa: B902  (what the call raised is the result)
            say(f"raised {type(error).__name__}")
    say(json.dumps(after()))
    fm.ServerRemoveAll()
    fm.RallyhubRemoveAll()


if __name__ == "__main__":
    main(*sys.argv[1:])
