#include "settings/settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/placement.h"
#include "window/window_surface.h"

namespace frostlume {
namespace {

constexpr std::int32_t kDefaultLevel = 0;
constexpr std::int32_t kDefaultSpeed = 1;      // Normal
constexpr std::int32_t kDefaultCountdown = 0;  // Christmas
constexpr std::string_view kAddArgument = "add";

// "Failed to set data for 'OnTop', 'TrVal'": one line for all the names of one kind of failure.
std::string NameLine(std::string_view text, const std::vector<std::string_view>& names) {
  std::string line(text);
  for (std::size_t i = 0; i < names.size(); ++i) {
    line += i == 0 ? "'" : ", '";
    line += names[i];
    line += "'";
  }
  return line;
}

// Reads values for LoadSettings and remembers the ones that are there but unusable, so that one
// message can name them all once loading is done. A value that cannot be used counts as absent:
// giving up at the first one would leave the window unplaced and invisible.
class ValueReader {
 public:
  ValueReader(SettingsStore& store, bool opened) : store_(store), opened_(opened) {}

  bool opened() const { return opened_; }
  bool Exists(std::string_view name) { return opened_ && store_.Exists(name); }

  std::optional<std::int32_t> Read(std::string_view name) {
    if (!Exists(name)) {
      return std::nullopt;
    }
    const ReadResult result = store_.ReadInt32(name);
    switch (result.status) {
      case ReadStatus::kOk:
        return result.value;
      case ReadStatus::kCannotRead:
        cannot_read_.push_back(name);
        break;
      case ReadStatus::kWrongType:
        wrong_type_.push_back(name);
        break;
    }
    return std::nullopt;
  }

  // Empty when every value that exists was read.
  std::string Problems() const {
    std::string text;
    if (!cannot_read_.empty()) {
      text = NameLine("Failed to get data for ", cannot_read_);
    }
    if (!wrong_type_.empty()) {
      if (!text.empty()) {
        text += '\n';
      }
      text += NameLine("Invalid data type for ", wrong_type_);
    }
    return text;
  }

 private:
  SettingsStore& store_;
  bool opened_;
  std::vector<std::string_view> cannot_read_;
  std::vector<std::string_view> wrong_type_;
};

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

}  // namespace

void LoadSettings(SettingsStore& store, AutostartEntry& autostart, SettingsForm& form,
                  StartEnvironment& environment, MessageSink& messages) {
  std::int32_t level = kDefaultLevel;
  std::int32_t speed = kDefaultSpeed;
  std::int32_t countdown = kDefaultCountdown;
  bool snow_on = true;
  bool first_start = false;

  ValueReader reader(store, store.Open());
  const std::string store_problem = store.Problem();
  if (const auto on_top = reader.Read(kOnTopValue)) {
    form.SetChecked(MenuItem::pmiOnTop, *on_top != 0);
  }
  if (const auto show = reader.Read(kCountdownShowValue)) {
    form.SetChecked(MenuItem::pmiCountdownShow, *show != 0);
  }
  if (const auto stored = reader.Read(kTrValValue)) {
    level = *stored;
  }
  if (const auto stored = reader.Read(kICountdownValue)) {
    countdown = *stored;
  }
  if (const auto stored = reader.Read(kISpeedValue)) {
    speed = *stored;
  }
  if (const auto stored = reader.Read(kIsSnowOnValue)) {
    snow_on = *stored != 0;
  }
  form.SetSnowOn(snow_on);

  if (environment.first_argument == kAddArgument) {
    environment.random.Seed(environment.clock_seed());
    form.SetFormPosition(
        RandomPlacement(environment.work_area, environment.random, environment.window));
  } else if (reader.Exists(kTopValue) && reader.Exists(kLeftValue)) {
    const auto top = reader.Read(kTopValue);
    const auto left = reader.Read(kLeftValue);
    // A position that is stored but unusable is no first start: the window takes the first
    // start's corner, but the autostart check mark still follows the entry.
    form.SetFormPosition(top && left
                             ? RestoreStoredPosition({*left, *top}, environment)
                             : FirstStartPlacement(environment.work_area, environment.window));
  } else {
    first_start = true;
    form.SetFormPosition(FirstStartPlacement(environment.work_area, environment.window));
  }
  if (reader.opened()) {
    store.Close();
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
  std::string problems = store_problem;
  if (const std::string values = reader.Problems(); !values.empty())
    problems += (problems.empty() ? "" : "\n") + values;
  if (!problems.empty()) {
    messages.ShowMessage(problems);
  }
}

bool StoredOnTop(SettingsStore& store) {
  bool on_top = true;
  if (store.Open()) {
    if (store.Exists(kOnTopValue)) {
      if (const ReadResult stored = store.ReadInt32(kOnTopValue); stored.status == ReadStatus::kOk)
        on_top = stored.value != 0;
    }
    store.Close();
  }
  return on_top;
}

void SaveSettings(SettingsStore& store, AutostartEntry& autostart, SettingsForm& form,
                  std::string_view program_path, MessageSink& messages) {
  const std::int32_t level = CheckedIndex(form, kTransparencyItems, kDefaultLevel);
  const std::int32_t speed = CheckedIndex(form, kSpeedItems, kDefaultSpeed);
  const std::int32_t countdown = CheckedIndex(form, kCountdownItems, kDefaultCountdown);
  const bool snow_on = form.Checked(MenuItem::pmiSnow);
  form.SetSnowOn(snow_on);
  const WindowPosition position = form.FormPosition();

  const std::array<std::int32_t, kSavedValues.size()> values = {
      form.Checked(MenuItem::pmiOnTop) ? 1 : 0,
      form.Checked(MenuItem::pmiCountdownShow) ? 1 : 0,
      level,
      position.top,
      position.left,
      countdown,
      speed,
      snow_on ? 1 : 0};

  std::vector<std::string_view> failed;
  if (store.Open()) {
    for (std::size_t i = 0; i < kSavedValues.size(); ++i) {
      if (!store.WriteInt32(kSavedValues[i], values[i])) {
        failed.push_back(kSavedValues[i]);
      }
    }
    // The store may keep its writes back until it closes; then none of them was kept.
    if (!store.Close()) {
      failed.assign(kSavedValues.begin(), kSavedValues.end());
    }
  } else {
    failed.assign(kSavedValues.begin(), kSavedValues.end());
  }

  // The autostart entry is independent of the stored values: it is kept up to date even when
  // they could not be written.
  const bool autostart_kept =
      form.Checked(MenuItem::pmiStartUp) ? autostart.Write(program_path) : autostart.Remove();
  if (!autostart_kept) {
    failed.push_back(kAutostartName);
  }

  if (!failed.empty()) {
    messages.ShowMessage(NameLine("Failed to set data for ", failed));
  }
}

}  // namespace frostlume
