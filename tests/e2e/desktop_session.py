"""A throwaway X desktop for end-to-end tests, and the ornament running on it.

The desktop is real: Xvfb on a display number of its own choosing (or, for several monitors,
Xorg with its dummy driver, whose RandR outputs are real monitors), openbox as the window
manager unless asked otherwise, a checkerboard root background and, unless asked otherwise,
picom compositing with the xrender backend. Each session has a private HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and a 0700
XDG_RUNTIME_DIR, and a bin folder first on PATH for stand-ins of desktop programs. Every process
the session starts, it ends by its id; what a killed run left running, the next session ends
(session_folders).
"""

import contextlib
import io
import os
import pwd
import re
import select
import shutil
import signal
import subprocess
import time

import numpy as np
from PIL import Image

import session_folders

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 800

# The window's layout: the frame picture's size, and the scene inside it.
WINDOW_WIDTH = 430
WINDOW_HEIGHT = 297
SCENE = (15, 15, 400, 267)  # x, y, width, height in the window
PROBE = (75, 40)  # the point whose cover freezes the scene

FROSTLUME = os.environ.get("FROSTLUME_BINARY", "")
HELPER = os.environ.get("FROSTLUME_X_TEST_HELPER", "")
# How long a menu may take to come up. A program's first menu loads Qt's fonts and style: about
# 25 ms on a quiet machine, but up to 2.5 s were measured while a whole test run starts at once on
# 15 cores, with the builds still reading and writing beside it.
MENU_SHOWN = 15
STACKING_CHECK = os.environ.get("FROSTLUME_STACKING_CHECK", "")
FRAME_PICTURE = os.environ.get("FROSTLUME_FRAME_PICTURE", "")
WEB_ADDRESS = os.environ.get("FROSTLUME_WEB_ADDRESS", "")


def wait_for(predicate, timeout, what, interval=0.05):
    """Polls predicate until it returns something true, which it returns; fails after timeout s."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up after {timeout} s waiting for {what}")
        time.sleep(interval)


def end_process(process, timeout=5):
    """Ends a process we started, by its id: politely first, then for good."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


def picom_version():
    """The major version of the installed picom: 12 from "v12.5"."""
    said = subprocess.run(["picom", "--version"], capture_output=True, text=True, check=True,
                          timeout=30).stdout
    return int(re.search(r"v(\d+)", said).group(1))


def system_user(name):
    """A system user of the tests' own, made the first time it is asked for (as root)."""
    try:
        return pwd.getpwnam(name)
    except KeyError:
        # Groups running side by side may make it at the same moment: useradd's own lock lets
        # one through, and the user is there for both.
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", name], timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return pwd.getpwnam(name)


def place_window(session, window, x, y):
    """Puts a managed window's client area at x, y. A decorating window manager puts the frame
    where the client asks to be, and the client inside it: a second move makes up for the title
    bar and border. GNOME Shell 48 lands that one a little off again (two rows lower), so the
    client, once it stands still, is moved on by what is left until it is there."""
    def settled():
        seen = [session.window_geometry(window)[:2]]

        def still():
            time.sleep(0.2)
            seen.append(session.window_geometry(window)[:2])
            return seen[-1] == seen[-2]
        wait_for(still, 5, "the window to stand still")
        return seen[-1]

    session.xdotool("windowmove", "--sync", str(window), str(x), str(y))
    asked = (x, y)
    # A compositor on a busy machine may take a few rounds, and its last move a while.
    for _ in range(8):
        shown = settled()
        if shown == (x, y):
            return
        asked = (asked[0] + x - shown[0], asked[1] + y - shown[1])
        session.xdotool("windowmove", str(window), *map(str, asked))
    wait_for(lambda: session.window_geometry(window)[:2] == (x, y), 15, f"the window at {x}, {y}")


# The dummy driver's virtual screen holds every monitor laid out; its video memory must too.
XORG_CONFIG = """
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4096 2048
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
EndSection
"""


