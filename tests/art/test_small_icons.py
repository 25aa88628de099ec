#!/usr/bin/python3
"""Checks the small icons, where menus, task lists and Apps & features show the program: drawn
for their size, not the large icon brought down, and a tree with its star over snow that reads
as one at every size.

    /usr/bin/python3 tests/art/test_small_icons.py
"""

import io
import os
import struct
import unittest

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(HERE, "..", "..", "pictures", "icons")
# The hicolor PNGs and the Windows icon's entries up to 32 pixels.
PNG_SIZES = (16, 22, 24, 32)
ICO_SIZES = (16, 20, 24, 32)


def png_icon(size):
    return np.asarray(Image.open(os.path.join(ICONS, f"frostlume-{size}.png")).convert("RGBA"))


def ico_entries():
    """size -> RGBA of each entry of frostlume.ico."""
    with open(os.path.join(ICONS, "frostlume.ico"), "rb") as f:
        data = f.read()
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    assert kind == 1
    entries = {}
    for index in range(count):
        width, _, _, _, _, _, length, offset = struct.unpack_from("<BBBBHHII", data,
                                                                   6 + 16 * index)
        image = Image.open(io.BytesIO(data[offset:offset + length])).convert("RGBA")
        entries[width or 256] = np.asarray(image)
    return entries


def masks(rgba):
    """Where the icon shows needles, the star and snow, by colour."""
    r, g, b = (rgba[..., c].astype(int) for c in range(3))
    opaque = rgba[..., 3] > 200
    needles = opaque & (g > r + 40) & (g > b + 20)
    star = opaque & (r > 200) & (g > 150) & (b < 150)
    snow = opaque & (r > 180) & (g > 190) & (b > 210)
    return needles, star, snow


class SmallIcons(unittest.TestCase):
    def pictures(self):
        entries = ico_entries()
        for size in PNG_SIZES:
            yield f"frostlume-{size}.png", size, png_icon(size)
        for size in ICO_SIZES:
            yield f"frostlume.ico {size}", size, entries[size]

    def test_drawn_for_their_size_not_brought_down_from_the_large_one(self):
        large = Image.fromarray(png_icon(256), "RGBA")
        for name, size, rgba in self.pictures():
            with self.subTest(icon=name):
                self.assertEqual(rgba.shape, (size, size, 4))
                shrunk = np.asarray(large.resize((size, size), Image.LANCZOS)).astype(int)
                # The city brought down differs from the tree by far more than any resampling.
                self.assertGreater(np.abs(shrunk[..., :3] - rgba[..., :3].astype(int)).mean(), 25)

    def test_a_tree_with_its_star_over_snow(self):
        for name, size, rgba in self.pictures():
            with self.subTest(icon=name):
                needles, star, snow = masks(rgba)
                rows = np.nonzero(needles.any(axis=1))[0]
                self.assertGreater(len(rows), size * 0.4, "the tree is a good part of the icon")
                widths = needles.sum(axis=1)[rows]
                # Narrow at the top, widest in its lower half, at least half the icon wide there.
                self.assertLessEqual(widths[0], 4)
                self.assertGreater(np.argmax(widths), len(rows) / 2)
                self.assertGreaterEqual(widths.max(), size / 2)
                # Upright on the middle of the icon.
                columns = np.nonzero(needles)[1]
                self.assertLess(abs(columns.mean() + 0.5 - size / 2), 1)
                # The star above the tree, on its axis.
                star_rows, star_columns = np.nonzero(star)
                self.assertGreater(len(star_rows), 0, "no star")
                self.assertLess(star_rows.min(), rows[0])
                self.assertLess(abs(star_columns.mean() + 0.5 - size / 2), 1)
                # Snow across the bottom, inside the rounded corners.
                self.assertTrue(snow[size - 2, size // 4:size - size // 4].all(), "no snow")
                # The rounded square: corners clear, the middle opaque.
                self.assertLess(rgba[0, 0, 3], 32)
                self.assertTrue((rgba[size // 4:-size // 4, size // 4:-size // 4, 3] == 255).all())

    def test_the_windows_icon_and_the_hicolor_pngs_are_one_drawing(self):
        entries = ico_entries()
        for size in set(PNG_SIZES) & set(ICO_SIZES):
            with self.subTest(size=size):
                self.assertTrue((entries[size] == png_icon(size)).all())


if __name__ == "__main__":
    unittest.main()
