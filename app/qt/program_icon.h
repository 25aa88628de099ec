// The program's own icon, carried as Qt resources: for its message boxes and the About window,
// whose standard icons would say nothing of the program that shows them.
#pragma once

#include <QIcon>
#include <QPixmap>

class QWidget;

namespace frostlume {

// Every size of the icon, the small ones drawn for their size.
QIcon ProgramIcon();

// The icon at the size the style gives a message box's icon, for that box's screen.
QPixmap MessageIcon(const QWidget& box);

}  // namespace frostlume
