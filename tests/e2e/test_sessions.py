"""The desktops a killed test run leaves: the next desktop to start ends them, with everything
they started, and leaves alone the desktops of runs that still live."""
import json
import os
import signal
import subprocess
import sys
import unittest

import session_folders
from desktop_session import DesktopSession, Ornament, end_process

HERE = os.path.dirname(os.path.abspath(__file__))

# A test run of its own: it starts a desktop (Xvfb, openbox, picom) and two more processes: one
# the desktop records but whose environment tells nothing of it (that of a set-uid program, the
# X server of a desktop with monitors, cannot be read), and one it does not record but which
# carries its environment (Wine's server, which a Windows program starts). It says what runs,
# and closes the desktop when its input ends.
RUN = """
import json, subprocess, sys
sys.path.insert(0, sys.argv[1])
import session_folders
from desktop_session import DesktopSession
session = DesktopSession().start()
session.keep(subprocess.Popen(["sleep", "600"], env={"PATH": "/usr/bin:/bin"}))
carrier = subprocess.Popen(["sleep", "600"], env=session.env)
print(json.dumps({
    "root": session.root,
    "processes": [session_folders.identity(p.pid) for p in session.processes] +
                 [session_folders.identity(carrier.pid)]}), flush=True)
sys.stdin.read()
session.close()
carrier.wait()
"""


class AbandonedDesktopTests(unittest.TestCase):
    def start_run(self):
        """Another test run with a desktop: the process and what its desktop runs."""
        run = subprocess.Popen([sys.executable, "-c", RUN, HERE], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.end_run, run)
        said = run.stdout.readline()
        self.assertTrue(said, "the other run did not start its desktop")
        desktop = json.loads(said)
        desktop["processes"] = [tuple(process) for process in desktop["processes"]]
        self.assertEqual(len(desktop["processes"]), 5)
        # Whatever the test finds, nothing of that desktop outlives it.
        self.addCleanup(session_folders.end_by_identity, desktop["processes"])
        return run, desktop

    def end_run(self, run):
        if run.poll() is None:
            run.stdin.close()
            run.wait(30)
        run.stdout.close()

    def running(self, processes):
        return [process for process in processes if session_folders.running(*process)]

    def test_a_desktop_ends_with_its_owner_and_only_then(self):
        # An unrelated process whose id the abandoned desktop's record names, as if the id had
        # been reused since: it must survive every sweep.
        innocent = subprocess.Popen(["sleep", "600"])
        self.addCleanup(end_process, innocent)
        pid, start = session_folders.identity(innocent.pid)

        def killed(run, root):
            run.send_signal(signal.SIGKILL)
            run.wait()

        def alive(run, root):
            pass

        def id_taken(run, root):
            # The owner's id now names another process, one that started at another time.
            owner_pid, owner_start = session_folders.identity(run.pid)
            with open(os.path.join(root, "owner"), "w") as owner:
                owner.write(f"{owner_pid} {owner_start + 1}\n")

        for owner, make, ended in (("killed", killed, True), ("alive", alive, False),
                                   ("its id taken by another process", id_taken, True)):
            with self.subTest(owner=owner):
                run, desktop = self.start_run()
                self.assertEqual(self.running(desktop["processes"]), desktop["processes"])
                with open(os.path.join(desktop["root"], "processes"), "a") as record:
                    record.write(f"{pid} {start + 1}\n")
                make(run, desktop["root"])

                with DesktopSession() as session:
                    if ended:
                        self.assertEqual(self.running(desktop["processes"]), [])
                        self.assertFalse(os.path.exists(desktop["root"]))
                    else:
                        self.assertEqual(self.running(desktop["processes"]),
                                         desktop["processes"])
                        self.assertTrue(os.path.exists(desktop["root"]))
                    self.assertTrue(session_folders.running(pid, start), "the innocent process")
                    # The new desktop works: the ornament shows its scene on it.
                    ornament = Ornament(session)
                    ornament.stop()

                # A run that lives closes its desktop itself, and everything of it ends.
                self.end_run(run)
                self.assertEqual(self.running(desktop["processes"]), [])


if __name__ == "__main__":
    unittest.main()
