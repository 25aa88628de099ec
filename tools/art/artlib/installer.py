"""The picture at the side of the Windows setup's welcome and finish pages: the ornament's own
night over the city, its tree and the moon, stood upright in the 164 x 314 pixels the setup
gives it, the sky drawn on above the scene."""

import numpy as np

from .icon import paint_scene

SIZE = (164, 314)  # width, height
LEFT = 110  # the scene's column at the picture's left edge: the tree and the moon in the middle


def paint_side_picture(art_dir, seed=2412):
    width, height = SIZE
    scene = np.asarray(paint_scene(art_dir), dtype=float)[:, LEFT:LEFT + width]
    above = height - scene.shape[0]
    # The sky above the scene: its top row's colour, a little deeper towards the top, with a
    # dither of one level and a few faint stars.
    rng = np.random.default_rng(seed)
    depth = np.linspace(0.72, 1.0, above)[:, None, None]
    sky = scene[:1].mean(axis=1, keepdims=True) * depth * np.ones((1, width, 1))
    stars = rng.random((above, width)) > 0.992
    sky[stars] = sky[stars] * 0.4 + 200 * 0.6
    sky = np.floor(sky + rng.random(sky.shape))
    rgb = np.concatenate([sky, scene], axis=0)
    return np.clip(rgb, 0, 255).astype(np.uint8)
