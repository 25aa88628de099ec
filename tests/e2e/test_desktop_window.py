"""The ornament's window on a real desktop: what the screen shows, how the window manager treats
the window, the popup menu, and starting and stopping.

Run by CTest, one class per test, each class on an X session of its own (desktop_session.py).
"""

import datetime
import glob
import io
import os
import shutil
import signal
import subprocess
import time
import unittest

import numpy as np
from PIL import Image
from zoneinfo import ZoneInfo

from desktop_session import (FROSTLUME, MENU_SHOWN, PROBE, SCENE, SCREEN_HEIGHT, SCREEN_WIDTH,
                             STACKING_CHECK, WEB_ADDRESS, TestWindows, end_process, wait_for)
from ornament_case import (MENU_KEYS, OPTIONS, TOLERANCE, OrnamentTestCase, check_caught_up,
                           check_frame_shown, check_margin_click_focuses_window_beneath,
                           check_transparency_level, choose, frame_alpha, frame_error, open_about, outside_scene,
                           rendered_scenes, see_through, transparency_keys, window_patch,
                           write_settings)
from program_icon import shows_icon, window_shot

PLAIN_BUS_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "plain-bus.conf")

# The desktop's services of the tests' own: a screen saver's and a login manager's.
HERE = os.path.dirname(os.path.abspath(__file__))
SCREEN_SAVER_SERVICE = os.path.join(HERE, "screen_saver_service.py")
LOGIN_MANAGER_SERVICE = os.path.join(HERE, "login_manager_service.py")

class SurfaceTests(OrnamentTestCase):
    def test_the_shadow_is_the_frame_alpha_over_the_desktop(self):
        ornament = self.start_ornament()
        alpha = frame_alpha()
        # The frame has a real shadow to check: a wrong weight would show.
        self.assertGreater((alpha[outside_scene(alpha.shape)] >= 100).sum(), 500)
        check_frame_shown(self, self.session, ornament, 255)

    def test_the_scene_moves_on(self):
        ornament = self.start_ornament()
        for _ in range(3):
            before = self.session.screenshot()
            wait_for(lambda: ornament.scene_differs_from(before), 5, "the next frame")

    def test_transparency_levels_weigh_the_whole_window(self):
        ornament = self.start_ornament()
        self.assertGreater(frame_error(self.session, ornament, 145), 10,
                           "the opaque window must not already look like 50 %")
        self.assertAlmostEqual(see_through(self.session, ornament), 0, delta=0.02)
        # The level already checked, chosen again, rebuilds at the same weight.
        for caption, level, constant_alpha in (("50%", 5, 145), ("90%", 9, 57),
                                               ("90% again", 9, 57)):
            with self.subTest(caption):
                check_transparency_level(self, ornament, caption, level, constant_alpha)


    def test_each_way_of_presenting_shows_exactly_the_frames_composed(self):
        # Without snow and badge a frame depends on its tick alone, so the scene on the screen
        # must be, pixel for pixel, one of the frames --render composes for the first ticks:
        # read by the server where it was drawn, copied for it, sent over the connection or
        # painted by Qt.
        frames = rendered_scenes(400, "--no-snow", "--no-countdown")
        self.assertNotEqual(np.abs(frames[60] - frames[61]).max(), 0, "frames that differ")
        for present in ("shm", "put", "qt"):
            with self.subTest(present=present):
                self.setUp()
                # Slow ticks (40 ms) leave 16 s before the screen is past the frames rendered: a
                # start on a busy machine took more than 8 s.
                write_settings(self.session, isSnowOn=0, CountdownShow=0, iSpeed=0)
                ornament = self.start_ornament(environment={"FROSTLUME_PRESENT": present})
                misses = []

                def frame_shown():
                    x, y = ornament.at(SCENE[0], SCENE[1])
                    shown = self.session.screenshot()[y:y + SCENE[3], x:x + SCENE[2]]
                    errors = [np.abs(shown - frame).max() for frame in frames]
                    nearest = int(np.argmin(errors))
                    off = int((np.abs(shown - frames[nearest]) > TOLERANCE).any(axis=2).sum())
                    misses.append(f"the nearest, tick {nearest}, is off by {errors[nearest]} in "
                                  f"{off} pixels")
                    return errors[nearest] <= TOLERANCE

                try:
                    # The window is mapped before its first frame is there: over the connection
                    # on two busy cores the whole scene came late. Once a frame is shown, every
                    # later look finds one.
                    try:
                        wait_for(frame_shown, 5, "a frame composed")
                    except AssertionError:
                        self.fail(f"no frame of the first {len(frames)} ticks: {misses[-1]}")
                    for _ in range(2):
                        time.sleep(0.3)
                        self.assertTrue(frame_shown(),
                                        f"no frame of the first {len(frames)} ticks: {misses[-1]}")
                finally:
                    ornament.stop()

    def test_each_way_of_presenting_shows_the_same_window(self):
        # Shared memory by default; the bytes over the connection, and Qt's own painting, where
        # that cannot be had.
        for present in ("put", "qt"):
            with self.subTest(present=present):
                self.setUp()
                ornament = self.start_ornament(environment={"FROSTLUME_PRESENT": present})
                try:
                    check_frame_shown(self, self.session, ornament, 255)
                    before = self.session.screenshot()
                    wait_for(lambda: ornament.scene_differs_from(before), 5, "the next frame")
                    choose(ornament, transparency_keys(5))
                    wait_for(lambda: frame_error(self.session, ornament, 145) <= TOLERANCE, 5,
                             "the window at 50 %")
                finally:
                    ornament.stop()


class NoCompositorTests(OrnamentTestCase):
    compositor = False

    def test_a_click_in_the_transparent_margin_focuses_the_window_beneath(self):
        check_margin_click_focuses_window_beneath(self)

    def test_without_a_compositor_the_shadow_is_cut_away_until_one_starts(self):
        ornament = self.start_ornament()
        alpha = frame_alpha()
        position = ornament.position()
        shadow = outside_scene(alpha.shape) & (alpha < 255)
        shown = window_patch(self.session.screenshot(), position, alpha.shape)
        background = window_patch(self.session.background, position, alpha.shape)
        # No black box: where the frame is not opaque, the desktop shows unchanged.
        self.assertEqual(int(np.abs(shown - background)[shadow].max()), 0)

        self.session.start_compositor()
        wait_for(lambda: frame_error(self.session, ornament, 255) <= TOLERANCE, 5,
                 "the shadow once a compositor runs")


    def test_a_part_lost_under_another_window_is_shown_again(self):
        # Ticks send only what changed, so a part the server lost must be painted again as a
        # whole. With the scene frozen by a cover over the probe point no tick sends anything.
        ornament = self.start_ornament()
        choose(ornament, MENU_KEYS["Always OnTop"])  # lets other windows come above it
        _, probe_cover = WindowManagerTests.cover(self, ornament, PROBE)
        time.sleep(0.3)
        frozen = WindowManagerTests.scene_outside(self, ornament, self.session.screenshot(),
                                                  probe_cover)
        x, y = ornament.at(300, 180)
        other = self.session.start_process("xmessage", "-geometry", f"150x80+{x - 60}+{y - 30}",
                                           "other", name="xmessage")
        wait_for(lambda: len(self.session.run("xdotool", "search", "--onlyvisible",
                                              "--classname", "xmessage",
                                              check=False).split()) == 2, 5, "the other window")
        time.sleep(0.3)
        end_process(other)
        wait_for(lambda: not (WindowManagerTests.scene_outside(
            self, ornament, self.session.screenshot(), probe_cover) != frozen).any(), 5,
            "the lost part shown again as it was")


