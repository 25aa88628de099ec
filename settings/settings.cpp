#include "settings/settings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "language/translation.h"
#include "settings/placement.h"
#include "window/window_surface.h"

namespace frostlume {
namespace {

constexpr std::int32_t kDefaultLevel = 0;
constexpr std::int32_t kDefaultSpeed = 1;      // Normal
constexpr std::int32_t kDefaultCountdown = 0;  // Christmas
constexpr std::string_view kAddArgument = "add";

// "Failed to set data for 'OnTop', 'TrVal'": one line for all the names of one kind of failure,
// `text` with the names in place of its "%1".
std::string NameLine(std::string_view text, const std::vector<std::string_view>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    list += i == 0 ? "'" : ", '";
    list += names[i];
    list += "'";
  }
  return FillIn(text, {list});
}

// The line for the values of one kind of trouble at start.
std::string TroubleText(ReadStatus trouble) {
  if (trouble == ReadStatus::kCannotRead) {
    //: At start: stored settings that could not be read. %1 lists the values' names ('OnTop',
    //: 'TrVal'), which are not translated.
    return Translate("Settings", "Failed to get data for %1");
  }
  //: At start: stored settings that are not whole numbers. %1 lists the values' names.
  return Translate("Settings", "Invalid data type for %1");
}

// The index of a value in kSavedValues.
constexpr std::size_t IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < kSavedValues.size(); ++i) {
    if (kSavedValues[i] == name)
      return i;
  }
  return kSavedValues.size();
}

// The index of the last checked item, or `none` when no item is checked.
template <std::size_t N>
std::int32_t CheckedIndex(const SettingsForm& form, const std::array<MenuItem, N>& items,
                          std::int32_t none) {
  std::int32_t index = none;
  for (std::size_t i = 0; i < N; ++i) {
    if (form.Checked(items[i])) {
      index = static_cast<std::int32_t>(i);
    }
  }
  return index;
}

// Latitude and Longitude, usable only together.
void ReadPlace(SettingsStore& store, StoredSettings& stored) {
  std::optional<double> degrees[2];
  bool present[2] = {};
  const std::string_view names[2] = {kLatitudeValue, kLongitudeValue};
  const double limits[2] = {90.0, 180.0};
  for (int i = 0; i < 2; ++i) {
    if (!store.Exists(names[i]))
      continue;
    present[i] = true;
    const TextResult text = store.ReadText(names[i]);
    if (text.status == ReadStatus::kOk)
      degrees[i] = ParseDegrees(text.text, limits[i]);
    if (!degrees[i])
      stored.bad_place.push_back(names[i]);
  }
  if (degrees[0] && degrees[1]) {
    stored.place = GeoPoint{*degrees[0], *degrees[1]};
  } else {
    for (int i = 0; i < 2; ++i) {
      if (degrees[i] && !present[1 - i])
        stored.lone_place.push_back(names[i]);
    }
  }
}

}  // namespace

std::optional<double> ParseDegrees(std::string_view text, double limit) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '"'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '"'))
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || std::fabs(value) > limit)
    return std::nullopt;
  return value;
}

StoredSettings ReadStoredSettings(SettingsStore& store) {
  StoredSettings stored;
  stored.opened = store.Open();
  stored.problem = store.Problem();
  if (!stored.opened)
    return stored;
  for (std::size_t i = 0; i < kSavedValues.size(); ++i) {
    if (!store.Exists(kSavedValues[i]))
      continue;
    stored.present[i] = true;
    const ReadResult result = store.ReadInt32(kSavedValues[i]);
    switch (result.status) {
      case ReadStatus::kOk:
        stored.values[i] = result.value;
        break;
      case ReadStatus::kCannotRead:
      case ReadStatus::kWrongType:
        stored.trouble[i] = result.status;
        break;
    }
  }
  if (store.Exists(kSkyClockValue)) {
    stored.sky_clock_present = true;
    const ReadResult result = store.ReadInt32(kSkyClockValue);
    if (result.status == ReadStatus::kOk)
      stored.sky_clock = result.value;
    else
      stored.sky_clock_trouble = result.status;
  }
  ReadPlace(store, stored);
  store.Close();
  return stored;
}

bool StoredSettings::on_top() const {
  const auto& on_top = values[IndexOf(kOnTopValue)];
  return !on_top || *on_top != 0;
}

