"""flumenll: Python access to the flumen client library.

The module :mod:`flumenll.flumen` holds the classes, functions and constants;
``from flumenll import flumen`` is the usual start.

Interrupting a call: every call waits for its server's answer, and Ctrl-C (or
a signal handler of the program that raises) breaks off the wait; the call
raises the handler's exception. A setting whose change was broken off may or
may not have reached the server: its getter then asks the server again, or,
where the server cannot be asked, raises ConfigError until it is set again.
The API cannot be used from a signal handler while another call waits: there
it raises RuntimeError and sends nothing. Let the handler raise or set a flag,
and call the API once the waiting call has returned. A call from another
thread while a handler runs (it slept or joined that thread) is refused the
same way.
"""
