"""What the end-to-end groups share beyond the desktop itself (desktop_session.py): the ornament's
test case, its menu by keyboard, what its window must show over the desktop, frames as --render
composes them, and the settings file as the tests read it.
"""

import concurrent.futures
import io
import os
import shlex
import shutil
import subprocess
import unittest

import numpy as np
from PIL import Image

from desktop_session import (FRAME_PICTURE, FROSTLUME, SCENE, DesktopSession, Ornament,
                             TestWindows, place_window, wait_for)

# How far a composited pixel may stray from the exact blend: the compositor rounds its
# multiplications on its own. One unit; a whole-window alpha off by 2 strays further.
TOLERANCE = 1

# The menu by keyboard, from a menu just opened with no item active. Down from nothing is the
# first item, Up from nothing the last; Right opens a submenu at its first item.
OPTIONS = ["Down"] * 4 + ["Right"]
MENU_KEYS = {
    "More Christmas stuff...": ["Down", "Return"],
    "Always OnTop": OPTIONS + ["Down", "Down", "Return"],
    "Exit": ["Up", "Return"],
}


def transparency_keys(level):
    return OPTIONS + ["Down", "Right"] + ["Down"] * level + ["Return"]


def frame_alpha(scale=1):
    """The alpha of imgBg: the window's shadow and margin as built, each pixel scale x scale."""
    alpha = np.asarray(Image.open(FRAME_PICTURE).convert("RGBA"))[:, :, 3].astype(np.int32)
    return np.kron(alpha, np.ones((scale, scale), dtype=np.int32))


def outside_scene(shape, scale=1):
    mask = np.ones(shape, dtype=bool)
    x, y, w, h = (value * scale for value in SCENE)
    mask[y:y + h, x:x + w] = False
    return mask


def window_patch(shot, position, shape):
    x, y = position
    return shot[y:y + shape[0], x:x + shape[1]]


def frame_error(session, ornament, constant_alpha, scale=1):
    """Largest distance between the screen and the frame's shadow and margin composited over
    the background: black premultiplied colour with the frame's alpha, the whole window weighed
    by constant_alpha / 255."""
    alpha = frame_alpha(scale)
    mask = outside_scene(alpha.shape, scale)
    position = ornament.position()
    background = window_patch(session.background, position, alpha.shape)
    expected = background * (255 * 255 - alpha[..., None] * constant_alpha) / (255 * 255)
    shown = window_patch(session.screenshot(), position, alpha.shape)
    return np.abs(shown - expected)[mask].max()


def check_frame_shown(test, session, ornament, constant_alpha, scale=1, tolerance=None):
    """The frame's shadow and margin on the screen as frame_error composes them, within a few
    seconds: a compositor on a busy machine shows a new window's first frame late."""
    tolerance = TOLERANCE if tolerance is None else tolerance
    errors = []

    def shown():
        errors.append(frame_error(session, ornament, constant_alpha, scale))
        return errors[-1] <= tolerance

    try:
        wait_for(shown, 5, "the frame on the screen")
    except AssertionError:
        test.fail(f"the frame is off by {errors[-1]} after 5 s (first {errors[0]})")


def see_through(session, ornament):
    """How much of the desktop shows through the scene, 0 for none, 1 for all: the red channel's
    mean over the scene where the background is light, less its mean where it is dark, as a
    share of the background's own difference. The scene does not follow the checkerboard, so it
    adds (almost) the same to both means."""
    x, y = ornament.at(SCENE[0], SCENE[1])
    region = (slice(y, y + SCENE[3]), slice(x, x + SCENE[2]), 0)
    shown = session.screenshot()[region]
    background = session.background[region]
    light = background == background.max()
    dark = background == background.min()
    difference = background.max() - background.min()
    return (shown[light].mean() - shown[dark].mean()) / difference


def check_transparency_level(test, ornament, caption, level, constant_alpha):
    """Chooses a transparency level by the menu and checks that the whole window is weighed by
    its alpha: the shadow over the desktop, and the desktop showing through the scene as much."""
    choose(ornament, transparency_keys(level))
    wait_for(lambda: frame_error(test.session, ornament, constant_alpha) <= TOLERANCE, 5,
             f"the window at {caption}")
    test.assertAlmostEqual(see_through(test.session, ornament), 1 - constant_alpha / 255,
                           delta=0.02)


def rendered_scenes(ticks, *options):
    """The scene of each of the first `ticks` frames as --render composes them, tick by tick."""
    def scene(tick):
        png = subprocess.run([FROSTLUME, "--render", str(tick), "--output", "-", *options],
                             capture_output=True, check=True, timeout=30).stdout
        x, y, w, h = SCENE
        return np.asarray(Image.open(io.BytesIO(png)).convert("RGB")).astype(np.int32)[
            y:y + h, x:x + w]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        return list(pool.map(scene, range(ticks)))


