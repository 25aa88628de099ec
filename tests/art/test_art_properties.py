#!/usr/bin/python3
"""Checks the committed pictures against the properties the drawing code relies on.

    /usr/bin/python3 tests/art/test_art_properties.py [ART_DIR]

Sizes, file formats and alpha tables are what the program reads; positions, colours and
outlines are what the day cycle, the overlay blend and the badge were laid out around.
"""

import os
import struct
import sys
import unittest
from collections import deque

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ART_DIR = os.path.join(HERE, "..", "..", "pictures", "art")

DIGIT_WIDTHS = {0: 17, 1: 11, 2: 19, 3: 18, 4: 18, 5: 17, 6: 17, 7: 16, 8: 18, 9: 18}

# name -> (kind, width, height)
CATALOGUE = {
    "imgBg": ("png", 430, 297), "imgSky": ("png", 400, 892), "imgStars": ("png", 400, 87),
    "imgClouds": ("bmp", 400, 186), "imgDay": ("png", 400, 267),
    "imgNight": ("bmp", 400, 267), "Snow1": ("png", 1, 1), "Snow2": ("png", 3, 3),
    "Snow3": ("png", 1, 1), "Snow4": ("png", 3, 3), "Snow5": ("png", 7, 7),
    "Snow6": ("png", 7, 7), "imgDDay": ("png", 41, 20), "imgDays": ("png", 53, 20),
}
for _n in range(1, 6):
    CATALOGUE[f"sun{_n}"] = ("png", 161, 161)
    CATALOGUE[f"sundown{_n}"] = ("png", 161, 161)
    CATALOGUE[f"moon{_n}"] = ("png", 121, 121)
for _d, _w in DIGIT_WIDTHS.items():
    CATALOGUE[f"d{_d}"] = ("png", _w, 20)


def path_of(name):
    return os.path.join(ART_DIR, f"{name}.{CATALOGUE[name][0]}")


_cache = {}


def load(name):
    """RGBA as an int array, rows from the top; BMP bytes exactly as stored."""
    if name not in _cache:
        path = path_of(name)
        if path.endswith(".bmp"):
            with open(path, "rb") as f:
                data = f.read()
            offset, = struct.unpack_from("<I", data, 10)
            w, h = struct.unpack_from("<ii", data, 18)
            bgra = np.frombuffer(data, np.uint8, w * h * 4, offset).reshape(h, w, 4)
            rgba = bgra[::-1, :, [2, 1, 0, 3]]
        else:
            with Image.open(path) as img:
                rgba = np.asarray(img)
        _cache[name] = rgba.astype(int)
    return _cache[name]


def components(mask):
    """8-connected components of a boolean mask, as lists of (row, column)."""
    seen = np.zeros_like(mask, bool)
    found = []
    for start in zip(*np.nonzero(mask)):
        if seen[start]:
            continue
        seen[start] = True
        queue, blob = deque([start]), []
        while queue:
            y, x = queue.popleft()
            blob.append((y, x))
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    ny, nx = y + dy, x + dx
                    if (0 <= ny < mask.shape[0] and 0 <= nx < mask.shape[1]
                            and mask[ny, nx] and not seen[ny, nx]):
                        seen[ny, nx] = True
                        queue.append((ny, nx))
        found.append(blob)
    return found


