"""The README as a newcomer meets it: its picture is the program's own render over the
wallpaper, as the tool makes it today, and every command of its shell blocks runs as written
from the repository's root after the two commands, in a folder laid out as they leave it."""
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
import desktop_session as ds  # noqa: E402

README = os.path.join(REPO, "README.md")
PICTURE = os.path.join(REPO, "docs", "frostlume-on-a-desktop.png")
PICTURE_TOOL = os.path.join(REPO, "tools", "art", "desktop_picture.py")
PACKAGE_DIR = os.environ.get("FROSTLUME_PACKAGE_DIR", os.path.join(REPO, "build-package"))


def readme():
    with open(README, encoding="utf-8") as text:
        return text.read()


def shell_commands(text):
    """Each command of the README's ```sh blocks (indented ones in lists too), without its
    comment."""
    commands = []
    for block in re.findall(r"^( *)```sh\n(.*?)^\1```$", text, re.M | re.S):
        for line in block[1].splitlines():
            command = line.split(" #", 1)[0].strip()
            if command and not command.startswith("#"):
                commands.append(command)
    return commands


def project_version():
    with open(os.path.join(REPO, "CMakeLists.txt"), encoding="utf-8") as text:
        return re.search(r"project\(\w+ VERSION (\d+\.\d+\.\d+)", text.read()).group(1)


def built_package():
    """The package tools/package.sh built, or None."""
    if not os.path.isdir(PACKAGE_DIR):
        return None
    found = [name for name in os.listdir(PACKAGE_DIR) if re.match(r"frostlume_.*_amd64\.deb$",
                                                                    name)]
    return os.path.join(PACKAGE_DIR, found[0]) if len(found) == 1 else None


class PictureTests(unittest.TestCase):
    def test_the_picture_is_the_programs_render_over_the_wallpaper_today(self):
        self.assertIn("](docs/frostlume-on-a-desktop.png)", readme())
        with tempfile.TemporaryDirectory() as scratch:
            made = os.path.join(scratch, "picture.png")
            subprocess.run(["/usr/bin/python3", PICTURE_TOOL, ds.FROSTLUME, made], check=True,
                           timeout=300)
            with open(made, "rb") as new, open(PICTURE, "rb") as committed:
                self.assertTrue(new.read() == committed.read(),
                                "docs/frostlume-on-a-desktop.png is not what the program draws "
                                "today: cmake --build build --target desktop-picture")
        with Image.open(PICTURE) as picture:
            self.assertEqual(picture.size, (960, 600))

    def test_the_first_screen_shows_the_picture_and_install_use_and_quit(self):
        # What a reader sees before scrolling: the picture first, then how to install and use,
        # with how to quit.
        text = readme()
        headings = re.findall(r"^## (.+)$", text, re.M)
        self.assertEqual(headings[:4], ["Install", "Use", "What it writes", "Uninstall"])
        self.assertLess(text.index("docs/frostlume-on-a-desktop.png"), text.index("## Install"))
        use = text[text.index("## Use"):text.index("## What it writes")]
        self.assertRegex(use, r"\*\*Quit\*\*.*\*Exit\*")

    def test_every_linked_file_exists(self):
        for target in re.findall(r"\]\(([^)#:]+)\)", readme()):
            with self.subTest(target=target):
                self.assertTrue(os.path.exists(os.path.join(REPO, target)), target)


