#include "app/qt/message_boxes.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <string>

#include "app/desktop_core.h"
#include "app/qt/desktop_services.h"
#include "app/qt/program_icon.h"

namespace frostlume {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The program's icon, above every window, as a reminder from the ornament that is.
void DressBox(QMessageBox& box) {
  box.setIconPixmap(MessageIcon(box));
  box.setWindowIcon(ProgramIcon());
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace

void SayOnStandardError(std::string_view message) {
  std::fprintf(stderr, "frostlume: %.*s\n", static_cast<int>(message.size()), message.data());
}

MessageBoxes::MessageBoxes(QWidget& owner, std::function<void()> unseen)
    : owner_(owner), unseen_(std::move(unseen)) {}

void MessageBoxes::ShowMessage(std::string_view message) {
  // Once the program is asked to end, nobody is there to close a box.
  if (ended_) {
    SayOnStandardError(message);
    return;
  }
  // On a platform no one looks at (offscreen, minimal) a box would wait for ever: the message goes
  // to stderr, and the program ends with the settings saved as for a signal.
  if (!MessagesCanBeSeen()) {
    SayOnStandardError(message);
    unseen_();
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), FromUtf8(message),
                  QMessageBox::Ok);
  DressBox(box);
  open_box_ = &box;
  box.exec();
  open_box_ = nullptr;
}

void MessageBoxes::ShowAbout(std::string_view text) {
  if (!MessagesCanBeSeen()) {
    std::fprintf(stdout, "%s\n", FromUtf8(text).toLocal8Bit().constData());
    return;
  }
  if (about_ == nullptr) {
    about_ = new QMessageBox(QMessageBox::NoIcon, QString::fromStdString(AboutTitle()),
                             FromUtf8(text), QMessageBox::Ok, &owner_);
    DressBox(*about_);
    about_->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(about_, &QObject::destroyed, &owner_, [this] { about_ = nullptr; });
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

void MessageBoxes::EndOfMessages() {
  ended_ = true;
  // A box waits for a click that will not come: it closes, and whatever opened it goes on.
  if (open_box_ != nullptr)
    open_box_->done(QMessageBox::Ok);
}

}  // namespace frostlume
