"""The Windows program under Wine: its frames against the Linux build's, byte for byte, and the
ornament on a real desktop (Xvfb, openbox, picom), driven by real input and checked on real
screenshots and in Wine's registry."""
import concurrent.futures
import datetime
import glob
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from zoneinfo import ZoneInfo

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import desktop_session as ds  # noqa: E402
from ornament_case import check_caught_up, frame_error  # noqa: E402
from program_icon import shows_icon, window_shot  # noqa: E402

WINE_RUN = os.environ.get("FROSTLUME_WINE_RUN", "")
LINUX_BINARY = os.environ.get("FROSTLUME_LINUX_BINARY", "")
PROBE = os.environ.get("FROSTLUME_WINDOW_PROBE", "")
INSTALLER = os.environ.get("FROSTLUME_INSTALLER", "")
SETTINGS_KEY = r"HKCU\Software\Frostlume"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
WS_EX_TOPMOST, WS_EX_TOOLWINDOW, WS_EX_LAYERED = 0x8, 0x80, 0x80000
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver"


def run_wine(argv, env=None, timeout=60):
    """Runs a Wine command beside a program that keeps the Wine server up (a setup on its pages),
    as subprocess.run with capture_output does, its output caught in files. A process of the
    server may start the server's own processes (the desktop's explorer, for a program that looks
    at windows before any other did), which inherit its output and keep it open until the server
    ends: a pipe would wait for that end, here for good.

    The commands run on their own are left their pipes: waiting for the server's processes to end
    keeps each in a server of its own, which a command started just after another's boot could
    otherwise meet half made ("Application could not be started")."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        result = subprocess.run(argv, env=env, stdout=out, stderr=err, timeout=timeout)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(argv, result.returncode, out.read(), err.read())


def run_once(argv, env, text=False):
    return subprocess.run(argv, env=env, capture_output=True, text=text, timeout=60)


def run_repeatable(argv, env, text=False):
    """Runs a Wine command that may run twice (a question, or changes the same made twice), once
    more if it fails without a word. Now and then a Wine program ends with 1 before a line of its
    own (reg, the probe and the renderer say why when they fail): a reg in a server of its own,
    started as the last one's ended, and the probe and the renderer beside a running ornament.
    Why is not known. The second run comes after the server has gone where nothing keeps it up
    (a running program does: that is not waited for)."""
    result = run_once(argv, env, text)
    if result.returncode != 0 and not (result.stdout or result.stderr):
        try:
            subprocess.run([WINESERVER, "-w"], env=env, timeout=10)
        except subprocess.TimeoutExpired:
            pass
        result = run_once(argv, env, text)
    return result


class ResourcesTests(unittest.TestCase):
    """What Explorer, the taskbar and Windows' scaling read from the program file itself."""

    def resource(self, kind):
        return subprocess.run(["wrestool", "-x", "--raw", f"--type={kind}", ds.FROSTLUME],
                              capture_output=True, check=True, timeout=60).stdout

    def test_the_program_carries_its_icon_version_and_manifest(self):
        listed = subprocess.run(["wrestool", "-l", ds.FROSTLUME], capture_output=True, text=True,
                                check=True, timeout=60).stdout
        for kind in ("group_icon", "version"):
            self.assertIn(f"type={kind}", listed)

        # Every size Windows asks for, from the small icons to Apps & features at 250 %.
        with tempfile.TemporaryDirectory() as folder:
            icons = os.path.join(folder, "icons.ico")
            subprocess.run(["wrestool", "-x", "--type=group_icon", "-o", icons, ds.FROSTLUME],
                           check=True, timeout=60)
            sizes = subprocess.run(["icotool", "-l", icons], capture_output=True, text=True,
                                   check=True, timeout=60).stdout
        self.assertEqual(sorted({int(w) for w in re.findall(r"--width=(\d+)", sizes)}),
                         [16, 20, 24, 32, 40, 48, 64, 256])

        version = self.resource(16).decode("utf-16-le", errors="replace")
        for text in ("Frostlume", "frostlume.exe", "0.1.0", "Copyright"):
            self.assertIn(text, version)

        manifest = self.resource(24).decode()
        self.assertIn("<dpiAwareness", manifest)
        self.assertIn("PerMonitorV2", manifest)
        self.assertIn("Microsoft.Windows.Common-Controls", manifest)
        self.assertGreaterEqual(manifest.count("<supportedOS"), 4)


class RenderEqualityTests(unittest.TestCase):
    def test_frames_are_the_linux_builds_files_byte_for_byte(self):
        cases = [
            ("0", []),
            ("1", []),
            ("1500", ["--countdown", "newyear"]),
            ("2650", ["--speed", "quickly"]),
            ("5301", ["--no-snow"]),
            ("9000", ["--no-countdown", "--speed", "slow"]),
        ]
        for tick, options in cases:
            with self.subTest(tick=tick, options=options):
                arguments = ["--render", tick, "--output", "-", "--now", "2026-12-20T18:00:00",
                             *options]
                linux = subprocess.run([LINUX_BINARY, *arguments], capture_output=True,
                                       check=True, timeout=120).stdout
                windows = subprocess.run([WINE_RUN, ds.FROSTLUME, *arguments],
                                         capture_output=True, check=True, timeout=120).stdout
                self.assertTrue(linux.startswith(b"\x89PNG\r\n\x1a\n"))
                self.assertEqual(len(windows), len(linux))
                self.assertEqual(windows, linux)


    def test_the_real_suns_frames_are_the_linux_builds_in_each_time_zone(self):
        # --now is the zone's local time on both: the Windows runtime's own reading of TZ (a
        # zone's name reads as UTC) is not the clock's.
        for zone, now in (("Europe/Berlin", "2026-12-21T08:30:00"),
                          ("America/New_York", "2026-12-21T16:45:00"),
                          ("Australia/Sydney", "2026-12-21T20:15:00")):
            with self.subTest(zone=zone):
                arguments = ["--render", "0", "--output", "-", "--now", now, "--sky-clock",
                             "--latitude", "48.5", "--longitude", "9.25"]
                environment = {**os.environ, "TZ": zone}
                linux = subprocess.run([LINUX_BINARY, *arguments], env=environment,
                                       capture_output=True, check=True, timeout=120).stdout
                windows = subprocess.run([WINE_RUN, ds.FROSTLUME, *arguments], env=environment,
                                         capture_output=True, check=True, timeout=120).stdout
                self.assertEqual(windows, linux)

    def test_a_device_takes_the_frame_as_a_stream(self):
        # NUL in any letter case, as Windows names it; a rename over it would fail.
        for device in ("NUL", "nul"):
            with self.subTest(device=device):
                result = subprocess.run([WINE_RUN, ds.FROSTLUME, "--render", "1", "--output",
                                         device], capture_output=True, text=True, timeout=120)
                self.assertEqual((result.returncode, result.stderr), (0, ""))