class Session:
    """What every throwaway session has: a folder of its own and the processes it started, all
    ended and removed at its close, or by the next session if the run is killed first. A
    subclass calls make_folder before it starts anything, starts its processes through keep and
    has start."""

    def make_folder(self, kind):
        self.processes = []
        self.root = session_folders.make_folder(kind)

    def keep(self, process):
        """Takes a process the session has just started into its care; returns it."""
        self.processes.append(process)
        session_folders.record_process(self.root, process.pid)
        return process

    def close(self):
        for process in reversed(self.processes):
            end_process(process)
            for pipe in (process.stdin, process.stdout):
                if pipe is not None:
                    pipe.close()
        self.processes.clear()
        session_folders.end_folder(self.root)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()

    def net_wm_state(self, window):
        line = self.run("xprop", "-id", str(window), "_NET_WM_STATE")
        return set(re.findall(r"_NET_WM_STATE_\w+", line))

    def program_windows(self, pid=None):
        """The visible windows titled as the program, of one process or of any: (id, is the
        ornament) each. The ornament and its message boxes share the program's name; the ornament
        is the one of the frame picture's size, at a whole scale."""
        search = ["xdotool", "search", "--all", "--onlyvisible"]
        if pid is not None:
            search += ["--pid", str(pid)]
        windows = []
        for window in self.run(*search, "--name", f"^{PROGRAM_TITLE}$", check=False).split():
            geometry = self.window_geometry(int(window))
            if geometry is not None:
                windows.append((int(window), is_ornament_size(*geometry[2:])))
        return windows

    def ornament_windows(self, pid=None):
        return [window for window, ornament in self.program_windows(pid) if ornament]

    def message_boxes(self, pid):
        return [window for window, ornament in self.program_windows(pid) if not ornament]


# The title of the ornament's window, and of its message boxes.
PROGRAM_TITLE = "Frostlume"


def is_ornament_size(width, height):
    """Whether a window has the ornament's size at a whole scale."""
    scale = width // WINDOW_WIDTH
    return scale >= 1 and (width, height) == (WINDOW_WIDTH * scale, WINDOW_HEIGHT * scale)


