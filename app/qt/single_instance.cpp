#include "app/qt/single_instance.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QStandardPaths>
#include <utility>

namespace frostlume {
namespace {

constexpr int kAnswerWaitMs = 1000;
const char kComeForward[] = "come forward\n";

}  // namespace

QString InstanceSocketPath() {
  // The runtime folder is the user's own (0700): nobody else can listen there in an ornament's
  // place. One socket for each display: ornaments on two displays are two.
  QString display = qEnvironmentVariable("DISPLAY");
  for (QChar& c : display) {
    if (!c.isLetterOrNumber())
      c = QLatin1Char('_');
  }
  return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
      .filePath(QStringLiteral("frostlume-%1.socket").arg(display));
}

bool BringRunningOrnamentForward(const QString& socket_path) {
  QLocalSocket socket;
  socket.connectToServer(socket_path);
  if (!socket.waitForConnected(kAnswerWaitMs))
    return false;
  socket.write(kComeForward);
  // The ornament closes the connection once it has come forward.
  return socket.waitForBytesWritten(kAnswerWaitMs) &&
         (socket.state() == QLocalSocket::UnconnectedState ||
          socket.waitForDisconnected(kAnswerWaitMs));
}

InstanceListener::InstanceListener(const QString& socket_path, std::function<void()> come_forward) {
  if (!server_.listen(socket_path)) {
    // A socket left by an ornament that did not end cleanly answers nobody: it is taken over.
    // One that answers belongs to an ornament still running, which keeps it.
    QLocalSocket probe;
    probe.connectToServer(socket_path);
    if (probe.waitForConnected(kAnswerWaitMs))
      return;
    QLocalServer::removeServer(socket_path);
    if (!server_.listen(socket_path))
      return;
  }
  QObject::connect(
      &server_, &QLocalServer::newConnection, &server_,
      [this, come_forward = std::move(come_forward)] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
          QObject::connect(client, &QLocalSocket::readyRead, client, [client, come_forward] {
            if (!client->readAll().contains(kComeForward))
              return;
            come_forward();
            client->disconnectFromServer();
          });
          QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
      });
}

}  // namespace frostlume
