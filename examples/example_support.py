"""What the examples share: the servers named on their command line, connecting
to them, and ending with one clear line on standard error for the errors that
a user can cause (a wrong address, the wrong kind of server, a server gone),
for Ctrl-C and for output that cannot be written, from this module's start
on: every example imports it first, so that a Ctrl-C while the library loads
or the command line is read ends it as one in its body does, and the argument
parser's help and usage are guarded as the body's output is. (Before this
module runs, in Python's own start-up and while Python finds this module, a
Ctrl-C ends the program as Python ends it.)

A server is given as HOST:PORT or as HOST PORT (two words); HOST alone means
the server's usual port. An IPv6 address with a port is written [ADDRESS]:PORT.
"""
import os
import sys


def _end_interrupted():
    """One line and status 130 at once, with nothing of the half-loaded
    library left to run at exit."""
    try:
        os.write(2, b"interrupted\n")
    except OSError:
        pass
    os._exit(130)


# Ctrl-C before the handler below is in place (importing signal takes a
# while) raises KeyboardInterrupt; these hooks end the example then as the
# handler would, in place of Python's traceback. The second takes those raised
# where Python cannot pass them on, such as in the import system's
# weak-reference callbacks, where it would print them and go on.
def _uncaught_while_starting(kind, value, traceback):
    if issubclass(kind, KeyboardInterrupt):
        _end_interrupted()
    _previous_hooks[0](kind, value, traceback)


def _unraisable_while_starting(unraisable):
    if issubclass(unraisable.exc_type, KeyboardInterrupt):
        _end_interrupted()
    _previous_hooks[1](unraisable)


# Before any call: a Ctrl-C that came while this module was being found is
# raised at the first call made here. Kept for the examples alone, below.
_previous_hooks = sys.excepthook, sys.unraisablehook
_STARTING_HOOKS = _uncaught_while_starting, _unraisable_while_starting
sys.excepthook, sys.unraisablehook = _STARTING_HOOKS


def _interrupted_while_starting(signum, frame):
    """Ctrl-C before the example's body runs."""
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    _end_interrupted()


def _started_as_example():
    """Whether the program is one of the examples, beside this module (and not,
    say, a test that imports it)."""
    main = getattr(sys.modules.get("__main__"), "__file__", None)
    return main is not None and os.path.dirname(os.path.realpath(main)) == os.path.dirname(os.path.realpath(__file__))


_AS_EXAMPLE = _started_as_example()
if not _AS_EXAMPLE:
    sys.excepthook, sys.unraisablehook = _previous_hooks

import signal  # noqa: E402  (after the hook above)

# Before the library loads, which takes a while. Ctrl-C left ignored (as by
# nohup, or in a shell's background job) stays ignored.
if _AS_EXAMPLE and signal.getsignal(signal.SIGINT) is signal.default_int_handler:
    signal.signal(signal.SIGINT, _interrupted_while_starting)

from flumenll import flumen  # noqa: E402  (after the guard above)

TEST_SERVER_PORT = 9002
RALLYHUB_PORT = 9101


class ExampleError(Exception):
    """Ends the example with its message as the one line on standard error."""


def parse_arguments(parser, argv=None, *, kind="test server", default_port=TEST_SERVER_PORT, default_host=None,
                    count=1, then=None):
    """Adds the positional words that name `count` servers of the kind to the
    parser (and after them, when `then` names it, one optional word more) and
    parses the command line. The result's `servers` is the list of
    (host, port) named, and its `then` the word after them (None when left
    out). With `default_host` the one server may be left out. A malformed
    server ends the program with the usage and status 2. The parser's own
    output (help, usage, errors) is guarded as run() guards the body's: when
    it cannot be written the program ends with status 1, after one line on
    standard error unless its reader has gone or the output is closed."""
    where = f"HOST:PORT or HOST PORT (HOST alone: port {default_port})"
    if default_host:
        where += f"; default {default_host} {default_port}"
    text = f"the {kind}, {where}" if count == 1 else f"{count} {kind}s, each {where}"
    if then:
        text += f"; then {then}"
    parser.add_argument("words", nargs="*", metavar="SERVER", help=text)
    return _guarded_command_line(lambda: _parse_servers(parser, argv, kind, default_port, default_host, count, then))


