#include "app/qt/program_icon.h"

#include <QStyle>
#include <QWidget>

namespace frostlume {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/frostlume-%1.png").arg(size), QSize(size, size));
  return icon;
}

QPixmap MessageIcon(const QWidget& box) {
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  // The size in the box's own pixels, so that the icon is drawn from its nearest picture at the
  // screen's scale and not enlarged after.
  return ProgramIcon().pixmap(QSize(size, size), box.devicePixelRatioF());
}

}  // namespace frostlume
