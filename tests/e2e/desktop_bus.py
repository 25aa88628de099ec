"""What the end-to-end tests ask of a desktop over its session bus, run as the session's user
(the bus lets no other user in). Commands on stdin, one a line; each is answered with one line
on stdout, "ok" and what it found, or "error" and why.

GNOME Shell (mutter's remote desktop API; the session it opens lives as long as this process,
and the shell's Eval, open when the shell runs in unsafe mode):
  move X Y           the pointer to X, Y. The API moves by relative motion only (absolute motion
                     needs a screen-cast stream), so the first move pushes the pointer into the
                     top left corner, and each move after it goes by the difference.
  press BUTTON       1 left, 2 middle, 3 right
  release BUTTON
  keysym KEYSYM      a press and release of the key, as a hex X keysym
  eval CODE          runs CODE in the shell; answers "ok" and its JSON value
  screenshot PATH    the screen as the shell composes it, written to PATH as a PNG picture
                     (the shell's own screenshot method, which unsafe mode opens too)

Any desktop's screen saver (org.freedesktop.ScreenSaver, org.gnome.ScreenSaver), whose
ActiveChanged signals this process records from its start:
  saver SERVICE PATH METHOD [true|false]
                     calls METHOD of the interface named as SERVICE at PATH, with the boolean
                     when one is given; answers "ok" and the JSON of the reply's values
  saver-signals SERVICE
                     the values of the service's ActiveChanged signals since the last asking, as
                     a JSON list

KWin (org.kde.KWin, with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1):
  shot PATH          the whole screen as KWin composes it, written to PATH as rows of R, G, B
                     bytes; answers "ok WIDTH HEIGHT"
  script PATH        loads and runs the KWin script at PATH once
"""

import json
import os
import sys
import threading
import time

from gi.repository import Gio, GLib

BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}  # Linux's input event codes

bus = Gio.bus_get_sync(Gio.BusType.SESSION)


def call(name, path, interface, method, arguments=None, reply=None, fds=None):
    if fds is not None:
        return bus.call_with_unix_fd_list_sync(
            name, path, interface, method, arguments,
            GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 10000, fds,
            None)[0]
    return bus.call_sync(name, path, interface, method, arguments,
                         GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE,
                         10000, None)


class RemoteDesktop:
    NAME = "org.gnome.Mutter.RemoteDesktop"
    SESSION = "org.gnome.Mutter.RemoteDesktop.Session"

    def __init__(self):
        self.session = call(self.NAME, "/org/gnome/Mutter/RemoteDesktop", self.NAME,
                            "CreateSession", None, "(o)").unpack()[0]
        self.do("Start")
        self.at = None

    def do(self, method, signature=None, *arguments):
        call(self.NAME, self.session, self.SESSION, method,
             GLib.Variant(signature, arguments) if signature else None)

    def move(self, x, y):
        if self.at is None:
            self.do("NotifyPointerMotionRelative", "(dd)", -100000.0, -100000.0)
            self.at = (0, 0)
        self.do("NotifyPointerMotionRelative", "(dd)", float(x - self.at[0]),
                float(y - self.at[1]))
        self.at = (x, y)

    def button(self, button, pressed):
        self.do("NotifyPointerButton", "(ib)", BUTTONS[button], pressed)

    def keysym(self, keysym):
        for pressed in (True, False):
            self.do("NotifyKeyboardKeysym", "(ub)", keysym, pressed)


def shell_eval(code):
    ok, value = call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                     GLib.Variant("(s)", (code,)), "(bs)").unpack()
    if not ok:
        raise RuntimeError(value)
    return value


def shell_screenshot(path):
    ok, _ = call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                 "org.gnome.Shell.Screenshot", "Screenshot",
                 GLib.Variant("(bbs)", (False, False, path)), "(bs)").unpack()
    if not ok:
        raise RuntimeError(f"the shell did not write {path}")
    return ""


