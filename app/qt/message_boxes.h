// The program's own windows beside the ornament: the message box, modal, and the About window,
// one at a time each. Where no one can see a window, or once the program is asked to end, a
// message goes to stderr instead.
#pragma once

#include <QObject>
#include <functional>
#include <string_view>

class QMessageBox;
class QWidget;

namespace frostlume {

// Says `message` on stderr, as "frostlume: message".
void SayOnStandardError(std::string_view message);

class MessageBoxes final {
 public:
  // unseen: a message came where no one can see a box; the program ends, its settings saved.
  MessageBoxes(QWidget& owner, std::function<void()> unseen);

  // Returns once the box is dismissed. Timers keep running meanwhile.
  void ShowMessage(std::string_view message);
  // Brought forward when it is open already; the ornament goes on meanwhile.
  void ShowAbout(std::string_view text);
  // The program is ending: a box open now closes, as if dismissed, and later messages go to
  // stderr.
  void EndOfMessages();

 private:
  QWidget& owner_;
  std::function<void()> unseen_;
  bool ended_ = false;
  QMessageBox* open_box_ = nullptr;
  QMessageBox* about_ = nullptr;
};

}  // namespace frostlume