namespace {

// The values as a save would write them from the form now.
std::array<std::int32_t, kSavedValues.size()> CurrentValues(const SettingsForm& form) {
  const WindowPosition position = form.FormPosition();
  return {form.Checked(MenuItem::pmiOnTop) ? 1 : 0,
          form.Checked(MenuItem::pmiCountdownShow) ? 1 : 0,
          CheckedIndex(form, kTransparencyItems, kDefaultLevel),
          position.top,
          position.left,
          CheckedIndex(form, kCountdownItems, kDefaultCountdown),
          CheckedIndex(form, kSpeedItems, kDefaultSpeed),
          form.Checked(MenuItem::pmiSnow) ? 1 : 0};
}

}  // namespace

LoadedValues ApplySettings(const StoredSettings& stored, AutostartEntry& autostart,
                           SettingsForm& form, StartEnvironment& environment,
                           MessageSink& messages) {
  std::int32_t level = kDefaultLevel;
  std::int32_t speed = kDefaultSpeed;
  std::int32_t countdown = kDefaultCountdown;
  bool snow_on = true;
  bool first_start = false;

  // The values in the order they are loaded, which is the order the message names them in.
  std::vector<std::string_view> consulted;
  const auto read = [&](std::string_view name) {
    const std::size_t i = IndexOf(name);
    if (stored.present[i])
      consulted.push_back(name);
    return stored.values[i];
  };
  if (const auto on_top = read(kOnTopValue)) {
    form.SetChecked(MenuItem::pmiOnTop, *on_top != 0);
  }
  if (const auto show = read(kCountdownShowValue)) {
    form.SetChecked(MenuItem::pmiCountdownShow, *show != 0);
  }
  if (const auto value = read(kTrValValue)) {
    level = *value;
  }
  if (const auto value = read(kICountdownValue)) {
    countdown = *value;
  }
  if (const auto value = read(kISpeedValue)) {
    speed = *value;
  }
  if (const auto value = read(kIsSnowOnValue)) {
    snow_on = *value != 0;
  }
  if (stored.sky_clock_present)
    consulted.push_back(kSkyClockValue);
  const std::int32_t sky_clock = stored.sky_clock.value_or(0) != 0 ? 1 : 0;
  form.SetChecked(MenuItem::pmiSkyClock, sky_clock != 0);
  form.SetSnowOn(snow_on);

  const bool at_random = environment.first_argument == kAddArgument;
  if (at_random) {
    environment.random.Seed(environment.clock_seed());
    form.SetFormPosition(
        RandomPlacement(environment.work_area, environment.random, environment.window));
  } else if (stored.present[IndexOf(kTopValue)] && stored.present[IndexOf(kLeftValue)]) {
    const auto top = read(kTopValue);
    const auto left = read(kLeftValue);
    // A position that is stored but unusable is no first start: the window takes the first
    // start's corner, but the autostart check mark still follows the entry.
    form.SetFormPosition(top && left
                             ? RestoreStoredPosition({*left, *top}, environment)
                             : FirstStartPlacement(environment.work_area, environment.window));
  } else {
    first_start = true;
    form.SetFormPosition(FirstStartPlacement(environment.work_area, environment.window));
  }

  if (!first_start && autostart.CanRead()) {
    form.SetChecked(MenuItem::pmiStartUp, autostart.Exists());
  }

  // Only the level's lowest byte counts. A level beyond "90%" shows the window opaque, as "0%"
  // does, instead of leaving it invisible.
  std::int32_t level_index = level & 0xff;
  if (level_index >= static_cast<std::int32_t>(kTransparencyItems.size())) {
    level_index = 0;
  }
  form.SetChecked(kTransparencyItems[level_index], true);
  form.SetWindowOpacity(kTransparencyAlpha[level_index]);

  if (countdown >= 0 && countdown < static_cast<std::int32_t>(kCountdownItems.size())) {
    form.SetChecked(kCountdownItems[countdown], true);
  }

  // An unknown speed runs Normal, so that the tick length and the checked item agree.
  const bool known_speed = speed >= 0 && speed < static_cast<std::int32_t>(kSpeedItems.size());
  form.RunSpeedHandler(known_speed ? kSpeedItems[speed] : kSpeedItems[kDefaultSpeed]);

  form.SetChecked(MenuItem::pmiSnow, snow_on);
  form.pmiOnTopClick();

  // What was wrong with the store itself comes first, then the values it held.
  std::string problems = stored.problem;
  for (const ReadStatus trouble : {ReadStatus::kCannotRead, ReadStatus::kWrongType}) {
    std::vector<std::string_view> names;
    for (const std::string_view name : consulted) {
      const ReadStatus found =
          name == kSkyClockValue ? stored.sky_clock_trouble : stored.trouble[IndexOf(name)];
      if (found == trouble)
        names.push_back(name);
    }
    if (trouble == ReadStatus::kWrongType)
      names.insert(names.end(), stored.bad_place.begin(), stored.bad_place.end());
    if (names.empty())
      continue;
    if (!problems.empty())
      problems += '\n';
    problems += NameLine(TroubleText(trouble), names);
  }
  if (!stored.lone_place.empty()) {
    if (!problems.empty())
      problems += '\n';
    //: At start: the settings hold a Latitude without a Longitude, or the other way round. %1
    //: is the one there ('Latitude' or 'Longitude'), which is not translated.
    problems += NameLine(Translate("Settings",
                                   "%1 is not used without the other of "
                                   "'Latitude' and 'Longitude'"),
                         stored.lone_place);
  }
  if (!problems.empty()) {
    messages.ShowMessage(problems);
  }
  return {CurrentValues(form), stored.values, at_random, sky_clock, stored.sky_clock, stored.place};
}

