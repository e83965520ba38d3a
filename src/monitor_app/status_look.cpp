#include "monitor_app/status_look.h"

#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace monitor_app {

QColor levelColour(int level, const QColor& normalText) {
  switch (level) {
    case 1:
      return normalText;
    case 2:
      return kOrange;
    default:
      return kRed;
  }
}

QPalette levelPalette(const QPalette& window, int level) {
  QPalette palette = window;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, levelColour(level, window.color(group, QPalette::WindowText)));
  }
  return palette;
}

QColor shownColour(const QColor& colour, const QWidget& widget) {
  if (widget.isEnabled()) {
    return colour;
  }
  // The style greys a picture pixel by pixel; a picture of one pixel gives
  // its grey for this colour, against this widget's palette.
  QPixmap dot(1, 1);
  dot.fill(colour);
  QStyleOption option;
  option.initFrom(&widget);
  return widget.style()->generatedIconPixmap(QIcon::Disabled, dot, &option).toImage().pixelColor(0, 0);
}

int tonerArcSpan(int toner) { return -std::clamp(toner, 0, 100) * 360 * 16 / 100; }

QString tonerText(int toner) { return QString::number(toner) + QLatin1Char('%'); }

}  // namespace monitor_app
