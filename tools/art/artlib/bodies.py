"""The rising sun, the setting sun and the moon, five frames each.

The day cycle moves a sprite by one whole pixel after every fifth frame, so within a set the
body is painted a fifth of a pixel further along its path in each frame. Everything is a
function of continuous coordinates relative to the body's centre, which makes that sub-pixel
shift exact.
"""

import numpy as np

from .canvas import lerp, smoothstep

FRAMES = 5
STEP = 1.0 / FRAMES

SUN_SIZE = 161
SUN_RADIUS = 28.0
SUN_GLOW_REACH = 70.0
SUN_RISE_CENTRE = (77.0, 84.0)
SUN_SET_CENTRE = (80.0, 78.0)

MOON_SIZE = 121
MOON_RADIUS = 27.0
MOON_GLOW_REACH = 55.0
MOON_CENTRE = (61.0, 61.0)


def frame_centre(start, direction, frame):
    """Centre of the body in frame 1..5; direction is (+1 or -1, +1 or -1) per axis."""
    k = (frame - 1) * STEP
    return start[0] + direction[0] * k, start[1] + direction[1] * k


def _disc_coverage(d, radius):
    # Exact enough for a circle this large: the edge crosses a pixel nearly straight.
    return np.clip(radius - d + 0.5, 0.0, 1.0)


def _polar(size, centre):
    ys, xs = np.mgrid[0:size, 0:size].astype(float)
    dx = xs - centre[0]
    dy = ys - centre[1]
    return dx, dy, np.hypot(dx, dy), np.arctan2(dy, dx)


def _shimmer(theta, d, frame, seed):
    """A faint ripple of the glow that changes from frame to frame."""
    rng = np.random.default_rng(seed + frame)
    wobble = np.zeros_like(theta)
    for k in (5, 7, 11, 13):
        wobble += np.sin(k * theta + rng.uniform(0, 2 * np.pi)) / k
    return 1.0 + 0.05 * wobble * smoothstep(0.0, 25.0, d)


def _over(top_rgb, top_a, bottom_rgb, bottom_a):
    """Straight-alpha source-over of two layers."""
    a = top_a + bottom_a * (1 - top_a)
    safe = np.where(a > 0, a, 1)
    rgb = (top_rgb * top_a[..., None] + bottom_rgb * (bottom_a * (1 - top_a))[..., None])
    return rgb / safe[..., None], a


def paint_sun(centre_start, direction, frame):
    centre = frame_centre(centre_start, direction, frame)
    dx, dy, d, theta = _polar(SUN_SIZE, centre)
    span = SUN_GLOW_REACH - SUN_RADIUS
    t = np.clip((SUN_GLOW_REACH - d) / span, 0.0, 1.0)
    # Glow alpha: strong at the rim, half near 41 px, gone at the reach.
    glow_a = 0.9 * t ** 1.55 * _shimmer(theta, d - SUN_RADIUS, frame, 31)
    glow_a = np.clip(glow_a, 0, 0.93) * (d < SUN_GLOW_REACH)
    # Colour warms outward: cream at the rim, gold at half alpha, amber at the fringe.
    rim = np.array([255.0, 248.0, 214.0])
    gold = np.array([255.0, 231.0, 145.0])
    amber = np.array([255.0, 214.0, 118.0])
    inner = smoothstep(0.5, 0.9, glow_a)[..., None]
    outer = smoothstep(0.5, 0.1, glow_a)[..., None]
    glow_rgb = gold + (rim - gold) * inner + (amber - gold) * outer
    disc = _disc_coverage(d, SUN_RADIUS)
    white = np.full(d.shape + (3,), 255.0)
    rgb, a = _over(white, disc, glow_rgb, glow_a)
    return _finish(rgb, a)


def _moon_surface(dx, dy):
    """Markings in body coordinates: a few broad grey-green seas and small craters."""
    seas = [(-9, -8, 8, 0.55), (-2, -14, 6, 0.45), (7, -7, 7, 0.5), (-12, 4, 6, 0.4),
            (4, 6, 9, 0.55), (-3, 15, 5, 0.35), (13, 3, 5, 0.3), (-16, -3, 4, 0.35)]
    dark = np.zeros_like(dx)
    for sx, sy, r, strength in seas:
        dark = np.maximum(dark, strength * np.exp(-((dx - sx) ** 2 + (dy - sy) ** 2) / (r * r)))
    craters = [(8, 16, 2.0), (-14, 12, 1.6), (15, -10, 1.4), (-5, -3, 1.2), (18, 10, 1.3)]
    for sx, sy, r in craters:
        ring = np.exp(-((np.hypot(dx - sx, dy - sy) - r) ** 2) / 0.8)
        dark = np.maximum(dark, 0.25 * ring)
    return dark


def paint_moon(frame):
    centre = frame_centre(MOON_CENTRE, (1, -1), frame)
    dx, dy, d, theta = _polar(MOON_SIZE, centre)
    span = MOON_GLOW_REACH - MOON_RADIUS
    t = np.clip((MOON_GLOW_REACH - d) / span, 0.0, 1.0)
    glow_a = 0.78 * t ** 1.4 * _shimmer(theta, d - MOON_RADIUS, frame, 77)
    glow_a = np.clip(glow_a, 0, 0.85) * (d < MOON_GLOW_REACH)
    rim = np.array([214.0, 240.0, 250.0])
    cyan = np.array([170.0, 227.0, 245.0])
    fringe = np.array([140.0, 205.0, 240.0])
    inner = smoothstep(0.5, 0.8, glow_a)[..., None]
    outer = smoothstep(0.5, 0.1, glow_a)[..., None]
    glow_rgb = cyan + (rim - cyan) * inner + (fringe - cyan) * outer

    bright = np.array([242.0, 241.0, 204.0])
    sea = np.array([176.0, 184.0, 150.0])
    dark = _moon_surface(dx, dy)
    limb = smoothstep(MOON_RADIUS * 0.6, MOON_RADIUS, d) * 0.06
    surface = lerp(bright, sea, dark) * (1 - limb[..., None])
    disc = _disc_coverage(d, MOON_RADIUS)
    rgb, a = _over(surface, disc, glow_rgb, glow_a)
    return _finish(rgb, a)


def _finish(rgb, a):
    rgba = np.empty(a.shape + (4,), np.uint8)
    rgba[..., :3] = np.clip(np.rint(rgb), 0, 255).astype(np.uint8)
    rgba[..., 3] = np.clip(np.rint(a * 255), 0, 255).astype(np.uint8)
    rgba[rgba[..., 3] == 0, :3] = 0
    return rgba
