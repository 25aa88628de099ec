"""The floor client the desktop benchmark measures the ornament against, on a real desktop: its
window is the ornament's kind and at the ornament's first place, its pixels change on the screen,
and it ends cleanly on a signal."""

import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))

from desktop_session import DesktopSession, wait_for  # noqa: E402
from desktop_bench import FIRST_PLACE, FLOOR_CLIENT  # noqa: E402


class FloorClientTests(unittest.TestCase):
    def test_arguments_it_does_not_take_are_refused(self):
        for arguments, code in ((["--interval", "0"], 1), (["--interval", "30ms"], 1),
                                (["--interval"], 2), (["--fast"], 2), (["--scale", "5"], 1),
                                (["--scale", "0"], 1), (["--scale", "2x"], 1),
                                (["--at", "10"], 1), (["--at", "10,"], 1), (["--at", "-1,5"], 1),
                                (["--at"], 2)):
            result = subprocess.run([FLOOR_CLIENT, *arguments], capture_output=True, timeout=10,
                                    env={"DISPLAY": ":nowhere"})
            self.assertEqual(result.returncode, code, arguments)

    def test_it_presents_a_changing_window_where_the_ornament_starts(self):
        with DesktopSession() as session:
            process = session.start_process(FLOOR_CLIENT, "--interval", "30", name="floor")

            def window():
                if process.poll() is not None:
                    raise AssertionError(f"the floor client ended with {process.returncode}")
                for found in session.visible_windows_of(process.pid):
                    if session.window_geometry(found) == FIRST_PLACE:
                        return found
                return None

            found = wait_for(window, 15, f"the floor client's window at {FIRST_PLACE}")
            info = session.run("xwininfo", "-id", str(found))
            self.assertIn("Depth: 32", info)
            self.assertIn("Override Redirect State: no", info)
            self.assertIn("_NET_WM_WINDOW_TYPE_UTILITY",
                          session.run("xprop", "-id", str(found), "_NET_WM_WINDOW_TYPE"))
            self.assertNotEqual(session.frame_of(found), found, "openbox manages the window")

            x, y, width, height = FIRST_PLACE
            region = (slice(y, y + height), slice(x, x + width))
            wait_for(lambda: (session.screenshot()[region] != session.background[region]).any(),
                     10, "the floor client's pixels on the screen")
            first = session.screenshot()[region]

            def next_frame():
                shot = session.screenshot()[region]
                return [shot] if (shot != first).any() else None

            second, = wait_for(next_frame, 5, "the floor client's next frames")
            # Every pixel of the window changes from frame to frame; most of the screen's do,
            # where the blend over the background does not round two frames alike.
            self.assertGreater((second != first).any(axis=2).mean(), 0.5)

            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(5), 0)
            wait_for(lambda: session.window_geometry(found) is None, 5,
                     "the floor client's window to go")

    def test_a_scaled_window_shows_at_the_place_asked(self):
        with DesktopSession() as session:
            process = session.start_process(FLOOR_CLIENT, "--scale", "2", "--at", "20,30",
                                            name="floor")
            place = (20, 30, 2 * FIRST_PLACE[2], 2 * FIRST_PLACE[3])

            def window():
                if process.poll() is not None:
                    raise AssertionError(f"the floor client ended with {process.returncode}")
                return any(session.window_geometry(found) == place
                           for found in session.visible_windows_of(process.pid))

            wait_for(window, 15, f"the floor client's window at {place}")
            region = (slice(30, 30 + place[3]), slice(20, 20 + place[2]))
            wait_for(lambda: (session.screenshot()[region] != session.background[region])
                     .any(axis=2).mean() > 0.9, 10, "the whole scaled window's pixels")
            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(5), 0)


if __name__ == "__main__":
    unittest.main()
