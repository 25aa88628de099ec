/*
 * Answers the form's questions from what Qt and the xdg tools report, keeping no state between
 * calls. Dates, the platform check and the key lookup return at once. Opening a page first blocks
 * on a check that a handler exists, then leaves a child process running, whose failure reaches the
 * caller later through the event loop.
 */
#include "app/qt/desktop_services.h"

#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <utility>

#include "countdown/countdown.h"

namespace frostlume {
namespace {

// How long the first item waits for the desktop to say which program opens web pages.
constexpr int kHandlerQueryMs = 2000;

// The desktop file of the program that opens `scheme` addresses, as xdg-mime names it; empty
// when none is set or xdg-mime is missing.
QString HandlerOf(const QString& scheme) {
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (query.isEmpty())
    return {};
  QProcess process;
  process.start(query, {QStringLiteral("query"), QStringLiteral("default"),
                        QStringLiteral("x-scheme-handler/") + scheme});
  // Also false when xdg-mime could not start or ran out of time; returning then destroys
  // `process`, which kills a query still running.
  if (!process.waitForFinished(kHandlerQueryMs) || process.exitCode() != 0)
    return {};
  return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

}  // namespace

std::string LongDate(int year, int month, int day) {
  const QString text = QLocale::system().toString(QDate(year, month, day), QLocale::LongFormat);
  // An impossible date, such as 30 February, gives empty text here.
  return text.isEmpty() ? FallbackLongDate(year, month, day) : text.toStdString();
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

bool OpenInBrowser(const QString& address, QObject* owner, std::function<void()> failed) {
  const QUrl page(address);
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  // The handler query stands last because it can block for up to two seconds; the cheaper checks
  // spare it.
  if (!page.isValid() || page.isEmpty() || opener.isEmpty() || HandlerOf(page.scheme()).isEmpty())
    return false;
  // The opener's failure comes later, once it has tried.
  auto* process = new QProcess(owner);
  QObject::connect(process, &QProcess::finished, owner,
                   [process, failed](int code, QProcess::ExitStatus how) {
                     process->deleteLater();
                     if (how != QProcess::NormalExit || code != 0)
                       failed();
                   });
  // A program that never started emits no finished signal, so that case is handled here. A crash
  // emits both signals, and answering it here too would run `failed` twice.
  QObject::connect(process, &QProcess::errorOccurred, owner,
                   [process, failed](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart)
                       return;
                     process->deleteLater();
                     failed();
                   });
  process->start(opener, {page.toString()});
  return true;
}

}  // namespace frostlume