class CompositorFlipTests(OrnamentTestCase):
    def test_the_shadow_goes_and_comes_with_the_compositor(self):
        ornament = self.start_ornament()
        position = ornament.position()
        alpha = frame_alpha()
        shadow = outside_scene(alpha.shape) & (alpha < 255)
        for flip in range(3):
            with self.subTest(flip=flip):
                self.session.stop_compositor()
                # No black box and no shadow once the compositor has gone: the ornament is told
                # when it goes and reshapes its window then, which two busy cores delay at times
                # past the first screenshot.
                background = window_patch(self.session.background, position, alpha.shape)

                def shadow_left():
                    shown = window_patch(self.session.screenshot(), position, alpha.shape)
                    return int(np.abs(shown - background)[shadow].max())

                wait_for(lambda: shadow_left() == 0, 2, "the shadow to go with the compositor")
                self.session.start_compositor()
                wait_for(lambda: frame_error(self.session, ornament, 255) <= TOLERANCE, 3,
                         "the shadow with the compositor back")


class NoWindowManagerTests(OrnamentTestCase):
    window_manager = False

    def test_any_button_drags_the_window_and_the_right_one_opens_the_menu(self):
        ornament = self.start_ornament()
        self.assertEqual(ornament.position(), (1280 - 430 - 5, 800 - 297))
        for button, by in ((1, (-300, -200)), (2, (120, 90)), (3, (100, 60))):
            with self.subTest(button=button):
                self.drag_by(ornament, by, button)
                if button == 3:
                    menus = wait_for(ornament.menu_windows, MENU_SHOWN, "the menu after the drag")
                    self.assertEqual(self.session.window_geometry(menus[0])[:2],
                                     ornament.at(200, 150), "the menu at the pointer")
                    ornament.keys("Escape")
                    wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")


class ScaledDesktopTests(OrnamentTestCase):
    """Desktops that ask their programs to draw larger: the ornament takes the nearest whole
    factor, each of its pixels a square block of the screen, shadow, input shape and probe
    point alike."""

    def scaled_start(self, environment, resources):
        if resources:
            self.session.set_resources(resources)
        try:
            return self.start_ornament(environment=environment)
        finally:
            if resources:
                self.session.clear_resources()

    def check_window(self, ornament, scale):
        self.assertEqual(ornament.geometry(), (1280 - 430 * scale - 5, 800 - 297 * scale,
                                               430 * scale, 297 * scale))
        check_frame_shown(self, self.session, ornament, 255, scale)
        x, y = ornament.at(SCENE[0] * scale, SCENE[1] * scale)
        scene = self.session.screenshot()[y:y + SCENE[3] * scale, x:x + SCENE[2] * scale]
        blocks = scene.reshape(SCENE[3], scale, SCENE[2], scale, 3)
        self.assertTrue((blocks == blocks[:, :1, :, :1]).all(), "every pixel a sharp block")
        self.assertGreater(len(np.unique(scene.reshape(-1, 3), axis=0)), 100, "a real scene")
        # Clicks pass through the transparent margin and not through the shadow.
        frame = self.session.frame_of(ornament.window)
        for offset, ours in (((3, 3), False), ((14, 148), True)):
            self.session.xdotool("mousemove", *map(str, ornament.at(offset[0] * scale,
                                                                    offset[1] * scale)))
            under = self.session.xdotool("getmouselocation", "--shell")
            self.assertEqual(f"WINDOW={frame}" in under.split(), ours, (offset, under))

    def test_a_whole_factor_draws_every_pixel_as_a_block(self):
        for case, environment, resources, scale in (
                ("QT_SCALE_FACTOR=2", {"QT_SCALE_FACTOR": "2"}, None, 2),
                ("Xft.dpi: 192", {}, "Xft.dpi: 192\n", 2),
                ("QT_SCREEN_SCALE_FACTORS=2", {"QT_SCREEN_SCALE_FACTORS": "2"}, None, 2),
                ("QT_SCALE_FACTOR=1.25, the nearest whole factor", {"QT_SCALE_FACTOR": "1.25"},
                 None, 1)):
            with self.subTest(case):
                self.setUp()  # a first start again: the last one kept its place
                ornament = self.scaled_start(environment, resources)
                try:
                    self.check_window(ornament, scale)
                finally:
                    ornament.stop()

    def menu_size(self, environment):
        """The menu's size on a first start with environment, and the ornament's."""
        self.setUp()
        ornament = self.start_ornament(environment=environment)
        try:
            menus = ornament.open_menu()
            size = tuple(self.session.window_geometry(menus[0])[2:])
            ornament.keys("Escape")
            wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")
            return size, tuple(ornament.geometry()[2:])
        finally:
            ornament.stop()

    def test_the_menu_is_drawn_at_the_desktops_scale_fractions_too(self):
        (width, height), _ = self.menu_size({})
        for case, environment, factor, scale in (
                ("QT_SCALE_FACTOR=2", {"QT_SCALE_FACTOR": "2"}, 2, 2),
                ("QT_SCREEN_SCALE_FACTORS=2", {"QT_SCREEN_SCALE_FACTORS": "2"}, 2, 2),
                ("QT_SCALE_FACTOR=1.5", {"QT_SCALE_FACTOR": "1.5"}, 1.5, 2),
                ("QT_SCALE_FACTOR=1.25", {"QT_SCALE_FACTOR": "1.25"}, 1.25, 1),
                ("QT_SCALE_FACTOR=1.75", {"QT_SCALE_FACTOR": "1.75"}, 1.75, 2)):
            with self.subTest(case):
                (scaled_width, scaled_height), window = self.menu_size(environment)
                # The scene keeps the nearest whole factor; the menu takes the desktop's own, as
                # Qt lays it out at one pixel a pixel times the factor.
                self.assertEqual(window, (430 * scale, 297 * scale))
                self.assertGreaterEqual(scaled_width, int(width * factor), (width, height))
                self.assertGreaterEqual(scaled_height, int(height * factor), (width, height))
                self.assertLessEqual(scaled_width, width * factor + 4, (width, height))

    def test_a_place_stored_at_one_scale_keeps_half_the_scene_on_screen_at_another(self):
        # The first start's place at 1x, bottom right: at 2x three quarters of the scene would
        # be off the screen, so the ornament starts at the first start's place at 2x.
        write_settings(self.session, Left=845, Top=503)
        ornament = self.start_ornament(environment={"QT_SCALE_FACTOR": "2"})
        self.assertEqual(ornament.geometry(), (1280 - 860 - 5, 800 - 594, 860, 594))
        ornament.stop()
        # Half of the scene on the screen at 2x is kept.
        write_settings(self.session, Left=1280 - 430, Top=100)
        ornament = self.start_ornament(environment={"QT_SCALE_FACTOR": "2"})
        self.assertEqual(ornament.geometry(), (1280 - 430, 100, 860, 594))

    def test_a_window_over_the_scaled_probe_point_freezes_the_scene(self):
        ornament = self.start_ornament(environment={"QT_SCALE_FACTOR": "2"})
        choose(ornament, MENU_KEYS["Always OnTop"])  # lets other windows come above it
        _, rect = WindowManagerTests.cover(self, ornament, (PROBE[0] * 2, PROBE[1] * 2))
        first = WindowManagerTests.scene_outside(self, ornament, self.session.screenshot(), rect)
        time.sleep(1.5)
        later = WindowManagerTests.scene_outside(self, ornament, self.session.screenshot(), rect)
        self.assertEqual(int((first != later).sum()), 0, "the scene stands still")


