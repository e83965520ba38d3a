/*
 * Shows the printer list: a header with the app icon, a title and a refresh button, then one
 * PrinterRow for each printer in the model's list. Rows are rebuilt when the model's list changes,
 * and only restyled when its selected printer changes. Clicking a row makes its printer the
 * selected one and starts its status updates. Refresh stops status updates and fetches the list
 * again while the window is busy, and always ends with an alert. lastInTabOrder tells the owner
 * where the sidebar's Tab chain ends.
 */
#include "monitor_app/sidebar_view.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

#include "desktop/busy_time.h"
#include "monitor/network_model.h"
#include "monitor/printer_model.h"
#include "monitor_app/alert.h"
#include "monitor_app/divider.h"
#include "monitor_app/focus_frame.h"
#include "monitor_app/pictures/pictures.h"
#include "monitor_app/printer_row.h"

namespace monitor_app {
namespace {

constexpr int kIconSide = 40;
constexpr int kRowFontSize = 15;
constexpr int kTitleFontSize = 22;

}  // namespace

SidebarView::SidebarView(monitor::PrinterModel& printers, monitor::NetworkModel& network, QWidget* parent)
    : QWidget(parent), printers_(printers), network_(network), refresh_(nullptr), rowLayout_(new QVBoxLayout) {
  setObjectName(QStringLiteral("sidebar"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(divider());

  auto* header = new QHBoxLayout;
  header->setSpacing(5);
  auto* icon = new QLabel;
  icon->setObjectName(QStringLiteral("sidebarIcon"));
  icon->setTextFormat(Qt::PlainText);
  // One pixel taller than the picture, so the 1 pixel top margin below still leaves all 40 pixels
  // for it.
  icon->setFixedSize(kIconSide, kIconSide + 1);
  icon->setPixmap(pictures::picture(QStringLiteral("icon"), QSize(kIconSide, kIconSide), devicePixelRatioF()));
  // Nudged 1 down, as the header is drawn.
  icon->setContentsMargins(0, 1, 0, 0);
  header->addWidget(icon);
  auto* title = new QLabel(QCoreApplication::translate("Localizable", "printerList"));
  title->setObjectName(QStringLiteral("printerListTitle"));
  title->setTextFormat(Qt::PlainText);
  QFont titleFont = title->font();
  // The toolkit's title font: large, regular weight.
  titleFont.setPixelSize(kTitleFontSize);
  title->setFont(titleFont);
  header->addWidget(title);
  // A button without text: the arrow, drawn in the palette's button text colour, is all it shows.
  auto* refreshButton = new FlatButton(QString());
  refreshButton->setObjectName(QStringLiteral("refresh"));
  const int arrowSide = 20;
  refreshButton->setIcon(QIcon(pictures::picture(QStringLiteral("arrow.clockwise"), QSize(arrowSide, arrowSide),
                                                 devicePixelRatioF(), palette().color(QPalette::ButtonText))));
  refreshButton->setIconSize(QSize(arrowSide, arrowSide));
  header->addWidget(refreshButton);
  // Kept as the head of the rows' Tab chain, and as its end when there are no rows.
  refresh_ = refreshButton;
  header->addStretch();
  layout->addLayout(header);

  layout->addWidget(divider());
  layout->addLayout(rowLayout_);
  layout->addStretch();

  connect(refreshButton, &QPushButton::clicked, this, &SidebarView::refresh);
  connect(&printers_, &monitor::PrinterModel::printerListChanged, this, &SidebarView::rebuildRows);
  connect(&printers_, &monitor::PrinterModel::selectedPrinterChanged, this, &SidebarView::restyleRows);
  // The first rows come from whatever list the model holds now.
  rebuildRows();
}

void SidebarView::refresh() {
  // Discovery blocks the window; its alert follows every refresh.
  desktop::whileBusy(this, [this] {
    printers_.stopUpdateStatus();
    printers_.getPrinterList();
    openAlert(this, QCoreApplication::translate("Localizable", "refresh"),
              QCoreApplication::translate("Localizable", "printerListFreshed"),
              QCoreApplication::translate("Localizable", "ok"));
  });
}

void SidebarView::choose(const monitor::Printer& printer) {
  // The status shows "connecting" until updateStatus reports. The key is only marked for the
  // translation tools and is stored untranslated.
  printers_.setStatusInfo(monitor::StatusInfo(1, QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "connecting")),
                                              QString(), 0));
  // The rows are restyled through the model's selectedPrinterChanged, connected in the
  // constructor, not here.
  printers_.setSelectedPrinter(printer);
  printers_.setIsWakeUp(true);
  printers_.updateStatus(printer);
  // Choosing a printer also closes any open network-setting pane.
  network_.setShowNetworkSetting(false);
}

void SidebarView::rebuildRows() {
  // The old rows may be the sender of the click being handled: they go
  // once control is back in the event loop.
  for (const Row& row : rows_) {
    row.button->hide();
    rowLayout_->removeWidget(row.button);
    row.button->deleteLater();
  }
  rows_.clear();
  for (const monitor::Printer& printer : printers_.printerList()) {
    auto* button = new PrinterRow(printer.label);
    button->setObjectName(QStringLiteral("printerRow"));
    QFont rowFont = button->font();
    rowFont.setPixelSize(kRowFontSize);
    button->setFont(rowFont);
    rowLayout_->addWidget(button);
    // The lambda holds its own copy of the printer, so a click names it even after the model's
    // list has changed.
    connect(button, &PrinterRow::clicked, this, [this, printer] { choose(printer); });
    rows_.push_back({button, printer});
  }
  // New rows would come last in the Tab order, after the status panel:
  // they follow the refresh button, as they are read.
  QWidget* previous = refresh_;
  for (const Row& row : rows_) {
    QWidget::setTabOrder(previous, row.button);
    previous = row.button;
  }
  restyleRows();
}

QWidget* SidebarView::lastInTabOrder() const { return rows_.empty() ? refresh_ : rows_.back().button; }

void SidebarView::restyleRows() {
  // Restyled in place: the row that was tapped stays the same widget.
  const monitor::Printer& selected = printers_.selectedPrinter();
  for (const Row& row : rows_) {
    // Chosen by equality: every row whose printer equals the selected one is marked.
    row.button->setChosen(row.printer == selected);
  }
}

}  // namespace monitor_app
