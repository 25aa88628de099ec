"""Settings and placement on a real desktop: what the first start looks like, what a close keeps
in the settings file and the autostart entry, and what happens when that file or its folder is
damaged. Each class runs on an X session of its own (desktop_session.py).
"""

import itertools
import os
import shutil
import signal
import stat
import subprocess
import time
import unittest

from desktop_session import FROSTLUME, Ornament, end_process, wait_for
from ornament_case import (FIRST_PLACE, MENU_KEYS, OrnamentTestCase, choose, exec_argv, read_values,
                           transparency_keys)
from program_icon import shows_icon, window_shot

class SettingsTestCase(OrnamentTestCase):
    def setUp(self):
        super().setUp()  # no settings, no autostart entry: a first start
        self.config = self.session.env["XDG_CONFIG_HOME"]
        self.settings_file = os.path.join(self.config, "Frostlume", "Frostlume.ini")
        self.autostart_file = os.path.join(self.config, "autostart", "frostlume.desktop")

    def drag(self, ornament, by):
        return self.drag_by(ornament, by)

    def store(self, values):
        """A settings file holding values, as an earlier run would have left it."""
        os.makedirs(os.path.dirname(self.settings_file), exist_ok=True)
        with open(self.settings_file, "w") as out:
            out.write("[General]\n")
            out.writelines(f"{name}={value}\n" for name, value in values.items())

    def message_box(self, process):
        """The message box the ornament shows, as a window id."""

        def find():
            found = self.session.message_boxes(process.pid)
            return found[0] if found else None

        return wait_for(find, 10, "the ornament's message box")

    def dismiss(self, box):
        self.session.xdotool("windowactivate", "--sync", str(box))
        self.session.xdotool("key", "Return")


class FirstStartTests(SettingsTestCase):
    def test_an_empty_store_gives_the_defaults_and_exit_keeps_them(self):
        ornament = self.start_ornament()
        self.assertEqual(ornament.position(), FIRST_PLACE)
        self.assertIn("_NET_WM_STATE_ABOVE", self.session.net_wm_state(ornament.window))
        opacity = self.session.run("xprop", "-id", str(ornament.window),
                                   "_NET_WM_WINDOW_OPACITY", check=False)
        # Opaque: no opacity property, or the full 0xffffffff.
        self.assertTrue("= " not in opacity or opacity.strip().endswith("= 4294967295"), opacity)

        choose(ornament, MENU_KEYS["Exit"])
        self.assertEqual(ornament.process.wait(10), 0)
        self.assertEqual(read_values(self.settings_file), {
            "OnTop": "1", "CountdownShow": "1", "TrVal": "0", "Top": str(FIRST_PLACE[1]),
            "Left": str(FIRST_PLACE[0]), "iCountdown": "0", "iSpeed": "1", "isSnowOn": "1"})

        # The first close registers the autostart entry, and the entry starts this program.
        argv = exec_argv(self.autostart_file)
        self.assertEqual(argv, [os.path.realpath(FROSTLUME)])
        started = self.session.start_process(*argv, name="autostarted")
        self.addCleanup(end_process, started)
        wait_for(lambda: self.session.visible_windows_of(started.pid), 15,
                 "the autostarted ornament's window")


