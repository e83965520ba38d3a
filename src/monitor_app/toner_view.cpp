/*
 * Draws the toner gauge: TonerRing paints a faint full track, a green arc over the toner
 * percentage with a soft shadow of its own, and the percentage as text, reading the model's status
 * afresh on each paint. The model's statusInfoChanged only schedules that repaint. TonerView
 * stacks a small caption above the ring.
 */
#include "monitor_app/toner_view.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "monitor/printer_model.h"
#include "monitor_app/soft_shadow.h"
#include "monitor_app/status_look.h"

namespace monitor_app {
namespace {

constexpr int kShadowBlurRadius = 3;
constexpr int kShadowOffsetY = 3;
constexpr qreal kShadowOpacity = 0.1;
// QPainter counts angles in sixteenths of a degree from three o'clock, so 90 * 16 is twelve
// o'clock.
constexpr int kTwelveOClock = 90 * 16;

// The ring's square inside the widget's margin; the pen's stroke is centred on its edge.
QRectF ringBox() {
  return QRectF(TonerRing::kMargin, TonerRing::kMargin, TonerRing::kRingSide, TonerRing::kRingSide);
}

void strokeArc(QPainter& painter, int span, const QColor& colour) {
  QPen pen(colour, TonerRing::kStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawArc(ringBox(), kTwelveOClock, span);
}

}  // namespace

TonerRing::TonerRing(const monitor::PrinterModel& printers, QWidget* parent) : QWidget(parent), printers_(printers) {
  setObjectName(QStringLiteral("tonerRing"));
  // 80 + 2 * 40 = 160 pixels each way.
  setFixedSize(kRingSide + 2 * kMargin, kRingSide + 2 * kMargin);
  // Every published status repaints the ring; paintEvent then reads the toner itself.
  connect(&printers, &monitor::PrinterModel::statusInfoChanged, this, qOverload<>(&QWidget::update));
}

void TonerRing::paintShadow(QPainter& painter, int span, const QColor& colour) const {
  // The shadow is the arc's alone: drawn from the arc's shape, not from
  // the whole gauge, so the text casts none.
  const qreal ratio = devicePixelRatioF();
  // Sized in device pixels so the shadow matches the screen's sharpness; the blur radius below is
  // scaled by the same ratio.
  QImage shape(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  shape.setDevicePixelRatio(ratio);
  shape.fill(Qt::transparent);
  {
    // Scoped so this painter has finished with the image before softShadow reads it.
    QPainter arc(&shape);
    arc.setRenderHint(QPainter::Antialiasing);
    strokeArc(arc, span, colour);
  }
  // save and restore keep the shadow's opacity off the arc and the text drawn next.
  painter.save();
  painter.setOpacity(kShadowOpacity);
  painter.drawImage(QPointF(0, kShadowOffsetY), softShadow(shape, static_cast<int>(kShadowBlurRadius * ratio)));
  painter.restore();
}

void TonerRing::paintEvent(QPaintEvent* /*event*/) {
  const int toner = printers_.statusInfo().toner;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);

  QColor track(Qt::black);
  track.setAlphaF(0.1F);
  QPen trackPen(track, kStrokeWidth);
  painter.setPen(trackPen);
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(ringBox());

  // At 0 a round-capped arc of no length would still leave a dot.
  const int span = tonerArcSpan(toner);
  if (span != 0) {
    // Greyed with the rest while the window takes no input.
    const QColor ring = shownColour(kTonerGreen, *this);
    // The shadow first, so the arc is drawn over it.
    paintShadow(painter, span, ring);
    strokeArc(painter, span, ring);
  }

  QFont bold = font();
  bold.setPixelSize(14);
  bold.setBold(true);
  painter.setFont(bold);
  // The palette's text colour for the widget's current group, so the number greys with a disabled
  // widget.
  painter.setPen(palette().color(QPalette::WindowText));
  // Example: a reading of 255 shows the text 255% over a full ring, as only the arc is held to
  // 100.
  painter.drawText(ringBox(), Qt::AlignCenter, tonerText(toner));
}

TonerView::TonerView(const monitor::PrinterModel& printers, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("toner"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  auto* caption = new QLabel(QCoreApplication::translate("Localizable", "tonerInfo"));
  caption->setObjectName(QStringLiteral("tonerCaption"));
  caption->setTextFormat(Qt::PlainText);
  QFont small = caption->font();
  small.setPixelSize(10);
  caption->setFont(small);
  caption->setContentsMargins(0, 10, 0, 0);
  layout->addWidget(caption, 0, Qt::AlignLeft);
  layout->addWidget(new TonerRing(printers), 0, Qt::AlignLeft);
}

}  // namespace monitor_app