class NoAlphaVisualTests(OrnamentTestCase):
    alpha_visuals = False

    def test_each_build_reports_the_missing_alpha_once_and_the_ornament_goes_on(self):
        process = self.session.start_process(FROSTLUME, name="frostlume")
        self.addCleanup(end_process, process)

        def boxes():
            return [w for w in self.session.visible_windows_of(process.pid)
                    if self.session.window_geometry(w)[2:] != (430, 297)]

        # The window is built at creation and rebuilt when the settings apply the level.
        for build in ("creation", "settings"):
            with self.subTest(build):
                box = wait_for(boxes, 10, f"the failure message of the {build} build")
                time.sleep(0.5)  # ticks keep running meanwhile; none of them adds a message
                self.assertEqual(boxes(), box)
                self.session.xdotool("windowactivate", "--sync", str(box[0]))
                self.session.xdotool("key", "Return")
                wait_for(lambda: box[0] not in boxes(), 5, "the message to close")
        ornament_window = wait_for(
            lambda: [w for w in self.session.visible_windows_of(process.pid)
                     if self.session.window_geometry(w)[2:] == (430, 297)],
            5, "the ornament")
        time.sleep(1)
        self.assertEqual(boxes(), [], "the presents succeed")
        self.assertEqual(len(ornament_window), 1)
        self.assertIsNone(process.poll())


    def test_an_ending_signal_closes_the_creation_message(self):
        # The message of the window's making opens before the event loop runs.
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name):
                process = self.session.start_process(FROSTLUME, name="frostlume")
                self.addCleanup(end_process, process)
                wait_for(lambda: self.session.visible_windows_of(process.pid), 10,
                         "the failure message of the creation build")
                process.send_signal(number)
                try:
                    # Not a measure of speed: an ending signal that is not heard never ends it.
                    self.assertEqual(process.wait(10), 0)
                except subprocess.TimeoutExpired:
                    self.fail("the program did not end within 10 s")

    def test_a_message_no_one_can_see_is_said_on_stderr_and_ends_the_program(self):
        for platform in ("offscreen", "minimal"):
            with self.subTest(platform=platform):
                result = subprocess.run([FROSTLUME, "-platform", platform], env=self.session.env,
                                        capture_output=True, text=True, timeout=20)
                self.assertEqual(result.returncode, 1)
                self.assertIn("frostlume: The display offers no window visual with an alpha "
                              "channel\n", result.stderr)