class PlacementTests(SettingsTestCase):
    def test_a_restart_restores_a_dragged_position(self):
        ornament = self.start_ornament()
        target = self.drag(ornament, (-400, -300))
        choose(ornament, MENU_KEYS["Exit"])
        self.assertEqual(ornament.process.wait(10), 0)
        again = self.start_ornament()
        self.assertEqual(again.position(), target)

    def test_a_termination_signal_after_a_drag_saves_the_new_position(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name):
                shutil.rmtree(self.config, ignore_errors=True)
                ornament = self.start_ornament()
                target = self.drag(ornament, (-250, -150))
                ornament.process.send_signal(number)
                self.assertEqual(ornament.process.wait(10), 0)
                values = read_values(self.settings_file)
                self.assertEqual((int(values["Left"]), int(values["Top"])), target)

    def test_add_places_at_random_inside_the_work_area(self):
        ornament = self.start_ornament()
        self.drag(ornament, (-500, -400))
        choose(ornament, MENU_KEYS["Exit"])
        ornament.process.wait(10)
        places = set()
        for _ in range(3):
            added = self.start_ornament("add")
            x, y = added.position()
            self.assertTrue(0 <= x < 1280 - 430 - 5 and 0 <= y < 800 - 297, (x, y))
            places.add((x, y))
            added.stop()
        self.assertGreater(len(places), 1, "the clock seeds a new place every time")


    def test_several_ornaments_closing_at_once_leave_a_whole_file(self):
        # The added ones keep their random places to themselves: the stored one stays.
        self.store({"Left": 300, "Top": 200})
        ornaments = [self.start_ornament("add") for _ in range(4)]
        for ornament in ornaments:
            ornament.process.send_signal(signal.SIGTERM)
        for ornament in ornaments:
            self.assertEqual(ornament.process.wait(10), 0)
        values = read_values(self.settings_file)
        self.assertEqual(set(values), {"OnTop", "CountdownShow", "TrVal", "Top", "Left",
                                       "iCountdown", "iSpeed", "isSnowOn"})
        self.assertEqual((values["Left"], values["Top"]), ("300", "200"))
        leftovers = [name for name in os.listdir(os.path.dirname(self.settings_file))
                     if name != "Frostlume.ini"]
        self.assertEqual(leftovers, [], "no temporary or lock files left behind")


# Monitors as (width, height, x, y), the first one primary: a laptop with a smaller monitor on
# its right, with an empty corner below that one.
TWO_MONITORS = [(1280, 800, 0, 0), (800, 600, 1280, 0)]


class MonitorPlacementTests(SettingsTestCase):
    monitors = TWO_MONITORS

    def test_a_stored_position_is_kept_only_where_the_scene_can_be_seen(self):
        for monitors, stored, expected, why in (
                (TWO_MONITORS, (1700, 650), (1280 + 800 - 435, 600 - 297),
                 "in the empty corner: the first place of the nearest monitor"),
                (TWO_MONITORS, (1400, 100), (1400, 100), "on the second monitor: kept"),
                (TWO_MONITORS, (1000, 300), (1000, 300), "across both, most on one: kept"),
                (TWO_MONITORS, (-500, 5000), (1280 - 435, 800 - 297),
                 "far off: the first place of the primary monitor"),
                ([(800, 600, 0, 0)], (700, 100), (700, 100), "one screen: what the rule keeps"),
                ([(800, 600, 0, 0)], (-500, 100), (800 - 435, 600 - 297),
                 "one screen: column 550 would leave the scene half off"),
                ([(1280, 800, 0, 0)], (-500, 5000), (550, 350),
                 "one screen: the corrected place shows the whole scene"),
                ([(640, 480, 0, 0)], (3000, -3000), (640 - 435, 480 - 297),
                 "a small screen: the first place")):
            with self.subTest(why, monitors=monitors, stored=stored):
                if self.session.monitors != monitors:
                    self.session.set_monitors(monitors)
                self.store({"Left": stored[0], "Top": stored[1]})
                ornament = self.start_ornament()
                try:
                    self.assertEqual(ornament.position(), expected)
                finally:
                    ornament.stop()


class DisplayLossTests(SettingsTestCase):
    def test_the_session_is_saved_when_the_display_goes(self):
        ornament = self.start_ornament()
        target = self.drag(ornament, (-300, -200))
        choose(ornament, transparency_keys(5))
        wait_for(lambda: "= " in self.session.run("xprop", "-id", str(ornament.window),
                                                  "_NET_WM_WINDOW_OPACITY", check=False),
                 5, "the 50 % level")
        end_process(self.session.server)
        self.assertEqual(ornament.process.wait(10), 1)
        values = read_values(self.settings_file)
        self.assertEqual((int(values["Left"]), int(values["Top"]), values["TrVal"]),
                         (*target, "5"))


