#include "app/qt/desktop_lock_watch.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QVariantMap>
#include <optional>
#include <string>
#include <utility>

#include "app/lock_watch_rules.h"
#include "app/posix/bus_probe.h"

namespace frostlume {
namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLockedHint = QStringLiteral("LockedHint");

// A bus the start found answering (app/qt/desktop_main.cpp): one that did not, or a session
// without a bus, has an address libdbus refuses at once, and is left alone here.
QDBusConnection BusIfAnswered(const char* variable, QDBusConnection (*bus)()) {
  if (qEnvironmentVariable(variable) ==
      QLatin1String(kNoBusAddress.data(), static_cast<qsizetype>(kNoBusAddress.size()))) {
    return QDBusConnection(QString());  // never connected
  }
  return bus();
}

// The one boolean a message carries, when that is all it carries.
std::optional<bool> OnlyBoolean(const QDBusMessage& message) {
  if (message.signature() != QStringLiteral("b"))
    return std::nullopt;
  return message.arguments().constFirst().toBool();
}

}  // namespace

DesktopLockWatch::DesktopLockWatch(std::function<void(DarkScreen, bool)> changed)
    : changed_(std::move(changed)),
      session_bus_(BusIfAnswered("DBUS_SESSION_BUS_ADDRESS", &QDBusConnection::sessionBus)),
      system_bus_(BusIfAnswered("DBUS_SYSTEM_BUS_ADDRESS", &QDBusConnection::systemBus)),
      freedesktop_{QStringLiteral("org.freedesktop.ScreenSaver"),
                   QStringLiteral("org.freedesktop.ScreenSaver"),
                   {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")},
                   0},
      gnome_{QStringLiteral("org.gnome.ScreenSaver"),
             QStringLiteral("org.gnome.ScreenSaver"),
             {QStringLiteral("/org/gnome/ScreenSaver")},
             1},
      gnome_shell_{QStringLiteral("org.gnome.Shell.ScreenShield"),
                   QStringLiteral("org.gnome.ScreenSaver"),
                   {QStringLiteral("/org/gnome/ScreenSaver")},
                   2} {
  if (session_bus_.isConnected()) {
    FollowSaver(freedesktop_, SLOT(OnFreedesktopActiveChanged(QDBusMessage)));
    // GNOME's relay is started by the first program that calls it, which the watch never is:
    // the shell's own service tells the same where nobody has started the relay.
    FollowSaver(gnome_, SLOT(OnGnomeActiveChanged(QDBusMessage)));
    FollowSaver(gnome_shell_, SLOT(OnGnomeShellActiveChanged(QDBusMessage)));
  }
  if (system_bus_.isConnected())
    FollowLogin();
}

void DesktopLockWatch::Ask(QDBusConnection bus, QDBusMessage message,
                           std::function<void(const QDBusMessage&)> answered,
                           std::function<void()> failed) {
  message.setAutoStartService(false);
  auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [pending, answered = std::move(answered), failed = std::move(failed)] {
            pending->deleteLater();
            const QDBusMessage reply = pending->reply();
            if (reply.type() == QDBusMessage::ReplyMessage) {
              answered(reply);
            } else if (failed) {
              failed();
            }
          });
}

// ---------------------------------------------------------------------------------------------
// The session bus's screen savers

void DesktopLockWatch::FollowSaver(Saver& saver, const char* slot) {
  // The signal from whichever of its paths the service sends it on (KDE's has two).
  session_bus_.connect(saver.service, QString(), saver.interface, QStringLiteral("ActiveChanged"),
                       this, slot);
  auto* owner = new QDBusServiceWatcher(saver.service, session_bus_,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this, &saver](const QString&, const QString&, const QString& new_owner) {
            // Whatever the old owner showed has gone with it; a new one is asked.
            ++saver.told;
            SaverSays(saver, false);
            if (!new_owner.isEmpty())
              AskActive(saver);
          });
  AskActive(saver);
}

void DesktopLockWatch::AskActive(Saver& saver) {
  // At each path at once: where the service has no such object it answers with an error, which
  // Ask passes over.
  const unsigned told = saver.told;
  for (const QString& path : saver.paths) {
    Ask(session_bus_,
        QDBusMessage::createMethodCall(saver.service, path, saver.interface,
                                       QStringLiteral("GetActive")),
        [this, &saver, told](const QDBusMessage& reply) {
          if (saver.told != told)
            return;  // a signal or a new owner told something newer meanwhile
          if (const std::optional<bool> active = OnlyBoolean(reply))
            SaverSays(saver, *active);
        });
  }
}

void DesktopLockWatch::OnFreedesktopActiveChanged(const QDBusMessage& message) {
  SaverSignalled(freedesktop_, message);
}

