"""The Debian package on a real desktop: installed with dpkg, started from its launcher's Exec
line and by its id as a desktop starts it, its window known to the desktop as the launcher's,
and removed and purged without leaving anything of its own behind, while the user's settings
stay. Runs as root on a machine where the package is not installed yet, once tools/package.sh
has built it; skipped otherwise.
"""

import glob
import os
import re
import shlex
import signal
import subprocess
import unittest

from desktop_session import Ornament, wait_for
from ornament_case import MENU_KEYS, OrnamentTestCase, choose, exec_argv, open_about, read_values

PACKAGE_DIR = os.environ.get("FROSTLUME_PACKAGE_DIR", "")
APP_ID = "io.github.frostlume.frostlume"
LAUNCHER = f"/usr/share/applications/{APP_ID}.desktop"


def dpkg(*arguments):
    return subprocess.run(["dpkg", *arguments], capture_output=True, text=True, timeout=120)


def launcher_key(key):
    with open(LAUNCHER) as launcher:
        return next(line for line in launcher if line.startswith(key + "="))[len(key) + 1:].strip()


class Detached:
    """A program a launcher started, which is not our child: known by its process id alone."""

    def __init__(self, pid):
        self.pid = pid

    def running(self):
        """Whether the process is there and not yet ended (a zombie has ended)."""
        try:
            with open(f"/proc/{self.pid}/stat") as stat:
                return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
        except FileNotFoundError:
            return False

    def poll(self):
        return None if self.running() else 0

    def end(self):
        if self.running():
            os.kill(self.pid, signal.SIGTERM)


class PackageTests(OrnamentTestCase):
    def setUp(self):
        super().setUp()
        packages = glob.glob(os.path.join(PACKAGE_DIR, "frostlume_*_amd64.deb"))
        if os.geteuid() != 0 or len(packages) != 1:
            self.skipTest("needs root and the package that tools/package.sh builds")
        if dpkg("-s", "frostlume").returncode == 0:
            self.skipTest("frostlume is installed on this machine already")
        self.package = packages[0]

    def test_install_start_from_the_launcher_remove_and_purge(self):
        installed = dpkg("-i", self.package)
        self.assertEqual(installed.returncode, 0, installed.stderr)
        self.addCleanup(dpkg, "-P", "frostlume")
        files = [path for path in dpkg("-L", "frostlume").stdout.split()
                 if os.path.isfile(path)]
        self.assertIn("/usr/games/frostlume", files)
        self.check_installed_launcher_speaks_every_catalogues_language()

        # Started as a desktop starts its launcher: the Exec line, on a PATH with /usr/games.
        argv = shlex.split(launcher_key("Exec"))
        self.session.env["PATH"] += ":/usr/games"
        opener = os.path.join(self.session.bin, "xdg-open")
        opened = os.path.join(self.session.root, "opened")
        with open(opener, "w") as script:
            script.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{opened}"\n')
        os.chmod(opener, 0o755)
        process = self.session.start_process(*argv, name="launched")
        ornament = Ornament.__new__(Ornament)
        ornament.session, ornament.process = self.session, process
        ornament.window = wait_for(lambda: self.session.visible_windows_of(process.pid), 15,
                                   "the window of the launched ornament")[0]

        # Its first item answers with the program's own About window, built without a home page.
        about = open_about(ornament)
        self.assertFalse(os.path.exists(opened), "nothing was handed to xdg-open")
        self.session.xdotool("windowactivate", "--sync", str(about))
        ornament.keys("Return")
        wait_for(lambda: not ornament.menu_windows(), 10, "the About window to close")

        choose(ornament, MENU_KEYS["Exit"])
        self.assertEqual(process.wait(10), 0)
        config = self.session.env["XDG_CONFIG_HOME"]
        settings = os.path.join(config, "Frostlume", "Frostlume.ini")
        autostart = os.path.join(config, "autostart", "frostlume.desktop")
        self.assertEqual(exec_argv(autostart), ["/usr/games/frostlume"],
                         "the autostart entry names the installed program")

        self.start_by_id_and_exit()

        removed = dpkg("-r", "frostlume")
        self.assertEqual(removed.returncode, 0, removed.stderr)
        self.assertEqual([path for path in files if os.path.exists(path)], [],
                         "nothing of the package is left")
        purged = dpkg("-P", "frostlume")
        self.assertEqual(purged.returncode, 0, purged.stderr)
        self.assertNotEqual(dpkg("-s", "frostlume").returncode, 0)
        self.assertEqual(len(read_values(settings)), 8, "the user's settings stay")


    def check_installed_launcher_speaks_every_catalogues_language(self):
        """The launcher and the metadata the package installed: valid, and with the launcher's
        texts and the metadata's in the language of every catalogue (Name[de], Comment[de]...)."""
        source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        checked = subprocess.run(
            [os.path.join(source, "tests", "package", "check_launcher.sh"), LAUNCHER,
             f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
             os.path.join(source, "language", "translations")],
            capture_output=True, text=True, timeout=60)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertTrue(launcher_key("Comment[de]"))

    def start_by_id_and_exit(self):
        """gtk-launch ID finds the launcher by the application's id and starts the installed
        program; its window carries the class the launcher's StartupWMClass names, by which
        desktops tie a window to its launcher."""
        # Its output to a file: the program it starts holds on to it.
        launcher = self.session.start_process("gtk-launch", APP_ID, name="gtk-launch")
        self.assertEqual(launcher.wait(20), 0, "gtk-launch finds no launcher by the id")

        def window_of_class():
            found = self.session.run("xdotool", "search", "--all", "--onlyvisible", "--class",
                                     "^" + re.escape(launcher_key("StartupWMClass")) + "$",
                                     check=False)
            return [int(w) for w in found.split()]

        window = wait_for(window_of_class, 15, "a window of the launcher's StartupWMClass")[0]
        pid = int(self.session.run("xprop", "-id", str(window), "_NET_WM_PID").split()[-1])
        process = Detached(pid)
        self.addCleanup(process.end)
        self.assertEqual(os.path.realpath(f"/proc/{pid}/exe"), "/usr/games/frostlume")
        # WM_CLASS is the instance and the class; the launcher names the class.
        wm_class = self.session.run("xprop", "-id", str(window), "WM_CLASS")
        self.assertEqual(re.findall(r'"([^"]*)"', wm_class)[1:], [launcher_key("StartupWMClass")])

        ornament = Ornament.__new__(Ornament)
        ornament.session, ornament.process, ornament.window = self.session, process, window
        choose(ornament, MENU_KEYS["Exit"])
        wait_for(lambda: not process.running(), 10, "the ornament started by its id to end")


if __name__ == "__main__":
    unittest.main()