# Every stored value of every setting, and one out of range for the level.
STORED_VALUES = {
    "OnTop": [0, 1],
    "TrVal": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12],
    "CountdownShow": [0, 1],
    "iCountdown": [0, 1, 2],
    "iSpeed": [0, 1, 2, 3],
    "isSnowOn": [0, 1],
}


def all_pairs(domains):
    """Rows of values in which every pair of values of any two names occurs at least once: all
    combinations of the two largest domains, the other names chosen to cover most of the pairs
    still missing, then rows for whatever is left."""
    names = list(domains)
    missing = {((a, x), (b, y)) for a, b in itertools.combinations(names, 2)
               for x in domains[a] for y in domains[b]}

    def complete(row):
        for name in names:
            if name not in row:
                row[name] = max(domains[name], key=lambda value: sum(
                    ((other, row[other]), (name, value)) in missing
                    or ((name, value), (other, row[other])) in missing for other in row))
        for pair in itertools.combinations(((name, row[name]) for name in names), 2):
            missing.discard(pair)
        return row

    first, second = sorted(names, key=lambda name: -len(domains[name]))[:2]
    rows = [complete({first: x, second: y})
            for x, y in itertools.product(domains[first], domains[second])]
    while missing:
        (a, x), (b, y) = min(missing)
        rows.append(complete({a: x, b: y}))
    return rows


class WorkingOrnamentTestCase(SettingsTestCase):
    def check_working(self, ornament, row):
        """The ornament started from the stored values of row animates, stands in the band and at
        the weight stored, passes clicks through its margin, drags, opens its menu at the pointer
        at once, and writes the same values back at Exit."""
        session = self.session
        self.assertEqual(ornament.position(), (300, 200))
        before = session.screenshot()
        wait_for(lambda: ornament.scene_differs_from(before), 5, "the scene to move on")

        states = session.net_wm_state(ornament.window)
        self.assertLessEqual({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, states)
        self.assertEqual("_NET_WM_STATE_ABOVE" in states, row["OnTop"] == 1)
        level = row["TrVal"] if row["TrVal"] < 10 else 0  # beyond "90%": opaque
        opacity = session.run("xprop", "-id", str(ornament.window), "_NET_WM_WINDOW_OPACITY",
                              check=False)
        shown = int(opacity.split("= ")[1]) if "= " in opacity else 0xFFFFFFFF
        self.assertEqual(shown, (255 - 22 * level) * 0x01010101)

        frame = session.frame_of(ornament.window)
        for offset, ours in (((3, 3), False), ((14, 148), True)):
            session.xdotool("mousemove", *map(str, ornament.at(*offset)))
            under = session.xdotool("getmouselocation", "--shell").split()
            self.assertEqual(f"WINDOW={frame}" in under, ours, (offset, under))

        # A drag with the right button, and the menu at the pointer as soon as it comes up (on
        # two busy cores it took more than 0.8 s at times: how soon is no matter for this test).
        pointer = ornament.at(200, 150)
        target = self.drag_by(ornament, (-120, 80), button=3)
        released = (pointer[0] - 120, pointer[1] + 80)
        menus = wait_for(ornament.menu_windows, 5, "the menu at the release")
        self.assertEqual(session.window_geometry(menus[0])[:2], released)
        ornament.keys("Escape")
        wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")

        choose(ornament, MENU_KEYS["Exit"])
        self.assertEqual(ornament.process.wait(10), 0)
        expected = {name: str(value) for name, value in row.items()}
        expected.update(TrVal=str(level), Left=str(target[0]), Top=str(target[1]))
        self.assertEqual(read_values(self.settings_file), expected)


ENDING_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)
EIGHT_VALUES = {"OnTop", "CountdownShow", "TrVal", "Top", "Left", "iCountdown", "iSpeed",
                "isSnowOn"}


def ended_within(process, seconds):
    """The exit code, once the process has ended within seconds; fails otherwise."""
    try:
        return process.wait(seconds)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"the program did not end within {seconds} s") from None


