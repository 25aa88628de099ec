// The ornament on the desktop, whatever the desktop: what the window does when it is made, shown,
// ticked, dragged and closed, and what each menu command does. The desktop's shell implements
// DesktopPort with its window system and toolkit, and turns its events into the core's calls:
//
//   shell timer fires -> DesktopCore::Tick -> VisibilityPolicy -> probe (DesktopPort::UppermostAt)
//                     -> Ornament/Scene -> DesktopCore::Present
//                     -> DesktopPort::ReadyToPresent, Put
//   menu entry chosen -> DesktopCore::OnMenuItem -> MenuModel::Click, then the command
//                     -> DesktopPort (tick interval, stacking band, page, close) or the Ornament
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/drag_gesture.h"
#include "app/ornament.h"
#include "app/visibility_policy.h"
#include "countdown/countdown.h"
#include "countdown/countdown_words.h"
#include "countdown/local_clock.h"
#include "menu/menu_model.h"
#include "scene/sky_clock.h"
#include "settings/autostart.h"
#include "settings/settings.h"
#include "settings/settings_form.h"
#include "settings/settings_store.h"
#include "window/present_policy.h"
#include "window/window_host.h"

namespace frostlume {

// The visibility probe's point, as an offset in the window at one screen pixel a pixel: scene
// pixel (60, 25), where the sky shows whatever the scene draws.
inline constexpr int kProbeX = 75;
inline constexpr int kProbeY = 40;

// The desktop's screens as the start-up placement reads them.
struct DesktopScreens {
  ScreenRect work_area;           // the primary screen's, without panels and docks
  ScreenRect desktop;             // the smallest rectangle around all screens
  std::vector<Monitor> monitors;  // the primary one first
};

// What the core asks of the desktop it runs on.
class DesktopPort {
 public:
  virtual ~DesktopPort() = default;

  // The window, as WindowHost describes these. Sizes are the surface's; the shell shows each of
  // its pixels as Scale() x Scale() screen pixels.
  virtual std::string MakeLayered() = 0;
  virtual void ResizeWindow(int width, int height) = 0;
  virtual std::shared_ptr<PixelMemory> SurfaceMemory(std::size_t /*bytes*/) { return nullptr; }
  virtual int Scale() const = 0;
  // Whether the window is the one shown at its own offset (x, y), in screen pixels.
  virtual bool UppermostAt(int x, int y) = 0;
  // Readies the window for a present of `surface` at `constant_alpha` and says where and how it
  // will show it; none when there is no window to show it in.
  virtual std::optional<PresentTarget> ReadyToPresent(ConstBitmapView surface,
                                                      std::uint8_t constant_alpha) = 0;
  // Puts the changed pixels of surface into the window. False when the window system refused.
  virtual bool Put(ConstBitmapView surface, std::uint8_t constant_alpha,
                   const SurfaceDamage& changed) = 0;

  virtual WindowPosition Position() const = 0;
  virtual void MoveTo(WindowPosition position) = 0;
  // The stay-on-top band, or the normal one; without a move or a resize.
  virtual void SetStackingBand(bool on_top) = 0;
  // Out of the way of a full-screen program in front on the window's monitor (beneath it, or off
  // the screen where the desktop shows the window above everything), or back; the band is set
  // again afterwards.
  virtual void StepAside(bool /*aside*/) {}
  virtual DesktopScreens Screens() const = 0;

