#include "app/qt/scene_description.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QString>
#include <QToolTip>
#include <QWindow>
#include <QWidget>
#include <utility>

namespace frostlume {
namespace {

// The form, for the accessibility factory.
QWidget* described_form = nullptr;

// A plain widget is read as a "filler"; the ornament is a window of its own, as screen readers
// name the windows they announce.
QAccessibleInterface* FormAccessible(const QString& /*class_name*/, QObject* object) {
  if (object == nullptr || object != described_form)
    return nullptr;
  return new QAccessibleWidget(described_form, QAccessible::Window);
}

}  // namespace

SceneDescription::SceneDescription(QWidget& form, std::function<bool()> menu_open)
    : QObject(&form), form_(form), menu_open_(std::move(menu_open)) {
  described_form = &form_;
  QAccessible::installFactory(FormAccessible);
  form_.setAccessibleName(QStringLiteral("Frostlume"));
  // The ornament is seldom the active window, and Qt shows tooltips only for the active one
  // unless told otherwise.
  form_.setAttribute(Qt::WA_AlwaysShowToolTips);
  form_.installEventFilter(this);
}

void SceneDescription::Describe(std::string_view sentence) {
  const QString text = QString::fromUtf8(sentence.data(), static_cast<qsizetype>(sentence.size()));
  form_.setToolTip(text);
  form_.setAccessibleDescription(text);
  // A tip up now shows the words it was opened with: it goes, and the next rest shows the new.
  if (QToolTip::isVisible() && QToolTip::text() != text)
    HideTip();
}

void SceneDescription::HideTip() {
  QToolTip::hideText();
}

SceneDescription::~SceneDescription() {
  QAccessible::removeFactory(FormAccessible);
  described_form = nullptr;
}

bool SceneDescription::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &form_)
    return false;
  switch (event->type()) {
    case QEvent::ToolTip:
      // Never over the menu, never during a drag (a button held is a move under way), and
      // never for a window off the screen (beside a full-screen program): the tip would stay.
      if (menu_open_() || QGuiApplication::mouseButtons() != Qt::NoButton ||
          form_.windowHandle() == nullptr || !form_.windowHandle()->isExposed()) {
        HideTip();
        return true;
      }
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::Leave:
      HideTip();
      return false;
    default:
      return false;
  }
}

}  // namespace frostlume
