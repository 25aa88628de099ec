"""The Debian package on a real desktop: installed with dpkg, started from its launcher's Exec
line, and removed and purged without leaving anything of its own behind, while the user's
settings stay. Runs as root on a machine where the package is not installed yet, once
tools/package.sh has built it; skipped otherwise.
"""

import glob
import os
import shlex
import subprocess
import unittest

from desktop_session import Ornament, wait_for
from test_desktop_window import MENU_KEYS, OrnamentTestCase, choose
from test_settings import exec_argv, read_values

PACKAGE_DIR = os.environ.get("FROSTLUME_PACKAGE_DIR", "")
LAUNCHER = "/usr/share/applications/org.example.frostlume.desktop"


def dpkg(*arguments):
    return subprocess.run(["dpkg", *arguments], capture_output=True, text=True, timeout=120)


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

        # Started as a desktop starts its launcher: the Exec line, on a PATH with /usr/games.
        with open(LAUNCHER) as launcher:
            exec_line = next(line for line in launcher if line.startswith("Exec="))
        argv = shlex.split(exec_line[len("Exec="):].strip())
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

        # Its first item opens the About page installed with it.
        choose(ornament, MENU_KEYS["More Christmas stuff..."])
        wait_for(lambda: os.path.exists(opened), 5, "the About page to be opened")
        with open(opened) as log:
            self.assertEqual(log.read().split(), ["file:///usr/share/frostlume/about.html"])

        choose(ornament, MENU_KEYS["Exit"])
        self.assertEqual(process.wait(10), 0)
        config = self.session.env["XDG_CONFIG_HOME"]
        settings = os.path.join(config, "Frostlume", "Frostlume.ini")
        autostart = os.path.join(config, "autostart", "frostlume.desktop")
        self.assertEqual(exec_argv(autostart), ["/usr/games/frostlume"],
                         "the autostart entry names the installed program")

        removed = dpkg("-r", "frostlume")
        self.assertEqual(removed.returncode, 0, removed.stderr)
        self.assertEqual([path for path in files if os.path.exists(path)], [],
                         "nothing of the package is left")
        purged = dpkg("-P", "frostlume")
        self.assertEqual(purged.returncode, 0, purged.stderr)
        self.assertNotEqual(dpkg("-s", "frostlume").returncode, 0)
        self.assertEqual(len(read_values(settings)), 8, "the user's settings stay")


if __name__ == "__main__":
    unittest.main()
