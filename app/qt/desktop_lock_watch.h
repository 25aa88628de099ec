// The Linux desktop's own word on whether anyone can see the screen, over D-Bus: the screen saver
// or lock screen on the session bus (org.freedesktop.ScreenSaver, which KDE's and Xfce's lockers
// offer; GNOME Shell's screen shield, org.gnome.Shell.ScreenShield, and org.gnome.ScreenSaver,
// the service that relays it to GNOME's programs) and the login manager's lock of this session on
// the system bus (logind's LockedHint). XWayland's screen saver knows nothing of a Wayland
// compositor's lock screen, and an X screen locker need not use the X one.
//
// Each is followed where its bus answered at the start and its service is there, also a service
// that comes later or is replaced; a bus that is absent is never launched, a service never
// started. The state is
// asked for once, without waiting for the answer, and then follows the services' signals; an
// answer of another type than the interface gives is ignored.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <functional>

#include "app/desktop_core.h"
#include "app/lock_watch_rules.h"

namespace frostlume {

class DesktopLockWatch final : public QObject {
  Q_OBJECT

 public:
  // changed: whether the screen is dark for one of DarkScreen's desktop reasons, each time that
  // changes (kDesktopLocked for the session bus's screen savers, kSessionLocked for logind's).
  explicit DesktopLockWatch(std::function<void(DarkScreen, bool)> changed);

 private Q_SLOTS:
  void OnFreedesktopActiveChanged(const QDBusMessage& message);
  void OnGnomeActiveChanged(const QDBusMessage& message);
  void OnGnomeShellActiveChanged(const QDBusMessage& message);
  void OnSessionPropertiesChanged(const QDBusMessage& message);

 private:
  // A screen saver service on the session bus, with ActiveChanged(b) and GetActive.
  struct Saver {
    QString service;
    QString interface;
    QStringList paths;  // where GetActive is asked: each that answers is the same service
    int vote = 0;       // its place in ScreenSaverVotes
    // Counts what the signals and the name's owner told: an answer to a question asked before
    // is older than what they told.
    unsigned told = 0;
  };

  void FollowSaver(Saver& saver, const char* slot);
  void AskActive(Saver& saver);
  void SaverSignalled(Saver& saver, const QDBusMessage& message);
  void SaverSays(Saver& saver, bool active);

  void FollowLogin();
  void FindSession(bool by_pid);
  void FollowSession(const QString& path);
  void ReadLockedHint();
  void SessionSays(bool locked);

  // Sends message without starting its service, and gives answered the reply, if it is one;
  // failed, if given, learns of an error instead.
  void Ask(QDBusConnection bus, QDBusMessage message,
           std::function<void(const QDBusMessage&)> answered, std::function<void()> failed = {});

  std::function<void(DarkScreen, bool)> changed_;
  QDBusConnection session_bus_;
  QDBusConnection system_bus_;
  Saver freedesktop_;
  Saver gnome_;
  Saver gnome_shell_;
  ScreenSaverVotes votes_;
  QString session_path_;  // this session's object at logind, once known
  bool locked_ = false;
  unsigned login_told_ = 0;
};

}  // namespace frostlume