class WindowManagerTests(OrnamentTestCase):
    def test_first_start_sits_bottom_right_above_others_without_task_bar_entry(self):
        ornament = self.start_ornament()
        self.assertEqual(ornament.geometry(), (1280 - 430 - 5, 800 - 297, 430, 297))
        self.assertLessEqual({"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_SKIP_PAGER"},
                             self.session.net_wm_state(ornament.window))
        window_type = self.session.run("xprop", "-id", str(ornament.window),
                                       "_NET_WM_WINDOW_TYPE")
        self.assertIn("_NET_WM_WINDOW_TYPE_UTILITY", window_type)

    def test_always_on_top_toggles_in_place(self):
        ornament = self.start_ornament()
        geometry = ornament.geometry()
        for above in (False, True):
            with self.subTest(above=above):
                choose(ornament, MENU_KEYS["Always OnTop"])
                wait_for(lambda: ("_NET_WM_STATE_ABOVE" in
                                  self.session.net_wm_state(ornament.window)) == above, 5,
                         "the stacking band to change")
                self.assertLessEqual({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"},
                                     self.session.net_wm_state(ornament.window))
                self.assertEqual(ornament.geometry(), geometry)

    def test_a_press_of_any_button_drags_the_window(self):
        ornament = self.start_ornament()
        for button, by in ((1, (-300, -200)), (2, (120, 90)), (3, (100, 60))):
            with self.subTest(button=button):
                start = ornament.position()
                self.session.drag(ornament.at(200, 150), by, button)
                target = (start[0] + by[0], start[1] + by[1])
                wait_for(lambda: ornament.position() == target, 5, f"the window at {target}")
                if button == 3:
                    # The right button opens the menu once the move is over.
                    wait_for(ornament.menu_windows, MENU_SHOWN, "the menu after a right-button drag")
                    ornament.keys("Escape")
                    wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")

    def test_presses_fall_through_fully_transparent_pixels(self):
        ornament = self.start_ornament()
        alpha = frame_alpha()
        # The margin's corner is transparent; the shadow at (14, 148) is not.
        self.assertEqual(alpha[3, 3], 0)
        self.assertGreater(alpha[148, 14], 0)
        frame = self.session.frame_of(ornament.window)
        for offset, moves in (((3, 3), False), ((14, 148), True)):
            with self.subTest(offset=offset):
                start = ornament.position()
                point = ornament.at(*offset)
                self.session.xdotool("mousemove", *map(str, point))
                under = self.session.xdotool("getmouselocation", "--shell")
                self.assertEqual(f"WINDOW={frame}" in under.split(), moves, under)
                self.session.drag(point, (-60, -40), 1)
                if moves:
                    target = (start[0] - 60, start[1] - 40)
                    wait_for(lambda: ornament.position() == target, 5, f"the window at {target}")
                else:
                    time.sleep(0.5)
                    self.assertEqual(ornament.position(), start)

    def test_a_click_in_the_transparent_margin_focuses_the_window_beneath(self):
        check_margin_click_focuses_window_beneath(self)

    def cover(self, ornament, offset):
        """A normal window whose frame covers the ornament at offset."""
        x, y = ornament.at(*offset)
        cover = self.session.start_process("xmessage", "-geometry", f"120x60+{x - 40}+{y - 20}",
                                           "cover", name="xmessage")
        self.addCleanup(end_process, cover)
        found = wait_for(lambda: self.session.run("xdotool", "search", "--onlyvisible",
                                                  "--classname", "xmessage",
                                                  check=False).split(), 5, "the cover window")
        frame = self.session.frame_of(int(found[0]))
        fx, fy, fw, fh = self.session.window_geometry(frame)
        self.assertTrue(fx <= x < fx + fw and fy <= y < fy + fh, "the cover is where it belongs")
        time.sleep(0.3)  # let the compositor show it
        return cover, (fx, fy, fw, fh)

    def scene_outside(self, ornament, shot, rect):
        """The scene's pixels on the screen with rect (screen coordinates) and its rim left out."""
        x, y = ornament.at(SCENE[0], SCENE[1])
        scene = shot[y:y + SCENE[3], x:x + SCENE[2]].copy()
        fx, fy, fw, fh = rect
        top, left = max(fy - y - 4, 0), max(fx - x - 4, 0)
        scene[top:max(fy + fh - y + 4, 0), left:max(fx + fw - x + 4, 0)] = 0
        return scene

    def test_a_window_over_the_probe_point_freezes_the_scene(self):
        ornament = self.start_ornament()
        choose(ornament, MENU_KEYS["Always OnTop"])  # lets other windows come above it
        for offset, frozen in ((PROBE, True), ((300, 180), False)):
            with self.subTest(offset=offset):
                cover, rect = self.cover(ornament, offset)
                try:
                    first = self.scene_outside(ornament, self.session.screenshot(), rect)
                    if frozen:
                        time.sleep(1.5)
                        later = self.scene_outside(ornament, self.session.screenshot(), rect)
                        self.assertEqual(int((first != later).sum()), 0, "the scene stands still")
                    else:
                        wait_for(lambda: (self.scene_outside(ornament, self.session.screenshot(),
                                                             rect) != first).any(),
                                 5, "the scene to move on beside the cover")
                finally:
                    end_process(cover)
                # Uncovered, it goes on at once.
                gone = self.session.screenshot()
                wait_for(lambda: ornament.scene_differs_from(gone), 5, "the scene to go on")


class ProbeTests(OrnamentTestCase):
    """The probe follows a window that comes over the probe point and goes, by moving,
    restacking and unmapping, with the event-driven view (the default) and with the round-trip
    walk."""

    def scene_beside(self, ornament, rect):
        return WindowManagerTests.scene_outside(self, ornament, self.session.screenshot(), rect)

    def assert_scene(self, ornament, rect, frozen, step):
        first = self.scene_beside(ornament, rect)
        if frozen:
            for _ in range(12):
                time.sleep(0.1)
                self.assertEqual(int((self.scene_beside(ornament, rect) != first).sum()), 0,
                                 f"{step}: the scene stands still")
        else:
            wait_for(lambda: (self.scene_beside(ornament, rect) != first).any(), 5,
                     f"{step}: the scene to move on")

    def start_with_probe(self, probe):
        # Each start is a first start: the last run's settings (its stacking band) are gone.
        shutil.rmtree(os.path.join(self.session.env["XDG_CONFIG_HOME"], "Frostlume"),
                      ignore_errors=True)
        saved = dict(self.session.env)
        if probe == "query":
            self.session.env["FROSTLUME_PROBE"] = "query"
        try:
            return self.start_ornament()
        finally:
            self.session.env.clear()
            self.session.env.update(saved)

    def test_moves_restacks_and_unmaps_over_the_probe_point_are_followed(self):
        for probe in ("view", "query"):
            with self.subTest(probe=probe):
                ornament = self.start_with_probe(probe)
                windows = TestWindows(self.session)
                self.addCleanup(windows.stop)
                try:
                    self.follow_the_cover(ornament, windows, probe)
                finally:  # the next probe starts on a clear desktop
                    windows.stop()
                    ornament.stop()

    def follow_the_cover(self, ornament, windows, probe):
        choose(ornament, MENU_KEYS["Always OnTop"])  # lets other windows come above it
        px, py = ornament.at(*PROBE)
        over = (px - 60, py - 30)
        beside = ornament.at(300, 170)
        cover = windows.create("cover", *over, 120, 60)

        def placed(covering):
            # The window manager maps and moves a managed window when it gets to it, which on a
            # busy machine may be well after the request.
            info = self.session.run("xwininfo", "-id", str(cover), check=False)
            if "IsViewable" not in info:
                return False
            x, y, width, height = self.session.window_geometry(cover)
            return (x <= px < x + width and y <= py < y + height) == covering

        # A managed window: the window manager frames it and may place it elsewhere;
        # each step moves it where it wants it. Covered or not, the scene beside the
        # cover's place (with room for its frame) is watched.
        for step, commands, where, frozen in (
                ("mapped over the point", [("map",), ("move", *over)], over, True),
                ("moved away", [("move", *beside)], beside, False),
                ("moved back onto it", [("move", *over)], over, True),
                ("lowered below the ornament", [("lower",)], over, False),
                ("raised above it", [("raise",)], over, True),
                ("unmapped", [("unmap",)], over, False),
                ("mapped again", [("map",), ("move", *over), ("raise",)], over, True),
                ("destroyed", [("destroy",)], over, False)):
            for command, *arguments in commands:
                windows.command(command, "cover", *arguments)
            if "move" in (command for command, *_ in commands):
                wait_for(lambda: placed(frozen), 10, f"{probe}: {step}: the cover in its place")
            time.sleep(0.3)  # the window manager and the compositor catch up
            x, y = where
            rect = (x - 10, y - 40, 120 + 20, 60 + 50)
            self.assert_scene(ornament, rect, frozen, f"{probe}: {step}")


def window_content(session, ornament):
    """The ornament's own pixels, as the compositor has them from it, whatever covers the
    screen."""
    png = subprocess.run(["/usr/bin/import", "-window", str(ornament.window), "png:-"],
                         env=session.env, capture_output=True, timeout=20, check=True).stdout
    return np.asarray(Image.open(io.BytesIO(png)).convert("RGB"))


class ScreenSaverTests(OrnamentTestCase):
    def window_content(self, ornament):
        return window_content(self.session, ornament)

    def test_the_screen_saver_stops_the_scene_and_its_end_brings_it_back(self):
        ornament = self.start_ornament()
        self.session.run("xset", "s", "activate")
        time.sleep(0.5)  # past the wake that follows the saver's start
        shown = self.window_content(ornament)
        for _ in range(6):
            time.sleep(0.2)
            self.assertTrue((self.window_content(ornament) == shown).all(),
                            "nothing is drawn while the screen saver shows")
        self.session.run("xset", "s", "reset")
        wait_for(lambda: (self.window_content(ornament) != shown).any(), 2,
                 "the scene to move on once the screen saver has gone")


class UnseenTests(OrnamentTestCase):
    """While nobody can see the scene the ornament draws nothing, and once it is seen again it
    shows the tick its clock has reached, the ticks between advanced unseen."""

    TICK_S = 0.04  # Slow

    def tick_shown(self, ornament, frames):
        """The tick on the screen, and the times just before and just after it was read: the
        matching that follows takes long on a busy machine."""
        x, y, w, h = SCENE
        asked = time.monotonic()
        content = window_content(self.session, ornament)
        read = time.monotonic()
        scene = content[y:y + h, x:x + w].astype(np.int32)
        errors = [np.abs(scene - frame).max() for frame in frames]
        best = int(np.argmin(errors))
        self.assertLessEqual(errors[best], TOLERANCE, f"no frame of the first {len(frames)} ticks")
        return best, asked, read

    def test_seen_again_it_draws_within_a_second_the_tick_it_has_reached(self):
        # Without snow and badge a frame depends on its tick alone: --render tells which.
        frames = rendered_scenes(250, "--no-snow", "--no-countdown")
        cover = TestWindows(self.session)
        self.addCleanup(cover.stop)
        cover.create("cover", 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, override=True)
        for way, hide, show in (
                ("a window over the whole screen", lambda: cover.command("map", "cover"),
                 lambda: cover.command("unmap", "cover")),
                ("the screen saver", lambda: self.session.run("xset", "s", "activate"),
                 lambda: self.session.run("xset", "s", "reset"))):
            with self.subTest(way):
                self.setUp()
                write_settings(self.session, isSnowOn=0, CountdownShow=0, iSpeed=0)
                ornament = self.start_ornament()
                try:
                    time.sleep(0.5)
                    before = self.tick_shown(ornament, frames)
                    hide()
                    time.sleep(0.3)  # past the tick that finds it unseen
                    hidden = window_content(self.session, ornament)
                    time.sleep(2)
                    self.assertTrue((window_content(self.session, ornament) == hidden).all(),
                                    "nothing is drawn while unseen")
                    show()
                    wait_for(lambda: (window_content(self.session, ornament) != hidden).any(),
                             1, "the scene to move on within a second")
                    # Frozen for the 2.3 s unseen, it would be 57 ticks behind its clock.
                    check_caught_up(self, before, self.tick_shown(ornament, frames), self.TICK_S)
                finally:
                    ornament.stop()


    def test_a_full_screen_window_in_front_has_the_screen_and_then_the_tick_reached_shows(self):
        frames = rendered_scenes(250, "--no-snow", "--no-countdown")
        x, y, w, h = SCENE
        write_settings(self.session, isSnowOn=0, CountdownShow=0, iSpeed=0)
        ornament = self.start_ornament()
        self.assertIn("_NET_WM_STATE_ABOVE", self.session.net_wm_state(ornament.window))
        time.sleep(0.5)
        before = self.tick_shown(ornament, frames)
        # A program goes full-screen and takes the focus: the ornament steps beneath it and draws
        # nothing meanwhile.
        windows = TestWindows(self.session)
        self.addCleanup(windows.stop)
        windows.create("full", 0, 0, 300, 200, kind="fullscreen")
        windows.command("map", "full")
        wait_for(lambda: "_NET_WM_STATE_ABOVE" not in self.session.net_wm_state(ornament.window),
                 5, "the ornament to leave the band above the others")
        sx, sy = ornament.at(x, y)
        white = np.array([255, 255, 255])
        wait_for(lambda: (self.session.screenshot()[sy:sy + h, sx:sx + w] == white).all(), 5,
                 "the full-screen window over the whole scene")
        time.sleep(0.3)
        hidden = window_content(self.session, ornament)
        time.sleep(1.5)
        self.assertTrue((window_content(self.session, ornament) == hidden).all(),
                        "nothing drawn beside a full-screen program")
        # It ends: the ornament is back in its band and shows the tick its clock reached.
        windows.command("unmap", "full")
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.session.net_wm_state(ornament.window), 5,
                 "the ornament back in the band above the others")
        wait_for(lambda: (window_content(self.session, ornament) != hidden).any(), 1,
                 "the scene to move on within a second")
        check_caught_up(self, before, self.tick_shown(ornament, frames), self.TICK_S)


