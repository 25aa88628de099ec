// Loading the settings and the window's place at start, and saving them at every close. The
// menu's check marks hold the live settings in between; these two routines move them to and from
// the store.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/sun_times.h"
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

// Whether the day cycle follows the real sun (0 or 1). Kept apart from the eight: it is written
// only once it has been turned on, so that the settings of an ornament that never used it stay
// as they were.
inline constexpr std::string_view kSkyClockValue = "SkyClock";
// The user's own place for the sun, in degrees north and east ("52.52", "-0.13"): written by
// hand, read at start, never saved.
inline constexpr std::string_view kLatitudeValue = "Latitude";
inline constexpr std::string_view kLongitudeValue = "Longitude";

// "52.5" or "-0.1278" as degrees within -limit .. limit; none for anything else.
std::optional<double> ParseDegrees(std::string_view text, double limit);

// The autostart entry's name in the messages.
inline constexpr std::string_view kAutostartName = "Frostlume";

// The stored values as one reading of the store found them: read once at start, before the
// window exists, so that a slow settings file is waited on once.
struct StoredSettings {
  bool opened = false;
  std::string problem;  // what was wrong with the store itself
  // By the index of kSavedValues: whether the value is there, and its value when it is usable.
  std::array<bool, kSavedValues.size()> present = {};
  std::array<std::optional<std::int32_t>, kSavedValues.size()> values = {};
  // Why each value that is there is unusable: kCannotRead or kWrongType; kOk when it is usable
  // or absent.
  std::array<ReadStatus, kSavedValues.size()> trouble = {};
  // "SkyClock" as the eight are.
  bool sky_clock_present = false;
  std::optional<std::int32_t> sky_clock;
  ReadStatus sky_clock_trouble = ReadStatus::kOk;
  // The user's place, when both Latitude and Longitude are there and usable.
  std::optional<GeoPoint> place;
  // The place's values that are there but unusable (not degrees within range), and those that
  // are there without the other.
  std::vector<std::string_view> bad_place;
  std::vector<std::string_view> lone_place;

  // Whether "OnTop" asks for the stay-on-top band; true when it is absent or unusable.
  bool on_top() const;
};

StoredSettings ReadStoredSettings(SettingsStore& store);

// The eight values as this ornament holds them right after loading, for the save to tell what
// the user changed since. An ornament placed at random keeps its place to itself.
struct LoadedValues {
  std::array<std::int32_t, kSavedValues.size()> values = {};
  // The usable values the store held then.
  std::array<std::optional<std::int32_t>, kSavedValues.size()> stored = {};
  bool placed_at_random = false;
  // "SkyClock" as loaded, and what the store held of it.
  std::int32_t sky_clock = 0;
  std::optional<std::int32_t> stored_sky_clock;
  // The user's place from the settings, for the sky clock (none: the time zone's).
  std::optional<GeoPoint> place;
};

// Runs once while the window is first shown, before the first frame. Places the window, sets the
// check marks, and applies transparency, speed and the on-top state through the form from the
// stored values. A value that is missing, unreadable or not a 32-bit integer leaves its default
// in force; the unusable ones are named together in one message at the end. The autostart check
// mark follows the entry's presence, except on a first start (no stored position), where it
// stays checked so that the first close writes the entry.
LoadedValues ApplySettings(const StoredSettings& stored, AutostartEntry& autostart,
                           SettingsForm& form, StartEnvironment& environment,
                           MessageSink& messages);

// ReadStoredSettings and ApplySettings in one.
LoadedValues LoadSettings(SettingsStore& store, AutostartEntry& autostart, SettingsForm& form,
                          StartEnvironment& environment, MessageSink& messages);

// Whether the stored "OnTop" asks for the stay-on-top band; true when it is absent or unusable.
bool StoredOnTop(SettingsStore& store);

// Runs at every close. Writes the eight values from the check marks and the window's position,
// then writes or removes the autostart entry for `program_path` as pmiStartUp says. What could
// not be kept is named in one message, with the cause; the close goes on either way.
//
// Given what was loaded, a value is written when the user changed it since, when the store holds
// nothing usable for it now, or when the store still holds what it held at the start and that
// differs (a value the start repaired); a value another ornament saved meanwhile stays as it
// stands. An ornament placed at random writes no place.
void SaveSettings(SettingsStore& store, AutostartEntry& autostart, SettingsForm& form,
                  std::string_view program_path, MessageSink& messages,
                  const LoadedValues* loaded = nullptr);

}  // namespace frostlume