class SignalTests(SettingsTestCase):
    """Every ending signal ends the program at once, saving what was loaded, also while a message
    box waits for a click."""

    def test_a_signal_while_the_start_message_is_open(self):
        for number in ENDING_SIGNALS:
            with self.subTest(signal=number.name):
                self.setUp()
                self.store({"TrVal": "abc", "Left": 200, "Top": 100, "iSpeed": 3})
                process = self.session.start_process(FROSTLUME, name="frostlume")
                self.addCleanup(end_process, process)
                self.message_box(process)
                process.send_signal(number)
                self.assertEqual(ended_within(process, 2), 0)
                values = read_values(self.settings_file)
                self.assertEqual(set(values), EIGHT_VALUES)
                self.assertEqual((values["TrVal"], values["iSpeed"], values["Left"]),
                                 ("0", "3", "200"), "loaded, repaired and saved")

    def test_a_signal_while_the_save_message_is_open_and_a_failed_save_at_a_signal(self):
        # A settings file where a named pipe is: the save cannot write it.
        os.makedirs(os.path.dirname(self.settings_file))
        os.mkfifo(self.settings_file)
        process = self.session.start_process(FROSTLUME, name="frostlume")
        self.addCleanup(end_process, process)
        box = self.message_box(process)  # the start's: the pipe is not read
        # The program's own icon, where a message box's standard icon would be.
        wait_for(lambda: shows_icon(window_shot(self.session, box)), 10,
                 "the program's icon in the message box")
        self.dismiss(box)
        ornament = Ornament.attach(self.session, process, wait_for(
            lambda: self.session.visible_windows_of(process.pid), 10, "the ornament's window")[0])
        ornament.open_menu()
        ornament.keys(*MENU_KEYS["Exit"])
        self.message_box(process)  # the save's "Failed to set data"
        process.send_signal(signal.SIGTERM)
        self.assertEqual(ended_within(process, 2), 0)
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.settings_file).st_mode), "left alone")

        # At a signal nobody would close a box: the failure goes to stderr.
        process = self.session.start_process(FROSTLUME, name="frostlume-2")
        self.addCleanup(end_process, process)
        self.dismiss(self.message_box(process))
        wait_for(lambda: self.session.visible_windows_of(process.pid), 10, "the window")
        process.send_signal(signal.SIGTERM)
        self.assertEqual(ended_within(process, 2), 0)
        with open(os.path.join(self.session.root, "frostlume-2.log")) as log:
            self.assertIn("Failed to set data for", log.read())

    def test_a_signal_right_at_the_start_ends_the_program_and_loses_nothing(self):
        stored = {"OnTop": 0, "CountdownShow": 0, "TrVal": 3, "Top": 100, "Left": 200,
                  "iCountdown": 2, "iSpeed": 3, "isSnowOn": 0}
        for delay in (0.0, 0.05, 0.2, 0.5):
            with self.subTest(delay=delay):
                self.setUp()
                self.store(stored)
                process = self.session.start_process(FROSTLUME, name="frostlume")
                self.addCleanup(end_process, process)
                time.sleep(delay)
                process.send_signal(signal.SIGTERM)
                self.assertIn(ended_within(process, 3), (0, -signal.SIGTERM))
                self.assertEqual(read_values(self.settings_file),
                                 {name: str(value) for name, value in stored.items()})