  // The animation timer's interval from now on.
  virtual void SetTickInterval(int interval_ms) = 0;
  // Stops or starts the snow timer: while nobody sees the scene, the ticks count the snow.
  virtual void SetSnowTimerRunning(bool running) = 0;
  // Starts or stops telling DesktopCore::StackingChanged whenever a window over the desktop is
  // mapped, unmapped, moved, restacked or reshaped. False where the desktop does not tell that
  // (the core then looks for itself, more often).
  virtual bool WatchStacking(bool /*watch*/) { return false; }
  // Pops the menu up at a screen point, showing the model as it stands; the chosen item comes
  // back through DesktopCore::OnMenuItem.
  virtual void PopMenu(ScreenPoint at) = 0;
  // Opens the ornament's home page in the user's browser; false when no home page is configured
  // or no browser could be given it (the core then shows the About window).
  virtual bool OpenHomePage() = 0;
  // The program's own About window, with `text`; returns at once or once it is closed.
  virtual void ShowAbout(std::string_view text) = 0;
  // Gives the keyboard focus back to whatever had it before the ornament.
  virtual void GiveBackFocus() = 0;
  // A modal message; returns once it is dismissed (or could not be shown). Timers keep firing.
  // The core shows one at a time.
  virtual void ShowMessage(std::string_view message) = 0;
  // Closes the window, which ends the program; the close saves through DesktopCore::Save.
  virtual void Close() = 0;
  // Right before the first frame of the first show, with the settings applied.
  virtual void BeforeFirstFrame() {}
  // The countdown in words, for those who do not read the badge: the window's tooltip and its
  // description to screen readers. Told at the first show and again whenever the words change
  // (at local midnight, when another target is checked); empty while no target is checked.
  virtual void DescribeScene(std::string_view /*sentence*/) {}
};

// Milliseconds since an arbitrary start, on a clock that never goes back.
std::int64_t SteadyMilliseconds();

// How the shell starts the core.
struct DesktopSetup {
  std::string first_argument;  // "add" asks for a random place
  StoredSettings stored;       // the settings as the program's start read them, once
  SettingsStore& store;        // where the close saves them
  AutostartEntry& autostart;
  std::string program_path;  // what the autostart entry starts
  LongDateFormatter long_date;
  MenuPlatform platform = MenuPlatform::kLinux;
  // The desktop keeps the window above all others whatever it asks: "Always OnTop" shows that
  // and cannot be changed, and the user's preference is kept for other desktops.
  bool held_on_top = false;
  Clock clock = LocalClockNow;
  // Milliseconds on a steady clock, for the ticks that come due while the scene is covered.
  std::function<std::int64_t()> steady_ms = SteadyMilliseconds;
  // The time zone's name ("Europe/Berlin"), whose principal place the sun follows where the
  // settings name none; and the zone's offset from UTC at a local moment.
  std::string zone_name = {};
  std::function<int(const LocalDateTime&)> utc_offset = UtcOffsetMinutesAt;
  // For the About window: the program's version, and where its settings live.
  std::string version;
  std::string settings_place;
};

// How often the ornament wakes while nobody can see its scene: often enough to be drawing again
// within a quarter of a second once it can be seen. Where the desktop tells it when windows
// change over it, it looks again at once, and wakes only once a second in case it was not told.
inline constexpr int kCoveredTickMs = 200;
inline constexpr int kWatchedCoveredTickMs = 1000;

// Why nobody can see the screen, whatever the stacking order says: the X server's screen saver,
// the session locked (told by Windows, or by logind), the display off, and the desktop's own
// screen saver or lock screen (told over the session bus).
enum class DarkScreen { kScreenSaver, kSessionLocked, kDisplayOff, kDesktopLocked };

// The keys the ornament answers while it has the keyboard focus.
enum class Key { kLeft, kRight, kUp, kDown, kEscape, kMenu };

// Screen pixels an arrow key moves the window, and with Shift.
inline constexpr int kKeyStep = 1;
inline constexpr int kKeyStepShifted = 10;

// The About window's title, and its text: what the program is, its version, where it keeps its
// settings and its licences. Both in the user's language.
std::string AboutTitle();
std::string AboutText(std::string_view version, std::string_view settings_place);

class DesktopCore final : public WindowHost, public SettingsForm {
 public:
  DesktopCore(DesktopPort& port, DesktopSetup setup);
  DesktopCore(const DesktopCore&) = delete;
  DesktopCore& operator=(const DesktopCore&) = delete;

  // The form's creation: the surface is built from the frame picture, still transparent.
  void Create() { ornament_.Create(*this); }
  // The first show, once: dates the countdown, applies the stored settings and places the
  // window, then draws the first frame. A message about the settings comes last.
  void Show();
  bool shown() const { return shown_; }
  // The form's destruction: the surface is freed.
  void Destroy() { ornament_.Destroy(); }

  // What the desktop reports; VisibilityPolicy decides what each does. While nobody can see the
  // scene, the animation timer wakes rarely and the snow timer stops: each wake then catches up
  // with the ticks and the snow counts that came due meanwhile, advanced without drawing as
  // covered ticks are, and only the last may be drawn. The scene shown once it is seen again is
  // the one that ticks at every interval would have shown.
  void Tick() {
    Follow(VisibilityEvent::kTick);
    DescribeCountdown();
  }
  void CountSnow();
  // A window over the desktop changed (WatchStacking).
  void StackingChanged() { Follow(VisibilityEvent::kStackingChanged); }
  // The desktop says that nobody can see the screen (a screen saver, a locked session, a display
  // that is off) or that it can be seen again.
  void SetScreenDark(DarkScreen reason, bool dark);
  // Whether a full-screen program is in front on the window's monitor; told at each change, or
  // at each look.
  void SetFullScreenInFront(bool in_front);
  // The window's scale changed (DesktopPort::Scale answers the new one): it is resized in place
  // and shown again.
  void ScaleChanged();
  // Whether nobody sees the scene now, for any reason.
  bool covered() const { return visibility_.hidden(); }
  const Visibility& visibility() const { return visibility_; }

  // A menu entry was chosen: the marks move as a click moves them, then its command runs. A
  // disabled item does nothing.
  void OnMenuItem(MenuItem item);
  // The menu, at a point (where the right button's move ended), or for the keyboard at the
  // window's centre.
  void OpenMenu(std::optional<ScreenPoint> at);
  // The browser that was given the home page failed once it had tried: the About window answers.
  void HomePageFailed();

