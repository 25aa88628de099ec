"""A throwaway Wayland desktop for end-to-end tests: sway, headless, with XWayland.

sway renders with pixman into a headless 1280x800 output over a checkerboard wallpaper, and runs
an X server (XWayland) for X programs such as the ornament. sway refuses to run as root, so when
the tests run as root the session runs as an unprivileged user of its own, made the first time
(a system account without a home or a login shell). The session has a private HOME,
XDG_CONFIG_HOME and a 0700 XDG_RUNTIME_DIR owned by that user, and copies of the programs it
runs, where that user can read them.

Input goes through the compositor as from real devices: a virtual pointer (wayland_pointer)
moves and clicks; keys go to XWayland's focused X client with xdotool. Screenshots come from
grim. The session offers what desktop_session.Ornament asks of a session, so the ornament runs
on it as on an X desktop.
"""

import glob
import io
import json
import os
import pwd
import shutil
import subprocess
import tempfile
import time

import numpy as np
from PIL import Image

from desktop_session import (FROSTLUME, HELPER, SCREEN_HEIGHT, SCREEN_WIDTH, Session,
                             wait_for)

POINTER = os.environ.get("FROSTLUME_WAYLAND_POINTER", "")
USER = "frostlume-e2e"
SQUARE = 40  # the wallpaper's squares
LIGHT = (200, 60, 60)
DARK = (60, 60, 200)


def session_user():
    """The user the session runs as: ourselves, or as root an unprivileged user of our own."""
    if os.geteuid() != 0:
        return pwd.getpwuid(os.geteuid())
    try:
        return pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", USER], check=True, timeout=30)
        return pwd.getpwnam(USER)


class WaylandSession(Session):
    def __init__(self):
        for tool in ("sway", "swaymsg", "grim", "Xwayland", "xdotool", "xprop", "xwininfo"):
            if shutil.which(tool) is None:
                raise AssertionError(f"{tool} is missing; tools/install-deps.sh installs it")
        for program in (FROSTLUME, HELPER, POINTER):
            if not program or not os.path.exists(program):
                raise AssertionError("FROSTLUME_BINARY, FROSTLUME_X_TEST_HELPER and "
                                     "FROSTLUME_WAYLAND_POINTER must name the programs (CTest "
                                     "sets them)")
        self.user = session_user()
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="frostlume-wayland-")
        os.chmod(self.root, 0o755)
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        bin_folder = os.path.join(self.root, "bin")
        for folder in (self.home, self.runtime, bin_folder):
            os.makedirs(folder)
            os.chown(folder, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.runtime, 0o700)
        # Where the session's user can read them: the build folder may be in root's home.
        self.program, self.helper, self.pointer_program = (
            shutil.copy(program, bin_folder) for program in (FROSTLUME, HELPER, POINTER))
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
        }
        self.sway = None
        self.pointer = None
        self.pointer_at = (0, 0)

    # -- the desktop --------------------------------------------------------------------------

    def start(self):
        try:
            self._start_sway()
            self.pointer = self.start_line_process(
                self.pointer_program, str(SCREEN_WIDTH), str(SCREEN_HEIGHT), name="pointer")
            wait_for(self._wallpaper_shown, 20, "sway to show its wallpaper")
            self.background = self.screenshot()
        except BaseException:
            self.close()
            raise
        return self

    def _start_sway(self):
        wallpaper = os.path.join(self.root, "wallpaper.png")
        y, x = np.mgrid[0:SCREEN_HEIGHT, 0:SCREEN_WIDTH]
        light = ((x // SQUARE + y // SQUARE) % 2 == 0)[..., None]
        Image.fromarray(np.where(light, LIGHT, DARK).astype(np.uint8)).save(wallpaper)
        config = os.path.join(self.root, "sway.config")
        with open(config, "w") as out:
            out.write("xwayland enable\n"
                      f"output HEADLESS-1 resolution {SCREEN_WIDTH}x{SCREEN_HEIGHT} position 0 0 "
                      f"bg {wallpaper} stretch\n")
        self.sway = self.start_process(
            "sway", "-c", config, name="sway",
            extra_env={"WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
                       "WLR_LIBINPUT_NO_DEVICES": "1"})
        sockets = wait_for(lambda: self._alive("sway") and
                           glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock")), 20,
                           "sway's IPC socket")
        self.env["SWAYSOCK"] = sockets[0]
        wayland = wait_for(lambda: [name for name in os.listdir(self.runtime)
                                    if name.startswith("wayland-") and "." not in name], 20,
                           "sway's Wayland socket")
        self.env["WAYLAND_DISPLAY"] = wayland[0]
        # sway's X display reaches the programs it starts; one of them tells it.
        said = os.path.join(self.home, "display")
        script = os.path.join(self.root, "bin", "say-display")
        with open(script, "w") as out:
            out.write(f'#!/bin/sh\necho "$DISPLAY" > {said}\n')
        os.chmod(script, 0o755)
        self.swaymsg("exec", script)
        self.display = wait_for(lambda: os.path.exists(said) and open(said).read().strip(), 20,
                                "sway's X display")
        self.env["DISPLAY"] = self.display

    def _alive(self, what):
        if self.sway.poll() is not None:
            raise AssertionError(f"sway ended with {self.sway.returncode} before {what}: "
                                 + self.log("sway")[-2000:])
        return True

    def _wallpaper_shown(self):
        shot = self.screenshot()
        return tuple(shot[SQUARE // 2, SQUARE // 2]) == LIGHT

    def log(self, name):
        path = os.path.join(self.root, name + ".log")
        return open(path, errors="replace").read() if os.path.exists(path) else ""

    def end_session(self):
        """Ends the whole session the way a user logs out of sway."""
        self.swaymsg("exit", check=False)
        self.sway.wait(20)

    # -- running programs as the session's user -----------------------------------------------

    def _as_user(self):
        if os.geteuid() != 0:
            return {}
        return {"user": self.user.pw_uid, "group": self.user.pw_gid, "extra_groups": []}

    def run(self, *command, check=True, env=None):
        result = subprocess.run(command, env=env or self.env, capture_output=True, text=True,
                                timeout=20, cwd=self.root, **self._as_user())
        if check and result.returncode != 0:
            raise AssertionError(f"{command} failed ({result.returncode}): {result.stderr}")
        return result.stdout

    def start_process(self, *command, name, extra_env=None):
        with open(os.path.join(self.root, name + ".log"), "ab") as log:
            process = subprocess.Popen(command, stdout=log, stderr=log, cwd=self.root,
                                       env=dict(self.env, **(extra_env or {})), **self._as_user())
        self.processes.append(process)
        return process

    def start_line_process(self, *command, name):
        with open(os.path.join(self.root, name + ".log"), "ab") as log:
            process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=log, env=self.env, text=True, bufsize=1,
                                       cwd=self.root, **self._as_user())
        self.processes.append(process)
        return process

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

    # -- looking and acting -------------------------------------------------------------------

    def screenshot(self):
        """The output as sway composes it, as an array of rows of R, G, B."""
        png = subprocess.run(["grim", "-"], env=self.env, capture_output=True, timeout=20,
                             check=True, **self._as_user()).stdout
        return np.asarray(Image.open(io.BytesIO(png)).convert("RGB")).astype(np.int32)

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
