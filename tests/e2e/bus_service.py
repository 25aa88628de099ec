"""What the end-to-end tests' own D-Bus services share: the service takes its name on the bus
when the test says so, and does what the test says, one command a line on stdin, each answered
with "ok" once it is done."""

import sys

from gi.repository import Gio, GLib


def serve(bus, name, command):
    """Runs until stdin ends. "own" takes name on bus; the words of any other line go to
    command, and what it sends is on the bus before the "ok"."""
    loop = GLib.MainLoop()

    def done():
        bus.flush_sync(None)
        print("ok", flush=True)

    def read(_source, _condition):
        words = sys.stdin.readline().split()
        if not words:
            loop.quit()
            return False
        if words[0] == "own":
            Gio.bus_own_name_on_connection(bus, name, Gio.BusNameOwnerFlags.NONE,
                                           lambda *_: done(), None)
        else:
            command(words)
            done()
        return True
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, read)
    loop.run()
