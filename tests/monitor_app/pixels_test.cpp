// What the window draws, probed pixel by pixel (offscreen): the toner ring
// at several levels, the status colours, the pictures. The models find
// nothing; each test publishes the status it draws.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include "desktop/busy_time.h"
#include "monitor/monitor_fixture.h"
#include "monitor/network_model.h"
#include "monitor/printer_model.h"
#include "monitor_app/pictures/pictures.h"
#include "monitor_app/printer_row.h"
#include "monitor_app/status_info_view.h"
#include "monitor_app/status_look.h"
#include "monitor_app/toner_view.h"

using monitor_app::TonerRing;

namespace {

// Clock positions in hours (3 is three o'clock) on the ring's stroke.
QPoint onRing(double hours) {
  // Hours map to radians clockwise from the top. For 3: angle π/2, sin 1, cos 0, giving (centre +
  // radius, centre), the ring's right end.
  const double angle = hours / 12.0 * 2.0 * M_PI;
  // Centre and radius are in the ring widget's own pixels, offset by kMargin from its edge.
  const double centre = TonerRing::kMargin + TonerRing::kRingSide / 2.0;
  const double radius = TonerRing::kRingSide / 2.0;
  return {static_cast<int>(std::lround(centre + radius * std::sin(angle))),
          static_cast<int>(std::lround(centre - radius * std::cos(angle)))};
}

// Strongly green: green above 180 while red stays below 140 and blue below 120.
bool green(const QColor& c) { return c.green() > 180 && c.red() < 140 && c.blue() < 120; }

// Slightly green against a grey background: the shadow's tint.
bool tinted(const QColor& c) { return c.green() - c.red() >= 3; }

// The sum of the absolute channel differences, ignoring alpha. It ranges from 0 to 765.
int distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The label's ink: the pixel farthest from its background.
QColor ink(QWidget& label) {
  // Pixel (0, 0) is taken as the background, so the label must draw nothing in its top-left
  // corner. Among equally distant pixels, the first one found wins.
  const QImage image = label.grab().toImage();
  const QColor background = image.pixelColor(0, 0);
  QColor farthest = background;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (distance(image.pixelColor(x, y), background) > distance(farthest, background)) {
        farthest = image.pixelColor(x, y);
      }
    }
  }
  return farthest;
}

// A total difference of 24 out of 765 leaves room for anti-aliasing and blending.
bool near(const QColor& a, const QColor& b) { return distance(a, b) <= 24; }

// A channel spread of at most 10 counts as grey at any brightness.
bool grey(const QColor& c) {
  return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) <= 10;
}

// What the busy-time test probes of a window: the status's ink, the ring's
// arc at three o'clock, the most tinted pixel of its shadow below the ring,
// the darkest of the percentage, the chosen row's fill.
struct Drawn {
  QColor status;
  QColor arc;
  QColor shadow;
  QColor percentage;
  QColor row;
};

Drawn drawn(QWidget& window) {
  Drawn found;
  found.status = ink(*window.findChild<QLabel*>("statusMessage"));
  const QImage ring = window.findChild<TonerRing*>("tonerRing")->grab().toImage();
  // The ring is grabbed on its own, so onRing's widget coordinates apply. onRing(3) is the ring's
  // right end.
  found.arc = ring.pixelColor(onRing(3));
  const int centre = TonerRing::kMargin + TonerRing::kRingSide / 2;
  // The stroke's outer edge at the bottom: the ring's bottom plus half the stroke width.
  const int ringBottom = TonerRing::kMargin + TonerRing::kRingSide + TonerRing::kStrokeWidth / 2;
  found.shadow = ring.pixelColor(centre, ringBottom + 1);
  // Of the five pixels under the stroke, the one whose green most exceeds its red is kept as the
  // shadow.
  for (int y = ringBottom + 1; y <= ringBottom + 5; ++y) {
    const QColor below = ring.pixelColor(centre, y);
    if (below.green() - below.red() > found.shadow.green() - found.shadow.red()) found.shadow = below;
  }
  // Scans 20 pixels either side of the centre on the centre row and keeps the darkest as the
  // percentage's ink.
  found.percentage = ring.pixelColor(centre - 20, centre);
  for (int x = centre - 20; x <= centre + 20; ++x) {
    if (ring.pixelColor(x, centre).value() < found.percentage.value()) found.percentage = ring.pixelColor(x, centre);
  }
  // Pixel (1, 1) of the one PrinterRow in the window is taken as its fill.
  found.row = window.findChild<monitor_app::PrinterRow*>()->grab().toImage().pixelColor(1, 1);
  return found;
}

}  // namespace

class PixelsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // The USB listing returns an empty vector. It is set before the printer model is built, since
    // the constructor already reads the printers.
    devices_.devices.listUsbDevices = [] { return std::vector<device::usb::AttachedDevice>{}; };
    printers_ = std::make_unique<monitor::PrinterModel>(devices_.devices);
    // The network model takes the printer model by reference, so cleanup resets it first.
    network_ = std::make_unique<monitor::NetworkModel>(*printers_, devices_.devices);
  }
  void cleanup() {
    network_.reset();
    printers_.reset();
  }

  void tonerRing_data() {
    QTest::addColumn<int>("toner");
    QTest::addColumn<QList<double>>("greenAt");  // clock hours
    QTest::addColumn<QList<double>>("trackAt");
    // At 25 the arc reaches three o'clock: 0.5 to 2.5 are green and 4.5 onwards show the track. At
    // 50 it reaches six, so 4.5 is green and 7.5 is track.
    QTest::newRow("0") << 0 << QList<double>{} << QList<double>{1.5, 4.5, 7.5, 10.5};
    QTest::newRow("25") << 25 << QList<double>{0.5, 1.5, 2.5} << QList<double>{4.5, 7.5, 10.5};
    QTest::newRow("50") << 50 << QList<double>{1.5, 3, 4.5} << QList<double>{7.5, 9, 10.5};
    QTest::newRow("100") << 100 << QList<double>{1.5, 4.5, 7.5, 10.5, 11.9} << QList<double>{};
    // 255 must draw a full ring and -5 no arc, the same as 100 and 0.
    QTest::newRow("byte 255") << 255 << QList<double>{1.5, 4.5, 7.5, 10.5} << QList<double>{};
    QTest::newRow("negative") << -5 << QList<double>{} << QList<double>{1.5, 4.5, 7.5, 10.5};
  }
  void tonerRing() {
    QFETCH(int, toner);
    QFETCH(QList<double>, greenAt);
    QFETCH(QList<double>, trackAt);
    TonerRing ring(*printers_);
    // The status is set after the ring is built, and the grab below draws it with the new toner.
    printers_->setStatusInfo(monitor::StatusInfo(1, "", "", toner));
    const QImage image = ring.grab().toImage();
    // Pixel (2, 2) lies in the margin outside the stroke and is taken as the background.
    const QColor background = image.pixelColor(2, 2);

    for (const double hours : greenAt) {
      QVERIFY2(green(image.pixelColor(onRing(hours))), qPrintable(QString("green at %1").arg(hours)));
    }
    for (const double hours : trackAt) {
      const QColor track = image.pixelColor(onRing(hours));
      // Black at a tenth: a little darker than the background, grey.
      QVERIFY2(track.value() < background.value() && background.value() - track.value() < 50 && !tinted(track),
               qPrintable(QString("track at %1: %2").arg(hours).arg(track.name())));
    }
    // With no arc expected, no pixel anywhere may be tinted.
    if (greenAt.isEmpty()) {
      // Not even the dot a round cap would leave.
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          QVERIFY2(!tinted(image.pixelColor(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
      }
    }
    // The percentage in the middle.
    const int centre = TonerRing::kMargin + TonerRing::kRingSide / 2;
    // More than two pixels darker than value 100 on the centre row mean the percentage was drawn
    // there.
    int dark = 0;
    for (int x = centre - 20; x <= centre + 20; ++x) {
      dark += image.pixelColor(x, centre).value() < 100 ? 1 : 0;
    }
    QVERIFY(dark > 2);
  }

  void onlyTheArcCastsAShadow() {
    TonerRing ring(*printers_);
    printers_->setStatusInfo(monitor::StatusInfo(1, "", "", 100));
    const QImage image = ring.grab().toImage();
    const int centre = TonerRing::kMargin + TonerRing::kRingSide / 2;
    const int ringBottom = TonerRing::kMargin + TonerRing::kRingSide + TonerRing::kStrokeWidth / 2;
    // Below the ring, the shadow falls 3 down.
    bool shadow = false;
    // Some pixel among the five below the stroke must be tinted; the exact offset is not pinned.
    for (int y = ringBottom + 1; y <= ringBottom + 5; ++y) {
      shadow = shadow || tinted(image.pixelColor(centre, y));
    }
    QVERIFY(shadow);
    // Around the text: no tint at all.
    for (int y = centre - 15; y <= centre + 15; ++y) {
      for (int x = centre - 25; x <= centre + 25; ++x) {
        QVERIFY2(!tinted(image.pixelColor(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
      }
    }
  }

  void statusColourFollowsTheLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QColor>("colour");  // invalid: the palette's text colour
    // Set while the window is disabled for work (a refresh reads the
    // status so): drawn once the work is over.
    QTest::addColumn<bool>("setWhileBusy");
    QTest::newRow("1 normal") << 1 << QColor() << false;
    QTest::newRow("2 orange") << 2 << monitor_app::kOrange << false;
    QTest::newRow("3 red") << 3 << monitor_app::kRed << false;
    // Level 7 checks that levels above 3 also draw red.
    QTest::newRow("7 red") << 7 << monitor_app::kRed << false;
    QTest::newRow("1 normal, set while busy") << 1 << QColor() << true;
    QTest::newRow("2 orange, set while busy") << 2 << monitor_app::kOrange << true;
    QTest::newRow("3 red, set while busy") << 3 << monitor_app::kRed << true;
  }
  void statusColourFollowsTheLevel() {
    QFETCH(int, level);
    QFETCH(QColor, colour);
    QFETCH(bool, setWhileBusy);
    monitor_app::StatusInfoView panel(*printers_, *network_);
    panel.resize(450, 400);
    // An invalid colour means the panel's own WindowText colour, read after construction.
    if (!colour.isValid()) {
      colour = panel.palette().color(QPalette::WindowText);
    }
    const monitor::StatusInfo status(level, "前盖打开", "请关闭前盖", 10);
    // In both cases the ink is read only after the status has been set, and after whileBusy has
    // returned.
    if (setWhileBusy) {
      desktop::whileBusy(&panel, [&] { printers_->setStatusInfo(status); });
    } else {
      printers_->setStatusInfo(status);
    }
    for (const char* name : {"statusMessage", "statusAdvice"}) {
      // Each label's ink must lie within 24 of the expected colour.
      const QColor drawn = ink(*panel.findChild<QLabel*>(name));
      QVERIFY2(near(drawn, colour), qPrintable(QString("%1: %2, not %3").arg(name, drawn.name(), colour.name())));
    }
  }

  void whileBusyTheStatusTheGaugeAndTheChosenRowGreyWithTheWindowAndThenTakeTheirColoursBack() {
    QWidget window;
    // The layout is parented to the window, so the row and the panel added to it are owned by the
    // window.
    auto* layout = new QHBoxLayout(&window);
    auto* row = new monitor_app::PrinterRow("KTR6620LXV(USB)");
    row->setChosen(true);
    layout->addWidget(row, 0, Qt::AlignTop);
    auto* panel = new monitor_app::StatusInfoView(*printers_, *network_);
    layout->addWidget(panel);
    window.resize(700, 400);
    // Level 2 with toner 100 gives an orange status and a full green arc to compare against.
    printers_->setStatusInfo(monitor::StatusInfo(2, "纸量较少", "请添加纸张", 100));
    // The disabled text colour the busy drawing is compared with.
    const QColor disabledText = panel->palette().color(QPalette::Disabled, QPalette::WindowText);

    Drawn busy;
    // The window is probed once inside whileBusy and once after it returns.
    desktop::whileBusy(panel, [&] { busy = drawn(window); });
    QVERIFY2(near(busy.status, disabledText), qPrintable(busy.status.name()));
    QVERIFY2(grey(busy.arc) && !green(busy.arc), qPrintable(busy.arc.name()));
    QVERIFY2(!tinted(busy.shadow), qPrintable(busy.shadow.name()));
    QVERIFY2(near(busy.percentage, disabledText), qPrintable(busy.percentage.name()));
    QVERIFY2(grey(busy.row) && busy.row != monitor_app::kBlue, qPrintable(busy.row.name()));

    const Drawn after = drawn(window);
    QVERIFY2(near(after.status, monitor_app::kOrange), qPrintable(after.status.name()));
    QVERIFY2(green(after.arc), qPrintable(after.arc.name()));
    QVERIFY2(tinted(after.shadow), qPrintable(after.shadow.name()));
    QVERIFY2(after.percentage.value() < 100, qPrintable(after.percentage.name()));
    // The row's fill is compared exactly, unlike the tolerant checks above.
    QCOMPARE(after.row, monitor_app::kBlue);
  }

  void printerRowShowsItsLabelAsItStandsWhiteOnBlueWhenChosen() {
    // Labels carry addresses from the network: no markup, no shortcut
    // markers.
    monitor_app::PrinterRow row(QString::fromUtf8("A&B <b>x</b>(192.0.2.11)"));
    row.resize(row.sizeHint());
    QCOMPARE(row.text(), QString::fromUtf8("A&B <b>x</b>(192.0.2.11)"));
    // Collects every distinct pixel value from a fresh grab of the row.
    const auto colours = [&row] {
      const QImage image = row.grab().toImage();
      QSet<QRgb> found;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          found.insert(image.pixel(x, y));
        }
      }
      return found;
    };
    QVERIFY(!colours().contains(monitor_app::kBlue.rgb()));
    row.setChosen(true);
    const QSet<QRgb> chosen = colours();
    QVERIFY(chosen.contains(monitor_app::kBlue.rgb()));
    QVERIFY(chosen.contains(QColor(Qt::white).rgb()));
    // A column too narrow for the label wraps it.
    QVERIFY(row.heightForWidth(row.sizeHint().width() / 3) > row.heightForWidth(row.sizeHint().width()));
  }

  void everyPictureIsDrawnAndUnknownNamesHaveNone() {
    QSet<QString> looks;
    for (const char* name : {"icon", "arrow.clockwise", "KTR6620LXV", "custom.wifi.weak", "custom.wifi.medium",
                             "custom.wifi.strong"}) {
      // Each named picture, at 64 by 64, must be non-null and have more than two colours.
      const QImage image = monitor_app::pictures::picture(name, QSize(64, 64)).toImage();
      QVERIFY2(!image.isNull(), name);
      QSet<QRgb> colours;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          colours.insert(image.pixel(x, y));
        }
      }
      QVERIFY2(colours.size() > 2, name);
      // The raw image bytes, base64-encoded, serve as a fingerprint, so six distinct entries mean
      // no two pictures are identical.
      QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), static_cast<int>(image.sizeInBytes()));
      looks.insert(QString::fromLatin1(bytes.toBase64()));
    }
    QCOMPARE(looks.size(), 6);  // the three signal levels differ too
    // An empty or unknown name gives a null picture.
    QVERIFY(monitor_app::pictures::picture("", QSize(64, 64)).isNull());
    QVERIFY(monitor_app::pictures::picture("OTHER-MODEL", QSize(64, 64)).isNull());
  }

 private:
  monitor_test::SimDevices devices_;
  std::unique_ptr<monitor::PrinterModel> printers_;
  std::unique_ptr<monitor::NetworkModel> network_;
};

QTEST_MAIN(PixelsTest)
#include "pixels_test.moc"
