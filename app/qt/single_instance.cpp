/*
 * Works out the socket path for one X server and screen, then serves a listening socket from Qt's
 * event loop. InstanceSocketFor gives a path only when the connection works and a folder is found.
 * InstanceListener takes over a descriptor; each accepted client passes a user check before its
 * lines are read and compared with kComeForward.
 */
#include "app/qt/single_instance.h"

#include <unistd.h>

#include <QLocalSocket>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/posix/instance_claim.h"

namespace frostlume {

std::optional<std::filesystem::path> InstanceSocketFor(xcb_connection_t* connection,
                                                       const std::string& display_name) {
  if (connection == nullptr || xcb_connection_has_error(connection))
    return std::nullopt;
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  // Zero means the name did not parse. ":0.1" gives screen 1, ":0" gives 0.
  if (xcb_parse_display(display_name.c_str(), &host, &display, &screen) == 0)
    screen = 0;
  std::free(host);
  const std::string identity = DisplayIdentity(xcb_get_file_descriptor(connection), screen);
  std::string cause;
  const std::optional<std::filesystem::path> folder = InstanceFolder(&cause);
  if (!folder) {
    std::fprintf(stderr, "frostlume: %s: each start opens an ornament of its own\n", cause.c_str());
    return std::nullopt;
  }
  return InstanceSocketPath(*folder, identity);
}

InstanceListener::InstanceListener(int listener_fd, std::function<void()> come_forward) {
  // The negative check comes first, so listen never sees -1; a descriptor that listen refuses is
  // closed here.
  if (listener_fd < 0 || !server_.listen(listener_fd)) {
    if (listener_fd >= 0)
      ::close(listener_fd);
    return;
  }
  QObject::connect(
      &server_, &QLocalServer::newConnection, &server_,
      [this, come_forward = std::move(come_forward)] {
        // One signal may stand for several waiting clients, so the queue is emptied.
        while (QLocalSocket* client = server_.nextPendingConnection()) {
          QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
          // The folder keeps other users out; root, who can enter it, is another user too.
          if (!PeerIsThisUser(static_cast<int>(client->socketDescriptor()))) {
            client->abort();
            client->deleteLater();
            continue;
          }
          QObject::connect(client, &QLocalSocket::readyRead, client, [client, come_forward] {
            const QByteArray words(kComeForward.data(),
                                   static_cast<qsizetype>(kComeForward.size()));
            // A partial line stays buffered until a later readyRead completes it. readLine keeps
            // the newline, so kComeForward has to end in one to match.
            while (client->canReadLine()) {
              if (client->readLine(256) == words) {
                come_forward();
                client->disconnectFromServer();
                return;
              }
            }
            // A line longer than any request is no request.
            if (client->bytesAvailable() > 256)
              client->abort();
          });
        }
      });
}

}  // namespace frostlume
