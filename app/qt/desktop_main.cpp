#include "app/qt/desktop_main.h"

#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <csignal>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QSocketNotifier>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/desktop_arguments.h"
#include "app/posix/bus_probe.h"
#include "app/posix/instance_claim.h"
#include "app/qt/desktop_services.h"
#include "app/qt/single_instance.h"
#include "app/qt/tfrm_main.h"
#include "app/qt/widget_scale.h"
#include "language/qt/user_language.h"
#include "pictures/picture_store.h"
#include "scene/overlay_blend.h"
#include "settings/desktop/ini_file_store.h"
#include "window/x11/x11_window.h"

namespace frostlume {
namespace {

// Whether Qt can find the platform plugin `name` ("xcb", "wayland"), where Qt looks for it.
bool PlatformPluginInstalled(const QString& name) {
  QStringList folders;
  if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty()) {
    folders << own;
  }
  for (const QString& path :
       qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
    folders << path + QStringLiteral("/platforms");
  }
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  // A plain walk of each folder: a name filter would build a regular expression for it, which
  // costs the start a millisecond or two.
  const std::string prefix = "libq" + name.toStdString();
  for (const QString& folder : folders) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder.toStdString(), error), end;
         !error && entry != end; entry.increment(error)) {
      if (entry->path().filename().string().starts_with(prefix) && entry->is_regular_file(error))
        return true;
    }
  }
  return false;
}

// Environment variables set for Qt's start only; programs the ornament starts (the browser) get
// the user's own environment.
std::vector<const char*> chosen_for_qt;

void ChooseForQt(const char* name, const char* value) {
  if (qEnvironmentVariableIsSet(name))
    return;  // the user's choice stands
  qputenv(name, value);
  chosen_for_qt.push_back(name);
}

// Environment variables whose values Qt must not see while it starts, given back afterwards.
std::vector<std::pair<const char*, QByteArray>> kept_from_qt;

void KeepFromQt(const char* name) {
  if (qEnvironmentVariableIsSet(name)) {
    kept_from_qt.emplace_back(name, qgetenv(name));
    qunsetenv(name);
  }
}

// The DPI the widgets are drawn for (the menu, the About window, the messages); 0 where Qt's
// own, the X server's Xft.dpi, already gives them the desktop's scale.
int widget_dpi = 0;

