"""The ornament on a Wayland desktop, through XWayland: sway, headless (wayland_session.py).

sway's window manager for X programs centres every window it manages and puts it back in the
middle whenever it asks to move. The ornament leaves itself unmanaged there: it keeps its own
place, moves itself, and sway shows it above every other window.
"""

import os
import subprocess
import time
import unittest

import numpy as np

from desktop_session import MENU_SHOWN, TestWindows, wait_for
from ornament_case import (FIRST_PLACE, MENU_KEYS, SCENE, TOLERANCE, OrnamentTestCase,
                           check_frame_shown, check_transparency_level, choose, frame_error,
                           read_values, see_through, transparency_keys)
from wayland_session import SwaySession, xwayland_passes_input_shape

# How long sway may take to manage a test's X window once it is mapped: at once on its own, but
# more than 5 s three times in two of seven whole test runs (Debian 13, six cores of a machine
# whose load was 13 to 16), while the other desktops started.
MANAGED = 20


class SwayTestCase(OrnamentTestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = SwaySession().start()

    def setUp(self):
        super().setUp()  # each test is a first start
        self.config = self.session.env["XDG_CONFIG_HOME"]
        self.settings_file = os.path.join(self.config, "Frostlume", "Frostlume.ini")

    def store(self, values):
        """A settings file as an earlier run left it, owned by the session's user."""
        folder = os.path.dirname(self.settings_file)
        os.makedirs(folder, exist_ok=True)
        with open(self.settings_file, "w") as out:
            out.write("[General]\n")
            out.writelines(f"{name}={value}\n" for name, value in values.items())
        for path in (self.config, folder, self.settings_file):
            os.chown(path, self.session.user.pw_uid, self.session.user.pw_gid)

    def exit_by_menu(self, ornament):
        ornament.open_menu()
        ornament.keys(*MENU_KEYS["Exit"])
        self.assertEqual(ornament.process.wait(10), 0)


class SwayTests(SwayTestCase):
    def test_first_start_place_shadow_and_no_taskbar_entry(self):
        ornament = self.start_ornament()
        self.assertEqual(ornament.geometry(), (*FIRST_PLACE, 430, 297))
        # The frame's shadow, composited by sway over its wallpaper.
        check_frame_shown(self, self.session, ornament, 255)
        self.assertAlmostEqual(see_through(self.session, ornament), 0, delta=0.02)
        # sway does not manage the window: no taskbar lists it, no tiling or focus rule moves it.
        self.assertNotIn(ornament.window, self.session.managed_windows())
        before = self.session.screenshot()
        wait_for(lambda: ornament.scene_differs_from(before), 5, "the next frame")

    def test_a_stored_place_is_kept_and_a_drag_from_anywhere_is_stored(self):
        self.store({"Left": 100, "Top": 80})
        ornament = self.start_ornament()
        self.assertEqual(ornament.position(), (100, 80))
        for button, by in ((1, (300, 150)), (2, (-40, 30))):
            with self.subTest(button=button):
                self.drag_by(ornament, by, button)
        check_frame_shown(self, self.session, ornament, 255)
        self.exit_by_menu(ornament)
        values = read_values(self.settings_file)
        self.assertEqual((int(values["Left"]), int(values["Top"])), (360, 260))

        again = self.start_ornament()
        self.assertEqual(again.position(), (360, 260))

    def test_a_right_drag_moves_and_opens_the_menu_where_the_button_came_up(self):
        ornament = self.start_ornament()
        start = ornament.position()
        grip = ornament.at(200, 150)
        self.session.drag(grip, (-120, -60), button=3)
        wait_for(lambda: ornament.position() == (start[0] - 120, start[1] - 60), 5,
                 "the window moved")
        menu = wait_for(ornament.menu_windows, MENU_SHOWN, "the popup menu")
        x, y, _, _ = self.session.window_geometry(menu[0])
        release = (grip[0] - 120, grip[1] - 60)
        self.assertLessEqual(abs(x - release[0]) + abs(y - release[1]), 4, (x, y, release))
        ornament.keys("Escape")
        wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")

    def test_the_window_stays_above_a_focused_window_and_keeps_animating(self):
        windows = TestWindows(self.session)
        self.addCleanup(windows.stop)
        # A window of an X program, managed by sway: tiled, it fills the screen, and the
        # ornament starts over it.
        under = windows.create("under", 0, 0, 400, 300)
        windows.command("map", "under")
        wait_for(lambda: under in self.session.managed_windows(), MANAGED,
                 "sway to manage the window")
        time.sleep(0.5)  # drawn
        desktop = self.session.background
        self.addCleanup(setattr, self.session, "background", desktop)
        self.session.background = self.session.screenshot()
        ornament = self.start_ornament()
        self.session.click((300, 300))  # focuses and raises the window beneath
        wait_for(lambda: windows.presses("under"), 5, "the window beneath to take the click")
        # Still shown above it with its shadow, and still animating: nothing counts as covering
        # the scene.
        check_frame_shown(self, self.session, ornament, 255)
        before = self.session.screenshot()
        wait_for(lambda: ornament.scene_differs_from(before), 5, "the next frame")
        # The shadow is the window's to take: a drag from it moves the window. (The transparent
        # band outside the shadow is the window's too where XWayland tells the compositor
        # nothing of the input shape, as 22.1 does: see the margin's test.)
        start = ornament.position()
        self.session.drag(ornament.at(14, 148), (-50, -40))
        wait_for(lambda: ornament.position() == (start[0] - 50, start[1] - 40), 5,
                 "the window moved by its shadow")

    def test_a_full_screen_window_has_the_screen_until_it_ends(self):
        ornament = self.start_ornament()
        # The pointer away from the ornament, whose tooltip would come up over the program.
        self.session.move_pointer(5, 5)
        windows = TestWindows(self.session)
        self.addCleanup(windows.stop)
        # An X program goes full-screen on the ornament's output: shown above everything
        # otherwise, the ornament leaves the screen to it.
        full = windows.create("full", 0, 0, 300, 200, kind="fullscreen")
        windows.command("map", "full")
        wait_for(lambda: full in self.session.managed_windows(), MANAGED,
                 "sway to manage the window")
        # The user's click in the program, far from the ornament, gives it the focus where an
        # earlier test left it elsewhere.
        self.session.click((5, 5))
        wait_for(lambda: self.session.active_window() == full, 5, "the window to take focus")
        x, y = ornament.at(*SCENE[:2])
        w, h = SCENE[2:]
        white = np.array([255, 255, 255])
        wait_for(lambda: (self.session.screenshot()[y:y + h, x:x + w] == white).all(), 10,
                 "the full-screen window over the whole scene")
        time.sleep(1)
        self.assertTrue((self.session.screenshot()[y:y + h, x:x + w] == white).all(),
                        "the ornament stays off the full-screen window")
        # It ends: the ornament is back above, with its shadow, and animates.
        windows.command("unmap", "full")
        wait_for(lambda: frame_error(self.session, ornament, 255) <= TOLERANCE, 5,
                 "the ornament back on the screen")
        before = self.session.screenshot()
        wait_for(lambda: ornament.scene_differs_from(before), 5, "the next frame")
        self.exit_by_menu(ornament)

    def test_transparency_levels_weigh_the_whole_window(self):
        ornament = self.start_ornament()
        for caption, level, constant_alpha in (("50%", 5, 145), ("90%", 9, 57)):
            with self.subTest(caption):
                check_transparency_level(self, ornament, caption, level, constant_alpha)
        self.exit_by_menu(ornament)
        self.assertEqual(read_values(self.settings_file)["TrVal"], "9")

    def test_a_stored_choice_not_to_stay_on_top_is_kept_for_other_desktops(self):
        # sway shows the window above all others here whatever the user chose elsewhere;
        # "Always OnTop" shows it checked and greyed, and the choice goes back to the file.
        self.store({"OnTop": 0, "Left": 300, "Top": 200})
        ornament = self.start_ornament()
        self.assertEqual(ornament.position(), (300, 200))
        self.assertNotIn(ornament.window, self.session.managed_windows())
        self.exit_by_menu(ornament)
        self.assertEqual(read_values(self.settings_file)["OnTop"], "0")

    def test_a_wayland_platform_set_for_the_session_still_starts_it_on_x(self):
        ornament = self.start_ornament(environment={"QT_QPA_PLATFORM": "wayland",
                                                    "XDG_SESSION_TYPE": "wayland"})
        self.assertEqual(ornament.geometry(), (*FIRST_PLACE, 430, 297))

    def test_without_an_x_server_it_says_so_and_exits_1(self):
        environment = {k: v for k, v in self.session.env.items() if k != "DISPLAY"}
        result = subprocess.run([self.session.program], env=environment, capture_output=True,
                                text=True, timeout=20, **self.session._as_user())
        self.assertEqual(result.returncode, 1)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn("Wayland session has no X server", lines[0])


class SwayMarginTests(SwayTestCase):
    """A session of its own: the windows it tiles and the focus it moves would be left to the
    tests after it."""

    def test_a_click_in_the_transparent_margin_reaches_the_window_beneath(self):
        windows = TestWindows(self.session)
        self.addCleanup(windows.stop)
        # Two windows of X programs, tiled side by side: the second, on the right, lies under
        # the ornament's left edge.
        tiled = []
        for name in ("other", "beneath"):
            window = windows.create(name, 0, 0, 200, 200)
            self.session.xdotool("set_window", "--name", name, str(window))
            windows.command("map", name)
            wait_for(lambda: window in self.session.managed_windows(), MANAGED,
                     f"sway to manage {name}")
            tiled.append(window)
        other, beneath = tiled
        ornament = self.start_ornament()
        x, _, _, _ = self.session.window_geometry(beneath)
        self.assertLess(x, ornament.position()[0])
        # The pointer rests on the scene, and sway's own command gives the other window the
        # focus (a pointer crossing the window beneath would give it the focus on its way).
        self.session.move_pointer(*ornament.at(200, 120))
        self.session.swaymsg("[title=^other$] focus")
        wait_for(lambda: self.session.active_window() == other, 5, "the other window's focus")
        self.session.click(ornament.at(3, 148))
        wait_for(lambda: windows.presses("beneath") == 1, 5, "the press on the window beneath")
        time.sleep(0.3)
        if xwayland_passes_input_shape():
            # sway knows the input shape: the pointer, and the focus, go to the window beneath.
            self.assertEqual(self.session.active_window(), beneath)
        else:
            # sway takes the band for the ornament's, which takes no focus; XWayland hands the
            # press on by the input shape (the README's exception).
            self.assertEqual(self.session.active_window(), other)
        self.assertEqual(ornament.position(), FIRST_PLACE, "the ornament took no press")


class SwaySessionEndTests(SwayTestCase):
    def test_the_end_of_the_session_saves_the_settings(self):
        ornament = self.start_ornament()
        self.session.drag(ornament.at(200, 150), (-200, -100))
        wait_for(lambda: ornament.position() == (FIRST_PLACE[0] - 200, FIRST_PLACE[1] - 100), 5,
                 "the window moved")
        choose(ornament, transparency_keys(3))
        self.session.end_session()
        # XWayland goes with sway: the program loses its display, saves, and ends.
        self.assertEqual(ornament.process.wait(10), 1)
        values = read_values(self.settings_file)
        self.assertEqual((int(values["Left"]), int(values["Top"]), values["TrVal"]),
                         (FIRST_PLACE[0] - 200, FIRST_PLACE[1] - 100, "3"))


if __name__ == "__main__":
    unittest.main()