class SkyClockTests(OrnamentTestCase):
    """With "Follow the real sun" the scene stands where the sun stands at the zone's place."""

    # Zones at most four hours apart, so that one of them is always in the small hours.
    ZONES = ("Pacific/Honolulu", "America/Anchorage", "America/Los_Angeles", "America/New_York",
             "America/Sao_Paulo", "Europe/Berlin", "Europe/Moscow", "Asia/Kolkata",
             "Asia/Shanghai", "Asia/Tokyo", "Australia/Sydney", "Pacific/Auckland")

    def test_started_in_the_small_hours_it_shows_the_night_the_clock_gives(self):
        now = datetime.datetime.now(datetime.timezone.utc)
        zone = next(z for z in self.ZONES if 0 <= now.astimezone(ZoneInfo(z)).hour < 4)
        write_settings(self.session, SkyClock=1, isSnowOn=0, CountdownShow=0)
        ornament = self.start_ornament(environment={"TZ": zone})
        time.sleep(0.5)
        x, y, w, h = SCENE
        shown = window_content(self.session, ornament)[y:y + h, x:x + w].astype(np.int32)

        def rendered(at):
            png = subprocess.run(
                [FROSTLUME, "--render", "0", "--output", "-", "--no-snow", "--no-countdown",
                 "--sky-clock", "--now", at.astimezone(ZoneInfo(zone)).strftime("%Y-%m-%dT%H:%M:%S")],
                env={**os.environ, "TZ": zone}, capture_output=True, check=True,
                timeout=30).stdout
            frame = np.asarray(Image.open(io.BytesIO(png)).convert("RGB")).astype(np.int32)
            return frame[y:y + h, x:x + w]

        # At night the clock's tick moves on every half minute or so: the frame shown is the one
        # rendered for a moment from shortly before the start to the shot, which a busy machine
        # may take long to reach (every 4 s between them: a night's tick is longer).
        later = datetime.datetime.now(datetime.timezone.utc)
        moments = [now + datetime.timedelta(seconds=s)
                   for s in range(0, int((later - now).total_seconds()), 4)]
        # A render's moment is a whole second, and the program's clock has its milliseconds: the
        # shot's own moment may lie in a later tick than its second's start, never than the
        # next second's.
        moments += [later, later + datetime.timedelta(seconds=1),
                    now - datetime.timedelta(seconds=20)]
        errors = [int(np.abs(shown - rendered(at)).max()) for at in moments]
        self.assertLessEqual(
            min(errors), TOLERANCE,
            f"{zone} at {now.astimezone(ZoneInfo(zone)):%Y-%m-%d %H:%M:%S}: not the clock's night "
            f"frame (errors {errors} from the start to the second after the shot, {later - now} "
            f"later, and 20 s before the start)")
        # And it is night: the same place at noon is far brighter.
        noon = now.astimezone(ZoneInfo(zone)).replace(hour=12, minute=0)
        self.assertLess(shown.mean(), rendered(noon).mean() / 1.5)