class FileFormat(unittest.TestCase):
    def test_directory_holds_exactly_the_catalogue(self):
        present = {f for f in os.listdir(ART_DIR) if f.endswith((".png", ".bmp"))}
        expected = {f"{name}.{kind}" for name, (kind, _, _) in CATALOGUE.items()}
        self.assertEqual(present, expected)

    def test_each_file_has_its_kind_and_size(self):
        for name, (kind, width, height) in CATALOGUE.items():
            with self.subTest(name=name):
                with open(path_of(name), "rb") as f:
                    data = f.read()
                if kind == "png":
                    self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
                    self.assertEqual(data[12:16], b"IHDR")
                    w, h, depth, colour, _, _, interlace = struct.unpack_from(">IIBBBBB",
                                                                             data, 16)
                    self.assertEqual((w, h, depth, colour, interlace),
                                     (width, height, 8, 6, 0))
                else:
                    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
                    (header, w, h, planes, bits, compression, _, _, _, used,
                     _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
                    self.assertEqual((magic, header, w, h, planes, bits, compression, used),
                                     (b"BM", 40, width, height, 1, 32, 0, 0))
                    self.assertEqual(offset, 54)
                    self.assertEqual(size, len(data))
                    self.assertEqual(len(data), 54 + width * height * 4)
                self.assertEqual(load(name).shape, (height, width, 4))


class Flakes(unittest.TestCase):
    TABLES = {
        "Snow1": [[90]],
        "Snow2": [[5, 14, 5], [14, 38, 14], [5, 14, 5]],
        "Snow3": [[179]],
        "Snow4": [[25, 66, 25], [66, 179, 67], [25, 67, 25]],
        "Snow5": [[0, 0, 0, 1, 1, 0, 0], [0, 2, 7, 12, 7, 2, 0], [0, 7, 39, 71, 39, 7, 0],
                  [1, 12, 71, 128, 71, 12, 1], [0, 7, 40, 71, 40, 7, 1],
                  [0, 1, 7, 12, 7, 1, 0], [0, 0, 0, 1, 1, 0, 0]],
        "Snow6": [[0, 0, 0, 1, 1, 0, 0], [0, 2, 15, 27, 15, 2, 0],
                  [0, 15, 82, 120, 82, 15, 0], [1, 27, 120, 128, 120, 27, 1],
                  [0, 15, 82, 120, 83, 14, 1], [0, 2, 14, 27, 15, 2, 0],
                  [0, 0, 0, 1, 1, 0, 0]],
    }

    def test_alpha_tables_and_white(self):
        for name, table in self.TABLES.items():
            with self.subTest(name=name):
                rgba = load(name)
                self.assertEqual(rgba[..., 3].tolist(), table)
                self.assertTrue((rgba[..., :3] == 255).all())


class Frame(unittest.TestCase):
    PROFILE = [112, 89, 69, 52, 37, 24, 15, 7, 2, 0]

    def test_rectangle_shadow_and_margin(self):
        alpha = load("imgBg")[..., 3]
        self.assertTrue((alpha[15:281, 15:414] == 255).all())
        self.assertTrue((alpha[:, 14] < 255).all() and (alpha[:, 414] < 255).all())
        self.assertTrue((alpha[14, :] < 255).all() and (alpha[281, :] < 255).all())
        mid_row, mid_col = 148, 214
        outward = {
            "left": alpha[mid_row, 14:4:-1], "right": alpha[mid_row, 414:424],
            "top": alpha[14:4:-1, mid_col], "bottom": alpha[281:291, mid_col],
        }
        for edge, values in outward.items():
            with self.subTest(edge=edge):
                self.assertEqual(values.tolist(), self.PROFILE)
        self.assertEqual(alpha[14, 14], 61)
        margins = {"left": alpha[:, :6], "top": alpha[:6, :], "right": alpha[:, -7:],
                   "bottom": alpha[-7:, :]}
        for side, block in margins.items():
            with self.subTest(margin=side):
                self.assertTrue((block == 0).all())
        # The shadow falls off monotonically outward everywhere, not only mid-edge.
        self.assertTrue((np.diff(alpha[:15, :].astype(int), axis=0) >= 0).all())
        self.assertTrue((np.diff(alpha[281:, :].astype(int), axis=0) <= 0).all())

    def test_every_visible_pixel_is_black(self):
        rgba = load("imgBg")
        visible = rgba[..., 3] > 0
        self.assertTrue((rgba[visible, :3] == 0).all())


class Sky(unittest.TestCase):
    ROWS = {0: (6, 51, 85), 100: (7, 65, 108), 150: (52, 84, 112), 200: (118, 110, 113),
            250: (187, 139, 115), 300: (241, 165, 120), 350: (254, 193, 134),
            400: (254, 222, 158), 450: (254, 241, 183), 500: (243, 243, 205),
            550: (225, 243, 230), 600: (202, 234, 250), 650: (177, 219, 254),
            680: (154, 201, 242), 700: (138, 187, 230), 750: (102, 154, 197)}
    ROWS.update({row: (87, 140, 184) for row in range(800, 891, 10)})

    def test_row_colours(self):
        rgb = load("imgSky")[..., :3]
        for row, colour in self.ROWS.items():
            with self.subTest(row=row):
                average = rgb[row].mean(axis=0)
                self.assertTrue(np.all(np.abs(average - colour) <= 2.0), average)

    def test_alpha_and_uniform_rows(self):
        rgba = load("imgSky")
        self.assertTrue((rgba[:891, :, 3] == 255).all())
        self.assertTrue((rgba[891, :, 3] == 0).all())
        rgb = rgba[:891, :, :3].astype(float)
        spread = np.abs(rgb - rgb.mean(axis=1, keepdims=True)).max()
        self.assertLessEqual(spread, 1.0)

    def test_no_banding(self):
        rgb = load("imgSky")[:891, :, :3].astype(float)
        averages = rgb.mean(axis=1)
        # A smooth ramp: no jumps between rows...
        self.assertLess(np.abs(np.diff(averages, axis=0)).max(), 3.0)
        # ...and dithered: where a channel changes slowly the rows are not flat copies
        # of one level, which is what shows as bands.
        dithered = [(rgb[row, :, c] != rgb[row, 0, c]).any()
                    for row in range(0, 891, 7) for c in range(3)
                    if 0.05 < averages[row, c] % 1 < 0.95]
        self.assertGreater(np.mean(dithered), 0.9)


class Stars(unittest.TestCase):
    def test_fourteen_faint_stars(self):
        rgba = load("imgStars")
        alpha = rgba[..., 3]
        blobs = components(alpha > 0)
        self.assertEqual(len(blobs), 14)
        peaks = sorted(max(alpha[p] for p in blob) for blob in blobs)
        self.assertEqual(peaks, sorted([18] * 5 + [26] * 2 + [30] * 2 + [34, 62, 64, 99, 115]))
        for blob in blobs:
            with self.subTest(star=blob[0]):
                self.assertTrue(9 <= len(blob) <= 49, len(blob))
        ys, xs = np.nonzero(alpha)
        self.assertTrue(7 <= xs.min() and xs.max() <= 362 and 4 <= ys.min() and ys.max() <= 56)
        self.assertTrue((rgba[alpha > 0, :3] >= 235).all())


def disc_centre(rgba):
    """Centre and radius of the opaque disc of a sprite."""
    ys, xs = np.nonzero(rgba[..., 3] == 255)
    return xs.mean(), ys.mean(), np.sqrt(len(xs) / np.pi)


class Bodies(unittest.TestCase):
    # prefix -> (frame-1 centre, direction per axis, radius, glow reach, glow colour)
    SETS = {
        "sun": ((77, 84), (1, -1), 28, 70, (255, 231, 145)),
        "sundown": ((80, 78), (1, 1), 28, 70, (255, 231, 145)),
        "moon": ((61, 61), (1, -1), 27, 55, (170, 227, 245)),
    }

    def test_disc_glow_and_corners(self):
        for prefix, (centre, _, radius, reach, glow) in self.SETS.items():
            for frame in range(1, 6):
                with self.subTest(picture=f"{prefix}{frame}"):
                    rgba = load(f"{prefix}{frame}")
                    cx, cy, r = disc_centre(rgba)
                    self.assertLess(np.hypot(cx - centre[0], cy - centre[1]), 1.5)
                    self.assertLess(abs(r - radius), 1.5)
                    alpha = rgba[..., 3]
                    size = alpha.shape[0]
                    ys, xs = np.mgrid[0:size, 0:size]
                    d = np.hypot(xs - cx, ys - cy)
                    self.assertTrue((alpha[d > reach + 4] == 0).all())
                    self.assertTrue((alpha[d < reach - 12] > 0).all())
                    for corner in (alpha[:8, :8], alpha[:8, -8:], alpha[-8:, :8],
                                   alpha[-8:, -8:]):
                        self.assertTrue((corner == 0).all())
                    half = (alpha > 110) & (alpha < 146)
                    glow_colour = rgba[half, :3].mean(axis=0)
                    self.assertTrue(np.all(np.abs(glow_colour - glow) <= 12), glow_colour)

    def test_sun_disc_is_white_and_moon_pale(self):
        for name in ("sun1", "sundown3"):
            rgba = load(name)
            self.assertGreaterEqual(rgba[rgba[..., 3] == 255, :3].min(), 245)
        moon = load("moon1")
        disc = moon[moon[..., 3] == 255, :3]
        self.assertTrue(np.all(np.abs(disc.mean(axis=0) - (227, 227, 190)) <= 6))
        # Markings: the disc is not one flat colour.
        self.assertGreater(disc.std(axis=0).mean(), 4)

    def test_frames_travel_a_fraction_of_a_pixel(self):
        for prefix, (_, direction, _, _, _) in self.SETS.items():
            with self.subTest(body=prefix):
                centres = np.array([disc_centre(load(f"{prefix}{f}"))[:2]
                                    for f in range(1, 6)])
                steps = np.diff(centres, axis=0) * direction
                self.assertTrue((steps > 0.05).all() and (steps < 0.4).all(), steps)
                travel = (centres[-1] - centres[0]) * direction
                self.assertTrue(((travel > 0.6) & (travel < 1.0)).all(), travel)


class Clouds(unittest.TestCase):
    def test_alpha_colour_and_layout(self):
        rgba = load("imgClouds")
        alpha = rgba[..., 3]
        self.assertLessEqual(alpha.max(), 244)
        self.assertGreater(alpha.max(), 200)
        clear = rgba[alpha == 0, :3]
        self.assertTrue(len(clear) > 0)
        self.assertTrue((np.abs(clear - (182, 213, 246)) <= 2).all())
        # Dense cloud is near white, brightest on its sunlit tops; thin cloud is pale blue.
        dense = rgba[alpha >= 200, :3]
        self.assertTrue((dense.mean(axis=0) >= (222, 232, 244)).all(), dense.mean(axis=0))
        brightest = dense[np.argsort(dense.sum(axis=1))[-len(dense) // 4:]].mean(axis=0)
        self.assertTrue((np.abs(brightest - (247, 250, 254)) <= 6).all(), brightest)
        thin = rgba[(alpha > 0) & (alpha < 40), :3].mean(axis=0)
        self.assertTrue((np.abs(thin - (182, 213, 246)) <= 12).all(), thin)
        rows = alpha.mean(axis=1)
        self.assertLess(alpha[160:].mean(), 6)
        self.assertLess(alpha[160:].max(), 60)
        self.assertGreater(rows[30:111].mean(), 1.5 * rows[111:160].mean())
        self.assertEqual(int(np.argmax(rows)) in range(30, 111), True)
        # Gaps of clear sky between the clouds.
        band = alpha[30:111]
        self.assertGreater((band < 30).mean(), 0.15)
        self.assertGreater((band > 180).mean(), 0.15)


class City(unittest.TestCase):
    CAPTION = (slice(3, 24), slice(340, 398))

    def caption_mask(self):
        mask = np.zeros((267, 400), bool)
        mask[self.CAPTION] = True
        return mask

    def test_same_outline_day_and_night(self):
        day = load("imgDay")[..., 3]
        night = load("imgNight")[..., 3]
        differ = (day != night) & ~self.caption_mask()
        self.assertLessEqual(differ.sum(), 12)
        self.assertTrue((night[:74][self.caption_mask()[:74]] == 0).all())

    def test_skyline_and_water_strip(self):
        for name in ("imgDay", "imgNight"):
            with self.subTest(picture=name):
                alpha = load(name)[..., 3]
                outside_caption = alpha.copy()
                outside_caption[self.caption_mask()] = 0
                self.assertTrue((outside_caption[:73] == 0).all())
                self.assertTrue((alpha[73] > 0).any())
                self.assertTrue((alpha[183:266, 1:399] == 255).all())
                # Tops of the towers: the first covered row of most columns.
                tops = np.argmax(outside_caption > 128, axis=0)
                self.assertTrue(76 <= np.median(tops) <= 136, np.median(tops))
                # Sky shows between the towers.
                self.assertGreater((alpha[90:130] == 0).mean(), 0.2)
        day = load("imgDay")[..., 3]
        self.assertTrue((day[183:266, [0, 399]] == 240).all())
        self.assertEqual(day[266].tolist(), [226] + [240] * 398 + [226])
        night = load("imgNight")[..., 3]
        edges = night[183:267, [0, 399]]
        self.assertTrue(((edges >= 240) & (edges <= 244)).all())

    def test_night_is_premultiplied_and_lit(self):
        rgba = load("imgNight")
        alpha = rgba[..., 3:4]
        self.assertTrue((rgba[..., :3] <= alpha).all())
        self.assertTrue((rgba[rgba[..., 3] == 0, :3] == 0).all())
        solid = rgba[rgba[..., 3] == 255, :3]
        # Dark towers with warm windows: mostly dark, a few bright yellow pixels.
        self.assertLess(solid.mean(), 60)
        warm = (solid[:, 0] > 180) & (solid[:, 1] > 130) & (solid[:, 2] < solid[:, 0] - 40)
        self.assertGreater(warm.sum(), 300)
        # Lights reflected in the water.
        water = rgba[200:267, :, :3]
        self.assertGreater(((water[..., 0] > 110) & (water[..., 2] < water[..., 0])).sum(), 50)

    def test_day_caption(self):
        rgba = load("imgDay")
        caption = rgba[self.CAPTION]
        white = (caption[..., 3] >= 200) & (caption[..., :3].min(axis=2) >= 235)
        self.assertGreater(white.sum(), 60)
        ys, xs = np.nonzero(caption[..., 3] > 0)
        self.assertGreaterEqual(xs.max() - xs.min(), 45)
        self.assertGreaterEqual(ys.max() - ys.min(), 15)


def badge_pictures():
    pictures = {f"d{d}": w for d, w in DIGIT_WIDTHS.items()}
    pictures.update({"imgDDay": 41, "imgDays": 53})
    return pictures


class Lettering(unittest.TestCase):
    def test_glyph_rows_colour_and_outline(self):
        for name, width in badge_pictures().items():
            with self.subTest(picture=name):
                rgba = load(name)
                self.assertEqual(rgba.shape[:2], (20, width))
                alpha = rgba[..., 3]
                self.assertTrue((alpha[0] == 0).all())
                self.assertTrue((alpha[1] > 0).any())
                self.assertTrue((alpha[19] > 0).any())
                opaque = rgba[alpha == 255, :3]
                self.assertGreater(len(opaque), 25)
                self.assertTrue((opaque >= 243).all())
                self.assertTrue((opaque.max(axis=1) == opaque.min(axis=1)).all())
                soft = rgba[(alpha > 20) & (alpha < 160), :3]
                self.assertGreater(len(soft), 10)
                self.assertLess(soft.mean(), 90)

    def test_white_glyph_fills_rows_1_to_19(self):
        # The white of the figures, not only their outline, starts below the clear top row and
        # runs into the bottom row, so the badge reads at the full height of its pictures.
        for name in badge_pictures():
            with self.subTest(picture=name):
                rgba = load(name)
                white = (rgba[..., 3] >= 200) & (rgba[..., :3].min(axis=2) >= 243)
                rows = np.nonzero(white.any(axis=1))[0]
                self.assertEqual((rows.min(), rows.max()), (1, 19))
                # Bold: the figures are strokes of white, not hairlines. Every row of white
                # holds a run of at least two white pixels.
                for row in rows:
                    runs = np.diff(np.flatnonzero(np.diff(np.r_[0, white[row], 0])))[::2]
                    self.assertGreaterEqual(runs.max(), 2, f"row {row}")

    def test_shadow_falls_to_the_lower_right(self):
        for name in badge_pictures():
            with self.subTest(picture=name):
                rgba = load(name)
                dark = (rgba[..., 3] > 0) & (rgba[..., :3].max(axis=2) < 60)
                white = rgba[..., 3] == 255
                dy, dx = np.nonzero(dark)
                wy, wx = np.nonzero(white)
                self.assertGreater(dx.mean(), wx.mean())
                # The figures reach the bottom row, which cuts their shadow off below, so
                # the dark is weighed where it shows: one and two pixels diagonally beyond
                # the white. Down and to the right it must be clearly heavier than up and to
                # the left, where only the outline lies.
                shade = np.where(dark, rgba[..., 3], 0).astype(float)
                core = ((rgba[..., 3] >= 200) & (rgba[..., :3].min(axis=2) >= 243)).astype(float)
                lower_right = sum((shade[k:, k:] * core[:-k, :-k]).sum() for k in (1, 2))
                upper_left = sum((shade[:-k, :-k] * core[k:, k:]).sum() for k in (1, 2))
                self.assertGreater(lower_right, 1.8 * upper_left)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        ART_DIR = sys.argv.pop(1)
    unittest.main()
