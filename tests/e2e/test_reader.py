"""The countdown in words, as those who do not read the badge meet it: a screen reader asking
at-spi2-core's registry on the session's own buses (python3-pyatspi as its client), and the
tooltip that comes up where the pointer rests on the scene."""

import datetime
import json
import os
import re
import subprocess
import time

from desktop_session import wait_for
from ornament_case import OrnamentTestCase

ATSPI_CLIENT = os.path.join(os.path.dirname(__file__), "atspi_client.py")
FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def badge_count(now):
    """The badge's count to Christmas of now's year: whole days between 00:00 of 25 December
    and now, either way."""
    target = datetime.datetime(now.year, 12, 25)
    return int(abs((target - now).total_seconds()) // 86400)


def on_clock(moment):
    """The environment that starts a program with its wall clock at moment ("2026-12-04
    12:00:00"), running on from there; its steady clock stays the machine's."""
    return {"LD_PRELOAD": FAKETIME, "FAKETIME": "@" + moment, "FAKETIME_DONT_FAKE_MONOTONIC": "1"}


class ScreenReaderTests(OrnamentTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            env = cls.session.env
            socket = os.path.join(env["XDG_RUNTIME_DIR"], "bus")
            bus = cls.session.start_line_process(
                "dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--nofork",
                "--print-address", f"--address=unix:path={socket}", name="session-bus")
            if not bus.stdout.readline().strip():  # printed once it listens
                raise AssertionError("the session bus did not start")
            env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={socket}"
            # The accessibility bus, with accessibility on as a screen reader turns it on, and
            # the registry on it.
            cls.session.start_process("/usr/libexec/at-spi-bus-launcher", "--launch-immediately",
                                      "--a11y=1", name="at-spi-bus")
            wait_for(cls.accessibility_bus, 10, "the accessibility bus")
            cls.session.start_process("/usr/libexec/at-spi2-registryd", name="at-spi-registry")
            wait_for(lambda: cls.read(os.getpid()) == [], 10, "the registry to answer")
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def accessibility_bus(cls):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=cls.session.env, capture_output=True, text=True,
            timeout=20)
        return result.returncode == 0 and "unix:" in result.stdout

    @classmethod
    def read(cls, pid):
        """What the registry has of the process's top-level accessibles; None while it does not
        answer."""
        result = subprocess.run(["/usr/bin/python3", ATSPI_CLIENT, str(pid)],
                                env=cls.session.env, capture_output=True, text=True, timeout=30)
        return json.loads(result.stdout) if result.returncode == 0 else None

    def window_read(self, ornament):
        """The ornament's window as a screen reader finds it, once it has a description."""
        for found in self.read(ornament.process.pid) or []:
            if found["role"] == "frame" and found["description"]:
                return found
        return None

    def tooltips(self, ornament):
        """The ornament's tooltip windows on the screen, and the tips' texts as read."""
        shown = []
        for window in self.session.visible_windows_of(ornament.process.pid):
            kind = self.session.run("xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE",
                                    check=False)
            if "_NET_WM_WINDOW_TYPE_TOOLTIP" in kind:
                shown.append(window)
        texts = [found["name"] for found in self.read(ornament.process.pid) or []
                 if found["role"] == "tool tip" and found["showing"]]
        return shown, texts

    def test_the_window_is_read_with_the_countdown_and_its_tooltip_says_the_same(self):
        ornament = self.start_ornament()
        now = datetime.datetime.now()
        read = wait_for(lambda: self.window_read(ornament), 30, "the window read with words")
        self.assertEqual(read["name"], "Frostlume")
        # The badge's number and the holiday, whichever side of midnight the start was.
        counts = {badge_count(now), badge_count(datetime.datetime.now())}
        numbers = {int(n) for n in re.findall(r"\d+", read["description"])}
        self.assertTrue(counts & numbers, f"{read['description']}: none of {counts}")
        self.assertIn("Christmas", read["description"])
        sentence = read["description"]

        # The pointer resting on the scene brings the tip up within 2 s; it goes when the
        # pointer leaves the window.
        def rest_on_scene():
            x, y = ornament.at(200, 120)
            self.session.xdotool("mousemove", str(x), str(y))
            self.session.xdotool("mousemove", str(x + 1), str(y))
            return x + 1, y

        # What the last look found, for a failure to say.
        seen = []

        def look():
            seen[:] = [self.tooltips(ornament)]
            return seen[0]

        def tip_shown():
            windows, texts = look()
            return windows and texts == [sentence]

        def tip_gone():
            return look() == ([], [])

        def wait_tip(predicate, timeout, what):
            try:
                wait_for(predicate, timeout, what)
            except AssertionError as error:
                windows, texts = seen[0] if seen else (None, None)
                raise AssertionError(f"{error}; the last look found the tooltip windows "
                                     f"{windows} and read {texts}") from None

        started = time.monotonic()
        rest_on_scene()
        wait_tip(tip_shown, 5, "the tooltip with the words")
        self.assertLess(time.monotonic() - started, 2.5, "the tooltip within 2 s (and a read)")
        left, top = ornament.at(-60, -60)
        self.session.xdotool("mousemove", str(left), str(top))
        wait_tip(tip_gone, 3, "the tooltip to go with the pointer")

        # A press that starts a drag takes it down.
        # Its time is asserted above; on two busy cores one look (a window listing and a read
        # over the accessibility bus) can take seconds.
        x, y = rest_on_scene()
        wait_tip(tip_shown, 10, "the tooltip again")
        self.session.xdotool("mousedown", "1")
        try:
            self.session.xdotool("mousemove", str(x + 20), str(y + 10))
            wait_tip(tip_gone, 3, "the tooltip to go as the drag starts")
            time.sleep(1.5)
            self.assertTrue(tip_gone(), "no tooltip during the drag")
        finally:
            self.session.xdotool("mouseup", "1")

        # While the menu is open no tooltip comes, however long the pointer rests.
        menu = ornament.open_menu()
        self.assertTrue(menu)
        time.sleep(2.5)
        self.assertTrue(tip_gone(), "no tooltip over the open menu")
        ornament.keys("Escape")
        wait_for(lambda: not ornament.menu_windows(), 5, "the menu to close")

    def test_the_words_follow_the_users_language_and_plural_forms(self):
        # Russian takes one form for 1 and 21, another for 2, a third for 5.
        for language, moment, start in (
                ("de", "2026-12-20 12:00:00", "4 Tage bis Weihnachten, "),
                ("ru", "2026-12-23 12:00:00", "1 день до Рождества, "),
                ("ru", "2026-12-22 12:00:00", "2 дня до Рождества, "),
                ("ru", "2026-12-19 12:00:00", "5 дней до Рождества, "),
                ("ru", "2026-12-03 12:00:00", "21 день до Рождества, ")):
            with self.subTest(language=language, moment=moment):
                locale = {"LANGUAGE": language, "LANG": f"{language}_{language.upper()}.UTF-8"}
                ornament = self.start_ornament(environment={**locale, **on_clock(moment)})
                read = wait_for(lambda: self.window_read(ornament), 30, "the window's words")
                self.assertEqual(read["name"], "Frostlume")
                self.assertTrue(read["description"].startswith(start), read["description"])
                # The date of the day in the locale's long form: its day, month and year.
                self.assertRegex(read["description"], r"\b25\b.*\b2026\b")
                self.assertNotIn("December", read["description"])
                ornament.stop()

    def test_the_words_change_as_the_day_does(self):
        ornament = self.start_ornament(environment=on_clock("2026-12-24 23:59:57"))
        read = wait_for(lambda: self.window_read(ornament), 30, "the window's words")
        self.assertTrue(read["description"].startswith("Christmas is tomorrow, "), read)
        wait_for(lambda: self.window_read(ornament)["description"].startswith(
            "Christmas is today, "), 10, "the words of Christmas Day after midnight")