class DesktopServiceTestCase(OrnamentTestCase):
    """The desktop's services on a D-Bus bus of the session's own (bus: "session" or "system"),
    here ones of the test's own, for what the real ones (test_wayland_desktops' lock screens)
    cannot be made to do: be there before the ornament, come after it, go, and answer with
    another type than the interface's."""

    bus = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            socket = os.path.join(cls.session.env["XDG_RUNTIME_DIR"], f"{cls.bus}-bus")
            # The session bus's rules for both: the system's would keep our service off.
            bus = cls.session.start_line_process(
                "dbus-daemon", f"--config-file={PLAIN_BUS_CONFIG}", "--nofork",
                "--print-address", f"--address=unix:path={socket}", name=f"{cls.bus}-bus")
            if not bus.stdout.readline().strip():  # printed once it listens
                raise AssertionError(f"the {cls.bus} bus did not start")
            cls.session.env[f"DBUS_{cls.bus.upper()}_BUS_ADDRESS"] = f"unix:path={socket}"
        except BaseException:
            cls.session.close()
            raise

    def service(self, script, *arguments):
        """The service, with its name on the bus."""
        service = self.session.start_line_process("/usr/bin/python3", script, *arguments,
                                                  name=os.path.basename(script))
        self.addCleanup(end_process, service)
        self.tell(service, "own")
        return service

    def tell(self, service, *words):
        service.stdin.write(" ".join(words) + "\n")
        self.assertEqual(service.stdout.readline().strip(), "ok", words)

    def assert_still(self, ornament, why):
        time.sleep(0.5)  # past the wake that follows the service's word
        shown = window_content(self.session, ornament)
        for _ in range(5):
            time.sleep(0.2)
            self.assertTrue((window_content(self.session, ornament) == shown).all(), why)

    def assert_moving(self, ornament, why):
        shown = window_content(self.session, ornament)
        wait_for(lambda: (window_content(self.session, ornament) != shown).any(), 2, why)


class ScreenSaverServiceTests(DesktopServiceTestCase):
    """A screen saver's service on the session bus (org.freedesktop.ScreenSaver)."""

    bus = "session"

    def service(self, answer_type="b", answer="false"):
        """Answering GetActive with answer."""
        return super().service(SCREEN_SAVER_SERVICE, answer_type, answer)

    def test_a_service_active_before_the_start_darkens_the_screen_from_the_start(self):
        service = self.service(answer="true")
        ornament = self.start_ornament()
        self.assert_still(ornament, "the service, asked at the start, said it is active")
        self.tell(service, "signal", "b", "false")
        self.assert_moving(ornament, "the scene to move on once the service says it is not")

    def test_a_service_that_comes_later_goes_or_is_replaced_is_followed(self):
        ornament = self.start_ornament()
        self.assert_moving(ornament, "the scene to move on without a service")
        first = self.service()
        self.tell(first, "signal", "b", "true")
        self.assert_still(ornament, "the service that came later said it is active")
        end_process(first)
        self.assert_moving(ornament, "the scene to move on once the service has gone")
        self.service(answer="true")  # says so only when asked
        self.assert_still(ornament, "the service that replaced it, asked, said it is active")

    def test_answers_and_signals_of_another_type_are_ignored(self):
        service = self.service(answer_type="s", answer="true")
        ornament = self.start_ornament()
        self.assert_moving(ornament, "the scene to move on: a string is no answer to GetActive")
        self.tell(service, "signal", "s", "true")
        self.assert_moving(ornament, "the scene to move on after a signal with a string")
        self.tell(service, "signal", "b", "true")
        self.assert_still(ornament, "the signal with a boolean counts")
        self.tell(service, "signal", "s", "false")
        self.assert_still(ornament, "a signal with a string does not undo it")
        self.tell(service, "signal", "b", "false")
        self.assert_moving(ornament, "the scene to move on once the service says it is not")


class LoginManagerTests(DesktopServiceTestCase):
    """The login manager's lock of the session (logind's LockedHint) on the system bus."""

    bus = "system"

    def service(self, locked="false"):
        return super().service(LOGIN_MANAGER_SERVICE, locked)

    def test_a_session_locked_before_the_start_darkens_the_screen_from_the_start(self):
        service = self.service("true")
        ornament = self.start_ornament()
        self.assert_still(ornament, "the login manager, asked at the start, said it is locked")
        self.tell(service, "changed", "false")
        self.assert_moving(ornament, "the scene to move on once the session is unlocked")

    def test_each_word_of_the_login_manager_is_followed(self):
        ornament = self.start_ornament()
        self.assert_moving(ornament, "the scene to move on without a login manager")
        service = self.service()
        for command, locked, why in (
                (("changed", "true"), True, "the property's new value: locked"),
                (("changed-string", "false"), True, "a string is no value of LockedHint"),
                (("invalidated", "false"), False, "invalidated, read again: unlocked"),
                (("invalidated", "true"), True, "invalidated, read again: locked")):
            self.tell(service, *command)
            if locked:
                self.assert_still(ornament, why)
            else:
                self.assert_moving(ornament, why)
        end_process(service)
        self.assert_moving(ornament, "the scene to move on once the login manager has gone")


