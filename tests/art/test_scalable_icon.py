#!/usr/bin/python3
"""Checks the scalable icon against the PNG icons it stands beside in the hicolor theme.

    /usr/bin/python3 tests/art/test_scalable_icon.py

The SVG is drawn with vector shapes, not painted, so it cannot equal the PNG icons pixel for
pixel; drawn by librsvg (what GTK desktops draw icons with) at a PNG icon's size it must show
the same picture: every eighth of the icon's width and height the same colour within a small
margin, and the same rounded square.
"""

import os
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(HERE, "..", "..", "pictures", "icons")
SVG = os.path.join(ICONS, "frostlume.svg")
NS = "{http://www.w3.org/2000/svg}"

# Largest difference of one block's mean colour (premultiplied, 0..255) from the PNG icon's, and
# of the whole icon's mean per-pixel difference. Drawn right, the icon keeps within 26 (a corner
# at 16 pixels, where the rim is one pixel wide) and 10; a moon left out reaches 130 in its
# block, the city moved by a ninth of the icon 50.
BLOCK_MARGIN = 30
MEAN_MARGIN = 12
# Mean difference of coverage: the rounded square's corners are where they are on the PNGs.
ALPHA_MARGIN = 4


def premultiplied(path):
    rgba = np.asarray(Image.open(path).convert("RGBA")).astype(np.float64)
    return rgba[..., :3] * rgba[..., 3:] / 255.0, rgba[..., 3]


class ScalableIcon(unittest.TestCase):
    def test_is_drawn_with_shapes_in_a_square(self):
        root = ElementTree.parse(SVG).getroot()
        self.assertEqual(root.tag, NS + "svg")
        x, y, width, height = map(float, root.get("viewBox").split())
        self.assertEqual((x, y), (0, 0))
        self.assertEqual(width, height)
        tags = {element.tag.removeprefix(NS) for element in root.iter()}
        self.assertNotIn("image", tags, "a picture inside the SVG is not a drawing")
        self.assertTrue({"polygon", "circle", "path", "linearGradient"} <= tags, tags)

    def test_shows_the_png_icons_picture_at_their_sizes(self):
        with tempfile.TemporaryDirectory() as scratch:
            # The city's sizes: up to 32 pixels the PNG icons are a tree drawn for the size.
            for size in (48, 64, 128, 256):
                with self.subTest(size=size):
                    drawn = os.path.join(scratch, f"{size}.png")
                    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), SVG,
                                    "-o", drawn], check=True)
                    colour, alpha = premultiplied(drawn)
                    want_colour, want_alpha = premultiplied(
                        os.path.join(ICONS, f"frostlume-{size}.png"))
                    self.assertEqual(colour.shape, want_colour.shape)
                    block = size // 8
                    blocks = np.abs(
                        colour.reshape(8, block, 8, block, 3).mean(axis=(1, 3))
                        - want_colour.reshape(8, block, 8, block, 3).mean(axis=(1, 3)))
                    worst = np.unravel_index(np.argmax(blocks.max(axis=2)), (8, 8))
                    self.assertLessEqual(blocks.max(), BLOCK_MARGIN,
                                         f"block {worst} (row, column) differs")
                    self.assertLessEqual(np.abs(colour - want_colour).mean(), MEAN_MARGIN)
                    self.assertLessEqual(np.abs(alpha - want_alpha).mean(), ALPHA_MARGIN)


if __name__ == "__main__":
    unittest.main()
