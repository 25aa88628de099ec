"""The application's scalable icon: the motif of the PNG icons, the night over the city with the
moon above the roofs, drawn as vector shapes instead of pixels.

The shapes come from the same sources as the pictures: the towers' outlines from the city's
tables, the moon from its radius, glow and seas, the sky's gradient from the night rows of the
sky picture. Colours are read from the finished night scene the PNG icons are cut from, so the
drawing shows what the program shows; the lit windows, lamps and bulbs are the scene's own
bright pixels, each a small square, as windows are.
"""

import numpy as np

from . import bodies, christmas, city, icon
from .canvas import read_picture

# The icon's square in scene coordinates (icon.CROP); the drawing keeps the scene's units, so
# one unit is one pixel of the ornament.
X0, Y0, SIDE, _ = icon.CROP
# Where paint_scene lays the moon picture, and so the moon's centre in the scene.
MOON_AT = (140, 18)
# Pixels at least this bright (their largest channel) inside the city are lights.
LIGHT_LEVEL = 100


def _hex(rgb):
    """#rgb with each channel to the nearest of 16 levels: a short name, and few distinct
    colours, so lights of one colour share one path."""
    r, g, b = (int(np.clip(np.rint(c / 17.0), 0, 15)) for c in rgb)
    return f"#{r:x}{g:x}{b:x}"


def _num(v):
    """A coordinate with at most two decimals and no trailing zeros."""
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _points(points):
    return " ".join(f"{_num(x - X0)},{_num(y - Y0)}" for x, y in points)


def _rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def _crown_shapes(left, right, top, crown):
    """The outline of a tower's crown as polygons, after city._crown."""
    mid = (left + right) / 2
    w = right - left
    if crown == "step":
        return [_rect(left + round(w * inset), top - 6 * (k + 1), right - round(w * inset),
                      top - 6 * k) for k, inset in enumerate((0.16, 0.32))]
    if crown == "box":
        return [_rect(left + 3, top - 5, left + w * 0.55, top)]
    if crown == "slant":
        return [[(left, top), (right, top - w * 0.5), (right, top)]]
    if crown == "slant_left":
        return [[(left, top), (left, top - w * 0.5), (right, top)]]
    if crown == "pyramid":
        return [[(left, top), (mid, top - w * 0.7), (right, top)]]
    if crown == "notch":
        return [_rect(left, top - 9, left + w * 0.32, top),
                _rect(right - w * 0.32, top - 9, right, top)]
    if crown == "spire":
        base = top - 17
        return [_rect(left + 4, top - 9, right - 4, top), _rect(left + 8, top - 17, right - 8, top),
                [(mid - 3, base), (mid - 0.5, city.SPIRE_TIP), (mid + 0.5, city.SPIRE_TIP),
                 (mid + 3, base)]]
    if crown == "antenna":
        return [_rect(mid - 4, top - 3, mid + 4, top), _rect(mid - 0.5, top - 6, mid + 0.5, top)]
    return []


def _body_colour(scene, mask):
    """The tower's own colour in the scene: the median of its dark pixels."""
    pixels = scene[mask]
    dark = pixels[pixels.max(axis=1) < LIGHT_LEVEL]
    return np.median(dark if len(dark) else pixels, axis=0)


