#pragma once
// How the status panel, the toner gauge and the printer rows show the
// model's values: the one place that decides their colours, enabled and
// disabled. Pure functions but for shownColour, which asks the widget's
// style.

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace monitor_app {

// The standard named colours the window uses.
inline const QColor kBlue{0, 122, 255};
inline const QColor kOrange{255, 149, 0};
inline const QColor kRed{255, 59, 48};
// The toner ring's green.
inline const QColor kTonerGreen = QColor::fromRgbF(0.28834283F, 0.96862745F, 0.13993031F);

// Message and advice colour: level 1 in the normal text colour (the
// palette's, so it reads on dark themes too), 2 orange, anything else red.
QColor levelColour(int level, const QColor& normalText);

// The status text's palette: the window's, with the level's colour as the
// text colour of an enabled window (its active and inactive groups), each
// group's own normal text colour for level 1. The disabled group keeps the
// style's disabled text, so the text greys with the rest of a disabled
// window whenever the status was set, and is the level's colour again once
// the window takes input.
QPalette levelPalette(const QPalette& window, int level);

// One of the window's own colours (the toner green, the chosen row's blue
// and white) as `widget` draws it now: as it is while the widget takes
// input; while it is disabled, greyed as its style greys a disabled
// picture, so it fades with the widgets the style draws.
QColor shownColour(const QColor& colour, const QWidget& widget);

// The toner arc in QPainter's sixteenths of a degree, negative for
// clockwise: toner percent of the full circle, the percentage held to 0-100
// (the USB reading is a byte and goes up to 255).
int tonerArcSpan(int toner);

// The gauge's text: the percentage as given, then "%".
QString tonerText(int toner);

}  // namespace monitor_app