// The desktop's scale, taken over from Qt: Qt would scale the window by any factor, fractions
// too, and smooth the pixel art; the form scales it by a whole factor itself. Qt sees no scale
// at all while it starts, and the variables are back for the programs the ornament starts. The
// widgets get the scale through their logical DPI instead (QT_FONT_DPI, unless the user set it),
// which then holds the factor that QT_SCALE_FACTOR asked for: the form reads it there.
ScaleRequest TakeScaleFromQt(const std::string& display_name) {
  ScaleRequest request{qEnvironmentVariable("QT_SCALE_FACTOR").toStdString(),
                       qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").toStdString()};
  for (const char* name :
       {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"}) {
    KeepFromQt(name);
  }
  ChooseForQt("QT_ENABLE_HIGHDPI_SCALING", "0");
  if (!qEnvironmentVariableIsSet("QT_FONT_DPI") &&
      (!request.scale_factor.empty() || !request.screen_scale_factors.empty())) {
    const double xft_dpi = XftDpi(display_name);
    const int dpi = WidgetDpi(request.scale_factor, request.screen_scale_factors, xft_dpi);
    if (dpi != static_cast<int>(std::lround(xft_dpi > 0 ? xft_dpi : 96))) {
      widget_dpi = dpi;
      ChooseForQt("QT_FONT_DPI", std::to_string(dpi).c_str());
      // Each screen's own factor still comes from the list of screens; the whole desktop's is
      // now in the DPI the form reads where there is no list.
      if (request.screen_scale_factors.empty())
        request.scale_factor.clear();
    }
  }
  return request;
}

void GiveBackToPrograms() {
  for (const auto& [name, value] : kept_from_qt)
    qputenv(name, value);
}

// The form while the event loop runs, for a save at an exit that skips the close: Qt ends the
// process with exit(1) when its connection to the X server breaks.
TfrmMain* running_form = nullptr;

void SaveAtExit() {
  if (running_form != nullptr)
    running_form->SaveAtExit();
}

// The check's connection to the X server, held until Qt has its own: a server whose last client
// leaves resets (or, started with -terminate, ends), and then refuses Qt's connection, which Qt
// answers with abort(). On a server with no other client the check would be that last client.
xcb_connection_t* display_check = nullptr;

void EndDisplayCheck() {
  if (display_check != nullptr)
    xcb_disconnect(display_check);
  display_check = nullptr;
}

// Chooses the window system before Qt starts, and checks that it can be reached: Qt ends the
// process with its own message when it cannot open a display or find its platform plugin.
// Returns an error text, empty when the application can start.
std::string PrepareDisplay(const DesktopArguments& arguments) {
  const std::string name =
      arguments.display.value_or(qEnvironmentVariable("DISPLAY").toStdString());
  const bool x11 = !name.empty();
  const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  // The ornament is an X program: under Wayland the window's position, the stacking order at a
  // point and the per-pixel input are only there through XWayland. A session's QT_QPA_PLATFORM
  // ("wayland;xcb", "offscreen", "eglfs") speaks for Qt programs at large and never keeps it off a
  // reachable X display; a -platform option speaks for this one.
  if (wayland && !x11 && !arguments.platform)
    return "cannot open display: this Wayland session has no X server (XWayland), and DISPLAY is "
           "not set";
  if (x11 && !arguments.platform &&
      qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0) != QStringLiteral("xcb")) {
    KeepFromQt("QT_QPA_PLATFORM");
    ChooseForQt("QT_QPA_PLATFORM", "xcb");
  }
  const QString platform = arguments.platform ? QString::fromStdString(*arguments.platform)
                                              : qEnvironmentVariable("QT_QPA_PLATFORM");
  // Options for the plugin may follow its name: "xcb:option=value".
  const QString plugin = platform.section(u':', 0, 0);
  if (!platform.isEmpty() && !PlatformPluginInstalled(plugin))
    return "cannot start: Qt has no platform plugin '" + plugin.toStdString() + "'";
  if (!platform.isEmpty() && plugin != QStringLiteral("xcb"))
    return {};

  if (!x11)
    return "cannot open display: DISPLAY is not set";
  int screen = 0;
  display_check = xcb_connect(name.c_str(), &screen);
  const int error = xcb_connection_has_error(display_check);
  if (error != 0)
    EndDisplayCheck();
  // Qt would abort on a screen the server does not have.
  if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
    return "cannot open display " + name + ": the X server has no screen " + std::to_string(screen);
  if (error != 0)
    return "cannot open display " + name;
  if (!PlatformPluginInstalled(QStringLiteral("xcb"))) {
    EndDisplayCheck();
    return "cannot open display " + name + ": Qt's xcb platform plugin is missing";
  }
  return {};
}

// How long the start waits, at most, for the session's buses to answer before Qt may use them.
// Only a bus that does not answer costs the whole of it; a working bus on a busy machine (a login
// that starts many programs at once) can take more than half a second, and one taken for mute
// leaves the screen reader and the lock watch without a bus for the whole run.
constexpr std::chrono::milliseconds kBusAnswerBudget{1500};
// How long a plain start keeps asking a running ornament that is still starting to come forward.
constexpr std::chrono::milliseconds kHandOverPatience{3000};

// The buses are asked on threads of their own while the display is looked at, each answer a
// future that is ready within the budget.
struct BusProbes {
  std::optional<std::string> session_address;
  std::future<BusAnswer> session;
  std::string system_address;
  std::future<BusAnswer> system;
};

std::future<BusAnswer> Probe(const std::string& address) {
  std::promise<BusAnswer> promise;
  std::future<BusAnswer> answer = promise.get_future();
  std::thread([address, promise = std::move(promise)]() mutable {
    promise.set_value(ProbeBus(address, kBusAnswerBudget));
  }).detach();
  return answer;
}

BusProbes StartBusProbes() {
  BusProbes probes;
  probes.session_address = SessionBusAddress();
  if (probes.session_address)
    probes.session = Probe(*probes.session_address);
  probes.system_address = SystemBusAddress();
  probes.system = Probe(probes.system_address);
  return probes;
}

// Qt's D-Bus client gets the address of each bus that answered, and an address it refuses at once
// for each that did not: a mute bus would hold the window's thread for as long as libdbus waits
// (its accessibility bridge asks at the first show), and a session without a bus would have
// libdbus launch one. A lookup of a host name that outlasts the budget counts as mute.
void KeepUnansweringBusesFromQt(BusProbes& probes, std::chrono::steady_clock::time_point start) {
  const auto answered = [start](std::future<BusAnswer>& answer) {
    return answer.valid() &&
           answer.wait_until(start + kBusAnswerBudget + std::chrono::milliseconds(50)) ==
               std::future_status::ready &&
           answer.get() == BusAnswer::kAnswered;
  };
  const QByteArray no_bus(kNoBusAddress.data(), static_cast<qsizetype>(kNoBusAddress.size()));
  SetForThisRun("DBUS_SESSION_BUS_ADDRESS", answered(probes.session)
                                                ? QByteArray::fromStdString(*probes.session_address)
                                                : no_bus);
  if (!answered(probes.system))
    SetForThisRun("DBUS_SYSTEM_BUS_ADDRESS", no_bus);
}

// A termination signal only writes a byte here; an event loop (the main one, or a message box's)
// reads it and ends the form, so the settings are saved by the same close as any other. A signal
// that comes before any event loop runs waits in the pipe.
int signal_pipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = write(signal_pipe[1], &byte, 1);
}