class OddFileTests(SettingsTestCase):
    """Whatever stands in the settings' place, the ornament starts at once, says what it found,
    ends on demand, and harms nothing."""

    def start_and_end(self, message, ending="exit"):
        """Starts the ornament, dismisses the start's message when one is expected (failing when
        one comes that is not), and ends it by its menu's Exit or a signal."""
        process = self.session.start_process(FROSTLUME, name="frostlume")
        self.addCleanup(end_process, process)
        window = wait_for(lambda: self.session.visible_windows_of(process.pid), 10,
                          "a window of the ornament")
        if message:
            self.dismiss(self.message_box(process))
        ornament = Ornament.__new__(Ornament)
        ornament.session, ornament.process = self.session, process
        ornament.window = wait_for(
            lambda: [w for w in self.session.visible_windows_of(process.pid)
                     if self.session.window_geometry(w)[2:] == (430, 297)], 10, "the window")[0]
        if not message:
            self.assertEqual(self.session.message_boxes(process.pid), [], "no message")
        del window
        if ending == "exit":
            choose(ornament, MENU_KEYS["Exit"])
        else:
            process.send_signal(signal.SIGTERM)
        self.assertEqual(ended_within(process, 3), 0)

    def test_things_that_are_not_settings_files_are_neither_read_nor_replaced(self):
        folder = os.path.dirname(self.settings_file)
        for what, arrange, check in (
                ("a named pipe", lambda: os.mkfifo(self.settings_file),
                 lambda: stat.S_ISFIFO(os.lstat(self.settings_file).st_mode)),
                ("a socket", lambda: self.bind_socket(self.settings_file),
                 lambda: stat.S_ISSOCK(os.lstat(self.settings_file).st_mode)),
                ("a link to a device", lambda: os.symlink("/dev/zero", self.settings_file),
                 lambda: os.readlink(self.settings_file) == "/dev/zero"
                 and stat.S_ISCHR(os.stat("/dev/zero").st_mode))):
            with self.subTest(what):
                self.setUp()
                os.makedirs(folder)
                arrange()
                self.start_and_end(message=True, ending="signal")
                self.assertTrue(check(), f"{what} left as it was")

    def bind_socket(self, path):
        import socket
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(path)
        self.addCleanup(server.close)

    def test_a_link_to_dev_null_throws_the_settings_away_silently(self):
        os.makedirs(os.path.dirname(self.settings_file))
        os.symlink("/dev/null", self.settings_file)
        self.start_and_end(message=False)
        self.assertEqual(os.readlink(self.settings_file), "/dev/null")
        self.assertTrue(stat.S_ISCHR(os.stat("/dev/null").st_mode), "/dev/null itself untouched")

    def test_a_link_to_a_regular_file_is_kept_and_its_file_written(self):
        target = os.path.join(self.session.root, "dotfiles", "frostlume.ini")
        os.makedirs(os.path.dirname(target))
        with open(target, "w") as out:
            out.write("[General]\nLeft=300\nTop=200\n\n[Mine]\nkeep=this\n")
        os.makedirs(os.path.dirname(self.settings_file))
        os.symlink(target, self.settings_file)
        self.start_and_end(message=False)
        self.assertEqual(os.readlink(self.settings_file), target)
        self.assertEqual(set(read_values(target)), EIGHT_VALUES | {"keep"})
        self.assertEqual(read_values(target)["Left"], "300")

    def test_a_file_too_large_to_read_is_left_as_it_is(self):
        # The user's values and a section of their own, in 11 MB: the start says it is not read,
        # the close that it is left as it is, and not a byte of it changes.
        os.makedirs(os.path.dirname(self.settings_file))
        with open(self.settings_file, "w") as out:
            out.write("[General]\nLeft=300\nTop=200\n; mine\n[Mine]\n")
            out.write("keep=this\n" * 1_100_000)
        with open(self.settings_file, "rb") as file:
            before = file.read()
        process = self.session.start_process(FROSTLUME, name="frostlume")
        self.addCleanup(end_process, process)
        self.dismiss(self.message_box(process))
        ornament = Ornament.attach(self.session, process, wait_for(
            lambda: self.session.ornament_windows(process.pid), 10, "the window")[0])
        ornament.open_menu()
        ornament.keys(*MENU_KEYS["Exit"])
        self.dismiss(self.message_box(process))  # the close's: nothing could be kept
        self.assertEqual(ended_within(process, 5), 0)
        with open(self.settings_file, "rb") as file:
            self.assertTrue(file.read() == before, "the file changed")

    def test_a_save_keeps_the_users_comments_and_sections(self):
        self.store({"Left": 300, "Top": 200})
        with open(self.settings_file, "a") as out:
            out.write("; why Left is 300\n[Mine]\nkeep=this\n")
        self.start_and_end(message=False)
        with open(self.settings_file) as file:
            text = file.read()
        self.assertIn("; why Left is 300\n", text)
        self.assertTrue(text.endswith("[Mine]\nkeep=this\n"), text)
        self.assertEqual(set(read_values(self.settings_file)), EIGHT_VALUES | {"keep"})

    def test_a_folder_or_a_stale_lock_beside_the_file_hangs_nothing(self):
        os.makedirs(self.settings_file + ".lock")
        self.store({"Left": 300, "Top": 200})
        self.start_and_end(message=False)
        self.start_and_end(message=False, ending="signal")
        self.assertEqual(read_values(self.settings_file)["Left"], "300")

    def test_leftovers_of_an_interrupted_save_go_with_the_next_save_and_nothing_else(self):
        autostart = os.path.dirname(self.autostart_file)
        settings = os.path.dirname(self.settings_file)
        os.makedirs(autostart)
        os.makedirs(settings)
        leftovers = [os.path.join(autostart, ".frostlume.desktop.frostlume-99999999-Ab12Cd"),
                     os.path.join(settings, ".Frostlume.ini.frostlume-99999999-Xy34Zw")]
        for path in leftovers:
            with open(path, "w") as out:
                out.write("[Desktop Entry]\nExec=half")
        # The user's own copies, named as people name them.
        backups = [f".{name}.{tail}" for name in ("frostlume.desktop", "Frostlume.ini")
                   for tail in ("backup", "orig01", "99999999.orig", "1.keep", "4000000.v2")]
        for name in backups:
            folder = autostart if name.startswith(".frostlume") else settings
            with open(os.path.join(folder, name), "w") as out:
                out.write("mine")
        self.start_and_end(message=False)
        self.assertEqual(sorted(os.listdir(autostart)),
                         sorted(["frostlume.desktop"] + [b for b in backups
                                                         if b.startswith(".frostlume")]))
        self.assertEqual(sorted(os.listdir(settings)),
                         sorted(["Frostlume.ini"] + [b for b in backups
                                                     if b.startswith(".Frostlume")]))

    def test_the_settings_file_is_read_once_at_start_and_once_at_the_save(self):
        # On a slow file system every read is a wait: the start reads the file once (the window's
        # band and everything else come from that one reading), the save once more, to keep what
        # another ornament saved meanwhile.
        self.store({"Left": 300, "Top": 200, "OnTop": 0})
        trace = os.path.join(self.session.root, "opens.trace")
        tracer = self.session.start_process("strace", "-f", "-qq", "-e", "trace=open,openat",
                                            "-o", trace, FROSTLUME, name="frostlume")
        self.addCleanup(end_process, tracer)
        wait_for(self.session.ornament_windows, 15, "the window")
        program = int(wait_for(lambda: self.session.run("pgrep", "-P", str(tracer.pid),
                                                        check=False).split(), 5, "the program")[0])
        os.kill(program, signal.SIGTERM)
        self.assertEqual(ended_within(tracer, 5), 0)
        with open(trace) as lines:
            reads = [line for line in lines
                     if f'"{self.settings_file}"' in line and "O_RDONLY" in line]
        self.assertEqual(len(reads), 2, "".join(reads))

    def test_a_relative_config_home_is_ignored_for_both_files(self):
        saved = dict(self.session.env)
        self.addCleanup(lambda: (self.session.env.clear(), self.session.env.update(saved)))
        self.session.env["XDG_CONFIG_HOME"] = "relative/config"
        self.start_and_end(message=False)
        base = os.path.join(self.session.home, ".config")
        self.assertEqual(set(read_values(os.path.join(base, "Frostlume", "Frostlume.ini"))),
                         EIGHT_VALUES)
        self.assertTrue(os.path.exists(os.path.join(base, "autostart", "frostlume.desktop")))



