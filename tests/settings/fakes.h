// In-memory stand-ins for the store, the autostart entry, the window and the message box, for
// the settings' unit tests. The window behaves as the menu does: radio items clear their group,
// handlers set what the real ones set.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "menu/menu_items.h"
#include "settings/autostart.h"
#include "settings/settings_form.h"
#include "settings/settings_store.h"

namespace frostlume::testing {

class FakeStore : public SettingsStore {
 public:
  void Set(std::string_view name, std::int32_t value) {
    values_[std::string(name)] = {ReadStatus::kOk, value};
  }
  // A value that is there but reads with `failure`.
  void SetUnusable(std::string_view name, ReadStatus failure) {
    values_[std::string(name)] = {failure, 0};
  }
  void Erase(std::string_view name) {
    values_.erase(std::string(name));
    texts_.erase(std::string(name));
  }
  // A value that holds text, as a user writes "Latitude=52.52".
  void SetText(std::string_view name, std::string text) {
    texts_[std::string(name)] = std::move(text);
  }

  bool Open() override {
    ++opens;
    is_open_ = !open_fails;
    return is_open_;
  }
  std::string Problem() const override { return problem; }
  bool Exists(std::string_view name) override {
    CheckOpen();
    return values_.contains(std::string(name)) || texts_.contains(std::string(name));
  }
  TextResult ReadText(std::string_view name) override {
    CheckOpen();
    if (const auto it = texts_.find(std::string(name)); it != texts_.end())
      return {ReadStatus::kOk, it->second};
    const auto it = values_.find(std::string(name));
    if (it == values_.end())
      return {};
    return {it->second.status, std::to_string(it->second.value)};
  }
  ReadResult ReadInt32(std::string_view name) override {
    CheckOpen();
    const auto it = values_.find(std::string(name));
    return it == values_.end() ? ReadResult{ReadStatus::kCannotRead, 0} : it->second;
  }
  bool WriteInt32(std::string_view name, std::int32_t value) override {
    CheckOpen();
    if (failing_writes.contains(std::string(name))) {
      return false;
    }
    writes.emplace_back(name, value);
    Set(name, value);
    return true;
  }
  bool Close() override {
    CheckOpen();
    is_open_ = false;
    ++closes;
    return !close_fails;
  }

  bool open_fails = false;
  std::string problem;  // what Open found wrong, as the store tells it
  bool close_fails = false;
  std::set<std::string> failing_writes;
  std::vector<std::pair<std::string, std::int32_t>> writes;  // in the order they came
  int opens = 0;
  int closes = 0;
  int calls_while_closed = 0;  // reads or writes outside a session: always a fault

 private:
  void CheckOpen() {
    if (!is_open_) {
      ++calls_while_closed;
    }
  }

  std::map<std::string, ReadResult> values_;
  std::map<std::string, std::string> texts_;
  bool is_open_ = false;
};

class FakeAutostart : public AutostartEntry {
 public:
  bool CanRead() override { return readable; }
  bool Exists() override { return entry.has_value(); }
  bool Write(std::string_view program_path) override {
    if (write_fails) {
      return false;
    }
    entry = std::string(program_path);
    return true;
  }
  bool Remove() override {
    if (remove_fails) {
      return false;
    }
    entry.reset();
    return true;
  }

  bool readable = true;
  bool write_fails = false;
  bool remove_fails = false;
  std::optional<std::string> entry;  // the program path it starts, while present
};

class FakeForm : public SettingsForm {
 public:
  // The check marks the menu has when it is created.
  FakeForm()
      : checked_{MenuItem::pmiNormal,    MenuItem::pmiCountdownShow,
                 MenuItem::pmiChristmas, MenuItem::pmiSnow,
                 MenuItem::pmi0,         MenuItem::pmiOnTop,
                 MenuItem::pmiStartUp} {}

  bool Checked(MenuItem item) const override { return checked_.contains(item); }

  void SetChecked(MenuItem item, bool checked) override {
    if (!checked) {
      checked_.erase(item);
      return;
    }
    ClearGroupOf(item, kSpeedItems);
    ClearGroupOf(item, kCountdownItems);
    ClearGroupOf(item, kTransparencyItems);
    checked_.insert(item);
  }

  void RunSpeedHandler(MenuItem speed_item) override {
    for (std::size_t i = 0; i < kSpeedItems.size(); ++i) {
      if (kSpeedItems[i] == speed_item) {
        SetChecked(speed_item, true);
        interval_ms = kSpeedIntervalMs[i];
      }
    }
    calls.push_back("speed");
  }

  void SetWindowOpacity(std::uint8_t alpha) override {
    constant_alpha = alpha;
    calls.push_back("opacity");
  }

  void pmiOnTopClick() override {
    stays_on_top = Checked(MenuItem::pmiOnTop);
    calls.push_back("on top");
  }

  WindowPosition FormPosition() const override { return position; }
  void SetFormPosition(WindowPosition new_position) override {
    position = new_position;
    calls.push_back("place");
  }

  void SetSnowOn(bool on) override { snow_on = on; }

  // The checked items of a radio group.
  template <std::size_t N>
  std::vector<MenuItem> CheckedOf(const std::array<MenuItem, N>& group) const {
    std::vector<MenuItem> items;
    for (const MenuItem item : group) {
      if (Checked(item)) {
        items.push_back(item);
      }
    }
    return items;
  }

  int interval_ms = kCreationIntervalMs;
  std::uint8_t constant_alpha = 0;   // 0, invisible, until an opacity is applied
  std::optional<bool> stays_on_top;  // set by pmiOnTopClick
  bool snow_on = true;
  WindowPosition position;
  std::vector<std::string> calls;  // handlers and placement, in order

 private:
  template <std::size_t N>
  void ClearGroupOf(MenuItem item, const std::array<MenuItem, N>& group) {
    bool in_group = false;
    for (const MenuItem member : group) {
      in_group = in_group || member == item;
    }
    if (!in_group) {
      return;
    }
    for (const MenuItem member : group) {
      checked_.erase(member);
    }
  }

  std::set<MenuItem> checked_;
};

class FakeMessages : public MessageSink {
 public:
  void ShowMessage(std::string_view message) override { shown.emplace_back(message); }
  std::vector<std::string> shown;
};

}  // namespace frostlume::testing
