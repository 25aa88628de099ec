"""The ornament on the Wayland desktops most Linux users run, through XWayland: GNOME Shell and
KWin, headless (wayland_session.py).

Both manage X windows as a window manager does, so the ornament is a managed X window there as on
X11: placed where it asks, moved by the compositor, above other windows while "Always OnTop" is
checked. As on every XWayland desktop, the ornament weighs its pixels itself for the opacity
levels.
"""

import io
import os
import shutil
import subprocess
import time
import unittest

import numpy as np
from PIL import Image

from desktop_session import TestWindows, place_window, wait_for
from ornament_case import (FIRST_PLACE, MENU_KEYS, SCENE, TOLERANCE, OrnamentTestCase,
                           check_frame_shown, check_transparency_level, choose, frame_error,
                           read_values, see_through, transparency_keys)
from wayland_session import GnomeSession, KWinSession, xwayland_passes_input_shape

WHITE = 255  # the test windows' background


class ManagedDesktopTestCase(OrnamentTestCase):
    session_class = None

    @classmethod
    def setUpClass(cls):
        cls.session = cls.session_class().start()

    def setUp(self):
        # Each test is a first start. The rest of XDG_CONFIG_HOME is the desktop's own (GNOME's
        # settings database lives there).
        config = self.session.env["XDG_CONFIG_HOME"]
        for name in ("Frostlume", "autostart"):
            shutil.rmtree(os.path.join(config, name), ignore_errors=True)
        self.settings_file = os.path.join(config, "Frostlume", "Frostlume.ini")

    def exit_by_menu(self, ornament):
        ornament.open_menu()
        ornament.keys(*MENU_KEYS["Exit"])
        self.assertEqual(ornament.process.wait(10), 0)

    def windows_client(self):
        windows = TestWindows(self.session)
        self.addCleanup(windows.stop)
        return windows

    def managed_window(self, windows, name, x, y, width, height):
        """A window of an X program, put where the test needs it: the compositor places a new
        window itself, and follows a move the program asks for once the window is mapped."""
        window = windows.create(name, x, y, width, height)
        self.session.xdotool("set_window", "--name", name, str(window))
        windows.command("map", name)
        wait_for(lambda: self.session.window_geometry(window) is not None and
                 name in self.session.task_list(), 5, f"the compositor to manage {name}")
        place_window(self.session, window, x, y)
        return window