class StackingViewTests(OrnamentTestCase):
    """The event-driven stacking view against the server's own answers, over a sequence of window
    operations of managed and unmanaged windows, with the window manager reframing them."""

    def test_the_view_matches_the_server_after_each_operation(self):
        ornament = self.start_ornament()  # a real desktop: the ornament among the windows
        check = self.session.start_line_process(STACKING_CHECK, name="stacking-check")
        self.addCleanup(end_process, check)
        self.assertEqual(check.stdout.readline().strip(), "ready")
        windows = TestWindows(self.session)
        self.addCleanup(windows.stop)

        def matches():
            check.stdin.write("check\n")
            lines = [check.stdout.readline().strip()]
            while lines[-1] not in ("ok", "end", ""):
                lines.append(check.stdout.readline().strip())
            return lines == ["ok"], lines

        x, y = ornament.at(*PROBE)
        steps = (
            ("create and map a managed window", [("create", "a", 100, 100, 300, 200),
                                                 ("map", "a")]),
            ("create and map an unmanaged window", [("create", "b", 150, 150, 200, 100,
                                                     "override"), ("map", "b")]),
            ("move the managed window", [("move", "a", x - 50, y - 50)]),
            ("move the unmanaged window", [("move", "b", x - 20, y - 10)]),
            ("lower the unmanaged window", [("lower", "b")]),
            ("raise the unmanaged window", [("raise", "b")]),
            ("lower the managed window", [("lower", "a")]),
            ("raise the managed window", [("raise", "a")]),
            ("shape the unmanaged window", [("shape", "b", "bounding", 10, 10, 50, 40)]),
            ("give it an input shape", [("shape", "b", "input", 20, 20, 20, 10)]),
            ("shape the managed window", [("shape", "a", "bounding", 0, 0, 150, 100)]),
            ("unmap both", [("unmap", "a"), ("unmap", "b")]),
            ("map both again", [("map", "b"), ("map", "a")]),
            ("destroy the managed window", [("destroy", "a")]),
            ("destroy the unmanaged window", [("destroy", "b")]),
        )
        for step, commands in steps:
            with self.subTest(step):
                for command in commands:
                    if command[0] == "create":
                        windows.create(*command[1:6], override=len(command) > 6)
                    else:
                        windows.command(*command)
                # The window manager answers some of these on its own time.
                result = None

                def settled():
                    nonlocal result
                    ok, result = matches()
                    return ok
                try:
                    wait_for(settled, 5, step, interval=0.2)
                except AssertionError:
                    self.fail(f"{step}: " + "; ".join(result))


