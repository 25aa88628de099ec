#!/usr/bin/python3
"""Checks that the art generator paints exactly the committed pictures, icons and the setup's
side picture.

    /usr/bin/python3 tests/art/test_art_repaints.py

The pictures in the repository are the generator's output, never edited by hand: a repaint
into a scratch folder must give every file byte for byte, and no file more or less.
"""

import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
GENERATOR = os.path.join(REPO, "tools", "art", "generate_art.py")


class Repaint(unittest.TestCase):
    def test_generator_repaints_the_committed_files(self):
        with tempfile.TemporaryDirectory() as scratch:
            subprocess.run([sys.executable, GENERATOR, os.path.join(scratch, "art")],
                           check=True, stdout=subprocess.DEVNULL)
            for folder in ("art", "icons", "installer"):
                with self.subTest(folder=folder):
                    committed = os.path.join(REPO, "pictures", folder)
                    painted = os.path.join(scratch, folder)
                    names = sorted(os.listdir(committed))
                    self.assertEqual(sorted(os.listdir(painted)), names)
                    _, differ, errors = filecmp.cmpfiles(committed, painted, names,
                                                         shallow=False)
                    self.assertEqual(differ + errors, [])


if __name__ == "__main__":
    unittest.main()
