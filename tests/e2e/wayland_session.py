"""Throwaway Wayland desktops for end-to-end tests, each headless with XWayland for X programs
such as the ornament: sway, GNOME Shell and KWin.

The compositors refuse to run as root or want a user's session around them, so when the tests
run as root a desktop runs as an unprivileged user of its own, made the first time (a system
account without a home or a login shell). Each desktop has a private HOME, XDG_CONFIG_HOME and a
0700 XDG_RUNTIME_DIR owned by that user, its own D-Bus buses where it needs them, and copies of
the programs it runs, where that user can read them. At its close it ends every process it
started and every process that carries its runtime folder in its environment (the buses start
services of their own), by their ids; the desktop of a run that was killed is ended so by the
next session (session_folders).

Input goes through the compositor as from real devices: a virtual pointer (wayland_pointer) on
sway and KWin, mutter's remote desktop API on GNOME (desktop_bus.py); keys go to XWayland's
focused X client with xdotool. Screenshots come from grim and from the shells' own screenshot
methods. A desktop offers what desktop_session.Ornament asks of a session, so the
ornament runs on it as on an X desktop.
"""

import glob
import io
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import time

import numpy as np
from PIL import Image

import session_folders
from desktop_session import (FROSTLUME, HELPER, SCREEN_HEIGHT, SCREEN_WIDTH, Session,
                             system_user, wait_for)

POINTER = os.environ.get("FROSTLUME_WAYLAND_POINTER", "")
HERE = os.path.dirname(os.path.abspath(__file__))
USER = "frostlume-e2e"
SQUARE = 40  # sway's wallpaper's squares
LIGHT = (200, 60, 60)
DARK = (60, 60, 200)
KEYSYM_ESCAPE = 0xff1b


def session_user():
    """The user the session runs as: ourselves, or as root an unprivileged user of our own."""
    if os.geteuid() != 0:
        return pwd.getpwuid(os.geteuid())
    return system_user(USER)


def xwayland_passes_input_shape():
    """Whether the installed XWayland tells the compositor an X window's input shape, so that the
    compositor gives a press outside it, and the focus, to the window beneath: XWayland 24.1 does
    (Debian 13), 22.1 does not (Debian 12); those between are untried."""
    said = subprocess.run(["Xwayland", "-version"], capture_output=True, text=True,
                          timeout=30)
    return int(re.search(r"Xwayland Version (\d+)", said.stdout + said.stderr).group(1)) >= 24


def gnome_shell_version():
    """The major version of the installed GNOME Shell: 43 from "GNOME Shell 43.9"."""
    said = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True,
                          check=True, timeout=30).stdout
    return int(re.search(r"GNOME Shell (\d+)", said).group(1))


