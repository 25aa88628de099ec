"""The badge's numerals and words, and the caption of the day view.

All lettering is DejaVu Sans Bold Oblique, drawn supersampled, fitted into the fixed picture
sizes the badge lays out by, then given a soft black outline and a shadow to the lower right
so that white figures stay readable over snow, sky and water alike.
"""

import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .canvas import downsample, gaussian_blur

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
LETTER_FONT = FONT_DIR + "DejaVuSans-BoldOblique.ttf"
CAPTION_FONT = FONT_DIR + "DejaVuSansCondensed-BoldOblique.ttf"
SS = 8
BOLDER = 3  # samples of SS per pixel added round every stroke

HEIGHT = 20
# The badge spaces digits by their widths, so each width is fixed here, not by the font.
DIGIT_WIDTHS = {"0": 17, "1": 11, "2": 19, "3": 18, "4": 18, "5": 17, "6": 17, "7": 16,
                "8": 18, "9": 18}
WORD_WIDTHS = {"day": 41, "days": 53}
WHITE = 255.0


def _font(path, size):
    # Pillow's own "cannot open resource" does not say which font, nor where it comes from.
    if not os.path.exists(path):
        raise SystemExit(f"{path} is missing: Debian's fonts-dejavu-extra has it "
                         "(tools/install-deps.sh installs it)")
    return ImageFont.truetype(path, size)


def _ink(text, font_path, size, tracking=0.0):
    """Supersampled coverage of text, cropped to its ink, and the font's baseline offset."""
    font = _font(font_path, size)
    pad = size
    width = int(font.getlength(text) + tracking * len(text)) + 2 * pad
    img = Image.new("L", (width, 3 * size), 0)
    draw = ImageDraw.Draw(img)
    x = pad
    for ch in text:
        draw.text((x, pad), ch, font=font, fill=255)
        x += font.getlength(ch) + tracking
    mask = np.asarray(img, float) / 255.0
    ys, xs = np.nonzero(mask > 0)
    return mask[ys.min():ys.max() + 1, xs.min():xs.max() + 1]


def _fit(mask, box_w, box_h):
    """Resamples ink coverage to box_w x box_h pixels (fractional sizes allowed)."""
    w = max(1, int(round(box_w * SS)))
    h = max(1, int(round(box_h * SS)))
    img = Image.fromarray(np.uint8(np.clip(mask * 255, 0, 255)), "L")
    return np.asarray(img.resize((w, h), Image.LANCZOS), float) / 255.0


def _place(core_ss, width, left, top):
    """Puts supersampled coverage onto a width x HEIGHT canvas at (left, top), in pixels, made
    a little bolder first: the strokes of a 20-pixel figure must stay two pixels wide."""
    canvas = np.zeros((HEIGHT * SS, width * SS))
    x0 = int(round(left * SS))
    y0 = int(round(top * SS))
    h, w = core_ss.shape
    canvas[y0:y0 + h, x0:x0 + w] = core_ss[:HEIGHT * SS - y0, :width * SS - x0]
    return downsample(_embolden(canvas, BOLDER), SS)


def _embolden(coverage, radius):
    """Grows coverage by radius samples in every direction (a round brush)."""
    padded = np.pad(coverage, radius)
    out = coverage.copy()
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            if dx * dx + dy * dy <= radius * radius:
                out = np.maximum(out, padded[radius + dy:radius + dy + coverage.shape[0],
                                             radius + dx:radius + dx + coverage.shape[1]])
    return out


def _shifted(a, dx, dy):
    out = np.zeros_like(a)
    out[dy:, dx:] = a[:a.shape[0] - dy, :a.shape[1] - dx]
    return out


