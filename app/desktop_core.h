// The ornament on the desktop, whatever the desktop: what the window does when it is made, shown,
// ticked, dragged and closed, and what each menu command does. The desktop's shell implements
// DesktopPort with its window system and toolkit, and turns its events into the core's calls:
//
//   shell timer fires -> DesktopCore::Tick -> Ornament/Scene -> DesktopCore::Present
//                     -> DesktopPort::ReadyToPresent, Put
//   menu entry chosen -> DesktopCore::OnMenuItem -> MenuModel::Click, then the command
//                     -> DesktopPort (tick interval, stacking band, page, close) or the Ornament
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/drag_gesture.h"
#include "app/ornament.h"
#include "countdown/countdown.h"
#include "countdown/local_clock.h"
#include "menu/menu_model.h"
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
  virtual void ShowMessage(std::string_view message) = 0;
  // Closes the window, which ends the program; the close saves through DesktopCore::Save.
  virtual void Close() = 0;
  // Right before the first frame of the first show, with the settings applied.
  virtual void BeforeFirstFrame() {}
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

  // The two timers. While the probe finds the scene covered, the animation timer wakes every
  // kCoveredTickMs (kWatchedCoveredTickMs where the desktop tells of changes) instead and the
  // snow timer stops: each wake then catches up with the ticks
  // and the snow counts that came due meanwhile, the ticks advanced without drawing as covered
  // ticks are, and the last one probes again. The scene shown once it is seen again is the one
  // that ticks at every interval would have shown.
  void Tick() { Wake(false); }
  void CountSnow();
  bool covered() const { return covered_; }

  // A window over the desktop changed (WatchStacking): while covered, the probe looks again,
  // and a scene seen again is drawn at once, the ticks due meanwhile caught up.
  void StackingChanged();

  // The desktop says that nobody can see the screen (a screen saver, a locked session, a display
  // that is off) or that it can be seen again. Meanwhile the ornament is covered, whatever the
  // probe would say: it presents nothing and wakes rarely, and once the screen can be seen it
  // probes at once, and draws if the scene is seen.
  void SetScreenDark(DarkScreen reason, bool dark);

  // A menu entry was chosen: the marks move as a click moves them, then its command runs. A
  // disabled item does nothing.
  void OnMenuItem(MenuItem item);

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

  // The close's save, with its messages to `messages`; nothing before the stored settings are
  // applied, for they are not the user's yet.
  void Save(MessageSink& messages);
  bool settings_loaded() const { return settings_loaded_; }

  // The window no longer shows what it was last given (exposed, re-made, rescaled).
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
  bool SceneVisible() override;
  bool Present(ConstBitmapView surface, std::uint8_t constant_alpha, const SurfaceDamage& damage,
               PresentKind kind) override;
  void ShowFailure(std::string_view message) override { port_.ShowMessage(message); }

  // SettingsForm, for the settings' load and save.
  bool Checked(MenuItem item) const override;
  void SetChecked(MenuItem item, bool checked) override;
  void RunSpeedHandler(MenuItem speed_item) override;
  void SetWindowOpacity(std::uint8_t alpha) override { ornament_.SetWindowOpacity(*this, alpha); }
  void pmiOnTopClick() override;
  WindowPosition FormPosition() const override { return port_.Position(); }
  void SetFormPosition(WindowPosition position) override { port_.MoveTo(position); }
  void SetSnowOn(bool on) override { ornament_.SetSnowOn(on); }

 private:
  void KeyMove(WindowPosition from, int dx, int dy);
  DesktopPort& port_;
  DesktopSetup setup_;
  Ornament ornament_;
  MenuModel menu_;
  // The ticks and snow counts of a covered stretch, on the steady clock: the last tick's time
  // (advanced by whole intervals while covered) and the last snow count's.
  void CountSnowDueBy(std::int64_t time_ms);
  // A tick, or while covered the ticks due by now. seen_again: the scene was found uncovered
  // between two ticks, and the next one is drawn now rather than at its time.
  void Wake(bool seen_again);
  void FollowCover(bool covered);

  DragGesture drag_;
  PresentPolicy present_policy_;
  int interval_ms_ = kCreationIntervalMs;
  bool covered_ = false;
  bool last_probe_visible_ = true;
  unsigned dark_reasons_ = 0;  // a bit for each DarkScreen in force
  std::int64_t last_tick_ms_ = 0;
  std::int64_t last_snow_ms_ = 0;
  bool on_top_preference_ = true;  // where the desktop holds the window on top
  bool shown_ = false;
  bool settings_loaded_ = false;
  LoadedValues loaded_;  // the values as applied, for the save to tell what changed
};

}  // namespace frostlume