class ManagedDesktopTests:
    """What the ornament does on a desktop whose compositor manages X windows."""

    def test_first_start_place_shadow_and_no_task_list_entry(self):
        ornament = self.start_ornament()
        self.assertEqual(ornament.geometry(), (*FIRST_PLACE, 430, 297))
        # The frame's shadow, composited by the compositor over the wallpaper: no black box.
        check_frame_shown(self, self.session, ornament, 255)
        self.assertAlmostEqual(see_through(self.session, ornament), 0, delta=0.02)
        # The task list has the windows of other programs, and not the ornament.
        self.managed_window(self.windows_client(), "listed", 100, 100, 200, 150)
        tasks = self.session.task_list()
        self.assertIn("listed", tasks)
        self.assertNotIn("Frostlume", tasks)
        before = self.session.screenshot()
        wait_for(lambda: ornament.scene_differs_from(before), 5, "the next frame")

    def test_above_a_focused_window_and_coverable_without_always_on_top(self):
        ornament = self.start_ornament()
        windows = self.windows_client()
        # A window over the scene's lower left part, away from where the menu is opened; its
        # own left part is clear of the ornament. Its frame takes presses well above it: on GNOME
        # Shell 48 those at the ornament's grip (200, 120) went to the frame while the window's
        # top was 50 rows below the grip, so it is 70 rows below.
        x, y = ornament.at(120, 190)
        cover = self.managed_window(windows, "cover", x - 300, y, 400, 80)
        overlap = (slice(y + 10, y + 70), slice(x + 10, x + 90))
        clear = (x - 250, y + 45)

        def covered():
            return (self.session.screenshot()[overlap] == WHITE).all(axis=-1).mean()

        def toggle_always_on_top():
            # GNOME Shell can lose the first press after the pointer came over the ornament from
            # another X window: a left click first, which the ornament takes for a move that
            # goes nowhere.
            self.session.click(ornament.at(200, 120))
            choose(ornament, MENU_KEYS["Always OnTop"])

        self.session.click(clear)
        wait_for(lambda: self.session.active_window() == cover, 5, "the window to take focus")
        time.sleep(0.3)  # raised and drawn
        self.assertEqual(covered(), 0, "the ornament stays above the focused window")
        toggle_always_on_top()
        self.session.click(clear)
        wait_for(lambda: covered() == 1, 5, "the focused window to cover the ornament")
        # Back on top, in place.
        toggle_always_on_top()
        wait_for(lambda: covered() == 0, 5, "the ornament above the window again")
        self.assertEqual(ornament.position(), FIRST_PLACE)

    def test_a_drag_the_menu_at_the_pointer_and_the_stored_place(self):
        ornament = self.start_ornament()
        target = self.drag_by(ornament, (-300, -200))
        # The compositor draws the window at its new place a frame after it moved it.
        wait_for(lambda: frame_error(self.session, ornament, 255) <= TOLERANCE, 5,
                 "the shadow at the new place")
        grip = ornament.at(200, 120)
        menu = ornament.open_menu()
        x, y, _, _ = self.session.window_geometry(menu[0])
        self.assertLessEqual(abs(x - grip[0]) + abs(y - grip[1]), 4, (x, y, grip))
        ornament.keys("Escape")
        wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")
        self.exit_by_menu(ornament)
        values = read_values(self.settings_file)
        self.assertEqual((int(values["Left"]), int(values["Top"])), target)
        again = self.start_ornament()
        self.assertEqual(again.position(), target)

    def test_a_full_screen_window_has_the_screen_until_it_ends(self):
        ornament = self.start_ornament()
        self.assertIn("_NET_WM_STATE_ABOVE", self.session.net_wm_state(ornament.window))
        windows = self.windows_client()
        full = windows.create("full", 0, 0, 300, 200, kind="fullscreen")
        windows.command("map", "full")
        wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" in self.session.net_wm_state(full), 10,
                 "the window to go full-screen")
        # The user's click in the program, far from the ornament, gives it the focus.
        self.session.click((5, 5))
        wait_for(lambda: self.session.active_window() == full, 10, "the window to take focus")
        # Focused and full-screen, the program has the whole scene: the ornament steps beneath.
        wait_for(lambda: "_NET_WM_STATE_ABOVE" not in self.session.net_wm_state(ornament.window),
                 10, "the ornament to leave the band above the others")
        x, y = ornament.at(*SCENE[:2])
        w, h = SCENE[2:]
        wait_for(lambda: (self.session.screenshot()[y:y + h, x:x + w] == WHITE).all(), 10,
                 "the full-screen window over the whole scene")
        windows.command("unmap", "full")
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.session.net_wm_state(ornament.window), 10,
                 "the ornament back in the band above the others")
        wait_for(lambda: frame_error(self.session, ornament, 255) <= TOLERANCE, 10,
                 "the ornament shown again")
        before = self.session.screenshot()
        wait_for(lambda: ornament.scene_differs_from(before), 5, "the next frame")

    def test_a_transparency_level_weighs_the_whole_window(self):
        ornament = self.start_ornament()
        check_transparency_level(self, ornament, "50%", 5, 145)
        self.exit_by_menu(ornament)
        self.assertEqual(read_values(self.settings_file)["TrVal"], "5")

    def test_a_press_in_the_transparent_margin_goes_to_the_x_window_beneath(self):
        ornament = self.start_ornament()
        windows = self.windows_client()
        beneath = self.managed_window(windows, "beneath", FIRST_PLACE[0] - 100,
                                      FIRST_PLACE[1] + 50, 200, 200)
        self.session.click(ornament.at(200, 120))  # the ornament above it again, with focus
        wait_for(lambda: self.session.active_window() == ornament.window, 5,
                 "the ornament to take focus")
        if xwayland_passes_input_shape():
            # The compositor knows the input shape: the press and the focus go to the window
            # beneath, as on X11.
            self.session.click(ornament.at(3, 148))
            wait_for(lambda: self.session.active_window() == beneath, 5,
                     "the window beneath to take focus")
            self.assertEqual(windows.presses("beneath"), 1)
        else:
            # The README names the exception: the compositor gives the focus to the ornament,
            # as this XWayland tells it nothing of the input shape. XWayland itself hands the
            # press to the X window the input shape leaves it to. On GNOME Shell the first press
            # there can be lost, so it is given up to three times.
            for attempt in range(3):
                self.session.click(ornament.at(3, 148 + attempt))
                if windows.presses("beneath") > 0:
                    break
                time.sleep(0.5)
            self.assertGreater(windows.presses("beneath"), 0,
                               "the press reached the window beneath")
            time.sleep(0.3)
            self.assertEqual(self.session.active_window(), ornament.window,
                             "the focus stays with the ornament")
        self.assertEqual(ornament.position(), FIRST_PLACE, "the ornament took no press")