  // A key pressed while the window has the focus: the arrows move it (never so far that less
  // than half of the scene is on the desktop), Escape gives the focus back, the menu key opens
  // the menu at the window's centre.
  void OnKey(Key key, bool shift);

  // The pointer on the window, in desktop coordinates.
  void PointerPressed(PointerButton button, ScreenPoint at);
  void PointerMoved(ScreenPoint at, bool button_held);
  void PointerReleased(PointerButton button, ScreenPoint at);
  // Another window took the pointer: a move ends where it is.
  void PointerTaken() { drag_.Cancel(); }
  const DragGesture& drag() const { return drag_; }

  // The save at the close or at the end of the session, once: false when it was made before or
  // is under way (a message of it is open). Nothing is written before the stored settings are
  // applied, for they are not the user's yet; such a call does not count. Its messages go
  // through the core's one box at a time, or to `messages` where given.
  bool SaveOnce();
  bool SaveOnce(MessageSink& messages);
  bool settings_loaded() const { return settings_loaded_; }

  // A message in the one box there is: shown once the box open now is dismissed, unless it is
  // the open one or waits already.
  void Say(std::string_view message);

  // The window no longer shows what it was last given (exposed, re-made).
  void WindowLost() { present_policy_.WindowLost(); }

  const MenuModel& menu() const { return menu_; }
  const Ornament& ornament() const { return ornament_; }
  const StoredSettings& stored() const { return setup_.stored; }

  // WindowHost, for the engine.
  std::string MakeLayered() override { return port_.MakeLayered(); }
  void ResizeWindow(int width, int height) override { port_.ResizeWindow(width, height); }
  std::shared_ptr<PixelMemory> SurfaceMemory(std::size_t bytes) override {
    return port_.SurfaceMemory(bytes);
  }
  // What the visibility policy found for the tick under way; the probe itself runs before it.
  bool SceneVisible() override { return !visibility_.hidden(); }
  bool Present(ConstBitmapView surface, std::uint8_t constant_alpha, const SurfaceDamage& damage,
               PresentKind kind) override;
  void ShowFailure(std::string_view message) override { Say(message); }

  // SettingsForm: the settings read the marks as the user's; the rest is for their load.
  bool Checked(MenuItem item) const override;

 private:
  // SettingsForm, for the settings' load and save.
  void SetChecked(MenuItem item, bool checked) override;
  void RunSpeedHandler(MenuItem speed_item) override;
  void SetWindowOpacity(std::uint8_t alpha) override { ornament_.SetWindowOpacity(*this, alpha); }
  void pmiOnTopClick() override;
  WindowPosition FormPosition() const override { return port_.Position(); }
  void SetFormPosition(WindowPosition position) override { port_.MoveTo(position); }
  void SetSnowOn(bool on) override { ornament_.SetSnowOn(on); }

  void KeyMove(WindowPosition from, int dx, int dy);
  // Carries out what the visibility policy decides for an event, then follows its pace.
  void Follow(VisibilityEvent event);
  // Moves the cycle on as `advance` says, the last tick drawn when the scene is seen.
  void AdvanceBy(Advance advance);
  void FollowPace();
  bool Probe();
  // The snow counts of a covered stretch that came due by time_ms on the steady clock.
  void CountSnowDueBy(std::int64_t time_ms);
  bool Save(MessageSink& messages);
  // Tells the port the countdown in words when its reading differs from the one last told.
  void DescribeCountdown();

  DesktopPort& port_;
  DesktopSetup setup_;
  Ornament ornament_;
  MenuModel menu_;
  DragGesture drag_;
  PresentPolicy present_policy_;
  int interval_ms_ = kCreationIntervalMs;
  Visibility visibility_;
  Pace pace_;                   // as last asked of the port
  bool stacking_told_ = false;  // the port tells of stacking changes while watched
  unsigned dark_reasons_ = 0;   // a bit for each DarkScreen in force
  // The last tick's time on the steady clock (advanced by whole intervals while hidden), and the
  // last snow count's.
  std::int64_t last_tick_ms_ = 0;
  std::int64_t last_snow_ms_ = 0;
  bool on_top_preference_ = true;  // where the desktop holds the window on top
  bool shown_ = false;
  bool settings_loaded_ = false;
  bool saved_ = false;
  LoadedValues loaded_;               // the values as applied, for the save to tell what changed
  SkyClock sky_clock_;                // where the cycle stands by the real sun, while it follows it
  std::deque<std::string> messages_;  // the one open first, then those waiting
  // The countdown's reading as last told to the port (none: no target checked), once told.
  std::optional<std::optional<CountdownReading>> described_;
};

}  // namespace frostlume