class DesktopSession(Session):
    def __init__(self, compositor=True, alpha_visuals=True, window_manager=True, monitors=None,
                 compositor_options=()):
        """monitors: a list of (width, height, x, y), the first one primary; None for one
        1280x800 screen on Xvfb. compositor_options: more of picom's options."""
        # Without the Composite extension the server offers no 32-bit visual, and no compositor
        # can run.
        self.compositor = compositor and alpha_visuals
        self.compositor_options = list(compositor_options)
        self.window_manager = window_manager
        self.monitors = monitors
        # A desktop's server never resets under it: its window manager or display manager stays
        # connected. A bare server resets whenever its last client leaves, and refuses
        # connections meanwhile.
        self.server_options = ["-noreset"]
        if not alpha_visuals:
            self.server_options += ["-extension", "Composite"]
        self.picom = None
        self.openbox = None
        self.program = FROSTLUME
        self.helper = HELPER
        for tool in (FROSTLUME, HELPER, FRAME_PICTURE):
            if not tool or not os.path.exists(tool):
                raise AssertionError(
                    "FROSTLUME_BINARY, FROSTLUME_X_TEST_HELPER and FROSTLUME_FRAME_PICTURE must "
                    "name the program, the X helper and imgBg.png (CTest sets them)")
        tools = ["Xvfb", "openbox", "picom", "xdotool", "xprop", "xwininfo", "xmessage", "xrdb"]
        if monitors:
            tools += ["Xorg", "xrandr"]
        for tool in tools:
            if shutil.which(tool, path="/usr/local/bin:/usr/bin:/bin") is None:
                raise AssertionError(f"{tool} is missing; tools/install-deps.sh installs it")
        self.make_folder("x11")
        self.home = os.path.join(self.root, "home")
        self.bin = os.path.join(self.root, "bin")
        runtime = os.path.join(self.root, "runtime")
        for folder in (self.home, self.bin, runtime):
            os.makedirs(folder)
        os.chmod(runtime, 0o700)
        self.env = {
            "PATH": f"{self.bin}:/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
        }

    # -- the desktop --------------------------------------------------------------------------

    def start(self):
        try:
            if self.monitors:
                self._start_xorg()
                self.set_monitors(self.monitors)
            else:
                self._start_x_server()
            if self.window_manager:
                self._start_window_manager()
            self.run(HELPER, "root-background")
            if self.compositor:
                self.start_compositor()
            self.background = self.screenshot()
        except BaseException:
            self.close()
            raise
        return self

    def _log(self, name):
        return open(os.path.join(self.root, name + ".log"), "ab")

    def _start_x_server(self):
        self._start_server("xvfb", ["Xvfb", "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24",
                                    "-nolisten", "tcp", *self.server_options])

    def _start_xorg(self):
        config = os.path.join(self.root, "xorg.conf")
        with open(config, "w") as out:
            out.write(XORG_CONFIG)
        empty = os.path.join(self.root, "xorg.conf.d")
        os.makedirs(empty)
        self._start_server("xorg", ["Xorg", "-config", config, "-configdir", empty, "-noreset",
                                    "-nolisten", "tcp", "-logfile",
                                    os.path.join(self.root, "xorg-server.log")])

    def set_monitors(self, monitors):
        """Lays out the dummy driver's outputs as monitors of (width, height, x, y), the first
        one primary; the outputs left over are switched off."""
        width = max(x + w for w, h, x, y in monitors)
        height = max(y + h for w, h, x, y in monitors)
        command = ["xrandr", "--fb", f"{width}x{height}"]
        for index in range(4):
            output = f"DUMMY{index}"
            if index < len(monitors):
                w, h, x, y = monitors[index]
                self.run("xrandr", "--addmode", output, f"{w}x{h}", check=False)
                command += ["--output", output, "--mode", f"{w}x{h}", "--pos", f"{x}x{y}"]
                if index == 0:
                    command.append("--primary")
            else:
                command += ["--output", output, "--off"]
        # Outputs first switched off, so that the new screen size fits them all.
        self.run("xrandr", *[word for index in range(4)
                             for word in ("--output", f"DUMMY{index}", "--off")], check=False)
        self.run(*command)
        listed = self.run("xrandr", "--listmonitors")
        if f"Monitors: {len(monitors)}" not in listed:
            raise AssertionError(f"the monitors did not take: {listed}")
        if self.monitors is not None and hasattr(self, "background"):
            # The desktop has a new size: a background to fit it.
            self.run(HELPER, "root-background")
            time.sleep(0.3)  # the compositor paints it
            self.background = self.screenshot()
        self.monitors = monitors

    def _start_server(self, name, command):
        # The server picks a free display number and writes it to the descriptor we give it.
        read_end, write_end = os.pipe()
        with self._log(name) as log:
            server = self.keep(subprocess.Popen(
                [command[0], "-displayfd", str(write_end), *command[1:]], pass_fds=(write_end,),
                stdout=log, stderr=log, env=self.env))
        self.server = server
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                os.close(read_end)
                raise AssertionError(f"{name} did not report its display number")
            chunk = os.read(read_end, 16)
            if not chunk:
                os.close(read_end)
                raise AssertionError(f"{name} ended before it reported its display number")
            number += chunk
        os.close(read_end)
        session_folders.record_display(self.root, number.decode().strip())
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display

    def _start_window_manager(self):
        # openbox runs its start-up command once its bindings are in place, after it has
        # announced itself on the root window.
        ready = os.path.join(self.root, "openbox-ready")
        with self._log("openbox") as log:
            self.openbox = self.keep(subprocess.Popen(["openbox", "--startup", f"touch {ready}"],
                                                      stdout=log, stderr=log, env=self.env))
        wait_for(lambda: os.path.exists(ready), 10, "openbox to manage the screen")

    @contextlib.contextmanager
    def window_manager_held(self):
        """The window manager stops until the block ends, as one busy elsewhere does: what the
        windows ask of it meanwhile, it answers late."""
        self.openbox.send_signal(signal.SIGSTOP)
        try:
            yield
        finally:
            self.openbox.send_signal(signal.SIGCONT)

    def start_compositor(self):
        with self._log("picom") as log:
            self.picom = self.keep(subprocess.Popen(
                ["picom", "--backend", "xrender", "--config", "/dev/null",
                 *self.compositor_options],
                stdout=log, stderr=log, env=self.env))
        wait_for(lambda: self.run(HELPER, "compositor").strip() == "yes", 10,
                 "picom to own the compositing selection")

    def stop_compositor(self):
        end_process(self.picom)
        self.processes.remove(self.picom)
        self.picom = None

    def set_resources(self, text):
        """X resources, as a desktop's settings put them on the root window (Xft.dpi)."""
        subprocess.run(["xrdb", "-merge"], input=text, env=self.env, text=True, check=True,
                       timeout=20)

    def clear_resources(self):
        subprocess.run(["xrdb", "-remove"], env=self.env, check=True, timeout=20)

    # -- looking and acting -------------------------------------------------------------------

    def run(self, *command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                timeout=20)
        if check and result.returncode != 0:
            raise AssertionError(f"{command} failed ({result.returncode}): {result.stderr}")
        return result.stdout

    def start_process(self, *command, name):
        with self._log(name) as log:
            return self.keep(subprocess.Popen(command, stdout=log, stderr=log, env=self.env))

    def start_line_process(self, *command, name):
        """A process we talk to in lines over its stdin and stdout."""
        with self._log(name) as log:
            return self.keep(subprocess.Popen(command, stdin=subprocess.PIPE,
                                              stdout=subprocess.PIPE, stderr=log, env=self.env,
                                              text=True, bufsize=1))

    def screenshot(self):
        """The screen as the compositor shows it, as an array of rows of R, G, B."""
        png = subprocess.run(["/usr/bin/import", "-window", "root", "png:-"], env=self.env,
                             capture_output=True, timeout=20, check=True).stdout
        return np.asarray(Image.open(io.BytesIO(png)).convert("RGB")).astype(np.int32)

    def xdotool(self, *arguments):
        return self.run("xdotool", *arguments)

    def click(self, position, button=1):
        self.xdotool("mousemove", *map(str, position), "click", str(button))

    def drag(self, start, by, button=1, steps=8, pause=0.03):
        """A press at start, a move by (dx, dy) in steps with a pause after each, and the
        release."""
        self.drag_along(start, [(by[0] * i // steps, by[1] * i // steps)
                                for i in range(1, steps + 1)], button, pause)

    def drag_along(self, start, offsets, button=1, pause=0.03):
        """A press at start, a motion to each (dx, dy) from start with a pause after each, and
        the release."""
        x, y = start
        self.xdotool("mousemove", str(x), str(y))
        self.xdotool("mousedown", str(button))
        for dx, dy in offsets:
            self.xdotool("mousemove", str(x + dx), str(y + dy))
            time.sleep(pause)
        self.xdotool("mouseup", str(button))

    def window_geometry(self, window):
        """(x, y, width, height) of a window on the screen, or None once it is gone."""
        info = self.run("xwininfo", "-id", str(window), check=False)
        fields = {}
        for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                           ("width", "Width"), ("height", "Height")):
            match = re.search(rf"{label}:\s+(-?\d+)", info)
            if match is None:
                return None
            fields[key] = int(match.group(1))
        return fields["x"], fields["y"], fields["width"], fields["height"]

    def frame_of(self, window):
        """The window's child of the root: its window-manager frame."""
        tree = self.run("xwininfo", "-children", "-id", str(window))
        root = re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1)
        return window if parent == root else self.frame_of(int(parent, 16))

    def visible_windows_of(self, pid):
        found = self.run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                         check=False)
        return [int(w) for w in found.split()]