def _parse_servers(parser, argv, kind, default_port, default_host, count, then):
    arguments = parser.parse_args(argv)
    words = arguments.words
    del arguments.words
    servers = []
    try:
        while words and len(servers) < count:
            servers.append(_take_server(words, default_port))
    except ValueError as error:
        parser.error(str(error))
    if not servers and default_host:
        servers.append((default_host, default_port))
    if len(servers) < count:
        parser.error(f"expected {count} {kind}(s), each HOST:PORT or HOST PORT")
    arguments.then = words.pop(0) if then and words else None
    if words:
        parser.error(f"unexpected argument(s): {' '.join(words)}")
    arguments.servers = servers
    return arguments


def _guarded_command_line(parse):
    """parse() with standard output and standard error guarded. argparse
    writes its help and usage itself, then exits (and one Python's argparse
    swallows a failed write): what it wrote is flushed before that exit, and a
    write that failed ends the program with status 1."""
    streams = sys.stdout, sys.stderr
    sys.stdout, sys.stderr = (_GuardedOutput(stream) for stream in streams)
    try:
        try:
            return parse()
        except SystemExit:
            sys.stdout.flush()
            sys.stderr.flush()
            raise
    except _OutputError as error:
        sys.stdout, sys.stderr = streams
        message = _output_failed(error)
        if message:
            _say(message)
        raise SystemExit(1) from None
    finally:
        sys.stdout, sys.stderr = streams


def _take_server(words, default_port):
    word = words.pop(0)
    if word.startswith("["):
        address, bracket, port = word[1:].partition("]:")
        if not bracket:
            raise ValueError(f"{word!r} is not [ADDRESS]:PORT")
        return address, _port(port, word)
    if word.count(":") == 1:
        host, _, port = word.partition(":")
        if not host:
            raise ValueError(f"{word!r} is not HOST:PORT")
        return host, _port(port, word)
    # A host name, an IPv4 address or a bare IPv6 address; its port may follow.
    if words and words[0].isdigit():
        port = words.pop(0)
        return word, _port(port, f"{word} {port}")
    return word, default_port


def _port(text, given):
    if not text.isdigit() or not 1 <= int(text) <= 65535:
        raise ValueError(f"{text!r} in {given!r} is not a TCP port number (1 to 65535)")
    return int(text)


def server_text(host, port):
    """HOST:PORT, with an IPv6 address in brackets."""
    return f"[{host}]:{port}" if ":" in host else f"{host}:{port}"


def connect(host, port):
    """The test server at host:port, added to the root. An address where no
    test server answers raises ExampleError: "cannot connect to ..." or, for
    a Rallyhub, the words that say so."""
    try:
        return flumen.FM().ServerAdd(host, port)
    except (flumen.FlumenServerUnreachable, flumen.FlumenServerIncompatible) as error:
        raise ExampleError(f"cannot connect to {server_text(host, port)}: {error}") from None
    except RuntimeError:
        # The peer took the connection but refused the test server's set-up commands.
        raise _other_kind(host, port, "Rallyhub", "test server") from None


def connect_rallyhub(host, port):
    """The Rallyhub at host:port, added to the root; like connect."""
    try:
        rallyhub = flumen.FM().RallyhubAdd(host, port)
        # A command that only a Rallyhub has: the set-up itself succeeds with any server.
        rallyhub.TimestampGet()
        return rallyhub
    except flumen.RallyhubUnreachable as error:
        raise ExampleError(f"cannot connect to {server_text(host, port)}: {error}") from None
    except flumen.UnsupportedFeature:
        raise _other_kind(host, port, "test server", "Rallyhub") from None


def _other_kind(host, port, found, needed):
    return ExampleError(f"{server_text(host, port)} is a {found}, not a {needed}: this example needs a {needed}")