def _towers(scene):
    """Polygons of the back row, the low blocks and the front row, each with its colour, painted
    in that order."""
    height, width = scene.shape[:2]
    front = np.zeros((height, width), bool)
    for left, right, top, *_ in city.FRONT_TOWERS:
        front[top:city.BASE, left:right] = True
    for left, right, top in city.LOW_BLOCKS:
        front[top:city.BASE, left:right] = True
    shapes = []
    for left, right, top, _, crown, _ in city.BACK_TOWERS:
        mask = np.zeros_like(front)
        mask[top:city.BASE, left:right] = True
        seen = mask & ~front
        colour = _body_colour(scene, seen if seen.any() else mask)
        for polygon in [_rect(left, top, right, city.BASE)] + _crown_shapes(left, right, top,
                                                                              crown):
            shapes.append((polygon, colour))
    for left, right, top in city.LOW_BLOCKS:
        mask = np.zeros_like(front)
        mask[top:city.BASE, left:right] = True
        shapes.append((_rect(left, top, right, city.BASE), _body_colour(scene, mask)))
    for left, right, top, _, crown, side in city.FRONT_TOWERS:
        mask = np.zeros_like(front)
        mask[top:city.GROUND_TOP, left:right - side] = True
        colour = _body_colour(scene, mask)
        for polygon in [_rect(left, top, right, city.BASE)] + _crown_shapes(left, right, top,
                                                                              crown):
            shapes.append((polygon, colour))
        if side:
            # The side in shadow.
            face = np.zeros_like(front)
            face[top + 1:city.GROUND_TOP, right - side:right] = True
            shapes.append((_rect(right - side, top + 1, right, city.BASE),
                           _body_colour(scene, face)))
    return shapes


def _tree(scene):
    """The big tree: a dark fir in tiers, its colour from the scene; its lights are among the
    scene's bright pixels."""
    x, tip, foot, half = (christmas.TREE_X + 0.5, christmas.TREE_TIP, christmas.TREE_FOOT,
                          christmas.TREE_HALF_WIDTH)
    mask = np.zeros(scene.shape[:2], bool)
    mask[tip + 20:foot - 4, int(x - 4):int(x + 4)] = True
    colour = _body_colour(scene, mask)
    tiers = []
    span = foot - tip
    for k in range(christmas.TREE_TIERS):
        top = tip + span * (k / (christmas.TREE_TIERS + 0.6)) ** 1.1
        bottom = min(tip + span * ((k + 1.35) / (christmas.TREE_TIERS + 0.35)) ** 1.05, foot)
        reach = half * (bottom - tip) / span + 1.5
        tiers.append(([(x, top), (x + reach, bottom), (x - reach, bottom)], colour))
    return tiers


def _lights(scene, coverage):
    """The bright pixels of the city above the water, as runs of squares by colour."""
    lights = (scene.max(axis=2) >= LIGHT_LEVEL) & (coverage >= 128)
    lights[city.WATER_TOP:] = False
    lights[:, :X0] = False
    lights[:, X0 + SIDE:] = False
    paths = {}
    for y, x in zip(*np.nonzero(lights)):
        paths.setdefault(_hex(scene[y, x]), []).append((x, y))
    out = {}
    for colour, cells in paths.items():
        # Neighbours of one colour in a row join into one rectangle.
        cells.sort(key=lambda c: (c[1], c[0]))
        runs = []
        for x, y in cells:
            if runs and runs[-1][1] == y and runs[-1][0] + runs[-1][2] == x:
                runs[-1][2] += 1
            else:
                runs.append([x, y, 1])
        out[colour] = "".join(f"M{x - X0} {y - Y0}h{n}v1h-{n}z" for x, y, n in runs)
    return out


