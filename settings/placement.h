// Where the window goes when the program starts.
#pragma once

#include "pictures/catalogue.h"
#include "scene/random.h"
#include "settings/settings_form.h"

namespace frostlume {

// The window's size in its own pixels, that of the frame picture imgBg, which it has from its
// creation on.
inline constexpr int kWindowWidth = kFramePictureWidth;
inline constexpr int kWindowHeight = kFramePictureHeight;

// A random spot in the work area: left is drawn first, then top. The window stays 5 pixels
// clear of the work area's right edge and within its bottom edge.
WindowPosition RandomPlacement(const ScreenRect& work_area, Random& random,
                               const WindowLayout& window = {});

// The first start: the bottom-right corner of the work area, 5 pixels from its right edge.
WindowPosition FirstStartPlacement(const ScreenRect& work_area, const WindowLayout& window = {});

// A stored position with each axis brought back independently when the window would be lost
// off the desktop: left beyond 70 pixels past the desktop's left edge or closer than 30 pixels
// to its right edge goes to column 550 of the desktop; top beyond 140 pixels above the desktop's
// top edge or closer than 30 pixels to its bottom edge goes to row 350.
WindowPosition CorrectStoredPosition(WindowPosition stored, const ScreenRect& desktop);

// Where a stored position puts the window at start, so that the user can always see and reach
// it. On one monitor, every position CorrectStoredPosition keeps is kept (for a window scaled
// larger than one pixel a pixel, only when at least half of its scene lies on the monitor); one
// it corrects is used when the whole scene then lies on the monitor; otherwise the window goes to
// the first start's place. With several monitors, the position is kept when at least half of the
// scene lies on one of them, and otherwise the window goes to the first start's place of the
// monitor nearest to the scene.
WindowPosition RestoreStoredPosition(WindowPosition stored, const StartEnvironment& environment);

}  // namespace frostlume