class Ornament:
    """The program running on a session, with its window found."""

    def __init__(self, session, *arguments):
        self.session = session
        self.process = session.start_process(session.program, *arguments, name="frostlume")

        def window():
            if self.process.poll() is not None:
                raise AssertionError(f"frostlume ended with {self.process.returncode}")
            found = session.ornament_windows(self.process.pid)
            return found[0] if found else None

        self.window = wait_for(window, 15, "the ornament's window")
        # Mapped is not yet shown: wait until the scene covers the background.
        wait_for(lambda: self.scene_differs_from(session.background), 10,
                 "the ornament's scene on the screen")

    @classmethod
    def attach(cls, session, process, window):
        """An ornament a test started itself, past a message or in an odd session."""
        ornament = cls.__new__(cls)
        ornament.session, ornament.process, ornament.window = session, process, window
        return ornament

    def geometry(self):
        return self.session.window_geometry(self.window)

    def position(self):
        x, y, _, _ = self.geometry()
        return x, y

    def scene_differs_from(self, shot):
        x, y = self.position()
        now = self.session.screenshot()
        sx, sy, w, h = SCENE
        region = (slice(y + sy, y + sy + h), slice(x + sx, x + sx + w))
        return bool((now[region] != shot[region]).any())

    def at(self, dx, dy):
        """Screen coordinates of a window offset."""
        x, y = self.position()
        return x + dx, y + dy

    def menu_windows(self):
        return [w for w in self.session.visible_windows_of(self.process.pid) if w != self.window]

    def open_menu(self, settle=0.0, timeout=None):
        """A right click on the scene, and the menu that comes up. settle: how long the pointer
        rests over the scene before the click, for a window system that reads the click only
        then (Wine)."""
        at = self.at(200, 120)
        if settle:
            self.session.xdotool("mousemove", *map(str, at))
            time.sleep(settle)
        self.session.click(at, 3)
        return wait_for(self.menu_windows, timeout or MENU_SHOWN, "the popup menu")

    def keys(self, *keys, delay=100):
        self.session.xdotool("key", "--delay", str(delay), *keys)

    def stop(self):
        end_process(self.process)


class TestWindows:
    """Windows of their own client (x_test_helper windows), made and changed on command; each
    command returns once the server carried it out."""

    def __init__(self, session):
        self.session = session
        self.process = session.start_line_process(session.helper, "windows", name="test-windows")

    def command(self, *words):
        self.process.stdin.write(" ".join(map(str, words)) + "\n")
        answer = self.process.stdout.readline().strip()
        if not answer or answer.startswith("error"):
            raise AssertionError(f"{words}: {answer or 'no answer'}")
        return answer

    def create(self, name, x, y, width, height, override=False, kind=""):
        """kind: "override" (the same as override=True), "fullscreen" (asks the window manager
        for the full screen when mapped) or "desktop"."""
        return int(self.command("create", name, x, y, width, height,
                                "override" if override else kind))

    def stop(self):
        end_process(self.process)

    def presses(self, name):
        """How many button presses the window has had."""
        return int(self.command("presses", name))