def _moon():
    """The moon's glow, disc, seas, craters and darker limb, after bodies.paint_moon."""
    cx = MOON_AT[0] + bodies.MOON_CENTRE[0] - X0
    cy = MOON_AT[1] + bodies.MOON_CENTRE[1] - Y0
    radius, reach = bodies.MOON_RADIUS, bodies.MOON_GLOW_REACH
    rim, cyan, fringe = (np.array(c, float) for c in
                         ((214, 240, 250), (170, 227, 245), (140, 205, 240)))
    stops = []
    for d in np.linspace(radius, reach, 8):
        t = (reach - d) / (reach - radius)
        a = min(0.78 * t ** 1.4, 0.85)
        inner = np.clip((a - 0.5) / 0.3, 0, 1)
        outer = np.clip((0.5 - a) / 0.4, 0, 1)
        colour = cyan + (rim - cyan) * inner + (fringe - cyan) * outer
        stops.append(f'<stop offset="{_num(d / reach)}" stop-color="{_hex(colour)}" '
                     f'stop-opacity="{_num(a)}"/>')
    defs = [f'<radialGradient id="glow" gradientUnits="userSpaceOnUse" cx="{_num(cx)}" '
            f'cy="{_num(cy)}" r="{_num(reach)}">{"".join(stops)}</radialGradient>',
            f'<radialGradient id="limb" gradientUnits="userSpaceOnUse" cx="{_num(cx)}" '
            f'cy="{_num(cy)}" r="{_num(radius)}"><stop offset="0.6" stop-opacity="0"/>'
            f'<stop offset="1" stop-opacity="0.06"/></radialGradient>',
            f'<radialGradient id="sea"><stop offset="0" stop-color="#bb9"/>'
            + "".join(f'<stop offset="{_num(u / 2)}" stop-color="#bb9" '
                      f'stop-opacity="{_num(np.exp(-u * u))}"/>' for u in (0.5, 1, 1.5, 2))
            + '</radialGradient>',
            f'<clipPath id="disc"><circle cx="{_num(cx)}" cy="{_num(cy)}" '
            f'r="{_num(radius)}"/></clipPath>']
    seas = [(-9, -8, 8, 0.55), (-2, -14, 6, 0.45), (7, -7, 7, 0.5), (-12, 4, 6, 0.4),
            (4, 6, 9, 0.55), (-3, 15, 5, 0.35), (13, 3, 5, 0.3), (-16, -3, 4, 0.35)]
    craters = [(8, 16, 2.0), (-14, 12, 1.6), (15, -10, 1.4), (-5, -3, 1.2), (18, 10, 1.3)]
    body = [f'<circle cx="{_num(cx)}" cy="{_num(cy)}" r="{_num(reach)}" fill="url(#glow)"/>',
            f'<circle cx="{_num(cx)}" cy="{_num(cy)}" r="{_num(radius)}" fill="#f2f1cc"/>',
            '<g clip-path="url(#disc)">']
    body += [f'<circle cx="{_num(cx + sx)}" cy="{_num(cy + sy)}" r="{_num(2 * r)}" '
             f'fill="url(#sea)" opacity="{_num(s)}"/>' for sx, sy, r, s in seas]
    body += [f'<circle cx="{_num(cx + sx)}" cy="{_num(cy + sy)}" r="{_num(r)}" fill="none" '
             f'stroke="#b0b896" stroke-width="0.9" opacity="0.25"/>' for sx, sy, r in craters]
    body += [f'<circle cx="{_num(cx)}" cy="{_num(cy)}" r="{_num(radius)}" fill="url(#limb)"/>',
             '</g>']
    return defs, body


def _sky(art_dir):
    """The night's rows of the sky picture as a vertical gradient, and its stars as dots."""
    sky = read_picture(f"{art_dir}/imgSky.png")
    top = icon.night_rows(sky)
    rows = sky[top:top + city.HEIGHT, X0:X0 + SIDE, :3].astype(float).mean(axis=1)
    stops = "".join(f'<stop offset="{_num(y / (city.HEIGHT - 1))}" '
                    f'stop-color="{_hex(rows[y])}"/>'
                    for y in range(0, city.HEIGHT, 24))
    gradient = (f'<linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" '
                f'y2="{city.HEIGHT - 1}">{stops}</linearGradient>')
    stars = read_picture(f"{art_dir}/imgStars.png")
    dots = []
    for y, x in zip(*np.nonzero(stars[:, X0:X0 + SIDE, 3] >= 24)):
        pixel = stars[y, X0 + x]
        dots.append(f'<circle cx="{x + 0.5}" cy="{y + 0.5}" r="0.6" fill="{_hex(pixel[:3])}" '
                    f'opacity="{_num(pixel[3] / 255)}"/>')
    return gradient, dots


