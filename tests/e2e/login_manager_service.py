"""A login manager on a system bus of the end-to-end tests' own, with the part of logind's
interface that says whether a session is locked: org.freedesktop.login1.Manager's GetSession
(which knows "auto") and GetSessionByPID, and one session whose LockedHint property it tells as
logind does, in PropertiesChanged. The test says what the property is and how it is told; also
with a value of another type than the property's, which logind never sends.

  login_manager_service.py LOCKED      the session's LockedHint to begin with (true or false)

Commands on stdin, one a line, each answered with "ok" once it is done:
  own                    the service takes its name on the bus
  changed LOCKED         LockedHint becomes LOCKED, told with its value
  invalidated LOCKED     LockedHint becomes LOCKED, told as invalidated (without its value)
  changed-string VALUE   PropertiesChanged says LockedHint is the string VALUE (it stays as it was)
"""

import sys

from gi.repository import Gio, GLib

import bus_service

NAME = "org.freedesktop.login1"
MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
SESSION_PATH = "/org/freedesktop/login1/session/_31"  # session "1", as logind writes it
INTERFACES = f"""<node>
<interface name="{MANAGER}">
  <method name="GetSession"><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
  <method name="GetSessionByPID"><arg type="u" direction="in"/><arg type="o" direction="out"/>
  </method>
</interface>
<interface name="{SESSION}">
  <property name="LockedHint" type="b" access="read"/>
</interface>
</node>"""


def main():
    locked = sys.argv[1] == "true"
    bus = Gio.bus_get_sync(Gio.BusType.SYSTEM)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)

    def manager_called(_connection, _sender, _path, _interface, method, parameters, invocation):
        if method == "GetSession" and parameters.unpack()[0] not in ("auto", "1"):
            invocation.return_dbus_error(f"{NAME}.NoSuchSession", "no such session")
            return
        invocation.return_value(GLib.Variant("(o)", (SESSION_PATH,)))
    bus.register_object("/org/freedesktop/login1", node.lookup_interface(MANAGER),
                        manager_called, None, None)
    bus.register_object(SESSION_PATH, node.lookup_interface(SESSION), None,
                        lambda *_: GLib.Variant("b", locked), None)
    def tell(changed, invalidated):
        bus.emit_signal(None, SESSION_PATH, "org.freedesktop.DBus.Properties",
                        "PropertiesChanged",
                        GLib.Variant("(sa{sv}as)", (SESSION, changed, invalidated)))

    def command(words):
        nonlocal locked
        if words[0] == "changed":
            locked = words[1] == "true"
            tell({"LockedHint": GLib.Variant("b", locked)}, [])
        elif words[0] == "invalidated":
            locked = words[1] == "true"
            tell({}, ["LockedHint"])
        elif words[0] == "changed-string":
            tell({"LockedHint": GLib.Variant("s", words[1])}, [])
    bus_service.serve(bus, NAME, command)


if __name__ == "__main__":
    main()
