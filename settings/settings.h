// Loading the settings and the window's place at start, and saving them at every close. The
// menu's check marks hold the live settings in between; these two routines move them to and from
// the store.
#pragma once

#include <array>
#include <string_view>

#include "settings/autostart.h"
#include "settings/settings_form.h"
#include "settings/settings_store.h"

namespace frostlume {

// The stored values, each a 32-bit integer, in the order SaveSettings writes them.
inline constexpr std::string_view kOnTopValue = "OnTop";                  // 0 or 1
inline constexpr std::string_view kCountdownShowValue = "CountdownShow";  // 0 or 1
inline constexpr std::string_view kTrValValue = "TrVal";                  // transparency level 0..9
inline constexpr std::string_view kTopValue = "Top";                      // window's top edge
inline constexpr std::string_view kLeftValue = "Left";                    // window's left edge
inline constexpr std::string_view kICountdownValue = "iCountdown";  // 0..2, as kCountdownItems
inline constexpr std::string_view kISpeedValue = "iSpeed";          // 0..3, as kSpeedItems
inline constexpr std::string_view kIsSnowOnValue = "isSnowOn";      // 0 or 1
inline constexpr std::array<std::string_view, 8> kSavedValues = {
    kOnTopValue, kCountdownShowValue, kTrValValue,  kTopValue,
    kLeftValue,  kICountdownValue,    kISpeedValue, kIsSnowOnValue};

// The autostart entry's name in the messages.
inline constexpr std::string_view kAutostartName = "Frostlume";

// Runs once while the window is first shown, before the first frame. Reads the stored values,
// places the window, sets the check marks, and applies transparency, speed and the on-top state
// through the form. A value that is missing, unreadable or not a 32-bit integer leaves its
// default in force; the unusable ones are named together in one message at the end. The
// autostart check mark follows the entry's presence, except on a first start (no stored
// position), where it stays checked so that the first close writes the entry.
void LoadSettings(SettingsStore& store, AutostartEntry& autostart, SettingsForm& form,
                  StartEnvironment& environment, MessageSink& messages);

// Whether the stored "OnTop" asks for the stay-on-top band; true when it is absent or unusable.
// Read once more before the window exists, so that the window is made in its band and never has
// to be re-made; LoadSettings reads it again, and reports it when it is unusable.
bool StoredOnTop(SettingsStore& store);

// Runs at every close. Writes the eight values from the check marks and the window's position,
// then writes or removes the autostart entry for `program_path` as pmiStartUp says. What could
// not be kept is named in one message; the close goes on either way.
void SaveSettings(SettingsStore& store, AutostartEntry& autostart, SettingsForm& form,
                  std::string_view program_path, MessageSink& messages);

}  // namespace frostlume