void DesktopLockWatch::OnGnomeActiveChanged(const QDBusMessage& message) {
  SaverSignalled(gnome_, message);
}

void DesktopLockWatch::OnGnomeShellActiveChanged(const QDBusMessage& message) {
  SaverSignalled(gnome_shell_, message);
}

void DesktopLockWatch::SaverSignalled(Saver& saver, const QDBusMessage& message) {
  if (const std::optional<bool> active = OnlyBoolean(message)) {
    ++saver.told;
    SaverSays(saver, *active);
  }
}

void DesktopLockWatch::SaverSays(Saver& saver, bool active) {
  if (const std::optional<bool> dark = votes_.Says(saver.vote, active))
    changed_(DarkScreen::kDesktopLocked, *dark);
}

// ---------------------------------------------------------------------------------------------
// logind's lock of this session

void DesktopLockWatch::FollowLogin() {
  auto* owner =
      new QDBusServiceWatcher(kLogin, system_bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
  connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString&, const QString& new_owner) {
            ++login_told_;
            FollowSession(QString());
            SessionSays(false);
            if (!new_owner.isEmpty())
              FindSession(false);
          });
  FindSession(false);
}

void DesktopLockWatch::FindSession(bool by_pid) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      kLogin, QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"),
      by_pid ? QStringLiteral("GetSessionByPID") : QStringLiteral("GetSession"));
  // "auto": the caller's own session, or else its user's graphical one, as a program started by
  // the user's service manager has no session of its own.
  call << (by_pid ? QVariant::fromValue(static_cast<quint32>(getpid()))
                  : QVariant(QStringLiteral("auto")));
  const unsigned told = login_told_;
  Ask(
      system_bus_, call,
      [this, told](const QDBusMessage& reply) {
        if (login_told_ != told || reply.signature() != QStringLiteral("o"))
          return;
        FollowSession(qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path());
        ReadLockedHint();
      },
      [this, told, by_pid] {
        // A logind older than "auto" (systemd 243) knows the session by the process.
        if (login_told_ == told && !by_pid)
          FindSession(true);
      });
}

void DesktopLockWatch::FollowSession(const QString& path) {
  if (path == session_path_)
    return;
  const QString signal = QStringLiteral("PropertiesChanged");
  if (!session_path_.isEmpty()) {
    system_bus_.disconnect(kLogin, session_path_, kProperties, signal, this,
                           SLOT(OnSessionPropertiesChanged(QDBusMessage)));
  }
  session_path_ = path;
  if (!session_path_.isEmpty()) {
    system_bus_.connect(kLogin, session_path_, kProperties, signal, this,
                        SLOT(OnSessionPropertiesChanged(QDBusMessage)));
  }
}

void DesktopLockWatch::ReadLockedHint() {
  QDBusMessage get =
      QDBusMessage::createMethodCall(kLogin, session_path_, kProperties, QStringLiteral("Get"));
  get << kLoginSession << kLockedHint;
  const unsigned told = login_told_;
  Ask(system_bus_, get, [this, told](const QDBusMessage& reply) {
    if (login_told_ != told || reply.signature() != QStringLiteral("v"))
      return;
    const QVariant value = qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
    if (value.metaType() == QMetaType::fromType<bool>())
      SessionSays(value.toBool());
  });
}

void DesktopLockWatch::OnSessionPropertiesChanged(const QDBusMessage& message) {
  const QList<QVariant> arguments = message.arguments();
  const std::string signature = message.signature().toStdString();
  const bool shaped = signature == "sa{sv}as";
  const std::string interface = shaped ? arguments[0].toString().toStdString() : std::string();
  const QVariantMap changed = shaped ? qdbus_cast<QVariantMap>(arguments[1]) : QVariantMap();
  const auto hint = changed.constFind(kLockedHint);
  SessionPropertiesChange change{
      .signature = signature,
      .interface = interface,
      .locked_hint_changed = hint != changed.constEnd(),
      .locked_hint_invalidated =
          shaped && qdbus_cast<QStringList>(arguments[2]).contains(kLockedHint)};
  if (change.locked_hint_changed && hint->metaType() == QMetaType::fromType<bool>())
    change.locked_hint = hint->toBool();
  switch (ReadSessionChange(change)) {
    case SessionNews::kNothing:
      return;
    case SessionNews::kLocked:
    case SessionNews::kUnlocked:
      ++login_told_;
      SessionSays(*change.locked_hint);
      return;
    case SessionNews::kAskAgain:
      ++login_told_;
      ReadLockedHint();
      return;
  }
}

void DesktopLockWatch::SessionSays(bool locked) {
  if (locked == locked_)
    return;
  locked_ = locked;
  changed_(DarkScreen::kSessionLocked, locked);
}

}  // namespace frostlume