class StartMatrixTests(WorkingOrnamentTestCase):
    """Every stored value of every setting starts a working ornament, in all pairs of values."""

    def test_every_stored_value_starts_a_working_ornament(self):
        rows = all_pairs(STORED_VALUES)
        self.assertLess(len(rows), 60)
        for row in rows:
            with self.subTest(**row):
                self.setUp()
                self.store({**row, "Left": 300, "Top": 200})
                ornament = self.start_ornament()
                try:
                    self.check_working(ornament, row)
                finally:
                    ornament.stop()

class RemadeWindowTests(WorkingOrnamentTestCase):
    """Qt re-makes the native window when its stays-on-top flag changes before the first show;
    FROSTLUME_REMAKE_WINDOW brings that about for stored OnTop=0. The window that is shown is
    followed: it works as a window made in its band from the start does."""

    def test_a_window_qt_made_again_works_as_any_other(self):
        for row in ({"OnTop": 0, "TrVal": 5, "CountdownShow": 1, "iCountdown": 0, "iSpeed": 1,
                     "isSnowOn": 1},
                    {"OnTop": 1, "TrVal": 0, "CountdownShow": 0, "iCountdown": 2, "iSpeed": 3,
                     "isSnowOn": 0}):
            with self.subTest(**row):
                self.setUp()
                self.store({**row, "Left": 300, "Top": 200})
                ornament = self.start_ornament(environment={"FROSTLUME_REMAKE_WINDOW": "1"})
                try:
                    self.check_working(ornament, row)
                finally:
                    ornament.stop()