class CommandTests(unittest.TestCase):
    """Each command of the README against its case: run as written where that can be done
    here, from a folder laid out as the repository after the two commands (build-run/ and
    build/ are this build, tools/ the repository's); the commands that install or remove
    Debian packages are simulated by apt-get against the package built beside this build."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="frostlume-readme-")
        cls.addClassCleanup(shutil.rmtree, cls.root)
        build = os.path.dirname(ds.FROSTLUME)
        for name, target in (("build-run", build), ("build", build),
                             ("tools", os.path.join(REPO, "tools"))):
            os.symlink(target, os.path.join(cls.root, name))
        cls.session = None

    def case_for(self, command):
        cases = [
            (r"tools/(run|test)\.sh", self.the_two_commands),
            (r"sudo apt install \./(frostlume_\S+_amd64\.deb)", self.install_package),
            (r"sudo apt remove (\S+)", self.remove_package),
            (r"build-run/frostlume --render .*", self.render),
            (r"build-run/frostlume --help", self.help),
            (r"build-run/frostlume add", self.desktop_start),
        ]
        for pattern, case in cases:
            match = re.fullmatch(pattern, command)
            if match:
                return case, match
        return None, None

    def test_every_command_runs_as_written(self):
        commands = shell_commands(readme())
        self.assertGreaterEqual(len(commands), 6, commands)
        for command in commands:
            with self.subTest(command=command):
                case, match = self.case_for(command)
                self.assertIsNotNone(case, "a README command this test does not know: give it "
                                     "a case in tests/docs/test_readme.py")
                case(command, match)

    def run_here(self, command, env=None, timeout=300):
        return subprocess.run(["bash", "-c", command], cwd=self.root, capture_output=True,
                              text=True, timeout=timeout, env=env)

    def the_two_commands(self, command, match):
        # Not run again here (the tests are the second one's); what the README says each
        # builds is the folder it builds.
        script = os.path.join(REPO, command)
        self.assertTrue(os.access(script, os.X_OK), script)
        said = re.search(rf"^{re.escape(command)} +#.*\bbuilds (\S+)/", readme(), re.M)
        self.assertIsNotNone(said, f"the README does not say which folder {command} builds")
        with open(script, encoding="utf-8") as text:
            self.assertIn(f"-B {said.group(1)} ", text.read())

    def install_package(self, command, match):
        self.assertEqual(match.group(1), f"frostlume_{project_version()}_amd64.deb",
                         "the README names another version's package")
        package = built_package()
        if package is None:
            self.skipTest("no package built (tools/package.sh)")
        os.symlink(package, os.path.join(self.root, match.group(1)))
        # As written, with apt-get's simulation in place of sudo: what it would install and
        # whether every dependency of the package can be had.
        arguments = shlex.split(command)[3:]
        result = self.run_here(shlex.join(["apt-get", "install", "--simulate", *arguments]))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertRegex(result.stdout, r"(?m)^Inst frostlume ")

    def remove_package(self, command, match):
        package = built_package()
        if package is None:
            self.skipTest("no package built (tools/package.sh)")
        name = subprocess.run(["dpkg-deb", "--field", package, "Package"], capture_output=True,
                              text=True, check=True, timeout=60).stdout.strip()
        self.assertEqual(match.group(1), name)

    def render(self, command, match):
        output = shlex.split(command)[shlex.split(command).index("--output") + 1]
        result = self.run_here(command)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        with Image.open(os.path.join(self.root, output)) as frame:
            self.assertEqual((frame.size, frame.mode), ((430, 297), "RGBA"))

    def help(self, command, match):
        result = self.run_here(command)
        self.assertEqual(result.returncode, 0, result.stderr)
        for option in ("--render", "--now", "--no-snow", "--countdown", "--speed"):
            self.assertIn(option, result.stdout)

    def desktop_start(self, command, match):
        # On a desktop of the test's own: the ornament shows, and Exit's way out, a close that
        # saves, ends it with 0 (SIGTERM closes it as Exit does).
        session = ds.DesktopSession().start()
        self.addCleanup(session.close)
        with open(os.path.join(session.root, "readme-command.log"), "w") as log:
            process = session.keep(subprocess.Popen(["bash", "-c", f"exec {command}"],
                                                    cwd=self.root, env=session.env, stdout=log,
                                                    stderr=log))
        ds.wait_for(lambda: session.ornament_windows(process.pid), 30, "the ornament's window")
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(30), 0)
        settings = os.path.join(session.env["XDG_CONFIG_HOME"], "Frostlume", "Frostlume.ini")
        self.assertTrue(os.path.exists(settings), settings)


if __name__ == "__main__":
    unittest.main()