class MenuTests(OrnamentTestCase):
    def test_a_right_click_opens_the_menu_and_its_submenus(self):
        ornament = self.start_ornament()
        pointer = ornament.at(200, 120)
        menus = ornament.open_menu()
        self.assertEqual(len(menus), 1)
        x, y, width, height = self.session.window_geometry(menus[0])
        self.assertEqual((x, y), pointer)
        # Five items and two separators, the widest "More Christmas stuff..." in bold.
        self.assertGreater(width, 120)
        self.assertGreater(height, 5 * 18)
        # Options opens its submenu, Transparent its ten levels.
        ornament.keys(*OPTIONS)
        wait_for(lambda: len(ornament.menu_windows()) == 2, 5, "the Options submenu")
        ornament.keys("Down", "Right")
        submenus = wait_for(lambda: len(ornament.menu_windows()) == 3 and ornament.menu_windows(),
                            5, "the Transparent submenu")
        levels = max(self.session.window_geometry(w)[3] for w in submenus)
        self.assertGreater(levels, 10 * 18, "ten transparency levels")
        ornament.keys("Escape", "Escape", "Escape")
        wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")

    def test_the_keyboard_opens_the_menu_when_the_window_has_focus(self):
        ornament = self.start_ornament()
        for keys in ("Menu", "shift+F10"):
            with self.subTest(keys=keys):
                self.session.xdotool("windowactivate", "--sync", str(ornament.window))
                ornament.keys(keys)
                wait_for(ornament.menu_windows, MENU_SHOWN, f"the menu after {keys}")
                ornament.keys("Escape")
                wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")

    def test_without_a_home_page_or_a_browser_the_first_item_shows_the_about_window(self):
        log = os.path.join(self.session.root, "unhanded.log")
        self.stand_in("xdg-open", f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{log}"\n')
        # The desktop has no program for web pages: xdg-open would open the page in an editor.
        self.stand_in("xdg-mime", "#!/bin/sh\nexit 0\n")
        ornament = self.start_ornament()
        about = open_about(ornament)
        self.assertFalse(os.path.exists(log), "nothing was handed to xdg-open")
        # It shows the program's own icon, not a generic "i".
        wait_for(lambda: shows_icon(window_shot(self.session, about)), 10,
                 "the program's icon in the About window")
        self.session.xdotool("windowactivate", "--sync", str(about))
        ornament.keys("Return")
        wait_for(lambda: not ornament.menu_windows(), 10, "the About window to close")
        self.assertIsNone(ornament.process.poll(), "the ornament goes on")

    @unittest.skipUnless(WEB_ADDRESS, "built without a home page")
    def test_a_home_page_opens_in_the_browser_and_a_failing_opener_shows_the_about_window(self):
        # What a bare X session's URL opener would do, written down instead.
        log = os.path.join(self.session.root, "browser.log")
        environment = os.path.join(self.session.root, "browser.env")
        self.stand_in("xdg-open",
                      f'#!/bin/sh\nenv > "{environment}"\nprintf "%s\\n" "$@" >> "{log}"\n')
        self.stand_in("xdg-mime", "#!/bin/sh\necho browser.desktop\n")
        ornament = self.start_ornament()
        choose(ornament, MENU_KEYS["More Christmas stuff..."])
        wait_for(lambda: os.path.exists(log), 5, "the browser to be started")
        with open(log) as opened:
            self.assertEqual(opened.read().split(), [WEB_ADDRESS])
        # The browser runs in the user's environment, not in what was chosen for the ornament.
        with open(environment) as env:
            names = {line.split("=", 1)[0] for line in env}
        self.assertIn("DISPLAY", names)
        self.assertNotIn("QT_ENABLE_HIGHDPI_SCALING", names)
        # An opener that finds nothing to open with (xdg-open's code 3): the About window.
        self.stand_in("xdg-open", "#!/bin/sh\nexit 3\n")
        open_about(ornament)

    def test_exit_ends_the_program_with_code_0(self):
        ornament = self.start_ornament()
        choose(ornament, MENU_KEYS["Exit"])
        self.assertEqual(ornament.process.wait(10), 0)


class KeyboardTests(OrnamentTestCase):
    """What a user without a mouse reaches: a second start gives the running ornament the focus,
    and with it the keys move it and give the focus back."""

    def active_window(self):
        return self.session.run("xdotool", "getactivewindow", check=False).strip()

    def other_program(self):
        """A window of another program, active."""
        other = self.session.start_process("xmessage", "-title", "other-program", "-geometry",
                                           "200x80+900+600", "other", name="xmessage")
        self.addCleanup(end_process, other)
        window = int(wait_for(lambda: self.session.run(
            "xdotool", "search", "--onlyvisible", "--name", "^other-program$",
            check=False).split(), 10, "the other program's window")[0])
        self.session.xdotool("windowactivate", "--sync", str(window))
        wait_for(lambda: self.active_window() == str(window), 10, "the other window's focus")
        return window

    def test_a_second_plain_start_brings_the_running_one_forward_and_add_makes_another(self):
        ornament = self.start_ornament()
        self.other_program()
        second = self.session.start_process(FROSTLUME, name="second")
        self.assertEqual(second.wait(10), 0)
        wait_for(lambda: self.active_window() == str(ornament.window), 10,
                 "the running ornament to take the focus")
        self.assertEqual(self.session.ornament_windows(), [ornament.window], "no second window")
        added = self.start_ornament("add")
        self.assertEqual(sorted(self.session.ornament_windows()),
                         sorted([ornament.window, added.window]))

    def test_with_the_focus_the_arrows_move_it_and_escape_gives_the_focus_back(self):
        ornament = self.start_ornament()
        other = self.other_program()
        self.session.xdotool("windowactivate", "--sync", str(ornament.window))
        wait_for(lambda: self.active_window() == str(ornament.window), 10, "the ornament's focus")
        x, y = ornament.geometry()[:2]
        for key, (dx, dy) in (("Left", (-1, 0)), ("Down", (0, 1)), ("shift+Right", (10, 0)),
                              ("shift+Up", (0, -10)), ("Up", (0, -1))):
            x, y = x + dx, y + dy
            ornament.keys(key)
            wait_for(lambda: ornament.geometry()[:2] == (x, y), 5, f"the move by {key}")
        ornament.keys("Escape")
        wait_for(lambda: self.active_window() == str(other), 10, "the focus back where it was")
        self.assertEqual(ornament.menu_windows(), [], "no menu opened")


class LanguageTests(OrnamentTestCase):
    """The user's locale chooses the language of the menu and of the About window: a catalogue's
    where the program carries one, English as written where it carries none. The menu is seen
    through its keys: a letter that chooses an entry in one language chooses nothing in
    another (German "Beenden" is B, English "Exit" is X); the About window through the title
    the window manager shows."""

    def window_title(self, window):
        return subprocess.run(["xdotool", "getwindowname", str(window)], env=self.session.env,
                              capture_output=True, check=True, timeout=20).stdout.decode().strip()

    def test_the_locale_chooses_the_language_of_the_menu_and_the_about_window(self):
        # The desktop has no program for web pages: the first item shows the About window.
        xdg_mime = os.path.join(self.session.bin, "xdg-mime")
        with open(xdg_mime, "w") as out:
            out.write("#!/bin/sh\nexit 0\n")
        os.chmod(xdg_mime, 0o755)
        self.addCleanup(os.remove, xdg_mime)
        # The locale, the keys that choose the first item and Exit, the About window's title.
        for locale, about_keys, exit_keys, title in (
                ({"LANGUAGE": "de", "LANG": "de_DE.UTF-8"}, ["m"], ["b"], "Über Frostlume"),
                ({"LANGUAGE": "sr", "LANG": "sr_RS.UTF-8"}, ["Cyrillic_je"], ["Cyrillic_i"],
                 "О програму Frostlume"),
                # LANG alone, as where no LANGUAGE is set.
                ({"LANG": "fr_FR.UTF-8"}, ["p"], ["q"], "À propos de Frostlume"),
                # Japanese, for which the program carries no catalogue.
                ({"LANGUAGE": "ja", "LANG": "ja_JP.UTF-8"}, ["m"], ["x"], "About Frostlume")):
            with self.subTest(**locale):
                shutil.rmtree(self.session.env["XDG_CONFIG_HOME"], ignore_errors=True)
                ornament = self.start_ornament(environment=locale)
                ornament.open_menu()
                ornament.keys(*about_keys)
                about = wait_for(lambda: self.dialogs(ornament), 10, "the About window")[0]
                self.assertEqual(self.window_title(about), title)
                self.session.xdotool("windowactivate", "--sync", str(about))
                ornament.keys("Return")
                wait_for(lambda: not ornament.menu_windows(), 10, "the About window to close")
                ornament.open_menu()
                ornament.keys(*exit_keys)
                self.assertEqual(ornament.process.wait(10), 0, "Exit chosen by its key")


class LifecycleTests(OrnamentTestCase):
    def test_a_close_from_the_window_manager_ends_the_program_with_code_0(self):
        ornament = self.start_ornament()
        self.session.xdotool("windowactivate", "--sync", str(ornament.window))
        # Under load the focus can lag behind the activation: the key goes to the window only
        # once it is the active one.
        wait_for(lambda: self.session.run("xdotool", "getactivewindow", check=False).strip()
                 == str(ornament.window), 10, "the ornament to be the active window")
        ornament.keys("alt+F4")  # openbox's Close
        self.assertEqual(ornament.process.wait(10), 0)

    @unittest.skipUnless(glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland*"),
                         "without Qt's Wayland plugin, Qt takes X11 by itself")
    def test_under_xwayland_it_runs_on_x(self):
        saved = dict(self.session.env)
        self.addCleanup(lambda: (self.session.env.clear(), self.session.env.update(saved)))
        self.session.env.update({"WAYLAND_DISPLAY": "wayland-frostlume-test",
                                 "XDG_SESSION_TYPE": "wayland"})
        ornament = self.start_ornament()
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.session.net_wm_state(ornament.window))

    def test_without_a_display_it_says_so_and_exits_1(self):
        unused = next(n for n in range(4000, 5000)
                      if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                      and not os.path.exists(f"/tmp/.X{n}-lock"))
        base = {k: v for k, v in self.session.env.items() if k != "DISPLAY"}
        screen = f"{self.session.display}.1"  # Xvfb has one screen, 0
        for case, display, options, says in (
                ("no DISPLAY", None, [], "DISPLAY is not set"),
                ("no server", f":{unused}", [], f":{unused}"),
                ("no such screen", screen, [], "the X server has no screen 1"),
                ("no such screen named", None, ["-display", screen],
                 "the X server has no screen 1")):
            with self.subTest(case):
                env = dict(base) if display is None else dict(base, DISPLAY=display)
                result = subprocess.run([FROSTLUME, *options], env=env, capture_output=True,
                                        text=True, timeout=20)
                self.assertEqual(result.returncode, 1)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith("frostlume: cannot open display"), lines[0])
                self.assertIn(says, lines[0])

    def test_a_session_wide_platform_never_keeps_it_off_a_reachable_x_display(self):
        for value in ("wayland;xcb", "wayland", "eglfs", "offscreen", "minimal"):
            with self.subTest(QT_QPA_PLATFORM=value):
                ornament = self.start_ornament(environment={"QT_QPA_PLATFORM": value})
                self.assertEqual(ornament.geometry()[2:], (430, 297))
                ornament.stop()
                self.assertEqual(ornament.process.returncode, 0)

    def test_a_platform_qt_lacks_is_named_and_it_exits_1(self):
        # Qt itself would end with an abort and a list of plugins; the ornament looks first.
        for option in (["-platform", "nosuch"], ["-platform", "nosuch:option=1"]):
            with self.subTest(option=option):
                result = subprocess.run([FROSTLUME, *option], env=self.session.env,
                                        capture_output=True, text=True, timeout=20)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr,
                                 "frostlume: cannot start: Qt has no platform plugin 'nosuch'\n")


if __name__ == "__main__":
    unittest.main()