class SessionEndTests:
    def test_the_end_of_the_session_saves_the_settings(self):
        ornament = self.start_ornament()
        target = self.drag_by(ornament, (-200, -100))
        choose(ornament, transparency_keys(3))
        self.session.end_session()
        # XWayland goes with the compositor: the program loses its display, saves, and ends.
        self.assertEqual(ornament.process.wait(10), 1)
        values = read_values(self.settings_file)
        self.assertEqual((int(values["Left"]), int(values["Top"]), values["TrVal"]),
                         (*target, "3"))


class LockScreenTests:
    """The desktop's own lock screen, which its screen saver's service on the session bus tells
    of: XWayland knows nothing of it, and the stacking probe finds the ornament uppermost among
    the X windows all the same. The compositor shows the lock screen and refuses screenshots
    meanwhile, so the ornament's own pixels are read from XWayland."""

    def window_content(self, ornament):
        png = subprocess.run(["/usr/bin/import", "-window", str(ornament.window), "png:-"],
                             env=self.session.env, capture_output=True, timeout=20, check=True,
                             **self.session._as_user()).stdout
        return np.asarray(Image.open(io.BytesIO(png)).convert("RGB"))

    def moving_ornament_locked(self):
        """A started ornament whose scene moves on, and then the lock screen."""
        ornament = self.start_ornament()
        shown = self.window_content(ornament)
        wait_for(lambda: (self.window_content(ornament) != shown).any(), 2,
                 "the scene to move on before the lock")
        self.session.lock_screen()
        if self.session.lock_can_end:
            self.addCleanup(self.session.unlock_screen)
        time.sleep(0.5)  # past the wake that follows the lock
        return ornament

    def assert_nothing_drawn(self, ornament):
        shown = self.window_content(ornament)
        for _ in range(6):
            time.sleep(0.2)
            self.assertTrue((self.window_content(ornament) == shown).all(),
                            "nothing is drawn under the lock screen")
        return shown

    def test_nothing_is_drawn_under_the_lock_screen(self):
        self.assert_nothing_drawn(self.moving_ornament_locked())

    def test_the_scene_moves_on_once_the_lock_screen_has_gone(self):
        if not self.session.lock_can_end:
            self.skipTest(f"{self.session.name} ends its lock screen only on a user's password "
                          "or the login manager's word, which a headless session has neither of")
        ornament = self.moving_ornament_locked()
        shown = self.assert_nothing_drawn(ornament)
        self.session.unlock_screen()
        wait_for(lambda: (self.window_content(ornament) != shown).any(), 2,
                 "the scene to move on once the lock screen has gone")


class GnomeTests(ManagedDesktopTests, ManagedDesktopTestCase):
    session_class = GnomeSession


class GnomeSessionEndTests(SessionEndTests, ManagedDesktopTestCase):
    session_class = GnomeSession


class KWinTests(ManagedDesktopTests, ManagedDesktopTestCase):
    session_class = KWinSession


class KWinSessionEndTests(SessionEndTests, ManagedDesktopTestCase):
    session_class = KWinSession


class GnomeLockScreenTests(LockScreenTests, ManagedDesktopTestCase):
    session_class = GnomeSession


class KWinWithLockScreen(KWinSession):
    with_lock_screen = True


class KWinLockScreenTests(LockScreenTests, ManagedDesktopTestCase):
    session_class = KWinWithLockScreen


if __name__ == "__main__":
    unittest.main()