def _dress(core):
    """White core over a soft black outline and a lower-right shadow; straight RGBA.

    The outline hugs the strokes; the shadow is the figure itself moved one and two pixels
    down and right, so it shows beyond the outline where the light would cast it. Where the
    figure reaches the bottom row its shadow below is cut off, but the shadow to its right
    still reads.
    """
    outline = np.clip(gaussian_blur(core, 0.5) * 2.2, 0, 0.72)
    cast = np.maximum(_shifted(core, 1, 1), _shifted(core, 2, 2))
    shadow = np.clip(gaussian_blur(cast, 0.6) * 2.0, 0, 0.8)
    black = np.maximum(outline, shadow)
    alpha = core + black * (1 - core)
    safe = np.where(alpha > 0, alpha, 1)
    grey = WHITE * core / safe
    rgba = np.zeros(core.shape + (4,), np.uint8)
    a = np.clip(np.rint(alpha * 255), 0, 255).astype(np.uint8)
    # The top row stays clear: the glyph starts in row 1.
    a[0, :] = 0
    g = np.clip(np.rint(grey), 0, 255).astype(np.uint8)
    rgba[..., 0] = rgba[..., 1] = rgba[..., 2] = g
    rgba[..., 3] = a
    rgba[a == 0, :3] = 0
    return rgba


# Core (white) area of a digit, in pixels. The figures fill the badge's height: they start
# in row 1, below the clear top row, and run to the bottom edge, where the shadow is cut
# off; the outline needs a little room on the left and the shadow more on the right.
DIGIT_TOP, DIGIT_BOTTOM = 1.0, 20.0
CORE_LEFT, CORE_RIGHT_MARGIN = 1.0, 3.0


def paint_digit(digit):
    width = DIGIT_WIDTHS[digit]
    ink = _ink(digit, LETTER_FONT, 40 * SS // 4)
    core = _fit(ink, width - CORE_LEFT - CORE_RIGHT_MARGIN, DIGIT_BOTTOM - DIGIT_TOP)
    return _dress(_place(core, width, CORE_LEFT, DIGIT_TOP))


def paint_word(word):
    width = WORD_WIDTHS[word]
    box_w = width - CORE_LEFT - CORE_RIGHT_MARGIN
    # Ascenders start in row 1 and the descender of the y reaches the bottom row, as the
    # numerals do.
    box_h = DIGIT_BOTTOM - DIGIT_TOP
    size = 40 * SS // 4
    # Letter spacing fills the fixed width without stretching the letters.
    natural = _ink(word, LETTER_FONT, size)
    scale = box_h / natural.shape[0] * SS
    tracking = (box_w * SS / scale - natural.shape[1]) / max(1, len(word) - 1)
    ink = _ink(word, LETTER_FONT, size, tracking=max(0.0, tracking))
    core = _fit(ink, box_w, box_h)
    return _dress(_place(core, width, CORE_LEFT, DIGIT_TOP))


# The caption sits in the day view's top-right corner, inside columns 340..397, rows 3..23.
CAPTION_BOX = (340, 3, 398, 24)


def paint_caption(width, height):
    """White word with a tapering underline, over a faint dark halo; returns (rgb, alpha)."""
    x0, y0, x1, y1 = CAPTION_BOX
    text_w = x1 - x0 - 4.0
    ink = _ink("Frostlume", CAPTION_FONT, 14 * SS)
    text_h = text_w * ink.shape[0] / ink.shape[1]
    core = np.zeros((height * SS, width * SS))
    word = _fit(ink, text_w, text_h)
    ty = int((y0 + 2.0) * SS)
    tx = int((x0 + 2.0) * SS)
    core[ty:ty + word.shape[0], tx:tx + word.shape[1]] = word
    # Underline: a hairline swelling in the middle, a signature's flourish.
    uy = (y1 - 3.5) * SS
    xs = np.arange(width * SS) / SS
    t = np.clip((xs - (x0 + 6)) / (x1 - x0 - 12), 0, 1)
    thickness = (0.25 + 0.9 * np.sin(np.pi * t)) * SS * (t > 0) * (t < 1)
    rows = np.arange(height * SS)[:, None]
    line = np.abs(rows - uy) < thickness[None, :] / 2
    core = np.maximum(core, line * 0.9)
    core = downsample(core, SS)
    halo = np.clip(gaussian_blur(core, 1.1) * 1.4, 0, 0.45)
    alpha = core + halo * (1 - core)
    safe = np.where(alpha > 0, alpha, 1)
    rgb = np.repeat((255.0 * core / safe)[..., None], 3, axis=2)
    # Keep the halo inside its corner.
    keep = np.zeros_like(alpha, bool)
    keep[y0:y1, x0:x1] = True
    alpha = np.where(keep, alpha, 0)
    return rgb, alpha
