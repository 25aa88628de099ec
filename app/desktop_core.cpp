#include "app/desktop_core.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "language/translation.h"
#include "scene/zone_places.h"

namespace frostlume {
namespace {

// How much of the scene, at window position `at` and the window's scale, lies on the desktop, in
// screen pixels.
long long SceneAreaOn(const ScreenRect& desktop, WindowPosition at, int scale) {
  const long long left = at.left + static_cast<long long>(kSceneInset) * scale;
  const long long top = at.top + static_cast<long long>(kSceneInset) * scale;
  const long long right = left + static_cast<long long>(kSceneWidth) * scale;
  const long long bottom = top + static_cast<long long>(kSceneHeight) * scale;
  const long long width = std::min<long long>(right, desktop.left + desktop.width) -
                          std::max<long long>(left, desktop.left);
  const long long height = std::min<long long>(bottom, desktop.top + desktop.height) -
                           std::max<long long>(top, desktop.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// Keeps the settings' message until everything is applied: a close while it is open then saves
// the settings as loaded.
struct KeptMessage final : MessageSink {
  std::string text;
  void ShowMessage(std::string_view message) override { text = message; }
};

// The position found also indexes the table that runs beside the group, as kSpeedIntervalMs does
// beside kSpeedItems. A caller tests the optional and not the number, so the first item, at index
// 0, still counts as found.
template <typename Group>
std::optional<std::size_t> IndexIn(const Group& group, MenuItem item) {
  const auto found = std::find(group.begin(), group.end(), item);
  if (found == group.end())
    return std::nullopt;
  return static_cast<std::size_t>(found - group.begin());
}

}  // namespace

std::string AboutTitle() {
  //: The title of the program's About window.
  return Translate("About", "About Frostlume");
}

std::string AboutText(std::string_view version, std::string_view settings_place) {
  std::string text = "Frostlume " + std::string(version) + "\n\n";
  text += Translate("About",
                    "A desktop ornament for the Christmas season: an endless day and night over a "
                    "city, with sun, moon, clouds, stars and snow, and a badge that counts the "
                    "days to Christmas, New Year or Julian Christmas.");
  text += "\n\n";
  text += Translate("About",
                    "Drag it with any mouse button; the right button opens its menu. With the "
                    "keyboard focus, the arrow keys move it (with Shift, ten pixels at a time), "
                    "the menu key or Shift+F10 opens the menu and Escape gives the focus back.");
  text += "\n\n";
  text += Translate("About",
                    "With \"Follow the real sun\" in the Speed menu, day and night follow the sun "
                    "at your time zone's principal place, or at the Latitude and Longitude of the "
                    "settings.");
  text += "\n\n";
  if (!settings_place.empty()) {
    //: %1 is where the settings are kept: a file's path, or a registry key.
    text += FillIn(Translate("About", "Settings: %1"), {settings_place});
    text += "\n\n";
  }
  text += Translate("About",
                    "Licensed under the Apache License, version 2.0. The lettering of its pictures "
                    "was drawn with the DejaVu fonts (Bitstream Vera licence, DejaVu changes in "
                    "the public domain).");
  return text;
}

DesktopCore::DesktopCore(DesktopPort& port, DesktopSetup setup)
    : port_(port), setup_(std::move(setup)), menu_(setup_.platform) {
  last_tick_ms_ = last_snow_ms_ = setup_.steady_ms();
  // The mark is shown fixed, and OnMenuItem stops at the disabled item. The user's own choice
  // lives in on_top_preference_ instead.
  if (setup_.held_on_top) {
    menu_.SetChecked(MenuItem::pmiOnTop, true);
    menu_.SetEnabled(MenuItem::pmiOnTop, false);
  }
}

void DesktopCore::Show() {
  if (shown_)
    return;
  shown_ = true;
  menu_.SetCountdownCaptions(ornament_.Start(setup_.clock(), setup_.long_date));
  const DesktopScreens screens = port_.Screens();
  StartEnvironment environment{
      setup_.first_argument, screens.work_area,           screens.desktop,
      screens.monitors,      WindowLayout{port_.Scale()}, ornament_.random()};
  KeptMessage message;
  loaded_ = ApplySettings(setup_.stored, setup_.autostart, *this, environment, message);
  sky_clock_.SetPlace(SkyPlace{ChoosePlace(loaded_.place, setup_.zone_name).point});
  settings_loaded_ = true;
  port_.BeforeFirstFrame();
  if (!message.text.empty())
    Say(message.text);
  Tick();
}

std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool DesktopCore::Probe() {
  const int scale = port_.Scale();
  visibility_.covered = !port_.UppermostAt(kProbeX * scale, kProbeY * scale);
  return !visibility_.covered;
}

void DesktopCore::Follow(VisibilityEvent event) {
  const VisibilityStep step = StepFor(event, visibility_);
  if (step.window_lost)
    present_policy_.WindowLost();
  if (step.probe)
    Probe();
  AdvanceBy(visibility_.hidden() ? step.if_hidden : step.if_seen);
  if (step.repaint && shown_) {
    if (const Bitmap* surface = ornament_.surface().window_buffer()) {
      Present(surface->view(), ornament_.surface().constant_alpha(), SurfaceDamage::Whole(),
              PresentKind::kRepaint);
    }
  }
  FollowPace();
}

void DesktopCore::AdvanceBy(Advance advance) {
  const std::int64_t now = setup_.steady_ms();
  std::int64_t due = 0;
  switch (advance) {
    case Advance::kNone:
      return;
    case Advance::kOne:
      last_tick_ms_ = now;
      due = 1;
      break;
    case Advance::kDue:
    case Advance::kDueAtLeastOne:
      due = (now - last_tick_ms_) / interval_ms_;
      if (advance == Advance::kDueAtLeastOne)
        due = std::max<std::int64_t>(due, 1);
      if (due <= 0)
        return;
      break;
  }
  // On the real sun's clock the cycle goes where the sun stands now; otherwise a tick at a time.
  std::optional<std::int32_t> clock_tick;
  if (menu_.Checked(MenuItem::pmiSkyClock)) {
    const LocalDateTime local = setup_.clock();
    clock_tick = sky_clock_.CycleTickAt(local, setup_.utc_offset(local));
  }
  if (advance != Advance::kOne) {
    for (; due > 1; --due) {
      last_tick_ms_ += interval_ms_;
      CountSnowDueBy(last_tick_ms_);
      clock_tick ? ornament_.AdvanceCoveredOnClock(*clock_tick) : ornament_.AdvanceCovered();
    }
    last_tick_ms_ += interval_ms_;
    CountSnowDueBy(last_tick_ms_);
  }
  // The last tick draws when the scene is seen (SceneVisible reads the policy's finding).
  const TickChecks checks = ReadTickChecks(*this);
  clock_tick ? ornament_.TickOnClock(*this, checks, setup_.clock, *clock_tick)
             : ornament_.Tick(*this, checks, setup_.clock);
}

void DesktopCore::FollowPace() {
  Pace pace = PaceFor(visibility_, stacking_told_);
  if (pace.watch_stacking != pace_.watch_stacking) {
    stacking_told_ = port_.WatchStacking(pace.watch_stacking) && pace.watch_stacking;
    pace = PaceFor(visibility_, stacking_told_);
  }
  const Pace was = pace_;
  pace_ = pace;
  if (pace.step_aside != was.step_aside) {
    port_.StepAside(pace.step_aside);
    if (!pace.step_aside)
      pmiOnTopClick();  // the band the user chose, set aside meanwhile
  }
  if (pace.tick != was.tick) {
    port_.SetTickInterval(pace.tick == TickPace::kSpeed            ? interval_ms_
                          : pace.tick == TickPace::kWatchedCovered ? kWatchedCoveredTickMs
                                                                   : kCoveredTickMs);
  }
  if (pace.snow_timer != was.snow_timer)
    port_.SetSnowTimerRunning(pace.snow_timer);
}

void DesktopCore::CountSnow() {
  // Notes the real timer's count, so that a covered stretch goes on from it and counts nothing
  // twice.
  last_snow_ms_ = setup_.steady_ms();
  ornament_.CountSnow();
}

void DesktopCore::CountSnowDueBy(std::int64_t time_ms) {
  // Moves on by whole intervals and not to time_ms, which keeps the remainder: with 200 ms between
  // counts and the last at 1000, a call for 1430 counts at 1200 and 1400 and leaves 1400 as the
  // last.
  while (last_snow_ms_ + kSnowCountIntervalMs <= time_ms) {
    last_snow_ms_ += kSnowCountIntervalMs;
    ornament_.CountSnow();
  }
}

void DesktopCore::SetScreenDark(DarkScreen reason, bool dark) {
  const unsigned bit = 1u << static_cast<unsigned>(reason);
  const unsigned was = dark_reasons_;
  dark_reasons_ = dark ? dark_reasons_ | bit : dark_reasons_ & ~bit;
  if (dark_reasons_ == was)
    return;
  visibility_.dark = dark_reasons_ != 0;
  Follow(dark ? VisibilityEvent::kDarkBegan : VisibilityEvent::kDarkEnded);
}

void DesktopCore::SetFullScreenInFront(bool in_front) {
  if (in_front == visibility_.full_screen)
    return;
  visibility_.full_screen = in_front;
  Follow(in_front ? VisibilityEvent::kFullScreenBegan : VisibilityEvent::kFullScreenEnded);
}

void DesktopCore::ScaleChanged() {
  if (const Bitmap* surface = ornament_.surface().window_buffer())
    port_.ResizeWindow(surface->width(), surface->height());
  Follow(VisibilityEvent::kScaleChanged);
}

void DesktopCore::Say(std::string_view message) {
  if (std::find(messages_.begin(), messages_.end(), message) != messages_.end())
    return;
  messages_.emplace_back(message);
  if (messages_.size() > 1)
    return;  // the box open now shows it once it is dismissed
  // Timers keep firing while a box is open, and may have more to say meanwhile.
  while (!messages_.empty()) {
    port_.ShowMessage(messages_.front());
    messages_.pop_front();
  }
}

void DesktopCore::OnMenuItem(MenuItem item) {
  if (!menu_.Enabled(item))
    return;
  menu_.Click(item);
  if (item == MenuItem::pmiAbout) {
    // Never nothing: where no browser takes the home page, the program answers itself.
    if (!port_.OpenHomePage())
      HomePageFailed();
  } else if (IndexIn(kSpeedItems, item)) {
    RunSpeedHandler(item);
  } else if (item == MenuItem::pmiSnow) {
    ornament_.SetSnowOn(menu_.Checked(MenuItem::pmiSnow));
  } else if (const auto level = IndexIn(kTransparencyItems, item)) {
    // Also when the level lost its mark: the window keeps that level's alpha until the next.
    SetWindowOpacity(kTransparencyAlpha[*level]);
  } else if (item == MenuItem::pmiOnTop) {
    pmiOnTopClick();
  } else if (item == MenuItem::pmiExit) {
    port_.Close();
  }
  // The countdown's items and "Start when I log in" act through their marks alone: the tick
  // reads the first, the close's save the second. The words follow a new target at once.
  DescribeCountdown();
}

void DesktopCore::DescribeCountdown() {
  if (!shown_)
    return;  // the countdown's dates are fixed at the first show
  // A screen reader hears the count also where the badge is hidden: its user never sees it.
  std::optional<CountdownReading> reading =
      ReadCountdown(ornament_.scene().countdown(), ReadTickChecks(*this).countdown, setup_.clock());
  if (described_ && *described_ == reading)
    return;
  described_ = reading;
  port_.DescribeScene(reading ? CountdownSentence(*reading, setup_.long_date) : std::string());
}

void DesktopCore::KeyMove(WindowPosition from, int dx, int dy) {
  // Where no window manager keeps the window on the desktop, the keys do: a step that leaves
  // less than half of the scene on it is taken only towards the desktop's middle, so that a
  // window lost off it comes back and none is lost by the keys.
  const WindowPosition to{from.left + dx, from.top + dy};
  const ScreenRect desktop = port_.Screens().desktop;
  const int scale = port_.Scale();
  const long long whole = static_cast<long long>(kSceneWidth) * kSceneHeight * scale * scale;
  const auto off_middle = [&](WindowPosition at) {
    // Twice the distance of the window's middle from the desktop's, along the step's axis.
    const long long window = dx != 0 ? 2LL * at.left + kFramePictureWidth * scale
                                     : 2LL * at.top + kFramePictureHeight * scale;
    const long long middle =
        dx != 0 ? 2LL * desktop.left + desktop.width : 2LL * desktop.top + desktop.height;
    return window > middle ? window - middle : middle - window;
  };
  if (2 * SceneAreaOn(desktop, to, scale) < whole && off_middle(to) > off_middle(from))
    return;
  port_.MoveTo(to);
}

void DesktopCore::OnKey(Key key, bool shift) {
  const int step = shift ? kKeyStepShifted : kKeyStep;
  const WindowPosition at = port_.Position();
  switch (key) {
    case Key::kLeft:
      KeyMove(at, -step, 0);
      break;
    case Key::kRight:
      KeyMove(at, step, 0);
      break;
    case Key::kUp:
      KeyMove(at, 0, -step);
      break;
    case Key::kDown:
      KeyMove(at, 0, step);
      break;
    case Key::kEscape:
      port_.GiveBackFocus();
      break;
    case Key::kMenu:
      OpenMenu(std::nullopt);
      break;
  }
}

void DesktopCore::PointerPressed(PointerButton button, ScreenPoint at) {
  drag_.Press(button, at, port_.Position());
}

void DesktopCore::PointerMoved(ScreenPoint at, bool button_held) {
  if (const std::optional<WindowPosition> to = drag_.Motion(at, button_held);
      to && *to != port_.Position()) {
    port_.MoveTo(*to);
  }
}

void DesktopCore::PointerReleased(PointerButton button, ScreenPoint at) {
  const DragGesture::Ending ending = drag_.Release(button, at);
  if (ending.move_to && *ending.move_to != port_.Position())
    port_.MoveTo(*ending.move_to);
  if (ending.open_menu)
    OpenMenu(at);
}

void DesktopCore::OpenMenu(std::optional<ScreenPoint> at) {
  if (!at) {
    const WindowPosition window = port_.Position();
    const Bitmap* surface = ornament_.surface().window_buffer();
    const int scale = port_.Scale();
    const int width = surface != nullptr ? surface->width() * scale : 0;
    const int height = surface != nullptr ? surface->height() * scale : 0;
    at = ScreenPoint{window.left + width / 2, window.top + height / 2};
  }
  port_.PopMenu(*at);
}

void DesktopCore::HomePageFailed() {
  port_.ShowAbout(AboutText(setup_.version, setup_.settings_place));
}

bool DesktopCore::Save(MessageSink& messages) {
  if (!settings_loaded_ || saved_)
    return false;
  saved_ = true;
  SaveSettings(setup_.store, setup_.autostart, *this, setup_.program_path, messages, &loaded_);
  return true;
}

bool DesktopCore::SaveOnce() {
  struct ThroughTheBox final : MessageSink {
    DesktopCore& core;
    explicit ThroughTheBox(DesktopCore& c) : core(c) {}
    void ShowMessage(std::string_view message) override { core.Say(message); }
  } box(*this);
  return Save(box);
}

bool DesktopCore::SaveOnce(MessageSink& messages) {
  return Save(messages);
}

bool DesktopCore::Present(ConstBitmapView surface, std::uint8_t constant_alpha,
                          const SurfaceDamage& damage, PresentKind kind) {
  const std::optional<PresentTarget> target = port_.ReadyToPresent(surface, constant_alpha);
  if (!target)
    return false;
  const PresentPolicy::Send send = present_policy_.Decide(kind, *target, damage);
  if (send == PresentPolicy::Send::kNothing)
    return true;  // the window keeps showing what it was last given
  // Anything but kDamage sends the whole surface. The policy is told the outcome below whether or
  // not the port accepted the pixels.
  const bool shown =
      port_.Put(surface, constant_alpha,
                send == PresentPolicy::Send::kDamage ? damage : SurfaceDamage::Whole());
  present_policy_.Presented(*target, shown);
  return shown;
}

bool DesktopCore::Checked(MenuItem item) const {
  // Where the desktop holds the window on top, the menu's mark says so whatever the user prefers.
  // The settings must get the preference, or a save there would overwrite it with the forced mark.
  if (item == MenuItem::pmiOnTop && setup_.held_on_top)
    return on_top_preference_;
  return menu_.Checked(item);
}

void DesktopCore::SetChecked(MenuItem item, bool checked) {
  if (item == MenuItem::pmiOnTop && setup_.held_on_top) {
    on_top_preference_ = checked;
    return;
  }
  menu_.SetChecked(item, checked);
}

void DesktopCore::RunSpeedHandler(MenuItem speed_item) {
  if (const auto speed = IndexIn(kSpeedItems, speed_item)) {
    menu_.SetChecked(speed_item, true);
    interval_ms_ = kSpeedIntervalMs[*speed];
    if (pace_.tick == TickPace::kSpeed)
      port_.SetTickInterval(interval_ms_);
  }
}

void DesktopCore::pmiOnTopClick() {
  // Beside a full-screen program the band waits until it ends.
  if (!setup_.held_on_top && !pace_.step_aside)
    port_.SetStackingBand(menu_.Checked(MenuItem::pmiOnTop));
}

}  // namespace frostlume