def kwin_shot(path):
    read_end, write_end = os.pipe()
    fds = Gio.UnixFDList.new()
    fds.append(write_end)
    os.close(write_end)
    options = {"include-cursor": GLib.Variant("b", False),
               "native-resolution": GLib.Variant("b", True)}
    # KWin writes the picture while the call is still open: read it meanwhile, or a picture
    # larger than the pipe's buffer would never end.
    chunks = []

    def read():
        while chunk := os.read(read_end, 1 << 20):
            chunks.append(chunk)
    reader = threading.Thread(target=read)
    reader.start()
    try:
        results = call("org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                       "CaptureActiveScreen", GLib.Variant("(a{sv}h)", (options, 0)), "(a{sv})",
                       fds).unpack()[0]
    finally:
        del fds  # our copy of the write end: the reader sees the end once KWin closes its own
        reader.join(20)
        os.close(read_end)
    data = b"".join(chunks)
    width, height, stride = results["width"], results["height"], results["stride"]
    # QImage's 32-bit formats here: B, G, R, A bytes a pixel on a little-endian machine.
    rows = bytearray()
    for y in range(height):
        row = data[y * stride:y * stride + width * 4]
        pixels = bytearray(width * 3)
        pixels[0::3] = row[2::4]
        pixels[1::3] = row[1::4]
        pixels[2::3] = row[0::4]
        rows += pixels
    with open(path, "wb") as out:
        out.write(rows)
    return f"{width} {height}"


SCRIPTING = ("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting")
loaded_scripts = []


def kwin_script(path):
    # A script runs after the call that starts it has returned: the scripts of earlier calls,
    # whose answers the caller has seen, are the ones unloaded now.
    while loaded_scripts:
        call(*SCRIPTING, "unloadScript", GLib.Variant("(s)", (loaded_scripts.pop(),)), "(b)")
    name = f"frostlume-tests-{os.getpid()}-{time.monotonic_ns()}"
    number = call(*SCRIPTING, "loadScript", GLib.Variant("(ss)", (path, name)),
                  "(i)").unpack()[0]
    if number < 0:
        raise RuntimeError(f"KWin did not load {path}")
    loaded_scripts.append(name)
    call(*SCRIPTING, "start")  # runs the scripts loaded and not yet running: this one
    return ""


SAVERS = ("org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver")
saver_signals = {name: [] for name in SAVERS}


def record_saver_signals():
    for name in SAVERS:
        bus.signal_subscribe(
            name, name, "ActiveChanged", None, None, Gio.DBusSignalFlags.NONE,
            lambda _bus, _sender, _path, _interface, _signal, values, name=name:
            saver_signals[name].append(values.unpack()[0]))


def saver_call(service, path, method, value=None):
    arguments = GLib.Variant("(b)", (value == "true",)) if value is not None else None
    reply = call(service, path, service, method, arguments)
    return json.dumps(list(reply.unpack()) if reply is not None else [])


def saver_signals_since(service):
    # The signals come through the main context, which nothing else here runs.
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)
    seen = list(saver_signals[service])
    saver_signals[service].clear()
    return json.dumps(seen)


def main():
    remote = None
    record_saver_signals()
    for line in sys.stdin:
        command, _, rest = line.rstrip("\n").partition(" ")
        words = rest.split()
        try:
            if command in ("move", "press", "release", "keysym") and remote is None:
                remote = RemoteDesktop()
            if command == "move":
                remote.move(int(words[0]), int(words[1]))
                answer = ""
            elif command in ("press", "release"):
                remote.button(int(words[0]), command == "press")
                answer = ""
            elif command == "keysym":
                remote.keysym(int(words[0], 16))
                answer = ""
            elif command == "eval":
                answer = shell_eval(rest)
            elif command == "screenshot":
                answer = shell_screenshot(rest)
            elif command == "saver":
                answer = saver_call(*words)
            elif command == "saver-signals":
                answer = saver_signals_since(words[0])
            elif command == "shot":
                answer = kwin_shot(rest)
            elif command == "script":
                answer = kwin_script(rest)
            else:
                raise RuntimeError(f"unknown command {command}")
            print(f"ok {answer}".rstrip(), flush=True)
        except (GLib.Error, RuntimeError, KeyError, IndexError, ValueError, TypeError) as error:
            print(f"error {error}".replace("\n", " "), flush=True)


if __name__ == "__main__":
    main()