def _runtime_failure(text):
    """The words for an error that the library raises as RuntimeError with the
    text "Type::Name: message": the RPC layer's error for a connection that
    broke during a call, or a remote error that the library does not know."""
    name, colon, message = text.partition(": ")
    if not colon or "::" not in name:
        name, message = "", text
    if name.endswith(("::ConnectionError", "::ConnectionTimeout")):
        return "lost the connection to the server"
    return f"the server or the connection to it failed: {message}"


class _OutputError(Exception):
    """Writing the example's own output failed; the OSError is its cause, and
    `stream` the stream written to (None when it was closed)."""

    def __init__(self, stream):
        super().__init__()
        self.stream = stream


class _GuardedOutput:
    """An output stream whose write errors raise _OutputError, so that they are
    told from the OSErrors of connections, which are the server's. A stream
    that is None (its descriptor was closed) refuses every write."""

    def __init__(self, stream):
        self._stream = stream

    def write(self, text):
        if self._stream is None:
            raise _OutputError(None)
        return self._guarded(self._stream.write, text)

    def flush(self):
        if self._stream is not None:
            self._guarded(self._stream.flush)

    def _guarded(self, call, *args):
        try:
            return call(*args)
        except OSError as error:
            raise _OutputError(self._stream) from error

    def __getattr__(self, name):
        return getattr(self._stream, name)


def _output_failed(error):
    """After a write that failed (an _OutputError): nothing more reaches that
    output, nor fails at exit. Gives the line to report, or None when its
    reader has gone (a closed pipe, as in `| head`) or it was closed."""
    if error.stream is None:
        return None
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, error.stream.fileno())
    os.close(devnull)
    if isinstance(error.__cause__, BrokenPipeError):
        return None
    return f"could not write the output: {error.__cause__}"


def _say(line):
    """One line on standard error, if it can be written at all."""
    if sys.stderr is not None:
        try:
            print(line, file=sys.stderr, flush=True)
        except OSError:
            pass


def _end_start_up():
    """From the body on, Ctrl-C raises KeyboardInterrupt: it breaks off the call
    that waits, and the example ends through run()."""
    if signal.getsignal(signal.SIGINT) is _interrupted_while_starting:
        signal.signal(signal.SIGINT, signal.default_int_handler)
    if (sys.excepthook, sys.unraisablehook) == _STARTING_HOOKS:
        sys.excepthook, sys.unraisablehook = _previous_hooks


def run(body, *args, failure):
    """Runs body(*args) and returns the exit status for sys.exit: what body
    returned (None for 0), or 1 after one line on standard error (130 after
    Ctrl-C, as command-line tools do). A request that failed or a connection
    lost is reported after `failure`, the text that says what did not happen.
    Output that cannot be written ends the example with 1 whatever else
    happened, quietly when its reader has gone (a closed pipe, as in `| head`,
    or a closed standard output, where the body does not run). The root, with
    every connection, is destroyed at the end."""
    stdout = sys.stdout
    if stdout is None:
        # Python's standard output when descriptor 1 was closed: nothing can reach a reader.
        return 1
    sys.stdout = _GuardedOutput(stdout)
    status = 1
    try:
        _end_start_up()
        try:
            return body(*args) or 0
        finally:
            try:
                # What is still buffered, so that a failure to write it is reported here, in place of
                # whatever ended the body, and not at exit: buffered or not, the output's failure wins.
                sys.stdout.flush()
            finally:
                # Inside the outer try: a Ctrl-C while the connections close ends as cleanly.
                flumen.Flumen.DestroyInstance()
    except KeyboardInterrupt:
        message, status = "interrupted", 130
    except _OutputError as error:
        message = _output_failed(error)
        if message is None:
            return 1
    except ExampleError as error:
        message = str(error)
    except (flumen.FlumenServerUnreachable, flumen.RallyhubUnreachable) as error:
        message = f"lost the connection to the server: {error}"
    except (flumen.FlumenAPIException, ConnectionError, TimeoutError) as error:
        message = f"{failure}: {error}"
    except RuntimeError as error:
        message = _runtime_failure(str(error))
    finally:
        sys.stdout = stdout
    _say(message)
    return status
