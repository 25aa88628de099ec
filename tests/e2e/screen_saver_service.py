"""A screen saver service on the session bus for the end-to-end tests, with the interface KDE's
and Xfce's lockers offer (org.freedesktop.ScreenSaver at /ScreenSaver: GetActive, and the signal
ActiveChanged), told by the test what to answer and when to signal; also with answers and
signals of another type than the interface's, which a real locker never sends.

  screen_saver_service.py TYPE VALUE   GetActive answers VALUE as a D-Bus TYPE (b or s)

Commands on stdin, one a line, each answered with "ok" once it is done:
  own                the service takes its name on the bus
  answer VALUE       GetActive answers VALUE from now on
  signal TYPE VALUE  sends ActiveChanged with VALUE as TYPE
"""

import sys

from gi.repository import Gio, GLib

import bus_service

NAME = "org.freedesktop.ScreenSaver"
PATH = "/ScreenSaver"


def variant(kind, value):
    return GLib.Variant(f"({kind})", (value == "true" if kind == "b" else value,))


def main():
    answer_type, answer = sys.argv[1], sys.argv[2]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    # GDBus holds a method's answer to the type the interface declares.
    node = Gio.DBusNodeInfo.new_for_xml(f"""<node><interface name="{NAME}">
        <method name="GetActive"><arg type="{answer_type}" direction="out"/></method>
        </interface></node>""")

    def called(_connection, _sender, _path, _interface, _method, _parameters, invocation):
        invocation.return_value(variant(answer_type, answer))
    bus.register_object(PATH, node.interfaces[0], called, None, None)

    def command(words):
        nonlocal answer
        if words[0] == "answer":
            answer = words[1]
        elif words[0] == "signal":
            bus.emit_signal(None, PATH, NAME, "ActiveChanged", variant(words[1], words[2]))
    bus_service.serve(bus, NAME, command)


if __name__ == "__main__":
    main()