def _rim(corner, inset):
    """The frosty rim just inside the rounded square: strongest on its line and fading to
    nothing a rim's half-width either side, as three strokes of falling width over each other
    (together 0.55 of the frost's colour at the line, as on the PNG icons)."""
    half = SIDE * icon.RIM_WIDTH
    opacity = 1 - (1 - 0.55) ** (1 / 3)
    return [f'<rect x="{_num(inset)}" y="{_num(inset)}" width="{_num(SIDE - 2 * inset)}" '
            f'height="{_num(SIDE - 2 * inset)}" rx="{_num(corner - inset)}" fill="none" '
            f'stroke="#ebebeb" stroke-opacity="{_num(opacity)}" '
            f'stroke-width="{_num(2 * half * k / 3)}"/>' for k in (3, 2, 1)]


def paint_svg(art_dir):
    """The scalable icon as SVG text."""
    scene = np.asarray(icon.paint_scene(art_dir)).astype(float)
    coverage = read_picture(f"{art_dir}/imgDay.png")[:, :, 3]
    sky_gradient, stars = _sky(art_dir)
    moon_defs, moon = _moon()
    corner = SIDE * icon.CORNER
    rim_inset = SIDE * icon.RIM_INSET
    # The water's own colour, under the reflections: the darker pixels of each row.
    water = np.percentile(scene[city.WATER_TOP:, X0:X0 + SIDE], 10, axis=1)
    water_stops = "".join(
        f'<stop offset="{_num(k / (len(water) - 1))}" stop-color="{_hex(water[k])}"/>'
        for k in range(0, len(water), 20))
    promenade = scene[city.PROMENADE:city.WATER_TOP, X0:X0 + SIDE].mean(axis=1)

    city_shapes = [f'<polygon points="{_points(p)}" fill="{_hex(c)}"/>'
                   for p, c in _towers(scene) + _tree(scene)]
    for k, colour in enumerate(promenade):
        y = city.PROMENADE + k - Y0
        city_shapes.append(f'<rect y="{y}" width="{SIDE}" height="1" fill="{_hex(colour)}"/>')
    city_shapes += [f'<path fill="{colour}" d="{d}"/>'
                    for colour, d in sorted(_lights(scene, coverage).items())]

    water_top = city.WATER_TOP - Y0
    lines = [
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="256" height="256" viewBox="0 0 {SIDE} {SIDE}">',
        '<title>Frostlume</title>',
        '<defs>',
        f'<clipPath id="square"><rect width="{SIDE}" height="{SIDE}" rx="{_num(corner)}"/>'
        '</clipPath>',
        f'<clipPath id="below"><rect y="{water_top}" width="{SIDE}" '
        f'height="{SIDE - water_top}"/></clipPath>',
        sky_gradient,
        f'<linearGradient id="water" gradientUnits="userSpaceOnUse" x1="0" y1="{water_top}" '
        f'x2="0" y2="{SIDE}">{water_stops}</linearGradient>',
        *moon_defs,
        # The reflection fades with the water's depth, as city._water mixes it in at night.
        f'<linearGradient id="depth" gradientUnits="userSpaceOnUse" x1="0" y1="{water_top}" '
        f'x2="0" y2="{SIDE}"><stop offset="0" stop-color="#fff" stop-opacity="0.6"/>'
        '<stop offset="1" stop-color="#fff" stop-opacity="0.25"/></linearGradient>',
        f'<mask id="fade" maskUnits="userSpaceOnUse" x="0" y="0" width="{SIDE}" '
        f'height="{SIDE}"><rect width="{SIDE}" height="{SIDE}" fill="url(#depth)"/></mask>',
        '</defs>',
        '<g clip-path="url(#square)">',
        f'<rect width="{SIDE}" height="{SIDE}" fill="url(#sky)"/>',
        *stars,
        *moon,
        '<g id="city">', *city_shapes, '</g>',
        f'<rect y="{water_top}" width="{SIDE}" height="{SIDE - water_top}" fill="url(#water)"/>',
        # The city mirrored in the water, below the quay.
        f'<g clip-path="url(#below)" mask="url(#fade)"><use xlink:href="#city" '
        f'transform="matrix(1 0 0 -1 0 {2 * water_top})"/></g>',
        '</g>',
        *_rim(corner, rim_inset),
        '</svg>',
    ]
    return "\n".join(lines) + "\n"
