// The countdown in words on Qt: the form's tooltip while the pointer rests on the scene, and the
// form's description to screen readers through Qt's accessibility bridge (AT-SPI on Linux). The
// form's accessible name stays the program's.
#pragma once

#include <QObject>
#include <functional>
#include <string_view>

class QEvent;
class QWidget;

namespace frostlume {

class SceneDescription final : public QObject {
 public:
  // Watches the form's events; menu_open says whether the form's menu is up.
  SceneDescription(QWidget& form, std::function<bool()> menu_open);
  ~SceneDescription() override;

  // The words, as the core tells them; empty for none.
  void Describe(std::string_view sentence);
  // Takes a tooltip down at once, for the menu that opens.
  static void HideTip();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& form_;
  std::function<bool()> menu_open_;
};

}  // namespace frostlume
