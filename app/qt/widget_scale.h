// The menu, the About window and the messages at the desktop's scale. Qt is kept from scaling the
// program (the ornament scales its pixel art by a whole factor itself), so it would draw them at
// one pixel a pixel; instead the program's widgets are drawn for a logical DPI of 96 times the
// desktop's scale, fractions too, which Qt's fonts and its style's sizes follow, and the menu's
// entries are sized as Qt lays them out at one pixel a pixel, times that scale.
#pragma once

#include <QProxyStyle>
#include <string>

namespace frostlume {

// The DPI the widgets are drawn for, for scale_factor (QT_SCALE_FACTOR) and screen_scale_factors
// (QT_SCREEN_SCALE_FACTORS) as the user set them and the X server's Xft.dpi (0 when it has none),
// for the primary screen: 96 times the scale Qt would give the program, rounded to a whole DPI.
// A list of screens by name counts the first one's entry, since the screens' names are not known
// before Qt starts.
int WidgetDpi(const std::string& scale_factor, const std::string& screen_scale_factors,
              double xft_dpi);

// The Xft.dpi of the X display `display_name`, as its root window's resources hold it; 0 when it
// has none or cannot be asked.
double XftDpi(const std::string& display_name);

// The application's style at `scale` (the widget DPI over 96): each menu entry is at least
// `scale` times the size the style gives it at 96 DPI, as Qt's own scaling lays it out.
class ScaledStyle : public QProxyStyle {
 public:
  // base: the style it scales; null for the desktop's default style.
  ScaledStyle(QStyle* base, double scale);

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;

 private:
  double scale_;
};

}  // namespace frostlume