class DamagedStoreTests(SettingsTestCase):
    def test_a_corrupt_file_gives_one_message_and_a_usable_ornament(self):
        os.makedirs(os.path.dirname(self.settings_file))
        with open(self.settings_file, "w") as damaged:
            damaged.write("[General]\nTrVal=abc\niSpeed=99999999999\nLeft=100\nTop=80\n"
                          "\x00\x01 not a setting\n")
        process = self.session.start_process(FROSTLUME, name="frostlume")
        self.addCleanup(end_process, process)
        self.dismiss(self.message_box(process))

        # The readable values hold; the unusable ones take their defaults: opaque, Normal.
        ornament = Ornament.__new__(Ornament)
        ornament.session, ornament.process = self.session, process
        ornament.window = wait_for(
            lambda: [w for w in self.session.visible_windows_of(process.pid)], 10,
            "the ornament's window")[0]
        self.assertEqual(ornament.position(), (100, 80))
        choose(ornament, MENU_KEYS["Exit"])
        self.assertEqual(process.wait(10), 0)
        values = read_values(self.settings_file)
        self.assertEqual((values["TrVal"], values["iSpeed"]), ("0", "1"), "repaired by the save")

    def test_a_read_only_config_folder_gives_a_message_and_the_ornament_still_exits(self):
        os.makedirs(self.config)
        os.chmod(self.config, stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP |
                 stat.S_IROTH | stat.S_IXOTH)
        self.addCleanup(os.chmod, self.config, 0o755)
        command = [FROSTLUME]
        if os.geteuid() == 0:
            # Root writes through any permission: run as a user the folder really shuts out.
            # The build folder may be closed to that user: it runs a copy of the program.
            for folder in (self.session.root, self.session.home):
                os.chmod(folder, 0o755)
            program = os.path.join(self.session.root, "frostlume")
            shutil.copy(FROSTLUME, program)
            os.chmod(program, 0o755)
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                       program]
        process = self.session.start_process(*command, name="frostlume")
        self.addCleanup(end_process, process)
        ornament = Ornament.__new__(Ornament)
        ornament.session, ornament.process = self.session, process
        ornament.window = wait_for(lambda: self.session.visible_windows_of(process.pid), 15,
                                   "the ornament's window")[0]
        self.assertEqual(ornament.position(), FIRST_PLACE)

        # The save's message comes up while the form closes: not a menu to wait out.
        ornament.open_menu()
        ornament.keys(*MENU_KEYS["Exit"])
        self.dismiss(self.message_box(process))
        self.assertEqual(process.wait(10), 0, "the user can always exit")
        self.assertFalse(os.path.exists(self.settings_file))


if __name__ == "__main__":
    unittest.main()
