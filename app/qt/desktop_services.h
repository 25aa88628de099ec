// What the Qt form asks of the desktop around it, away from the form: the user's date format,
// the screens, whether anyone can see a window, the keys the ornament answers, and the user's
// browser.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop_core.h"

class QByteArray;
class QKeyEvent;
class QObject;

namespace frostlume {

// The user's long date format, as the locale stands when the captions are written.
std::string LongDate(int year, int month, int day);

// The screens as Qt has them now, the primary one first.
DesktopScreens ScreensNow();

// Whether a window of this platform can be seen by anyone: not offscreen, minimal or the like.
bool MessagesCanBeSeen();

// The ornament's key for a key press, if it is one: arrows, Escape, the menu key, Shift+F10.
std::optional<Key> KeyOf(const QKeyEvent& event);

// Sets an environment variable for the ornament's own libraries, for the whole run; the programs
// it starts get the user's own value (or none) instead.
void SetForThisRun(const char* name, const QByteArray& value);

// The environment for a program the ornament starts: its own, with the user's values back in
// place of those set for this run. "NAME=value" entries.
std::vector<std::string> ProgramEnvironment();

// Hands `address` to xdg-open, in a session of its own and tied to nothing of the ornament's,
// where xdg-open is there and the desktop names a program for the address's scheme (otherwise
// xdg-open says nothing, or opens the page's text in an editor). Asking the desktop for that
// program does not hold the window up. False when there is no opener at all; `failed` runs later
// when the desktop names no program, or the opener failed at once; a browser that fails later
// shows nothing.
bool OpenInBrowser(const QString& address, QObject* owner, std::function<void()> failed);

}  // namespace frostlume
