#include "app/qt/widget_scale.h"

#include <xcb/xcb.h>

#include <QFontMetrics>
#include <QImage>
#include <QStyleOptionMenuItem>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "window/display_scale.h"

namespace frostlume {
namespace {

// A paint device of 96 DPI, for the metrics of text at one pixel a pixel.
const QImage& Device96() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780);  // 96.01 DPI, which Qt rounds to 96
    image.setDotsPerMeterY(3780);
    return image;
  }();
  return device;
}

}  // namespace

int WidgetDpi(const std::string& scale_factor, const std::string& screen_scale_factors,
              double xft_dpi) {
  const double scale =
      DisplayScale({scale_factor, screen_scale_factors, {}, 0, xft_dpi > 0 ? xft_dpi : 96.0});
  return static_cast<int>(std::lround(96 * scale));
}

double XftDpi(const std::string& display_name) {
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(display_name.c_str(), &screen_number);
  double dpi = 0;
  if (xcb_connection_has_error(connection) == 0) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen_number && screens.rem > 0; ++i)
      xcb_screen_next(&screens);
    if (screens.rem > 0) {
      const xcb_get_property_cookie_t cookie =
          xcb_get_property(connection, 0, screens.data->root, XCB_ATOM_RESOURCE_MANAGER,
                           XCB_ATOM_STRING, 0, 1 << 20);
      const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
          xcb_get_property_reply(connection, cookie, nullptr), &std::free);
      if (reply != nullptr) {
        const std::string_view resources(
            static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        // One resource a line, "Xft.dpi:\t192", as xrdb writes them.
        std::size_t at = 0;
        while (at < resources.size()) {
          const std::size_t end = std::min(resources.find('\n', at), resources.size());
          std::string_view line = resources.substr(at, end - at);
          at = end + 1;
          constexpr std::string_view kName = "Xft.dpi:";
          if (!line.starts_with(kName))
            continue;
          line.remove_prefix(kName.size());
          const std::string value(line);
          char* parsed_end = nullptr;
          const double parsed = std::strtod(value.c_str(), &parsed_end);
          if (parsed_end != value.c_str() && parsed > 0 && std::isfinite(parsed))
            dpi = parsed;
        }
      }
    }
  }
  xcb_disconnect(connection);
  return dpi;
}

ScaledStyle::ScaledStyle(QStyle* base, double scale) : QProxyStyle(base), scale_(scale) {}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
  const int value = QProxyStyle::pixelMetric(metric, option, widget);
  if (scale_ <= 1 ||
      (metric != PM_MenuHMargin && metric != PM_MenuVMargin && metric != PM_MenuPanelWidth))
    return value;
  // The menu's margins as the style gives them at 96 DPI, times the scale.
  QStyleOption at96;
  if (option != nullptr)
    at96 = *option;
  at96.fontMetrics = QFontMetrics(widget != nullptr ? widget->font() : QFont(), &Device96());
  return std::max(
      value,
      static_cast<int>(std::lround(QProxyStyle::pixelMetric(metric, &at96, widget) * scale_)));
}

QSize ScaledStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& contents, const QWidget* widget) const {
  const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuItem || item == nullptr || scale_ <= 1)
    return size;
  // The entry as the style sizes it at 96 DPI, from its text measured there as the menu measures
  // it (its key's "&" not counted); Qt's own scaling multiplies that layout, where the larger
  // font's hinted letters alone would come out a pixel or two narrower.
  QStyleOptionMenuItem at96 = *item;
  at96.fontMetrics = QFontMetrics(item->font, &Device96());
  at96.maxIconWidth = static_cast<int>(std::lround(item->maxIconWidth / scale_));
  at96.reservedShortcutWidth = static_cast<int>(std::lround(item->reservedShortcutWidth / scale_));
  QSize contents96(static_cast<int>(std::lround(contents.width() / scale_)),
                   static_cast<int>(std::lround(contents.height() / scale_)));
  if (item->menuItemType != QStyleOptionMenuItem::Separator) {
    const QString text = item->text.left(item->text.indexOf(u'\t'));
    contents96 = at96.fontMetrics.size(Qt::TextShowMnemonic, text);
  }
  if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
    // The style widens the bold entry by its text's bold width measured on the screen, at the
    // widgets' DPI; at 96 DPI that is measured here.
    QFont bold = item->font;
    bold.setBold(true);
    const QString text = item->text.left(item->text.indexOf(u'\t'));
    contents96.rwidth() += QFontMetrics(bold, &Device96()).horizontalAdvance(item->text) -
                           at96.fontMetrics.horizontalAdvance(item->text);
    at96.menuItemType = QStyleOptionMenuItem::Normal;
  }
  const QSize size96 = QProxyStyle::sizeFromContents(type, &at96, contents96, widget);
  return {std::max(size.width(), static_cast<int>(std::ceil(size96.width() * scale_))),
          std::max(size.height(), static_cast<int>(std::ceil(size96.height() * scale_)))};
}

}  // namespace frostlume