def make_locales(session, names):
    """The UTF-8 locales of these names, made in the session's folder and given to its programs
    (LOCPATH): Wine takes the user's language from the C library's locale, and a machine need
    not have the locales."""
    locales = os.path.join(session.root, "locales")
    os.makedirs(locales, exist_ok=True)
    for name in names:
        result = subprocess.run(["localedef", "-i", name, "-f", "UTF-8",
                                 os.path.join(locales, name + ".UTF-8")],
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            raise AssertionError(f"localedef {name}: {result.stderr} (tools/install-deps.sh "
                                 "installs the locales' sources, Debian's locales)")
    session.env["LOCPATH"] = locales


def window_content(session, window):
    """The window's own pixels, as the compositor has them from it."""
    png = subprocess.run(["/usr/bin/import", "-window", str(window), "png:-"], env=session.env,
                         capture_output=True, timeout=20, check=True).stdout
    return np.asarray(Image.open(io.BytesIO(png)).convert("RGB"))


class WineDesktopTestCase(unittest.TestCase):
    """The program under Wine on a desktop of the class's own, in one Wine prefix."""
    monitors = None

    @classmethod
    def setUpClass(cls):
        # picom 12, repainting only what it is told has changed, shows the desktop behind Wine
        # 10's pop-up windows (the tip, the menu) where they stand, over every window above
        # them, though their own pixels are right; repainting the whole screen at each change,
        # it shows them. That costs the X server three times its time, so only where it is needed.
        options = ["--no-use-damage"] if ds.picom_version() >= 12 else []
        cls.session = ds.DesktopSession(monitors=cls.monitors,
                                        compositor_options=options).start()
        # Cleanups run last first, and also when the set-up fails part of the way.
        cls.addClassCleanup(cls.session.close)
        # Every program this class starts runs in a prefix of the session's own: a Wine server
        # shows its windows on the display it started on, and keeps one registry, so groups that
        # run side by side never share one. It goes with the session's folder, also after a
        # killed run.
        prefix = os.path.join(cls.session.root, "wine")
        cls.session.env["FROSTLUME_WINEPREFIX"] = prefix
        cls.session.env["WINEPREFIX"] = prefix
        cls.addClassCleanup(cls.end_wine)
        # A Wine server still running in the prefix shows its windows on another display: it
        # ends, and the next Wine program starts one on this session's. Nothing is booted before
        # the stored values are gone, so that no Run value left from before can start a program.
        cls.end_wine()
        # The prefix is made here, where a making that failed is told as such.
        cls.wine("reg", "query", r"HKCU\Software")
        cls.wine("reg", "delete", SETTINGS_KEY, "/f", check=False)
        cls.wine("reg", "delete", RUN_KEY, "/v", "Frostlume", "/f", check=False)

    @classmethod
    def end_wine(cls):
        """Ends every Wine program of the prefix, and its server."""
        cls.wine(WINESERVER, "-k", check=False, direct=True)
        cls.wine(WINESERVER, "-w", check=False, direct=True)

    @classmethod
    def wine(cls, *command, check=True, direct=False):
        argv = list(command) if direct else [WINE_RUN, *command]
        # What may run twice: reg, whose changes are the same made twice, and the probe's
        # questions.
        repeatable = command[0] == "reg" or (
            command[0] == PROBE and command[1:2] in ([], ["tips"], ["controls"]))
        result = (run_repeatable if repeatable else run_once)(argv, cls.session.env, text=True)
        if check and result.returncode != 0:
            # Wine's own programs (reg) write their errors to the standard output.
            raise AssertionError(f"{command}: {result.returncode} {result.stdout} {result.stderr}")
        return result.stdout

    def forget_stored(self):
        """No settings stored before the test, and neither settings nor a Run value after it."""
        self.wine("reg", "delete", SETTINGS_KEY, "/f", check=False)
        self.addCleanup(self.wine, "reg", "delete", SETTINGS_KEY, "/f", check=False)
        self.addCleanup(self.wine, "reg", "delete", RUN_KEY, "/v", "Frostlume", "/f",
                        check=False)

    def start(self, program=ds.FROSTLUME):
        process = self.session.start_process(WINE_RUN, program, name="frostlume")

        def window():
            if process.poll() is not None:
                raise AssertionError(f"frostlume ended with {process.returncode}")
            found = self.session.ornament_windows()
            return found[0] if found else None

        self.window = ds.wait_for(window, 30, "the ornament's window")
        self.process = process
        ds.wait_for(self.scene_drawn, 15, "the scene")
        return process

    @property
    def ornament(self):
        """The ornament last started, as the shared harness handles it: Wine runs the Windows
        program in the process that was started."""
        return ds.Ornament.attach(self.session, self.process, self.window)

    def scene_drawn(self):
        return self.drawn_scene() is not None

    def drawn_scene(self):
        """(the scene's pixels on the screen, at the window's scale) once they show a scene.

        Under Wine the window is on the screen before the first tick that finds the scene
        uppermost, and until then its scene is black, but for an edge of the desktop behind."""
        x, y, width, _ = self.session.window_geometry(self.window)
        scale = max(1, width // ds.WINDOW_WIDTH)
        sx, sy, w, h = (scale * value for value in ds.SCENE)
        scene = self.session.screenshot()[y + sy:y + sy + h, x + sx:x + sx + w]
        colours = len(np.unique(scene.reshape(-1, scene.shape[-1]), axis=0))
        return (scene,) if colours > 100 else None

    def position(self):
        return self.ornament.position()

    def scene_differs(self, shot):
        return self.ornament.scene_differs_from(shot)

    def probe(self):
        answer = self.wine(PROBE)
        match = re.match(r"exstyle 0x([0-9a-f]+) rect (-?\d+) (-?\d+) (-?\d+) (-?\d+)", answer)
        self.assertIsNotNone(match, answer)
        return int(match.group(1), 16), tuple(int(v) for v in match.groups()[1:])

    def menu_windows(self, before):
        now = self.session.run("xdotool", "search", "--all", "--onlyvisible", "--class",
                               "frostlume.exe", check=False).split()
        return [w for w in now if w not in before]

    def open_menu(self):
        # Wine hands a click to the window only once the pointer has rested over it.
        return self.ornament.open_menu(settle=0.3)

    def choose(self, *keys):
        self.ornament.keys(*keys, delay=150)

    def registry(self, key):
        return self.wine("reg", "query", key, check=False)



class DesktopTests(WineDesktopTestCase):
    """One session for the whole sequence: a first start, a drag, the menu, Exit; then a start
    from the stored values, the autostart check removed, Exit."""

    def test_first_start_drag_menu_exit_and_autostart(self):
        process = self.start()
        shot = self.session.screenshot()
        x, y = self.position()
        # The first-start place: the bottom-right corner of the work area, 5 pixels in from its
        # right edge (Xvfb has no panels: the work area is the screen).
        self.assertEqual((x, y), (ds.SCREEN_WIDTH - 430 - 5, ds.SCREEN_HEIGHT - 297))
        style, rect = self.probe()
        self.assertEqual(style & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
                         WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, hex(style))
        self.assertEqual(rect, (x, y, x + 430, y + 297))

        # The shadow over the desktop: everywhere outside the scene, the frame's alpha over the
        # background, as the Linux window shows it (Wine's blend rounds once more).
        self.assertLessEqual(frame_error(self.session, self, 255), 2)

        # It animates.
        ds.wait_for(lambda: self.scene_differs(shot), 5, "the next frames")

        # A drag from anywhere on the scene moves it by as much.
        self.session.xdotool("mousemove", str(x + 300), str(y + 200))
        time.sleep(0.5)
        self.session.drag((x + 300, y + 200), (-400, -300))
        try:
            ds.wait_for(lambda: self.position() == (x - 400, y - 300), 5, "the window to follow")
        except AssertionError:
            self.fail(f"the window is at {self.position()}, not {(x - 400, y - 300)}")
        left, top = x - 400, y - 300

        # A right click opens the menu; Up from no selection takes the last item, Exit.
        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")

        stored = self.registry(SETTINGS_KEY)
        values = dict(re.findall(r"^\s+(\w+)\s+REG_DWORD\s+0x([0-9a-f]+)", stored, re.M))
        self.assertEqual(
            {name: int(value, 16) for name, value in values.items()},
            {"OnTop": 1, "CountdownShow": 1, "TrVal": 0, "Top": top, "Left": left,
             "iCountdown": 0, "iSpeed": 1, "isSnowOn": 1}, stored)
        # The first close registers the autostart entry: the program's path, quoted.
        run = self.registry(RUN_KEY)
        match = re.search(r"^\s+Frostlume\s+REG_SZ\s+(.*)$", run, re.M)
        self.assertIsNotNone(match, run)
        self.assertRegex(match.group(1).strip(), r'^"[A-Z]:\\.*\\frostlume\.exe"$')

        # The next start takes the stored place; unchecking "Start when I start Windows"
        # (Options, its fourth item) and Exit remove the entry and keep the settings.
        process = self.start()
        self.assertEqual(self.position(), (left, top))
        self.open_menu()
        self.choose("Down", "Down", "Down", "Down", "Right", "Down", "Down", "Down", "Return")
        time.sleep(1)
        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")
        self.assertNotIn("Frostlume", self.registry(RUN_KEY))
        self.assertIn("isSnowOn", self.registry(SETTINGS_KEY))

    def test_about_keys_and_a_second_start(self):
        # Afterwards: no stored place or Run value from this first start.
        self.addCleanup(self.wine, "reg", "delete", SETTINGS_KEY, "/f", check=False)
        self.addCleanup(self.wine, "reg", "delete", RUN_KEY, "/v", "Frostlume", "/f",
                        check=False)
        process = self.start()
        # Built without a home page, the first item answers with the About window.
        self.open_menu()
        self.choose("Down", "Return")
        about = ds.wait_for(lambda: self.session.run(
            "xdotool", "search", "--onlyvisible", "--name", "^About Frostlume$",
            check=False).split(), 15, "the About window")
        # With the program's own icon, at the size Windows draws a message box's icon.
        ds.wait_for(lambda: shows_icon(window_shot(self.session, about[0]), sizes=(32,)), 10,
                    "the program's icon in the About window")
        self.session.xdotool("windowactivate", "--sync", about[0])
        self.choose("Return")
        ds.wait_for(lambda: not self.session.run(
            "xdotool", "search", "--onlyvisible", "--name", "^About Frostlume$",
            check=False).split(), 10, "the About window to close")

        # With the focus, the arrows move the window: a pixel, or ten with Shift.
        self.session.xdotool("windowactivate", "--sync", str(self.window))
        x, y = self.position()
        for key, (dx, dy) in (("Left", (-1, 0)), ("shift+Down", (0, 10))):
            x, y = x + dx, y + dy
            self.choose(key)
            ds.wait_for(lambda: self.position() == (x, y), 10, f"the move by {key}")

        # A second plain start makes no second window: it hands on to the running one and ends.
        second = self.session.start_process(WINE_RUN, ds.FROSTLUME, name="second")
        self.assertEqual(second.wait(30), 0)
        self.assertEqual(self.session.ornament_windows(), [self.window])

        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")

    def test_two_plain_starts_at_once_give_one_window(self):
        self.addCleanup(self.wine, "reg", "delete", SETTINGS_KEY, "/f", check=False)
        self.addCleanup(self.wine, "reg", "delete", RUN_KEY, "/v", "Frostlume", "/f",
                        check=False)
        for attempt in range(10):
            with self.subTest(attempt=attempt):
                starts = [self.session.start_process(WINE_RUN, ds.FROSTLUME, name=f"start{i}")
                          for i in range(2)]
                handed_over = ds.wait_for(lambda: [p for p in starts if p.poll() is not None],
                                          60, "one start to hand over")
                self.assertEqual([p.returncode for p in handed_over], [0])
                running = [p for p in starts if p not in handed_over][0]
                self.window = ds.wait_for(lambda: (self.session.ornament_windows() or [None])[0],
                                          30, "the ornament's window")
                self.process = running
                ds.wait_for(self.scene_drawn, 15, "the scene")
                self.assertEqual(len(self.session.ornament_windows()), 1)
                self.open_menu()
                self.choose("Up", "Return")
                ds.wait_for(lambda: running.poll() is not None, 20, "the program to end")
                self.assertEqual(running.returncode, 0)

    def window_content(self):
        """The ornament's own pixels, as the compositor has them from it."""
        return window_content(self.session, self.window)

    def test_a_locked_session_stops_the_scene_and_unlocking_brings_it_back(self):
        self.addCleanup(self.wine, "reg", "delete", SETTINGS_KEY, "/f", check=False)
        self.addCleanup(self.wine, "reg", "delete", RUN_KEY, "/v", "Frostlume", "/f",
                        check=False)
        process = self.start()
        self.addCleanup(process.kill)
        # Wine locks no session: the probe posts the message Windows sends at a lock.
        self.wine(PROBE, "lock")
        time.sleep(0.5)  # past the wake that follows the lock
        shown = self.window_content()
        for _ in range(6):
            time.sleep(0.2)
            self.assertTrue((self.window_content() == shown).all(),
                            "nothing is drawn while the session is locked")
        self.wine(PROBE, "unlock")
        ds.wait_for(lambda: (self.window_content() != shown).any(), 3,
                    "the scene to move on once the session is unlocked")
        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")

    def test_only_a_window_over_the_probe_point_stops_the_scene(self):
        # The scene is drawn while the ornament is uppermost at (75, 40) of its window: a small
        # window there stops it, one as small beside it does not.
        self.addCleanup(self.wine, "reg", "delete", SETTINGS_KEY, "/f", check=False)
        self.addCleanup(self.wine, "reg", "delete", RUN_KEY, "/v", "Frostlume", "/f",
                        check=False)
        process = self.start()
        x, y = self.position()
        for what, (dx, dy), stopped in (("over the probe point", (75, 40), True),
                                        ("beside it", (40, 75), False)):
            with self.subTest(what):
                cover = self.session.start_line_process(
                    WINE_RUN, PROBE, "cover", str(x + dx - 2), str(y + dy - 2), "5", "5",
                    name="cover")
                self.assertEqual(cover.stdout.readline().strip(), "shown")
                time.sleep(0.6)  # the covered ornament looks again every 200 ms
                shown = self.window_content()
                time.sleep(1.5)
                self.assertEqual(bool((self.window_content() == shown).all()), stopped)
                ds.end_process(cover)
        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")

    def test_a_scaled_screen_shows_every_pixel_as_a_sharp_block(self):
        # 192 DPI, as Windows has it at 200 %: the window takes the whole factor 2 and sits at the
        # first-start place for its size.
        self.wine("reg", "delete", SETTINGS_KEY, "/f", check=False)
        self.wine("reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", "192",
                  "/f")
        # Afterwards: 96 DPI again, and no stored place or Run value from this first start.
        self.addCleanup(self.end_wine)
        self.addCleanup(self.wine, "reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t",
                        "REG_DWORD", "/d", "96", "/f")
        self.addCleanup(self.wine, "reg", "delete", SETTINGS_KEY, "/f", check=False)
        self.addCleanup(self.wine, "reg", "delete", RUN_KEY, "/v", "Frostlume", "/f",
                        check=False)
        self.end_wine()  # the setting is read when Wine starts
        process = self.start()
        width, height = 2 * 430, 2 * 297
        left, top = ds.SCREEN_WIDTH - width - 5, ds.SCREEN_HEIGHT - height
        self.assertEqual(self.session.window_geometry(self.window), (left, top, width, height))
        _, rect = self.probe()
        self.assertEqual(rect, (left, top, left + width, top + height))
        (scene,) = ds.wait_for(self.drawn_scene, 5, "a shot of the drawn scene")
        for dy, dx in ((0, 1), (1, 0), (1, 1)):
            self.assertTrue((scene[dy::2, dx::2] == scene[0::2, 0::2]).all(),
                            f"pixel ({dx}, {dy}) of some block differs from its block's first")
        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")

    def test_a_full_screen_program_has_the_screen_to_itself(self):
        self.forget_stored()
        process = self.start()
        topmost = lambda: self.probe()[0] & WS_EX_TOPMOST  # noqa: E731
        self.assertTrue(topmost())
        x, y = self.position()
        sx, sy, w, h = ds.SCENE

        # A program takes the foreground over the whole monitor: the ornament leaves the topmost
        # band, beneath it, and the screen shows the program alone.
        full_screen = self.session.start_process(WINE_RUN, PROBE, "fullscreen", name="full")
        self.addCleanup(ds.end_process, full_screen)
        ds.wait_for(lambda: not topmost(), 10, "the ornament to leave the topmost band")
        red = np.array([220, 20, 20])
        ds.wait_for(lambda: (self.session.screenshot()[y + sy:y + sy + h, x + sx:x + sx + w]
                             == red).all(), 10, "the full-screen program over the scene")

        # When it ends, the ornament is back on top and animates again.
        self.wine(PROBE, "close-fullscreen")
        ds.wait_for(lambda: full_screen.poll() is not None, 10, "the full-screen program to end")
        ds.wait_for(topmost, 10, "the ornament back in the topmost band")
        shot = self.session.screenshot()
        ds.wait_for(lambda: self.scene_differs(shot), 10, "the scene to move on")
        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")

    def unix_path(self, variable, *parts):
        folder = self.wine("cmd", "/c", f"echo %{variable}%").strip()
        return os.path.join(self.wine("winepath", "-u", folder).strip(), *parts)

    def test_installer_installs_starts_and_uninstalls(self):
        self.assertTrue(os.path.exists(INSTALLER), INSTALLER)
        program = self.unix_path("LOCALAPPDATA", "Programs", "Frostlume", "frostlume.exe")
        uninstaller = os.path.join(os.path.dirname(program), "uninstall.exe")
        shortcut = self.unix_path("APPDATA", "Microsoft", "Windows", "Start Menu", "Programs",
                                  "Frostlume.lnk")
        self.wine(INSTALLER, "/S")
        for path in (program, uninstaller, shortcut):
            self.assertTrue(os.path.exists(path), path)

        # The installed program starts and shows its scene. Installing again over it (an upgrade)
        # closes it first, as its Exit would, so that it keeps its settings, and puts the program
        # where it was.
        self.wine("reg", "delete", SETTINGS_KEY, "/f", check=False)
        process = self.start(program)
        self.wine(INSTALLER, "/S")
        ds.wait_for(lambda: process.poll() is not None, 30, "the running copy to close")
        self.assertIn("isSnowOn", self.registry(SETTINGS_KEY), "saved as at any close")
        for path in (program, uninstaller, shortcut):
            self.assertTrue(os.path.exists(path), path)
        process = self.start(program)
        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")

        # "Start when I start Windows" as the program writes it; the uninstaller removes it and
        # leaves the settings. It runs from a copy of itself, so its end is waited for.
        self.wine("reg", "add", RUN_KEY, "/v", "Frostlume", "/t", "REG_SZ", "/d",
                  '"C:\\somewhere\\frostlume.exe"', "/f")
        self.wine(uninstaller, "/S")
        try:
            ds.wait_for(lambda: not os.path.exists(program) and not os.path.exists(uninstaller),
                        30, "the uninstaller to remove the program")
        except AssertionError as error:
            # What is left, and which Windows programs still run, for a failure to tell.
            left = [path for path in (program, uninstaller) if os.path.exists(path)]
            running = subprocess.run(["ps", "-eo", "args"], capture_output=True, text=True,
                                     timeout=20).stdout
            programs = sorted({line for line in running.splitlines() if ".exe" in line})
            raise AssertionError(f"{error}: left {left}; running {programs}") from None
        ds.wait_for(lambda: "Frostlume" not in self.registry(RUN_KEY), 10,
                    "the autostart entry to go")
        self.assertFalse(os.path.exists(shortcut))
        self.assertIn("isSnowOn", self.registry(SETTINGS_KEY))


class UnseenTests(WineDesktopTestCase):
    """Beside a full-screen program the ornament draws nothing and hardly wakes, and its day cycle
    moves on: once the program has gone it shows at once the tick its clock has reached."""

    TICK_S = 0.04  # Slow

    def setUp(self):
        self.forget_stored()
        # Without snow and badge a frame depends on its tick alone: --render tells which.
        for name, value in (("isSnowOn", 0), ("CountdownShow", 0), ("iSpeed", 0)):
            self.wine("reg", "add", SETTINGS_KEY, "/v", name, "/t", "REG_DWORD", "/d",
                      str(value), "/f")
        self.frames = {}

    def frame(self, tick):
        if tick not in self.frames:
            png = subprocess.run([LINUX_BINARY, "--render", str(tick), "--output", "-",
                                  "--no-snow", "--no-countdown"], capture_output=True,
                                 check=True, timeout=60).stdout
            x, y, w, h = ds.SCENE
            self.frames[tick] = np.asarray(Image.open(io.BytesIO(png)).convert("RGB")).astype(
                np.int32)[y:y + h, x:x + w]
        return self.frames[tick]

    def tick_shown(self, ticks):
        """The tick among these whose frame the window shows, and the times just before and just
        after the window was read."""
        x, y, w, h = ds.SCENE
        asked = time.monotonic()
        scene = window_content(self.session, self.window)[y:y + h, x:x + w].astype(np.int32)
        read = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            frames = list(pool.map(self.frame, ticks))
        errors = [int(np.abs(scene - frame).max()) for frame in frames]
        best = int(np.argmin(errors))
        self.assertLessEqual(errors[best], 1, f"no frame of ticks {ticks[0]}..{ticks[-1]}; "
                             f"the nearest, {ticks[best]}, is off by {errors[best]}")
        return ticks[best], asked, read

    def wakes(self, seconds):
        """How many times a second the program woke over these seconds: the runs of its threads,
        read from the scheduler's count of each thread's time slices. Under Wine one wake takes
        several slices, each call to the Wine server one, within a millisecond or so: slices
        that come in one sampling step or in steps one after another are one wake."""
        def slices():
            total = 0
            for task in glob.glob(f"/proc/{self.process.pid}/task/*/schedstat"):
                try:
                    with open(task) as schedstat:
                        total += int(schedstat.read().split()[2])
                except (FileNotFoundError, ProcessLookupError):
                    pass
            return total

        wakes, running, last = 0, False, slices()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            time.sleep(0.002)
            now = slices()
            if now != last and not running:
                wakes += 1
            running, last = now != last, now
        return wakes / seconds

    def test_beside_a_full_screen_program_it_hardly_wakes_and_then_shows_the_tick_reached(self):
        # The frames a slow start may have reached, rendered before it: rendered after it, on
        # two busy cores the ornament had passed them by the first look.
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            list(pool.map(self.frame, range(300)))
        process = self.start()
        # The process Wine runs the program in is the one started.
        with open(f"/proc/{process.pid}/cmdline", "rb") as cmdline:
            self.assertIn(b"frostlume.exe", cmdline.read())
        before = self.tick_shown(range(300))
        # Seen, at Slow: a wake for each 40 ms tick and each of the snow timer's.
        seen_wakes = self.wakes(3)

        # A program takes the foreground over the whole monitor: the ornament steps beneath it,
        # draws nothing and wakes only to look whether it is still there.
        full_screen = self.session.start_line_process(WINE_RUN, PROBE, "fullscreen",
                                                      name="full")
        self.addCleanup(ds.end_process, full_screen)
        self.assertEqual(full_screen.stdout.readline().strip(), "shown")
        ds.wait_for(lambda: not self.probe()[0] & WS_EX_TOPMOST, 10,
                    "the ornament to leave the topmost band")
        hidden = window_content(self.session, self.window)
        full_screen_wakes = self.wakes(5)
        self.assertTrue((window_content(self.session, self.window) == hidden).all(),
                        "nothing is drawn beside a full-screen program")

        # It ends: within a second the ornament is back and shows the tick its clock reached,
        # the ticks between advanced unseen.
        self.wine(PROBE, "close-fullscreen")
        ds.wait_for(lambda: full_screen.poll() is not None, 10, "the full-screen program to end")
        ds.wait_for(lambda: (window_content(self.session, self.window) != hidden).any(), 1,
                    "the scene to move on within a second")
        self.assertTrue(self.probe()[0] & WS_EX_TOPMOST, "back in the topmost band")
        reached = before[0] + (time.monotonic() - before[1]) / self.TICK_S
        # Frozen meanwhile, it would be some 140 ticks behind its clock.
        check_caught_up(self, before, self.tick_shown(range(int(reached) + 25)), self.TICK_S)
        # Five wakes a second beside the program, against some thirty while seen.
        self.assertLessEqual(full_screen_wakes, 10, f"seen: {seen_wakes} a second")
        self.assertGreaterEqual(seen_wakes, max(15, 2 * full_screen_wakes))
        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")


class SkyClockTests(WineDesktopTestCase):
    """"Follow the real sun": the Speed submenu's item, its value in the registry, and the scene
    where the sun stands at the place of the system's time zone, which Wine takes from TZ."""

    # Zones at most four hours apart, so that one of them is always in the small hours.
    ZONES = ("Pacific/Honolulu", "America/Anchorage", "America/Los_Angeles", "America/New_York",
             "America/Sao_Paulo", "Europe/Berlin", "Europe/Moscow", "Asia/Kolkata",
             "Asia/Shanghai", "Asia/Tokyo", "Australia/Sydney", "Pacific/Auckland")

    def setUp(self):
        self.forget_stored()

    def stored(self):
        listed = self.registry(SETTINGS_KEY)
        return {name: int(value, 16) for name, value in
                re.findall(r"^\s+(\w+)\s+REG_DWORD\s+0x([0-9a-f]+)", listed, re.M)}

    def exit(self, process):
        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")

    def test_the_speed_submenus_item_turns_it_on_and_off_and_the_exit_stores_it(self):
        # Chosen by its keys: the submenu's, then the item's, after the separator.
        for stored_before, stored_after in ((None, 1), (1, 0)):
            with self.subTest(stored_before=stored_before):
                process = self.start()
                self.open_menu()
                self.choose("s", "r")
                ds.wait_for(lambda: not self.menu_windows([str(self.window)]), 10,
                            "the menu to close")
                self.exit(process)
                self.assertEqual(self.stored().get("SkyClock"), stored_after,
                                 self.registry(SETTINGS_KEY))

    def test_started_in_the_small_hours_it_shows_the_night_the_clock_gives(self):
        now = datetime.datetime.now(datetime.timezone.utc)
        zone = next(z for z in self.ZONES if 0 <= now.astimezone(ZoneInfo(z)).hour < 4)
        for name, value in (("SkyClock", 1), ("isSnowOn", 0), ("CountdownShow", 0)):
            self.wine("reg", "add", SETTINGS_KEY, "/v", name, "/t", "REG_DWORD", "/d",
                      str(value), "/f")
        # Wine gives its programs the Windows zone of the Unix one, TZ.
        self.session.env["TZ"] = zone
        try:
            process = self.start()
        finally:
            del self.session.env["TZ"]
        # Ended also when a check fails, so that the group's next start is a first one.
        self.addCleanup(ds.end_process, process)
        time.sleep(0.5)
        x, y, w, h = ds.SCENE
        shown = window_content(self.session, self.window)[y:y + h, x:x + w].astype(np.int32)
        later = datetime.datetime.now(datetime.timezone.utc)

        # The Windows build's own render in the same zone: its place is the Windows zone's,
        # which Wine chooses by the zone's rules (Moscow's may be Riyadh's).
        def rendered(at):
            local = at.astimezone(ZoneInfo(zone)).strftime("%Y-%m-%dT%H:%M:%S")
            result = run_repeatable(
                [WINE_RUN, ds.FROSTLUME, "--render", "0", "--output", "-", "--no-snow",
                 "--no-countdown", "--sky-clock", "--now", local],
                {**self.session.env, "TZ": zone})
            self.assertEqual(result.returncode, 0, result.stderr)
            png = result.stdout
            frame = np.asarray(Image.open(io.BytesIO(png)).convert("RGB")).astype(np.int32)
            return frame[y:y + h, x:x + w]

        # At night the clock's tick moves on every half minute or so: the frame shown is the one
        # rendered for a moment from shortly before the start to the shot, which a busy machine
        # may take long to reach (every 4 s between them: a night's tick is longer).
        moments = [now + datetime.timedelta(seconds=s)
                   for s in range(0, int((later - now).total_seconds()), 4)]
        # A render's moment is a whole second, and the program's clock has its milliseconds: the
        # shot's own moment may lie in a later tick than its second's start, never than the
        # next second's.
        moments += [later, later + datetime.timedelta(seconds=1),
                    now - datetime.timedelta(seconds=20)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            frames = list(pool.map(rendered, moments))
        errors = [int(np.abs(shown - frame).max()) for frame in frames]
        # Where the nearest render differs, for a failure to tell which part of the scene it is.
        off = np.argwhere((np.abs(shown - frames[int(np.argmin(errors))]) > 1).any(axis=2))
        where = (f"{len(off)} pixels in rows {off[:, 0].min()}-{off[:, 0].max()}, columns "
                 f"{off[:, 1].min()}-{off[:, 1].max()} of the scene" if len(off) else "")
        if min(errors) > 1:
            # Both scenes beside the build, to be compared by eye.
            stem = os.path.join(os.path.dirname(ds.FROSTLUME), "wine-sky-clock-night")
            Image.fromarray(shown.astype(np.uint8)).save(stem + "-shown.png")
            Image.fromarray(frames[int(np.argmin(errors))].astype(np.uint8)).save(
                stem + "-rendered.png")
            where += f"; the scenes in {stem}-shown.png and -rendered.png"
            # A cycle gone ahead of the clock shows the frame of a moment after the shot.
            after = (15, 30, 60, 120)
            with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
                ahead = [int(np.abs(shown - frame).max()) for frame in pool.map(
                    rendered, (later + datetime.timedelta(seconds=s) for s in after))]
            where += f"; errors {ahead} {after} s after the shot"
        self.assertLessEqual(
            min(errors), 1,
            f"{zone} at {now.astimezone(ZoneInfo(zone)):%Y-%m-%d %H:%M:%S}: not the clock's night "
            f"frame (errors {errors} from the start to the second after the shot, {later - now} "
            f"later, and 20 s before the start; {where})")
        # And it is night: the same place at noon is far brighter.
        noon = now.astimezone(ZoneInfo(zone)).replace(hour=12, minute=0)
        self.assertLess(shown.mean(), rendered(noon).mean() / 1.5, zone)
        self.exit(process)


UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Frostlume"


class SetupTestCase(WineDesktopTestCase):
    """The setup and its uninstaller as a user goes through their pages, driven through the
    pages' own buttons: the last page starts the ornament, Apps & features has what it shows,
    the uninstaller closes the ornament before its first page, and both speak the user's
    language."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        make_locales(cls.session, ("de_DE", "ja_JP"))

    def setUp(self):
        self.assertTrue(os.path.exists(INSTALLER), INSTALLER)
        self.program = self.unix_path("LOCALAPPDATA", "Programs", "Frostlume", "frostlume.exe")
        self.uninstaller = os.path.join(os.path.dirname(self.program), "uninstall.exe")
        self.wine("reg", "delete", SETTINGS_KEY, "/f", check=False)
        # Afterwards: nothing installed, running or stored.
        self.addCleanup(self.wine, "reg", "delete", SETTINGS_KEY, "/f", check=False)
        self.addCleanup(self.wine, "reg", "delete", RUN_KEY, "/v", "Frostlume", "/f",
                        check=False)
        self.addCleanup(self.wine, "reg", "delete", UNINSTALL_KEY, "/f", check=False)
        self.addCleanup(lambda: shutil.rmtree(os.path.dirname(self.program), ignore_errors=True))
        self.addCleanup(self.end_wine)

    def unix_path(self, variable, *parts):
        folder = self.wine("cmd", "/c", f"echo %{variable}%").strip()
        return os.path.join(self.wine("winepath", "-u", folder).strip(), *parts)

    def controls(self, title):
        """(class, text without its key marks, checked) of each visible control of the window
        titled so, or None while there is none."""
        result = run_wine([WINE_RUN, PROBE, "controls", title], env=self.session.env, timeout=15)
        if result.returncode != 0:
            return None
        rows = [line.split("|") for line in result.stdout.decode().splitlines() if "|" in line]
        return [(kind, text.replace("&", ""), checked == "1") for kind, text, checked in rows]

    def page_with(self, title, button):
        """Waits for the page of the window titled so that shows this button; its controls."""
        return ds.wait_for(lambda: (lambda shown: shown if shown and any(
            text == button for _, text, _ in shown) else None)(self.controls(title)),
            60, f"the page of {title!r} with {button!r}")

    def press(self, title, button):
        self.page_with(title, button)
        self.wine(PROBE, "press", title, button)

    def in_language(self, lang, command):
        self.session.env["LANG"] = lang
        try:
            return self.session.start_process(WINE_RUN, command, name="setup")
        finally:
            self.session.env["LANG"] = "C.UTF-8"


class SetupTests(SetupTestCase):
    """The setup's last page and Apps & features, and the uninstaller's first page."""

    def test_the_last_page_starts_the_ornament_and_apps_and_features_shows_it_all(self):
        setup = self.in_language("C.UTF-8", INSTALLER)
        self.press("Frostlume Setup", "Next >")
        self.press("Frostlume Setup", "Install")
        finish = self.page_with("Frostlume Setup", "Run Frostlume")
        # Offered, and ticked: Finish starts the program.
        self.assertIn(("Button", "Run Frostlume", True), finish)
        self.assertEqual(self.session.ornament_windows(), [])
        self.wine(PROBE, "press", "Frostlume Setup", "Finish")
        self.assertEqual(setup.wait(30), 0)
        ds.wait_for(self.session.ornament_windows, 30, "the ornament the setup started")
        self.assertEqual(self.wine(PROBE).split()[0], "exstyle")

        listed = self.registry(UNINSTALL_KEY)
        values = dict(re.findall(r"^\s+(\w+)\s+REG_\w+\s+(.*?)\s*$", listed, re.M))
        windows_program = self.wine("winepath", "-w", self.program).strip()
        self.assertEqual(values.get("DisplayIcon"), windows_program + ",0", listed)
        self.assertEqual(values.get("Publisher"), "The Frostlume developers", listed)
        self.assertEqual(values.get("DisplayVersion"), "0.1.0", listed)
        self.assertRegex(values.get("URLInfoAbout", ""), r"^https://\S+$", listed)
        # In KiB: the program's own size, give or take the uninstaller and rounding.
        size = int(values.get("EstimatedSize", "0"), 16)
        program_kib = os.path.getsize(self.program) // 1024
        self.assertGreaterEqual(size, program_kib, listed)
        self.assertLess(size, program_kib + 1024, listed)

    def test_the_uninstaller_closes_the_ornament_before_its_first_page(self):
        self.wine(INSTALLER, "/S")
        process = self.start(self.program)
        uninstall = self.in_language("C.UTF-8", self.uninstaller)
        self.addCleanup(ds.end_process, uninstall)
        # By the time its first page shows, the ornament has closed as its Exit closes it.
        self.page_with("Frostlume Uninstall", "Uninstall")
        self.assertIsNotNone(process.poll(), "the ornament still runs over the uninstaller")
        self.assertEqual(self.session.ornament_windows(), [])
        self.assertIn("isSnowOn", self.registry(SETTINGS_KEY), "saved as at any close")
        self.wine(PROBE, "press", "Frostlume Uninstall", "Uninstall")
        self.press("Frostlume Uninstall", "Close")
        ds.wait_for(lambda: not os.path.exists(self.program), 30, "the program to go")
        self.assertNotIn("Frostlume", self.registry(r"HKCU\Software\Microsoft\Windows"
                                                    r"\CurrentVersion\Uninstall"))


class SetupLanguageTests(SetupTestCase):
    """The setup and the uninstaller in the user's language: a group of its own, so that it
    runs beside the other setup tests."""

    def test_the_setup_and_the_uninstaller_speak_the_users_language(self):
        # German, which the program has a catalogue for, and Japanese, which it has not: the
        # setup's and the uninstaller's window titles and first buttons.
        for lang, setup_title, next_button, uninstall_title, uninstall_button in (
                ("de_DE.UTF-8", "Installation von Frostlume", "Weiter >",
                 "Deinstallation von Frostlume", "Deinstallieren"),
                ("ja_JP.UTF-8", "Frostlume Setup", "Next >", "Frostlume Uninstall",
                 "Uninstall")):
            with self.subTest(LANG=lang):
                setup = self.in_language(lang, INSTALLER)
                self.page_with(setup_title, next_button)
                ds.end_process(setup)
                self.end_wine()
                self.wine(INSTALLER, "/S")
                uninstall = self.in_language(lang, self.uninstaller)
                self.page_with(uninstall_title, uninstall_button)
                ds.end_process(uninstall)
                self.end_wine()


class DragTests(WineDesktopTestCase):
    """A drag ends exactly where its button is let go, however few and quick its motions: on the
    screen and in Windows' own idea of the window."""

    def start_at_first_place(self):
        """The program from its first start, ended by its Exit after the test."""
        self.forget_stored()
        process = self.start()
        self.addCleanup(ds.wait_for, lambda: process.poll() is not None, 20, "the program to end")
        self.addCleanup(self.choose, "Up", "Return")
        self.addCleanup(self.open_menu)
        x, y = self.position()
        self.session.xdotool("mousemove", str(x + 200), str(y + 150))
        time.sleep(0.5)

    def tell_place(self, place):
        """Tells the window it is at place, as the window manager does once it has put it there.
        """
        self.session.run(ds.HELPER, "told-place", str(self.window), *map(str, place))

    def assert_at(self, place):
        """The window is at place on the screen, and Windows has it there."""
        _, rect = self.probe()
        self.assertEqual(rect[:2], place)
        self.assertEqual(self.position(), place)

    def test_a_drag_ends_where_the_button_is_let_go(self):
        self.start_at_first_place()
        # The motions of each drag, from the pressed point; each lap ends where it began.
        slow = [(-400 * i // 8, -300 * i // 8) for i in range(1, 9)]
        cases = (
            (slow, 0.03, "eight motions with pauses"),
            ([(65, 45), (130, 90)], 0, "two quick motions without pauses"),
            ([(-65, -45), (-130, -90)], 0, "two quick ones back to where the last began"),
            ([(130, 90), (65, 45)], 0, "there and back to a place the drag has left"),
            ([(335, 255)], 0, "a single motion"),
        )
        # Under Wine a quick drag stopped short in about one run of five on a busy machine: the
        # table runs three times.
        for lap in range(3):
            for offsets, pause, why in cases:
                with self.subTest(why, lap=lap):
                    x, y = self.position()
                    self.session.drag_along((x + 200, y + 150), offsets, pause=pause)
                    to = (x + offsets[-1][0], y + offsets[-1][1])
                    try:
                        ds.wait_for(lambda: self.position() == to, 5, "the window to follow")
                    except AssertionError:
                        self.fail(f"the window is at {self.position()}, not {to}")
                    # Windows has it there too, and it stays: a late answer of the window
                    # manager would have moved it by the time Windows is asked.
                    self.assert_at(to)

    def test_a_late_answer_of_the_window_manager_does_not_undo_a_drag(self):
        # The window manager answers each place Wine asks for; when it is busy, its answer to an
        # early motion of a quick drag comes after the drag's last move. Here such an answer is
        # told the window on purpose, after the drag, while the window manager is held: the
        # window stays where it was let go. A move to a place the drag never visited, made
        # through the window manager by another client, is followed.
        def late_answer(place):
            # Wine passes over a word of the window manager that reaches it before the server
            # has carried out Wine's latest request for the window's place, which every present
            # of the program makes; the window manager answers each of those requests, so a late
            # word comes more than once.
            with self.session.window_manager_held():
                for _ in range(5):
                    self.tell_place(place)
                return self.probe()[1][:2]

        def moved_by_another_client(place):
            # Wine 8 loses such a move when the window manager's word of it crosses a present's
            # request for the old place, which then puts the window back: the move is made again
            # until Windows has it. A window that refused it would never have it.
            def moved():
                self.session.xdotool("windowmove", str(self.window), *map(str, place))
                return self.probe()[1][:2] == place

            ds.wait_for(moved, 20, "Windows to follow")
            return self.probe()[1][:2]

        self.start_at_first_place()
        for move, told, stays, why in (
                (late_answer, (0, 0), True, "the place the drag began"),
                (late_answer, (-65, -45), True, "the place of its first motion"),
                (moved_by_another_client, (100, 60), False, "a place the drag never visited")):
            with self.subTest(why):
                x, y = self.position()
                # With a pause after each motion, so that Wine hands the program each one rather
                # than the last alone, and the window asks for the place of each.
                self.session.drag_along((x + 200, y + 150), [(-65, -45), (-130, -90)])
                to = (x - 130, y - 90)
                ds.wait_for(lambda: self.position() == to, 5, "the window to follow")
                place = (x + told[0], y + told[1])
                expected = to if stays else place
                # Windows has the window where the program took or refused the move.
                self.assertEqual(move(place), expected)
                # Whatever the program asked of the window manager meanwhile, it has done: the
                # program has seen the menu's click after its answers.
                self.open_menu()
                self.choose("Escape")
                self.assert_at(expected)


# A laptop's screen with a smaller monitor on its right, an empty corner below that one, as the
# Linux placement tests have them.
TWO_MONITORS = [(1280, 800, 0, 0), (800, 600, 1280, 0)]


class LanguageTests(WineDesktopTestCase):
    """The user's display language chooses the language of the menu and of the About window, as
    on Linux. Wine takes the user's language from the C library's locale, which it sets from
    LANG: the locales are made for the test in a folder of its own (LOCPATH), since a machine
    need not have them."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        make_locales(cls.session, ("de_DE", "ja_JP"))

    def title(self, window):
        return subprocess.run(["xdotool", "getwindowname", window], env=self.session.env,
                              capture_output=True, check=True, timeout=20).stdout.decode().strip()

    def test_the_display_language_chooses_the_language_of_the_menu_and_the_about_window(self):
        self.forget_stored()
        # The locale, the keys that choose the first item and Exit, the About window's title. A
        # letter that chooses an entry in one language chooses nothing in the other.
        for locale, about_key, exit_key, title in (
                ("de_DE.UTF-8", "m", "b", "Über Frostlume"),
                # Japanese, for which the program carries no catalogue.
                ("ja_JP.UTF-8", "m", "x", "About Frostlume")):
            with self.subTest(LANG=locale):
                self.session.env["LANG"] = locale
                try:
                    process = self.start()
                finally:
                    self.session.env["LANG"] = "C.UTF-8"
                self.addCleanup(ds.end_process, process)
                before = self.session.run("xdotool", "search", "--all", "--onlyvisible",
                                          "--class", "frostlume.exe", check=False).split()
                self.open_menu()
                self.choose(about_key)
                about = ds.wait_for(
                    lambda: [w for w in self.menu_windows(before) if self.title(w) == title],
                    10, f"the About window titled {title}")[0]
                self.session.xdotool("windowactivate", "--sync", about)
                self.choose("Return")
                ds.wait_for(lambda: about not in self.menu_windows(before), 10,
                            "the About window to close")
                self.open_menu()
                self.choose(exit_key)
                ds.wait_for(lambda: process.poll() is not None, 20, "Exit chosen by its key")
                self.assertEqual(process.returncode, 0)


# A laptop's screen with a smaller monitor on its right, an empty corner below that one, as the
# Linux placement tests have them.
TWO_MONITORS = [(1280, 800, 0, 0), (800, 600, 1280, 0)]


class MonitorTests(WineDesktopTestCase):
    monitors = TWO_MONITORS

    def test_a_stored_position_is_kept_only_where_the_scene_can_be_seen(self):
        for stored, expected, why in (
                ((1700, 650), (1280 + 800 - 435, 600 - 297),
                 "in the empty corner: the first place of the nearest monitor"),
                ((1400, 100), (1400, 100), "on the second monitor: kept"),
                ((-500, 5000), (1280 - 435, 800 - 297),
                 "far off: the first place of the primary monitor")):
            with self.subTest(why, stored=stored):
                for name, value in (("Left", stored[0]), ("Top", stored[1])):
                    self.wine("reg", "add", SETTINGS_KEY, "/v", name, "/t", "REG_DWORD", "/d",
                              str(value & 0xFFFFFFFF), "/f")
                process = self.start()
                try:
                    self.assertEqual(self.position(), expected)
                finally:
                    self.open_menu()
                    self.choose("Up", "Return")
                    ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")


class TooltipTests(WineDesktopTestCase):
    """The countdown in words where the pointer rests on the scene: a tip window of the
    program's own, which exists only while it is shown, never during a drag or over the menu."""

    def setUp(self):
        self.forget_stored()

    def tips(self):
        """(shown, (left, top, right, bottom), text) of each tip window the ornament has."""
        found = []
        for line in self.wine(PROBE, "tips").splitlines():
            match = re.match(r"(shown|hidden) (-?\d+) (-?\d+) (-?\d+) (-?\d+)\|(.*)$", line)
            self.assertIsNotNone(match, line)
            found.append((match.group(1) == "shown", tuple(int(v) for v in match.groups()[1:5]),
                          match.group(6)))
        return found

    def rest_on(self, dx, dy):
        """The pointer moved onto the window's offset (dx, dy) and left there; where it is."""
        x, y = self.ornament.at(dx, dy)
        self.session.xdotool("mousemove", str(x), str(y))
        return x, y

    def shown_tip(self):
        """(rect, text) of the one tip once it is shown."""
        found = self.tips()
        if found and found[0][0]:
            self.assertEqual(len(found), 1, found)
            return found[0][1:]
        return None

    def wait_gone(self, why):
        ds.wait_for(lambda: self.tips() == [], 3, why)

    def leave(self):
        x, y = self.ornament.at(-60, -60)
        self.session.xdotool("mousemove", str(x), str(y))
        self.wait_gone("the tip to go with the pointer")

    def exit(self, process):
        self.leave()
        self.open_menu()
        self.choose("Up", "Return")
        ds.wait_for(lambda: process.poll() is not None, 20, "the program to end")

    def test_the_tip_says_the_countdown_until_the_pointer_leaves_or_a_drag_starts(self):
        process = self.start()
        self.assertEqual(self.tips(), [], "no tip window before the pointer rests on the scene")

        # Resting on the scene, the tip comes within 2 s (and a look), below and right of the
        # pointer, with the holiday and the badge's number. (The window is at the first-start
        # place, in the screen's bottom-right corner: the left of its scene leaves room.)
        started = time.monotonic()
        x, y = self.rest_on(60, 100)
        (left, top, right, bottom), words = ds.wait_for(self.shown_tip, 5, "the tip")
        self.assertLess(time.monotonic() - started, 2.5, "the tip within 2 s (and a look)")
        now = time.localtime()
        christmas = time.mktime((now.tm_year, 12, 25, 0, 0, 0, 0, 0, -1))
        count = int(abs(christmas - time.time()) // 86400)
        self.assertIn("Christmas", words)
        self.assertTrue({count - 1, count, count + 1} & {int(n) for n in re.findall(r"\d+", words)},
                        f"{words}: not the badge's {count}")
        self.assertGreaterEqual(left, x)
        self.assertGreater(top, y)

        # On the screen as the eye sees it: the system's tooltip colours, light with dark words.
        def painted():
            tip = self.session.screenshot()[top + 2:bottom - 2, left + 2:right - 2]
            colours, counts = np.unique(tip.reshape(-1, 3), axis=0, return_counts=True)
            return colours[counts.argmax()].min() > 180 and tip.sum(axis=2).min() < 3 * 100

        ds.wait_for(painted, 5, "the tip's light ground and dark words on the screen")

        # Moving over the scene keeps it; it goes, and its window with it, when the pointer
        # leaves the window.
        self.rest_on(80, 110)
        time.sleep(0.8)
        self.assertEqual(self.shown_tip(), ((left, top, right, bottom), words))
        self.leave()

        # Over the point of the scene where the window looks whether it is uppermost, the tip
        # lets the look through: the scene goes on.
        self.rest_on(50, 17)
        (left, top, right, bottom), _ = ds.wait_for(self.shown_tip, 5, "the tip over the probe")
        x, y = self.position()
        self.assertTrue(left <= x + 75 < right and top <= y + 40 < bottom, (left, top, x, y))
        shown = window_content(self.session, self.window)
        ds.wait_for(lambda: (window_content(self.session, self.window) != shown).any(), 3,
                    "the scene to go on under the tip")
        self.leave()

        # Near the screen's bottom-right corner (the first-start place is there) it stays on the
        # screen, above the pointer and clear of it.
        x, y = self.rest_on(405, 277)
        (left, top, right, bottom), _ = ds.wait_for(self.shown_tip, 5, "the tip in the corner")
        self.assertGreaterEqual(left, 0)
        self.assertGreaterEqual(top, 0)
        self.assertLessEqual(right, ds.SCREEN_WIDTH)
        self.assertLessEqual(bottom, y)
        self.leave()

        # A press takes it down as the drag starts, and none comes while the button is held.
        x, y = self.rest_on(200, 120)
        ds.wait_for(self.shown_tip, 5, "the tip again")
        self.session.xdotool("mousedown", "1")
        try:
            self.wait_gone("the tip to go as the drag starts")
            self.session.xdotool("mousemove", str(x - 20), str(y - 10))
            time.sleep(1.5)
            self.assertEqual(self.tips(), [], "no tip during the drag")
        finally:
            self.session.xdotool("mouseup", "1")

        # While the menu is open none comes, however long the pointer rests on the scene beside
        # it.
        self.leave()
        self.open_menu()
        self.rest_on(40, 60)
        time.sleep(2.5)
        self.assertEqual(self.tips(), [], "no tip while the menu is open")
        self.choose("Escape")
        ds.wait_for(lambda: not self.ornament.menu_windows(), 10, "the menu to close")
        self.exit(process)

    def test_the_tip_takes_the_screens_scale(self):
        # At 192 DPI, as Windows has it at 200 %, the words are drawn in the system's font at
        # that DPI: the tip is about twice as tall and wide as at 96.
        self.addCleanup(self.end_wine)
        self.addCleanup(self.wine, "reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t",
                        "REG_DWORD", "/d", "96", "/f")
        sizes = {}
        for dpi in (96, 192):
            with self.subTest(dpi=dpi):
                self.wine("reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                          str(dpi), "/f")
                self.end_wine()  # the setting is read when Wine starts
                # Off the window, wherever an earlier case left it: a pointer that rests where
                # the scene comes up has not moved onto it, and brings no tip.
                self.session.xdotool("mousemove", "0", "0")
                process = self.start()
                scale = dpi // 96
                self.rest_on(60 * scale, 100 * scale)
                (left, top, right, bottom), words = ds.wait_for(self.shown_tip, 5, "the tip")
                sizes[dpi] = (right - left, bottom - top, words)
                self.exit(process)
        (width, height, words), (width_2, height_2, words_2) = sizes[96], sizes[192]
        self.assertEqual(words_2, words)
        self.assertGreaterEqual(height_2, 1.7 * height, sizes)
        self.assertGreaterEqual(width_2, 1.7 * width, sizes)

if __name__ == "__main__":
    unittest.main()