def check_caught_up(test, before, after, tick_seconds):
    """Between two reads of the tick shown, each (tick, asked, read) with the times just before
    and just after the screen was read, the clock moved on by no less than the time between the
    reads and by no more than the time from asking for the first to reading the second; the
    ticks are late at times on a busy machine, by less than a second here."""
    (first, first_asked, first_read), (second, second_asked, second_read) = before, after
    shortest = (second_asked - first_read) / tick_seconds
    longest = (second_read - first_asked) / tick_seconds
    test.assertGreaterEqual(second - first, shortest - 1 / tick_seconds)
    test.assertLessEqual(second - first, longest + 3)


def write_settings(session, **values):
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "Frostlume")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Frostlume.ini"), "w") as ini:
        ini.write("[General]\n" + "".join(f"{key}={value}\n" for key, value in values.items()))


def choose(ornament, keys):
    ornament.open_menu()
    ornament.keys(*keys)
    wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")


def open_about(ornament):
    """Chooses the first item and returns the About window it brings up."""
    ornament.open_menu()
    ornament.keys(*MENU_KEYS["More Christmas stuff..."])

    def about():
        found = ornament.session.run("xdotool", "search", "--all", "--onlyvisible", "--pid",
                                     str(ornament.process.pid), "--name", "^About Frostlume$",
                                     check=False).split()
        return int(found[0]) if found else None

    return wait_for(about, 10, "the About window")


def check_margin_click_focuses_window_beneath(test):
    """A click three pixels in from the ornament's left edge, where the frame is transparent,
    goes to the window beneath and gives it the focus; the ornament takes none of it."""
    ornament = test.start_ornament()
    windows = TestWindows(test.session)
    test.addCleanup(windows.stop)
    x, y = ornament.at(-100, 50)
    beneath = windows.create("beneath", x, y, 200, 200)
    windows.command("map", "beneath")
    wait_for(lambda: test.session.window_geometry(beneath), 5, "the window mapped")
    place_window(test.session, beneath, x, y)

    def active():
        line = test.session.run("xprop", "-root", "_NET_ACTIVE_WINDOW")
        return int(line.split()[-1], 16)

    start = ornament.position()
    test.session.click(ornament.at(200, 120))
    wait_for(lambda: active() == ornament.window, 5, "the ornament to take focus")
    test.session.click(ornament.at(3, 148))
    wait_for(lambda: active() == beneath, 5, "the window beneath to take focus")
    test.assertEqual(windows.presses("beneath"), 1)
    test.assertEqual(ornament.position(), start)


class OrnamentTestCase(unittest.TestCase):
    compositor = True
    alpha_visuals = True
    window_manager = True
    monitors = None

    @classmethod
    def setUpClass(cls):
        cls.session = DesktopSession(compositor=cls.compositor, alpha_visuals=cls.alpha_visuals,
                                     window_manager=cls.window_manager,
                                     monitors=cls.monitors).start()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        # Each test is a first start: a close keeps the settings, which would place the next
        # ornament where the last one was left.
        shutil.rmtree(self.session.env["XDG_CONFIG_HOME"], ignore_errors=True)

    def start_ornament(self, *arguments, environment=None):
        """The ornament, started with environment added to the session's for this start only."""
        saved = dict(self.session.env)
        self.session.env.update(environment or {})
        try:
            ornament = Ornament(self.session, *arguments)
        finally:
            self.session.env.clear()
            self.session.env.update(saved)
        self.addCleanup(ornament.stop)
        return ornament

    def stand_in(self, name, script):
        """A stand-in for a desktop program, first on the ornament's PATH."""
        path = os.path.join(self.session.bin, name)
        with open(path, "w") as out:
            out.write(script)
        os.chmod(path, 0o755)
        self.addCleanup(lambda: os.path.exists(path) and os.remove(path))

    def dialogs(self, ornament):
        """The ornament's dialog windows: its About window, its message boxes."""
        return [w for w in ornament.menu_windows()
                if "_NET_WM_WINDOW_TYPE_DIALOG" in self.session.run(
                    "xprop", "-id", str(w), "_NET_WM_WINDOW_TYPE", check=False)]

    def drag_by(self, ornament, by, button=1, at=(200, 150)):
        """A drag from the window offset at, and the window where it must end."""
        start = ornament.position()
        self.session.drag(ornament.at(*at), by, button)
        target = (start[0] + by[0], start[1] + by[1])
        wait_for(lambda: ornament.position() == target, 5, f"the window at {target}")
        return target


# The settings file as the tests read it.
# The first start's place: the bottom-right corner of the 1280x800 work area, 5 pixels from its
# right edge.
FIRST_PLACE = (1280 - 430 - 5, 800 - 297)


def read_values(path):
    """The name=value lines of the settings file's [General] section."""
    values = {}
    with open(path) as lines:
        for line in lines:
            name, equals, value = line.strip().partition("=")
            if equals:
                values[name] = value
    return values


def exec_argv(entry_path):
    """The command line of a desktop entry's Exec key, unquoted as a launcher does it."""
    with open(entry_path) as lines:
        exec_line = next(line for line in lines if line.startswith("Exec="))
    value = exec_line[len("Exec="):].rstrip("\n")
    return shlex.split(value.replace("\\\\", "\\").replace("%%", "%"))