bool CloseOnTerminationSignals() {
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return false;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaction(signal, &action, nullptr);
  }
  return true;
}

}  // namespace

int RunDesktop(int argc, char** argv) {
  const bool signals_caught = CloseOnTerminationSignals();
  const auto start = std::chrono::steady_clock::now();
  BusProbes bus_probes = StartBusProbes();
  const DesktopArguments arguments =
      ParseDesktopArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "frostlume: %s\n", arguments.error.c_str());
    return 2;
  }
  if (const std::string error = PrepareDisplay(arguments); !error.empty()) {
    std::fprintf(stderr, "frostlume: %s\n", error.c_str());
    return 1;
  }
  // Qt sees its own options only.
  std::vector<char*> qt_argv{argv[0]};
  std::vector<std::string> qt_arguments = arguments.for_qt;
  for (std::string& argument : qt_arguments)
    qt_argv.push_back(argument.data());
  qt_argv.push_back(nullptr);
  int qt_argc = static_cast<int>(qt_argv.size()) - 1;
  ScaleRequest scale_request =
      TakeScaleFromQt(arguments.display.value_or(qEnvironmentVariable("DISPLAY").toStdString()));
  KeepUnansweringBusesFromQt(bus_probes, start);

  // The pictures' runs are found and the blend's tables fill while Qt connects to the display.
  std::thread warm_up([] {
    PictureStore::Embedded();
    PrepareOverlayBlend();
  });
  QApplication application(qt_argc, qt_argv.data());
  EndDisplayCheck();
  // The captions and messages in the user's language from here on; the command line's texts
  // stay as they are.
  const UserLanguage language;
  warm_up.join();
  for (const char* name : chosen_for_qt)
    qunsetenv(name);
  GiveBackToPrograms();
  QApplication::setApplicationName(QStringLiteral("Frostlume"));
  if (widget_dpi > 0)
    QApplication::setStyle(new ScaledStyle(nullptr, widget_dpi / 96.0));
  // The program ends when its form closes, not when the last of its windows goes: a failure
  // message closing must not end it.
  QApplication::setQuitOnLastWindowClosed(false);

  // Signals are heard from before the form is made: its making may open a message.
  std::unique_ptr<QSocketNotifier> signal_notifier;
  if (signals_caught) {
    signal_notifier = std::make_unique<QSocketNotifier>(signal_pipe[0], QSocketNotifier::Read);
    QObject::connect(signal_notifier.get(), &QSocketNotifier::activated, [] {
      char bytes[16];
      while (read(signal_pipe[0], bytes, sizeof bytes) > 0) {
      }
      RequestEnd();
    });
  }
  // The desktop session ends: as for a termination signal.
  QObject::connect(&application, &QGuiApplication::commitDataRequest,
                   [](QSessionManager&) { RequestEnd(); });

  // A plain start while an ornament runs on this display brings that one forward instead of
  // stacking a second on it; "add" asks for another. The display's name is taken before the
  // window is made, so that of two starts at one instant one makes a window.
  const auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
  const std::string display_name =
      arguments.display.value_or(qEnvironmentVariable("DISPLAY").toStdString());
  X11Window::SetDisplayName(display_name);
  const InstanceDecision instance =
      ClaimOrHandOver(InstanceSocketFor(x11 != nullptr ? x11->connection() : nullptr, display_name),
                      arguments.first_argument.empty(), kHandOverPatience);
  if (instance.came_forward)
    return 0;

  // The settings file is read once, before the window exists: its stay-on-top band is settled
  // from it, and the first show applies the rest.
  IniFileStore store;
  TfrmMain frmMain(arguments.first_argument, std::move(scale_request), ReadDesktopTraits(),
                   ReadStoredSettings(store));
  running_form = &frmMain;
  const InstanceListener later_starts(instance.listener_fd, [&frmMain] { frmMain.ComeForward(); });
  std::atexit(SaveAtExit);
  if (!frmMain.closed())
    frmMain.show();
  // A close during the start (a signal while its message was open) leaves nothing to run.
  int code = frmMain.closed() ? frmMain.exit_code() : application.exec();
  running_form = nullptr;
  // However the form came to close, a program whose display went away ends as one that lost it.
  if (x11 != nullptr && x11->connection() != nullptr && xcb_connection_has_error(x11->connection()))
    code = 1;
  return code;
}

}  // namespace frostlume