LoadedValues LoadSettings(SettingsStore& store, AutostartEntry& autostart, SettingsForm& form,
                          StartEnvironment& environment, MessageSink& messages) {
  return ApplySettings(ReadStoredSettings(store), autostart, form, environment, messages);
}

bool StoredOnTop(SettingsStore& store) {
  return ReadStoredSettings(store).on_top();
}

void SaveSettings(SettingsStore& store, AutostartEntry& autostart, SettingsForm& form,
                  std::string_view program_path, MessageSink& messages,
                  const LoadedValues* loaded) {
  form.SetSnowOn(form.Checked(MenuItem::pmiSnow));
  const std::array<std::int32_t, kSavedValues.size()> values = CurrentValues(form);

  // Another ornament may have saved since this one loaded: what this one did not change is left
  // as that one wrote it, unless the store holds nothing usable there.
  const auto wanted = [&](std::size_t i) {
    if (loaded == nullptr)
      return true;
    const std::string_view name = kSavedValues[i];
    if (loaded->placed_at_random && (name == kTopValue || name == kLeftValue))
      return false;
    if (values[i] != loaded->values[i] || !store.Exists(name))
      return true;
    const ReadResult now = store.ReadInt32(name);
    if (now.status != ReadStatus::kOk)
      return true;
    return now.value == loaded->stored[i] && now.value != values[i];
  };
  std::vector<std::string_view> failed;
  std::string cause;
  if (store.Open()) {
    std::vector<std::string_view> written;
    for (std::size_t i = 0; i < kSavedValues.size(); ++i) {
      if (!wanted(i))
        continue;
      written.push_back(kSavedValues[i]);
      if (!store.WriteInt32(kSavedValues[i], values[i])) {
        failed.push_back(kSavedValues[i]);
      }
    }
    // "SkyClock" as the eight, except that an ornament that never turned it on writes none.
    const std::int32_t sky_clock = form.Checked(MenuItem::pmiSkyClock) ? 1 : 0;
    const bool sky_clock_wanted = [&] {
      if (!store.Exists(kSkyClockValue))
        return sky_clock != 0;
      if (loaded == nullptr || sky_clock != loaded->sky_clock)
        return true;
      const ReadResult now = store.ReadInt32(kSkyClockValue);
      if (now.status != ReadStatus::kOk)
        return true;
      return now.value == loaded->stored_sky_clock && now.value != sky_clock;
    }();
    if (sky_clock_wanted) {
      written.push_back(kSkyClockValue);
      if (!store.WriteInt32(kSkyClockValue, sky_clock))
        failed.push_back(kSkyClockValue);
    }
    // The store may keep its writes back until it closes; then none of them was kept.
    if (!store.Close()) {
      failed = written;
    }
    cause = store.Problem();
  } else {
    failed.assign(kSavedValues.begin(), kSavedValues.end());
    if (form.Checked(MenuItem::pmiSkyClock))
      failed.push_back(kSkyClockValue);
    cause = store.Problem();
  }

  // The autostart entry is independent of the stored values: it is kept up to date even when
  // they could not be written.
  const bool autostart_kept =
      form.Checked(MenuItem::pmiStartUp) ? autostart.Write(program_path) : autostart.Remove();
  if (!autostart_kept) {
    failed.push_back(kAutostartName);
    const std::string autostart_cause = autostart.Problem();
    if (!autostart_cause.empty() && !cause.empty())
      cause += '\n';
    cause += autostart_cause;
  }

  if (!failed.empty()) {
    //: At close: settings that could not be kept. %1 lists the values' names ('OnTop', 'TrVal')
    //: and the autostart entry's ('Frostlume'), which are not translated; the cause follows on
    //: the next lines.
    std::string message = NameLine(Translate("Settings", "Failed to set data for %1"), failed);
    if (!cause.empty()) {
      message += '\n';
      message += cause;
    }
    messages.ShowMessage(message);
  }
}

}  // namespace frostlume
