#include "app/qt/desktop_services.h"

#include <unistd.h>

#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <map>
#include <memory>
#include <utility>

#include "app/posix/detached_program.h"

#include "countdown/countdown.h"

namespace frostlume {
namespace {

// How long the desktop may take to say which program opens web pages.
constexpr int kHandlerQueryMs = 2000;
// An opener that fails within this time failed to open the page; a browser that the opener runs
// in the foreground and that fails later is the browser's own affair.
constexpr std::chrono::milliseconds kEarlyFailure{2000};
// How often a started opener is looked at until it has been waited for.
constexpr int kWatchMs = 50;

// The user's own values of the variables set for this run; nothing for one the user had unset.
std::map<std::string, std::optional<std::string>>& UserValues() {
  static std::map<std::string, std::optional<std::string>> values;
  return values;
}

// Asks xdg-mime for the desktop file of the program that opens `scheme` addresses, and gives
// answered the answer, empty when there is none or xdg-mime fails, without waiting for it.
void AskHandlerOf(const QString& query, const QString& scheme, QObject* owner,
                  std::function<void(const QString&)> answered) {
  auto* process = new QProcess(owner);
  auto* deadline = new QTimer(process);
  deadline->setSingleShot(true);
  QObject::connect(deadline, &QTimer::timeout, process, [process] { process->kill(); });
  auto answer = std::make_shared<std::function<void(const QString&)>>(std::move(answered));
  const auto tell = [process, answer](const QString& handler) {
    if (!*answer)
      return;  // told once
    const auto told = std::move(*answer);
    *answer = nullptr;
    process->deleteLater();
    told(handler);
  };
  QObject::connect(process, &QProcess::finished, owner,
                   [process, tell](int code, QProcess::ExitStatus how) {
                     tell(how == QProcess::NormalExit && code == 0
                              ? QString::fromLocal8Bit(process->readAllStandardOutput()).trimmed()
                              : QString());
                   });
  QObject::connect(process, &QProcess::errorOccurred, owner, [tell](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
      tell(QString());
  });
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->setEnvironment([] {
    QStringList entries;
    for (const std::string& entry : ProgramEnvironment())
      entries << QString::fromLocal8Bit(entry);
    return entries;
  }());
  process->start(query, {QStringLiteral("query"), QStringLiteral("default"),
                         QStringLiteral("x-scheme-handler/") + scheme});
  deadline->start(kHandlerQueryMs);
}

// Waits, without blocking, for a watcher of StartDetached, and calls failed when its program
// failed early.
void WatchOpener(pid_t watcher, QObject* owner, std::function<void()> failed) {
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, owner, [timer, watcher, failed] {
    const std::optional<int> code = WatcherEnded(watcher);
    if (!code)
      return;
    timer->deleteLater();
    if (*code != 0)
      failed();
  });
  timer->start(kWatchMs);
}

}  // namespace

std::string LongDate(int year, int month, int day) {
  const QString text = QLocale::system().toString(QDate(year, month, day), QLocale::LongFormat);
  // An impossible date, such as 30 February, gives empty text here.
  return text.isEmpty() ? FallbackLongDate(year, month, day) : text.toStdString();
}

DesktopScreens ScreensNow() {
  const auto rect_of = [](const QRect& r) {
    return ScreenRect{r.x(), r.y(), r.width(), r.height()};
  };
  QScreen* primary = QGuiApplication::primaryScreen();
  DesktopScreens screens{rect_of(primary->availableGeometry()),
                         rect_of(primary->virtualGeometry()),
                         {{rect_of(primary->geometry()), rect_of(primary->availableGeometry())}}};
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary)
      screens.monitors.push_back(
          {rect_of(screen->geometry()), rect_of(screen->availableGeometry())});
  }
  return screens;
}

bool MessagesCanBeSeen() {
  const QString platform = QGuiApplication::platformName();
  return platform == QStringLiteral("xcb") || platform.startsWith(QStringLiteral("wayland"));
}

std::optional<Key> KeyOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Left:
      return Key::kLeft;
    case Qt::Key_Right:
      return Key::kRight;
    case Qt::Key_Up:
      return Key::kUp;
    case Qt::Key_Down:
      return Key::kDown;
    case Qt::Key_Escape:
      return Key::kEscape;
    case Qt::Key_Menu:
      return Key::kMenu;
    case Qt::Key_F10:
      // An exact match: Ctrl+Shift+F10 is not the menu key.
      if (event.modifiers() == Qt::ShiftModifier)
        return Key::kMenu;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void SetForThisRun(const char* name, const QByteArray& value) {
  if (!UserValues().contains(name)) {
    UserValues()[name] = qEnvironmentVariableIsSet(name)
                             ? std::optional<std::string>(qgetenv(name).toStdString())
                             : std::nullopt;
  }
  qputenv(name, value);
}

std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> entries;
  const auto& user = UserValues();
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (!user.contains(std::string(text.substr(0, text.find('=')))))
      entries.emplace_back(text);
  }
  for (const auto& [name, value] : user) {
    if (value)
      entries.push_back(name + "=" + *value);
  }
  return entries;
}

bool OpenInBrowser(const QString& address, QObject* owner, std::function<void()> failed) {
  const QUrl page(address);
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (!page.isValid() || page.isEmpty() || opener.isEmpty() || query.isEmpty())
    return false;
  AskHandlerOf(query, page.scheme(), owner,
               [opener, page, owner, failed = std::move(failed)](const QString& handler) {
                 if (handler.isEmpty()) {
                   failed();
                   return;
                 }
                 const std::optional<pid_t> watcher =
                     StartDetached(opener.toStdString(), {page.toString().toStdString()},
                                   ProgramEnvironment(), kEarlyFailure);
                 if (!watcher) {
                   failed();
                   return;
                 }
                 WatchOpener(*watcher, owner, failed);
               });
  return true;
}

}  // namespace frostlume
