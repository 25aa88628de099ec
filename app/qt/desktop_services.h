// What the Qt form asks of the desktop around it, away from the form: the user's date format,
// whether anyone can see a window, the keys the ornament answers, and the user's browser.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "app/desktop_core.h"

class QKeyEvent;
class QObject;

namespace frostlume {

// The user's long date format, as the locale stands when the captions are written.
std::string LongDate(int year, int month, int day);

// Whether a window of this platform can be seen by anyone: not offscreen, minimal or the like.
bool MessagesCanBeSeen();

// The ornament's key for a key press, if it is one: arrows, Escape, the menu key, Shift+F10.
std::optional<Key> KeyOf(const QKeyEvent& event);

// Hands `address` to xdg-open, where it is there and the desktop names a program for the
// address's scheme: otherwise xdg-open says nothing, or opens the page's text in an editor.
// False when it was not handed on; `failed` runs later if the opener could not open it.
bool OpenInBrowser(const QString& address, QObject* owner, std::function<void()> failed);

}  // namespace frostlume