class UserSession(Session):
    """A desktop run as the session's user. A subclass names the tools it needs and starts its
    compositor in _start_desktop, which sets DISPLAY, and provides screenshot."""

    tools = ()
    name = "wayland"

    def __init__(self):
        for tool in (*self.tools, "Xwayland", "xdotool", "xprop", "xwininfo"):
            if shutil.which(tool) is None:
                raise AssertionError(f"{tool} is missing; tools/install-deps.sh installs it")
        for program in (FROSTLUME, HELPER, POINTER):
            if not program or not os.path.exists(program):
                raise AssertionError("FROSTLUME_BINARY, FROSTLUME_X_TEST_HELPER and "
                                     "FROSTLUME_WAYLAND_POINTER must name the programs (CTest "
                                     "sets them)")
        self.user = session_user()
        self.make_folder(self.name)
        os.chmod(self.root, 0o755)
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        self.bin = os.path.join(self.root, "bin")
        for folder in (self.home, self.runtime, self.bin):
            os.makedirs(folder)
            os.chown(folder, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.runtime, 0o700)
        # Where the session's user can read them: the build folder may be in root's home.
        self.program, self.helper, self.pointer_program, self.bus_client = (
            shutil.copy(program, self.bin)
            for program in (FROSTLUME, HELPER, POINTER, os.path.join(HERE, "desktop_bus.py")))
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
        }
        self.pointer = None
        self.pointer_at = (0, 0)

    def start(self):
        try:
            self._start_desktop()
            self.background = self.screenshot()
        except BaseException:
            self.close()
            raise
        return self

    def log(self, name):
        path = os.path.join(self.root, name + ".log")
        if not os.path.exists(path):
            return ""
        with open(path, errors="replace") as log:
            return log.read()

    def _alive(self, process, what):
        if process.poll() is not None:
            raise AssertionError(f"{process.args[0]} ended with {process.returncode} before "
                                 f"{what}: " + self.log(self.name)[-3000:])
        return True

    def write_file(self, name, text, mode=0o644):
        """A file of the session's own, which its user can read."""
        path = os.path.join(self.root, name)
        with open(path, "w") as out:
            out.write(text)
        os.chmod(path, mode)
        return path

    def _display_from_child(self, start_child):
        """The X display the compositor gives the programs it starts: start_child(script) makes
        it start a script that writes DISPLAY and XAUTHORITY down."""
        said = os.path.join(self.home, "display")
        script = self.write_file(
            "say-display", f'#!/bin/sh\necho "$DISPLAY $XAUTHORITY" > {said}.new && '
            f'mv {said}.new {said}\n', 0o755)
        start_child(script)
        words = wait_for(lambda: os.path.exists(said) and open(said).read().split(), 20,
                         "the compositor's X display")
        self._use_display(words[0], words[1] if len(words) > 1 else None)

    def _use_display(self, display, authority=None):
        self.display = display
        self.env["DISPLAY"] = display
        if authority:
            self.env["XAUTHORITY"] = authority
        session_folders.record_display(self.root, display.lstrip(":").split(".")[0])
        # XWayland 24 took more than 20 s to answer while a whole run started at once.
        wait_for(lambda: self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                  check=False), 60, "XWayland to answer")

    # -- running programs as the session's user -----------------------------------------------

    def _as_user(self):
        if os.geteuid() != 0:
            return {}
        return {"user": self.user.pw_uid, "group": self.user.pw_gid, "extra_groups": []}

    def run(self, *command, check=True, env=None, timeout=20):
        result = subprocess.run(command, env=env or self.env, capture_output=True, text=True,
                                timeout=timeout, cwd=self.root, **self._as_user())
        if check and result.returncode != 0:
            raise AssertionError(f"{command} failed ({result.returncode}): {result.stderr}")
        return result.stdout

    def start_process(self, *command, name, extra_env=None):
        with open(os.path.join(self.root, name + ".log"), "ab") as log:
            return self.keep(subprocess.Popen(command, stdout=log, stderr=log, cwd=self.root,
                                              env=dict(self.env, **(extra_env or {})),
                                              **self._as_user()))

    def start_line_process(self, *command, name):
        with open(os.path.join(self.root, name + ".log"), "ab") as log:
            return self.keep(subprocess.Popen(command, stdin=subprocess.PIPE,
                                              stdout=subprocess.PIPE, stderr=log, env=self.env,
                                              text=True, bufsize=1, cwd=self.root,
                                              **self._as_user()))

    def start_bus(self, name, *options):
        """A D-Bus bus of this desktop's own on a socket in its folder; its address."""
        socket = os.path.join(self.runtime, name)
        bus = self.start_line_process("dbus-daemon", *options, "--nofork", "--print-address",
                                      f"--address=unix:path={socket}", name=name)
        address = bus.stdout.readline().strip()  # printed once it listens
        if not address:
            raise AssertionError(f"the {name} bus did not start: {self.log(name)}")
        return f"unix:path={socket}"

    def start_bus_client(self):
        """desktop_bus.py on the session bus, for what the desktop offers there."""
        self.bus = self.start_line_process("/usr/bin/python3", self.bus_client, name="bus")

    def ask_bus(self, *words):
        self.bus.stdin.write(" ".join(map(str, words)) + "\n")
        answer = self.bus.stdout.readline().strip()
        if not answer.startswith("ok"):
            raise AssertionError(f"{words[0]}: {answer or 'no answer'}")
        return answer[3:]

    # -- looking and acting -------------------------------------------------------------------

    def _pointer(self, *words):
        self.pointer.stdin.write(" ".join(map(str, words)) + "\n")
        answer = self.pointer.stdout.readline().strip()
        if answer != "ok":
            raise AssertionError(f"pointer {words}: {answer or 'no answer'}")

    def move_pointer(self, x, y):
        """Moves the pointer there as a hand does: in small steps, and then it rests there a
        moment, never quite still. Right after the pointer comes over a window from another X
        window, XWayland can place it wrongly (off by tens of pixels) or lose a press, until a
        moment and a motion later."""
        start_x, start_y = self.pointer_at
        steps = max(1, max(abs(x - start_x), abs(y - start_y)) // 40)
        for i in range(1, steps + 1):
            self._pointer("move", start_x + (x - start_x) * i // steps,
                          start_y + (y - start_y) * i // steps)
            time.sleep(0.005)
        time.sleep(0.25)
        self._pointer("move", x + 1, y)
        time.sleep(0.05)
        self._pointer("move", x, y)
        self.pointer_at = (x, y)

    def click(self, position, button=1):
        self.move_pointer(*position)
        time.sleep(0.15)
        self._pointer("press", button)
        time.sleep(0.05)
        self._pointer("release", button)

    def drag(self, start, by, button=1):
        """A press at start, a move by (dx, dy) in eight steps, and the release."""
        x, y = start
        self.move_pointer(x, y)
        time.sleep(0.15)
        self._pointer("press", button)
        steps = 8
        for i in range(1, steps + 1):
            time.sleep(0.05)
            self.move_pointer(x + by[0] * i // steps, y + by[1] * i // steps)
        time.sleep(0.1)
        self._pointer("release", button)

    def xdotool(self, *arguments):
        return self.run("xdotool", *arguments)

    def window_geometry(self, window):
        """(x, y, width, height) of an X window on the screen, or None once it is gone."""
        info = self.run("xwininfo", "-id", str(window), check=False)
        fields = {}
        for line in info.splitlines():
            for key, label in (("x", "Absolute upper-left X:"), ("y", "Absolute upper-left Y:"),
                               ("width", "Width:"), ("height", "Height:")):
                if line.strip().startswith(label):
                    fields[key] = int(line.split(":")[1])
        if len(fields) < 4:
            return None
        return fields["x"], fields["y"], fields["width"], fields["height"]

    def visible_windows_of(self, pid):
        found = self.run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                         check=False)
        return [int(w) for w in found.split()]

    def active_window(self):
        """The X window the window manager made active, or None."""
        line = self.run("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False)
        match = re.search(r"window id # (0x[0-9a-f]+)", line)
        return int(match.group(1), 16) if match and int(match.group(1), 16) else None


class SwaySession(UserSession):
    """sway, rendering with pixman into a headless 1280x800 output over a checkerboard
    wallpaper."""

    tools = ("sway", "swaymsg", "grim")
    name = "sway"

    def _start_desktop(self):
        wallpaper = os.path.join(self.root, "wallpaper.png")
        y, x = np.mgrid[0:SCREEN_HEIGHT, 0:SCREEN_WIDTH]
        light = ((x // SQUARE + y // SQUARE) % 2 == 0)[..., None]
        Image.fromarray(np.where(light, LIGHT, DARK).astype(np.uint8)).save(wallpaper)
        config = self.write_file(
            "sway.config", "xwayland enable\n"
            f"output HEADLESS-1 resolution {SCREEN_WIDTH}x{SCREEN_HEIGHT} position 0 0 "
            f"bg {wallpaper} stretch\n")
        self.sway = self.start_process(
            "sway", "-c", config, name="sway",
            extra_env={"WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
                       "WLR_LIBINPUT_NO_DEVICES": "1"})
        sockets = wait_for(lambda: self._alive(self.sway, "its IPC socket") and
                           glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock")), 20,
                           "sway's IPC socket")
        self.env["SWAYSOCK"] = sockets[0]
        wayland = wait_for(lambda: [name for name in os.listdir(self.runtime)
                                    if name.startswith("wayland-") and "." not in name], 20,
                           "sway's Wayland socket")
        self.env["WAYLAND_DISPLAY"] = wayland[0]
        # sway's X display reaches the programs it starts; one of them tells it.
        self._display_from_child(lambda script: self.swaymsg("exec", script))
        self.pointer = self.start_line_process(
            self.pointer_program, str(SCREEN_WIDTH), str(SCREEN_HEIGHT), name="pointer")
        wait_for(self._wallpaper_shown, 20, "sway to show its wallpaper")

    def _wallpaper_shown(self):
        shot = self.screenshot()
        return tuple(shot[SQUARE // 2, SQUARE // 2]) == LIGHT

    def end_session(self):
        """Ends the whole session the way a user logs out of sway."""
        self.swaymsg("exit", check=False)
        self.sway.wait(20)

    def swaymsg(self, *arguments, check=True):
        return self.run("swaymsg", *arguments, check=check)

    def tree(self):
        return json.loads(self.swaymsg("-t", "get_tree", "--raw"))

    def managed_windows(self):
        """The X windows sway manages (and so lists to taskbars)."""
        windows = []

        def walk(node):
            if node.get("window"):
                windows.append(node["window"])
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(self.tree())
        return windows

    def screenshot(self):
        """The output as sway composes it, as an array of rows of R, G, B."""
        png = subprocess.run(["grim", "-"], env=self.env, capture_output=True, timeout=20,
                             check=True, **self._as_user()).stdout
        return np.asarray(Image.open(io.BytesIO(png)).convert("RGB")).astype(np.int32)


class ManagedDesktopSession(UserSession):
    """A compositor that manages X windows as a window manager does (GNOME Shell, KWin) and
    draws no wallpaper the tests can rely on: a desktop window of a test client shows the
    checkerboard beneath everything."""

    def _show_wallpaper(self):
        self.wallpaper = self.start_line_process(self.helper, "windows", name="wallpaper")
        for command in (f"create wallpaper 0 0 {SCREEN_WIDTH} {SCREEN_HEIGHT} desktop",
                        "map wallpaper"):
            self.wallpaper.stdin.write(command + "\n")
            answer = self.wallpaper.stdout.readline().strip()
            if not answer or answer.startswith("error"):
                raise AssertionError(f"the wallpaper window: {answer or 'no answer'}")
        self.wallpaper_window = int(answer) if answer.isdigit() else None
        wait_for(self._wallpaper_shown, 20, "the wallpaper on the screen")

    def _wallpaper_shown(self):
        shot = self.screenshot()
        # The checkerboard's squares are 16 pixels; the middle of the screen is free of panels.
        y, x = SCREEN_HEIGHT // 2, SCREEN_WIDTH // 2
        return len({tuple(shot[y + dy, x + dx]) for dy in (0, 16) for dx in (0, 16)}) == 2

    def end_session(self):
        """Ends the session as a log-out does: the compositor is asked to quit."""
        self.compositor.send_signal(signal.SIGTERM)
        self.compositor.wait(20)

    # -- the desktop's lock screen, through its screen saver's service on the session bus -----

    saver_service = None
    saver_path = None
    lock_can_end = False  # whether the session can end its lock screen without a user

    def saver(self, method, *value):
        return json.loads(self.ask_bus("saver", self.saver_service, self.saver_path, method,
                                       *value))

    def _saver_says(self, active):
        """Waits until the screen saver's service says it is active or not, and has signalled
        the change."""
        wait_for(lambda: self.saver("GetActive") == [active], 10,
                 f"the screen saver's GetActive to be {active}")
        seen = []
        wait_for(lambda: seen.extend(json.loads(self.ask_bus("saver-signals",
                                                             self.saver_service))) or
                 active in seen, 5, f"the screen saver's ActiveChanged({active})")

    def lock_screen(self):
        self.ask_bus("saver-signals", self.saver_service)  # what came before is forgotten
        self._start_lock()
        self._saver_says(True)

    def unlock_screen(self):
        if self.saver("GetActive") == [False]:
            return  # ended already
        self._end_lock()
        self._saver_says(False)


class GnomeSession(ManagedDesktopSession):
    """GNOME Shell as a headless Wayland compositor with a 1280x800 virtual monitor. It needs a
    system bus (its login-manager code aborts without one); a bus of its own, with the session
    bus's rules, stands in for the system's. Hot corners, banners and animations are off; the
    overview the shell opens at the start is closed. A small extension puts the shell in unsafe
    mode, which opens its Eval and screenshot methods to any client: the tests ask the shell
    itself what it shows."""

    tools = ("gnome-shell", "dbus-daemon", "gsettings")
    name = "gnome"
    EXTENSION = "frostlume-tests@frostlume"

    def _start_desktop(self):
        # mutter makes its X sockets there and refuses a folder it cannot write.
        if os.geteuid() == 0 and not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix", mode=0o1777)
            os.chmod("/tmp/.X11-unix", 0o1777)
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.start_bus(
            "system-bus", "--config-file=/usr/share/dbus-1/session.conf")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus("session-bus", "--session")
        self._install_extension()
        for schema, key, value in (
                ("org.gnome.desktop.interface", "enable-hot-corners", "false"),
                ("org.gnome.desktop.interface", "enable-animations", "false"),
                ("org.gnome.desktop.notifications", "show-banners", "false"),
                ("org.gnome.desktop.session", "idle-delay", "uint32 0"),
                ("org.gnome.shell", "enabled-extensions", f"['{self.EXTENSION}']")):
            self.run("gsettings", "set", schema, key, value)
        self.compositor = self.start_process(
            "gnome-shell", "--wayland", "--headless", "--virtual-monitor",
            f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}", name="gnome")
        # mutter takes a second display for its own services.
        found = wait_for(
            lambda: self._alive(self.compositor, "its X display") and
            re.search(r"Using public X11 display (:\d+), \(using :(\d+)", self.log("gnome")),
            30, "GNOME Shell's X display")
        display = found.group(1)
        session_folders.record_display(self.root, found.group(2))
        wayland = wait_for(lambda: re.search(r"Using Wayland display name '([^']+)'",
                                             self.log("gnome")), 10,
                           "GNOME Shell's Wayland display").group(1)
        self.env["WAYLAND_DISPLAY"] = wayland
        authority = wait_for(lambda: glob.glob(os.path.join(self.runtime,
                                                            ".mutter-Xwaylandauth.*")), 10,
                             "XWayland's authority file")[0]
        self._use_display(display, authority)
        self.start_bus_client()
        self.pointer = self.bus
        wait_for(lambda: self._alive(self.compositor, "unsafe mode") and
                 self._shell_says("global.context.unsafe_mode") is True, 30,
                 "GNOME Shell to run its extension")
        wait_for(lambda: self._shell_says("Main.layoutManager._startingUp") is False, 30,
                 "GNOME Shell to finish its start")
        self.ask_bus("keysym", f"{KEYSYM_ESCAPE:x}")
        wait_for(lambda: self._shell_says("Main.overview.visible") is False, 10,
                 "the overview to close")
        self._show_wallpaper()

    saver_service = "org.gnome.ScreenSaver"  # the relay GNOME's programs call (with gjs)
    saver_path = "/org/gnome/ScreenSaver"
    lock_can_end = True

    def _start_lock(self):
        # The shell makes its screen shield only where GDM answers on the system bus; this
        # session has none, so the shell is asked to make its own shield itself. From GNOME
        # Shell 45 on its modules are loaded by import(), which answers later, and the shield is
        # kept beside Main, whose bindings are the module's own; the shield offers the shell's
        # screen saver service either way.
        if not self.shell("Main.screenShield === null && !globalThis.frostlumeShield"):
            pass  # made already
        elif gnome_shell_version() >= 45:
            self.shell("import('resource:///org/gnome/shell/ui/screenShield.js').then(module => "
                       "{ globalThis.frostlumeShield = new module.ScreenShield(); }) !== null")
            wait_for(lambda: self.shell("globalThis.frostlumeShield !== undefined"), 10,
                     "the shell's screen shield")
        else:
            self.shell("(Main.screenShield = new imports.ui.screenShield.ScreenShield()) "
                       "!== null")
        self.saver("SetActive", "true")

    def _end_lock(self):
        self.saver("SetActive", "false")

    def _install_extension(self):
        folder = os.path.join(self.env["XDG_DATA_HOME"], "gnome-shell", "extensions",
                              self.EXTENSION)
        os.makedirs(folder)
        source = os.path.join(HERE, "gnome-shell-extension")
        shutil.copy(os.path.join(source, "metadata.json"), folder)
        # GNOME Shell 45 and later load an extension as a module, earlier ones as a script.
        script = "extension.js" if gnome_shell_version() >= 45 else "extension-legacy.js"
        shutil.copy(os.path.join(source, script), os.path.join(folder, "extension.js"))
        for path, _, files in os.walk(self.home):
            for name in [path, *(os.path.join(path, f) for f in files)]:
                os.chown(name, self.user.pw_uid, self.user.pw_gid)

    def _shell_says(self, code):
        try:
            return json.loads(self.ask_bus("eval", code) or "null")
        except AssertionError:
            return None  # not in unsafe mode yet, or the shell is still starting

    def shell(self, code):
        """The JSON value of code run in the shell."""
        return json.loads(self.ask_bus("eval", code) or "null")

    def task_list(self):
        """Titles of the windows the shell lists for switching between them (the window
        switcher and the dash): those that are not skipped by the task bar."""
        return self.shell("global.display.get_tab_list(Meta.TabList.NORMAL, null)"
                          ".map(w => w.get_title())")

    def screenshot(self):
        """The screen as GNOME Shell composes it, as an array of rows of R, G, B."""
        path = os.path.join(self.runtime, "screenshot.png")
        self.ask_bus("screenshot", path)
        with Image.open(path) as shot:
            return np.asarray(shot.convert("RGB")).astype(np.int32)


def kwin_version(kwin):
    """The major version of the KWin at path kwin (a copy: the packaged binary's file capability
    keeps a sandbox from running it): 6 from "kwin 6.3.6"."""
    said = subprocess.run([kwin, "--version"], capture_output=True, text=True,
                          check=True, timeout=30).stdout
    return int(re.search(r"kwin (\d+)", said).group(1))


def kwin_composes_with_opengl(kwin):
    """Whether KWin's virtual backend can compose with OpenGL here, which its screenshot
    interface needs. KWin 5 renders on Mesa's surfaceless platform (llvmpipe will do); KWin 6
    allocates its buffers on a DRM render node, and without one composes with QPainter, and then
    offers no screenshot interface at all."""
    return kwin_version(kwin) < 6 or bool(glob.glob("/dev/dri/renderD*"))


class KWinSession(ManagedDesktopSession):
    """KWin as a headless Wayland compositor at 1280x800, with XWayland: on its virtual backend,
    whose screen its screenshot interface gives; or, where that backend cannot compose with
    OpenGL (KWin 6 on a machine with no render node), on its X11 backend, as a window filling an
    Xvfb screen of its own, which shows what KWin composed with QPainter pixel for pixel. (A
    Wayland host, a headless sway, stopped taking KWin's frames when several ran at once.) The
    packaged binary carries a file capability (cap_sys_resource) that a sandbox without it
    refuses to execute; the copy the session runs carries none. The permission checks of its
    screenshot and fake-input interfaces are off, so that the tests' clients may use them."""

    tools = ("kwin_wayland", "dbus-daemon", "Xvfb", "import")
    name = "kwin"
    # KWin embeds the screen locker unless told not to; it is off but where a test locks.
    with_lock_screen = False
    saver_service = "org.freedesktop.ScreenSaver"
    saver_path = "/ScreenSaver"

    def _start_desktop(self):
        kwin = shutil.copy(shutil.which("kwin_wayland"), self.bin)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.start_bus("session-bus", "--session")

        lock_screen = []
        if self.with_lock_screen:
            # No lock after idle time: only the tests' own lock.
            config = os.path.join(self.env["XDG_CONFIG_HOME"], "kscreenlockerrc")
            os.makedirs(os.path.dirname(config), exist_ok=True)
            with open(config, "w") as out:
                out.write("[Daemon]\nAutolock=false\nLockOnResume=false\n")
            for path in (os.path.dirname(config), config):
                os.chown(path, self.user.pw_uid, self.user.pw_gid)
        else:
            lock_screen = ["--no-lockscreen"]

        self.host_display = None
        backend = ["--virtual"]
        if not kwin_composes_with_opengl(kwin):
            self.host_display = self._start_host()
            backend = ["--x11-display", self.host_display]
        socket = "frostlume-kwin"

        def start(script):
            self.compositor = self.start_process(
                kwin, *backend, "--socket", socket, "--xwayland", "--width", str(SCREEN_WIDTH),
                "--height", str(SCREEN_HEIGHT), *lock_screen, "--no-global-shortcuts",
                "--no-kactivities", script, name="kwin",
                extra_env={"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1",
                           "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1",
                           "QT_LOGGING_RULES": "kwin_scripting.debug=true"})
        self._display_from_child(start)
        wait_for(lambda: self._alive(self.compositor, "its Wayland socket") and
                 os.path.exists(os.path.join(self.runtime, socket)), 20, "KWin's Wayland socket")
        self.env["WAYLAND_DISPLAY"] = socket
        self.pointer = self.start_line_process(
            self.pointer_program, str(SCREEN_WIDTH), str(SCREEN_HEIGHT), name="pointer")
        self.start_bus_client()
        self._show_wallpaper()

    def _start_host(self):
        """An Xvfb screen that KWin's window fills; its display. KWin's X11 backend paints with
        QPainter into the window, on a timer of its own, and Xvfb keeps what it painted."""
        said = os.path.join(self.home, "host-display")
        self.host = self.start_process(
            "sh", "-c", f"exec Xvfb -displayfd 3 -screen 0 {SCREEN_WIDTH}x{SCREEN_HEIGHT}x24 "
            f"-nolisten tcp 3>{said}", name="host-xvfb")

        def told():
            if not self._alive(self.host, "its display") or not os.path.exists(said):
                return None
            with open(said) as display:
                return display.read().strip()
        number = wait_for(told, 20, "the host Xvfb's display")
        session_folders.record_display(self.root, number)
        return f":{number}"

    def _start_lock(self):
        self.saver("Lock")

    def _end_lock(self):
        raise AssertionError("KWin ends its lock only on the greeter's password or logind's word")

    def windows(self):
        """What KWin knows of the windows it manages: a list of dicts of the script's fields."""
        marker = f"frostlume-windows-{time.monotonic_ns()}"
        script = self.write_file(f"{marker}.js", f"""
var found = [];
// KWin 6 names them windows, KWin 5 clients.
var clients = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < clients.length; ++i) {{
    var c = clients[i];
    found.push({{caption: c.caption, windowId: c.windowId, skipTaskbar: c.skipTaskbar,
                keepAbove: c.keepAbove, active: c.active}});
}}
print("{marker} " + JSON.stringify(found));
""")
        self.ask_bus("script", script)
        line = wait_for(lambda: re.search(rf"{marker} (.*)", self.log("kwin")), 5,
                        "the script's answer")
        return json.loads(line.group(1))

    def task_list(self):
        """Captions of the windows KWin hands to task bars."""
        return [w["caption"] for w in self.windows() if not w["skipTaskbar"]]

    def screenshot(self):
        """The screen as KWin composes it, as an array of rows of R, G, B."""
        if self.host_display is not None:
            png = subprocess.run(["/usr/bin/import", "-window", "root", "png:-"],
                                 env=dict(self.env, DISPLAY=self.host_display),
                                 capture_output=True, timeout=20, check=True,
                                 **self._as_user()).stdout
            return np.asarray(Image.open(io.BytesIO(png)).convert("RGB")).astype(np.int32)
        path = os.path.join(self.runtime, "screenshot.rgb")
        width, height = map(int, self.ask_bus("shot", path).split())
        return np.fromfile(path, dtype=np.uint8).reshape(height, width, 3).astype(np.int32)
