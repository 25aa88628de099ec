// One ornament per plain start: a start without "add" while an ornament runs on the same display
// brings that one forward with the keyboard focus and ends. The running ornaments listen on a
// local socket in the user's runtime folder, which only the user can reach.
#pragma once

#include <QLocalServer>
#include <QString>
#include <functional>

namespace frostlume {

// The socket of this user's ornaments on the display Qt has opened.
QString InstanceSocketPath();

// Asks a running ornament to come forward; true when one answered.
bool BringRunningOrnamentForward(const QString& socket_path);

// Listens for later starts and calls come_forward for each; does nothing where another ornament
// listens already.
class InstanceListener {
 public:
  InstanceListener(const QString& socket_path, std::function<void()> come_forward);

 private:
  QLocalServer server_;
};

}  // namespace frostlume
