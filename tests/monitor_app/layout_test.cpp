// The window's layout in both languages, against the real models and the
// simulated USB printer (under umockdev): every status the printer model
// can publish fits at the window's default and minimum size, and the
// window in its fullest state fits at its minimum and maximum sizes.
// "Fits" as the shared checker says: every text has the room it needs and
// breaks no word, no two visible siblings overlap, every part lies inside
// its parent. The status texts read as shown.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QComboBox>
#include <QScreen>
#include <QTabWidget>
#include <QtTest/QtTest>

#include <memory>

#include "monitor/snmp_fixture.h"
#include "monitor/status_table.h"
#include "monitor_app/alert.h"
#include "monitor_app/printer_row.h"
#include "monitor_app/setting_view.h"
#include "monitor_app/status_text.h"
#include "monitor_app/string_table.h"
#include "monitor_app/ap_setting_view.h"
#include "monitor_app/toner_view.h"
#include "window_fit.h"
#include "window_fixture.h"

using namespace window_test;

namespace {

// The language lists handed to useLanguage. The first entry also names the data rows.
const QStringList kEnglish{QStringLiteral("en-GB")};
const QStringList kChinese{QStringLiteral("zh-CN")};

// Layouts settle in posted events, one level of the window at a time.
void settle() {
  // Eight rounds is a fixed bound, not a wait for an empty queue; a deeper widget nesting would
  // need more rounds.
  for (int round = 0; round < 8; ++round) {
    QCoreApplication::processEvents();
  }
}

// Adds one check to the shared checker: the ring's drawn box must lie inside the window's rect. A
// hidden ring is not checked.
QStringList layoutFaults(QWidget& window) {
  // Settling first lets the checker see the final geometry rather than one with layout requests
  // still pending.
  settle();
  QStringList faults = test_support::layoutFaults(window);
  const QWidget& ring = *part<QWidget>(window, "tonerRing");
  // The box starts kMargin in from the ring widget's corner on both axes and has side kRingSide.
  // It is mapped into window coordinates so it can be compared with window.rect().
  const QRect box(ring.mapTo(&window, QPoint(monitor_app::TonerRing::kMargin, monitor_app::TonerRing::kMargin)),
                  QSize(monitor_app::TonerRing::kRingSide, monitor_app::TonerRing::kRingSide));
  if (ring.isVisible() && !window.rect().contains(box)) {
    faults << QStringLiteral("the ring's box %1 lies outside the window %2")
                  .arg(QDebug::toString(box), QDebug::toString(window.rect()));
  }
  return faults;
}

// This is a macro rather than a function so that QVERIFY2's failure returns from the calling test
// slot. The message names the state and the window size before joining the faults.
#define VERIFY_FITS(window, when)                                                                        \
  do {                                                                                                   \
    const QStringList faults = layoutFaults(window);                                                     \
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 %2: ").arg(when, QDebug::toString((window).size())) + \
                                          faults.join(QStringLiteral("; "))));                           \
  } while (false)

// One status as the printer model would publish it, without toner; show adds a fixed toner.
struct Status {
  int level;
  QString message;
  QString advice;
};

// Every status the printer model publishes: the table's, an unknown code's,
// and its own.
QList<std::pair<QString, Status>> everyStatus() {
  QList<std::pair<QString, Status>> all;
  // Each table entry becomes a row named by its code, with level, message and description taken
  // straight from the table.
  for (const auto& [code, entry] : monitor::KTR6620LXVStatus()) {
    all.append({QString::number(code), {entry.level, entry.message, entry.description}});
  }
  // The decoder's result for 7777 is used as built, so whatever text it produces for that code is
  // measured too.
  const monitor::StatusEntry unknown = monitor::decodeStatusInfo(7777, QStringLiteral("KTR6620LXV"));
  all.append({QStringLiteral("unknown code"), {unknown.level, unknown.message, unknown.description}});
  // The rows from here on are texts written out in the test. They only cover the model's own texts
  // while they match what it publishes.
  all.append({QStringLiteral("connecting at start"), {1, QString::fromUtf8("正在连接"), {}}});
  all.append({QStringLiteral("connecting after a tap"), {1, QStringLiteral("connecting"), {}}});
  all.append({QStringLiteral("disconnected usb"), {3, QString::fromUtf8("连接断开"), QString::fromUtf8("请检查设备的连接情况")}});
  all.append({QStringLiteral("disconnected net"),
              {3, QString::fromUtf8("连接断开"), QString::fromUtf8("连接断开，请查看设备的网络连接情况")}});
  all.append({QStringLiteral("no printer"),
              {3, QString::fromUtf8("没有连接的设备"), QString::fromUtf8("请刷新打印机列表或检查设备连接状态")}});
  return all;
}

// The most a status puts on the screen: the longest message with the
// longest advice.
Status longestStatus() {
  // Message and advice are chosen independently, so the result may pair texts no single status
  // has. Lengths are compared after localization, so the choice depends on the current language.
  Status longest{3, {}, {}};
  for (const auto& [name, status] : everyStatus()) {
    // The strict comparison keeps the first of several texts of equal length.
    if (monitor_app::localized(status.message).size() > monitor_app::localized(longest.message).size()) {
      longest.message = status.message;
    }
    if (monitor_app::localized(status.advice).size() > monitor_app::localized(longest.advice).size()) {
      longest.advice = status.advice;
    }
  }
  return longest;
}

void show(monitor::PrinterModel& printers, const Status& status) {
  // Toner is fixed at 42, so every status is drawn with the same ring.
  printers.setStatusInfo(monitor::StatusInfo(status.level, status.message, status.advice, 42));
}

// Canned replies to the three Wi-Fi queries. The hot-spot list includes a long name, so the
// settings pane is measured with a wide entry.
const char* const kApReply = "8014,0;Printer-AP\r\n6\r\nsecret-1\r\n192.168.1.1\r\n255.255.255.0\r\n192.168.1.254";
const char* const kClientReply = "8013,0;Office\r\nsecret\r\nS\r\n10.0.0.5\r\n255.0.0.0\r\n10.0.0.1";
const char* const kHotSpots = "8012,3;Home network of a long name-5\r\nOffice-2\r\nCafe-9;";

void scriptWifi(sim::usb::Device& printer) {
  // Replies are keyed by command text and wrapped by printerReply, so the settings pane gets
  // answers from the simulated printer.
  printer.replyToCommand("CheckwifiAP?", printerReply(kApReply));
  printer.replyToCommand("CheckwifiSTA?", printerReply(kClientReply));
  printer.replyToCommand("Checkwifiserver?", printerReply(kHotSpots));
}

// Every alert the window raises: the sidebar's, the panel's, and the
// titles and messages of the Wi-Fi settings' results.
QList<std::pair<const char*, const char*>> everyAlert() {
  // Titles and messages are source texts. The test localizes both, so each pair is checked in both
  // languages.
  QList<std::pair<const char*, const char*>> all{{"refresh", "printerListFreshed"},
                                                 {"error", "noPrinterError"},
                                                 {"设置成功", "已成功设置热点信息"},
                                                 {"Error", "数据解析错误"}};
  // All the Wi-Fi result messages share one title.
  for (const char* message : {"设备忙,打印中", "当前wifi模式不支持", "数据解析错误", "打印中，无法设置", "设置的参数有误",
                              "wifi模式不支持", "AP设置返回数据解析错误", "获取客户端模式数据出错",
                              "数据解析出错，请重试", "IP格式错误", "子网掩码格式错误", "网关格式错误"}) {
    all.append(std::pair<const char*, const char*>{"错误", message});
  }
  return all;
}

// A row per language, in the column "languages".
void eachLanguage() {
  // Adds only the column and two rows, so the tests using it fetch the languages and nothing else.
  QTest::addColumn<QStringList>("languages");
  QTest::newRow("en") << kEnglish;
  QTest::newRow("zh") << kChinese;
}

QSize largest(const QWidget& window) {
  // Width is the window's maximum width. Height is the screen's available height, but never less
  // than the minimum height, so a short screen still gives a legal size.
  return {window.maximumWidth(), std::max(window.minimumHeight(), window.screen()->availableGeometry().height())};
}

}  // namespace

// init gives each slot a fresh Rig and cleanup destroys it, so no printer, model or window carries
// over between rows.
class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    rig_ = std::make_unique<Rig>();
    // Without the USB simulation every slot is skipped, including those that attach no printer.
    if (!rig_->usbAvailable()) {
      QSKIP("needs umockdev-wrapper");
    }
  }
  void cleanup() { rig_.reset(); }

  void everyStatusFitsAtTheDefaultAndTheMinimumSize_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("advice");
    // Rows are named by language tag and status name, for example "en-GB disconnected net".
    for (const QStringList& languages : {kEnglish, kChinese}) {
      for (const auto& [name, status] : everyStatus()) {
        QTest::addRow("%s %s", qPrintable(languages.front()), qPrintable(name))
            << languages << status.level << status.message << status.advice;
      }
    }
  }
  void everyStatusFitsAtTheDefaultAndTheMinimumSize() {
    QFETCH(QStringList, languages);
    QFETCH(int, level);
    QFETCH(QString, message);
    QFETCH(QString, advice);
    // The language is set before the window is opened.
    useLanguage(languages);
    rig_->attachPrinter();
    QWidget& window = rig_->open();
    // Waits for the first read to publish the ready status, so that read can't replace the status
    // set below.
    QTRY_COMPARE(rig_->printers().statusInfo().message, QString::fromUtf8("就绪"));

    show(rig_->printers(), {level, message, advice});
    // What a screen reader reads: the plain text shown, nothing drawn as
    // nothing (U+2060) in it.
    for (const auto& [name, shown] : {std::pair{"statusMessage", monitor_app::shownStatusText(message)},
                                      std::pair{"statusAdvice", monitor_app::shownStatusText(advice)}}) {
      QLabel& label = *part<QLabel>(window, name);
      QCOMPARE(label.text(), shown);
      const QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&label);
      QVERIFY(read != nullptr);
      QCOMPARE(read->text(QAccessible::Name), shown);
      QVERIFY(!read->text(QAccessible::Name).contains(QChar(0x2060)));
    }
    VERIFY_FITS(window, "default");
    // Qt clamps resize(1, 1) to the minimum size, as the QCOMPARE below confirms, so this checks
    // the fit at the minimum.
    window.resize(1, 1);
    VERIFY_FITS(window, "minimum");
    QCOMPARE(window.size(), window.minimumSize());
  }

  void theWindowWithoutAPrinterFitsWithItsHeadingOnOneLine_data() {
    eachLanguage();
  }
  void theWindowWithoutAPrinterFitsWithItsHeadingOnOneLine() {
    QFETCH(QStringList, languages);
    useLanguage(languages);
    QWidget& window = rig_->open();
    // With no printer attached the window raises one alert. It is answered before anything is
    // measured.
    QTRY_COMPARE(openAlerts(window).size(), 1);
    answerAlert(window);
    const QLabel& heading = *part<QLabel>(window, "statusMessage");
    QCOMPARE(heading.text(), monitor_app::localized(QString::fromUtf8("没有连接的设备")));
    // The minimum is checked after the default, since the window is not resized back.
    for (const char* size : {"default", "minimum"}) {
      if (QByteArray(size) == "minimum") {
        window.resize(1, 1);
      }
      VERIFY_FITS(window, size);
      // The heading must stay on one line at both sizes. A failure joins the wrapped lines with
      // bars to show where it broke.
      const QStringList lines = test_support::wrappedLines(heading).lines;
      QVERIFY2(lines.size() == 1, qPrintable(lines.join(QStringLiteral(" | "))));
    }
  }

  void aWindowGrownForALongStatusTakesBackItsHeight_data() {
    eachLanguage();
  }
  void aWindowGrownForALongStatusTakesBackItsHeight() {
    QFETCH(QStringList, languages);
    useLanguage(languages);
    rig_->attachPrinter();
    QWidget& window = rig_->open();
    QTRY_COMPARE(rig_->printers().statusInfo().message, QString::fromUtf8("就绪"));
    settle();
    const QSize before = window.size();
    // Code 3100 is the long status used here. The test fails unless showing it makes the window
    // taller.
    const monitor::StatusEntry longest = monitor::KTR6620LXVStatus().at(3100);
    show(rig_->printers(), {longest.level, longest.message, longest.description});
    settle();
    QVERIFY2(window.height() > before.height(), qPrintable(QDebug::toString(window.size())));
    // Growth is vertical only: the width must not change.
    QCOMPARE(window.width(), before.width());
    VERIFY_FITS(window, "grown");
    // Grown to what this width needs: the toner ring ends on the panel's
    // margin, no empty space under it.
    const QWidget& ring = *part<QWidget>(window, "tonerRing");
    // Distance in window coordinates from the ring's bottom edge to the window's bottom. It must
    // equal the status panel's bottom margin.
    const int below = window.height() - ring.mapTo(&window, QPoint(0, ring.height())).y();
    QCOMPARE(below, part<QWidget>(window, "statusPanel")->layout()->contentsMargins().bottom());

    // Going back to a short status must restore the exact earlier size, not just a smaller one.
    show(rig_->printers(), {1, QString::fromUtf8("就绪"), {}});
    settle();
    QCOMPARE(window.size(), before);
  }

  void anUnknownCodeReadsInTheWindowsLanguage_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("shown");
    QTest::newRow("en") << kEnglish << QStringLiteral("Error code 12345");
    QTest::newRow("zh") << kChinese << QString::fromUtf8("错误码12345");
  }
  void anUnknownCodeReadsInTheWindowsLanguage() {
    QFETCH(QStringList, languages);
    QFETCH(QString, shown);
    useLanguage(languages);
    rig_->attachPrinter();
    QWidget& window = rig_->open();
    QTRY_COMPARE(rig_->printers().statusInfo().message, QString::fromUtf8("就绪"));
    // The control reply now carries code 12345 and toner 40, and the model is asked to read at
    // once instead of waiting for the timer.
    rig_->printer().replyToControl(0xC0, 4, sim::usb::Answer::bytes(statusReply(12345, 40)));
    rig_->printers().updateStatus(rig_->printers().selectedPrinter());
    // The model keeps its own text; the window shows it in the language.
    QTRY_COMPARE(rig_->printers().statusInfo().message, QString::fromUtf8("错误码12345"));
    QCOMPARE(part<QLabel>(window, "statusMessage")->text(), shown);
  }

  // Each form is built after its language is set. Item 1 of the encryption box must read the same
  // in both languages.
  void theSecurityPickerReadsAlikeInBothLanguages() {
    rig_->attachPrinter();
    rig_->open();
    QStringList rows;
    for (const QStringList& languages : {kEnglish, kChinese}) {
      useLanguage(languages);
      // A fresh APSettingView on the rig's network model, destroyed at the end of each loop pass.
      monitor_app::APSettingView form(rig_->network());
      rows << part<QComboBox>(form, "encryption")->itemText(1);
    }
    QCOMPARE(rows, (QStringList{"WPA2-PSK (AES)", "WPA2-PSK (AES)"}));
  }

  void rowsStayOnOneLineWhileTheSidebarCanWiden() {
    // A label wider than the 200 the sidebar starts at, narrower than its
    // ceiling of 256.
    useLanguage(kEnglish);
    rig_->attachPrinter();
    // A second row is added whose label falls between the two widths named above.
    rig_->discoverSilentNetworkPrinter("127.10.10.10");
    QWidget& window = rig_->open();
    const QList<monitor_app::PrinterRow*> list = shownParts<monitor_app::PrinterRow>(window, "printerRow");
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1)->text(), QStringLiteral("KTR6620LXV(127.10.10.10)"));
    // The room a row has is 200 less its x offset on each side. A size hint above that shows the
    // label needs the sidebar to widen.
    QVERIFY(list.at(1)->sizeHint().width() > 200 - 2 * list.at(1)->x());
    for (const QSize size : {window.size(), QSize(1, 1)}) {
      window.resize(size);
      settle();
      for (const monitor_app::PrinterRow* row : list) {
        // One line means the row's height equals one font line; a wrapped label would be taller.
        QVERIFY2(row->height() == row->fontMetrics().height(),
                 qPrintable(row->text() + " is " + QDebug::toString(row->size())));
      }
      // Checked at both sizes: the sidebar may grow for the label but never past 256.
      QVERIFY(part<QWidget>(window, "sidebar")->width() <= 256);
    }
  }

  void theFullestWindowFitsAtItsMinimumAndMaximumSize_data() {
    eachLanguage();
  }
  void theFullestWindowFitsAtItsMinimumAndMaximumSize() {
    QFETCH(QStringList, languages);
    // Skips where no loopback agent can run, as the SNMP tests do.
    if (const std::string reason = monitor_test::LoopbackAgent::unavailableReason(); !reason.empty()) {
      QSKIP(reason.c_str());
    }
    useLanguage(languages);
    monitor_test::LoopbackAgent agent;
    // The network printer's agent serves code 3100 and toner 40.
    const std::string failure = agent.start(monitor_test::printerObjects("3100,paper mismatch", "40"));
    QVERIFY2(failure.empty(), failure.c_str());
    // attachPrinter returns the simulated device, which is scripted for Wi-Fi before the window
    // opens.
    scriptWifi(rig_->attachPrinter());
    rig_->discoverNetworkPrinter(agent.port());
    QWidget& window = rig_->open();
    QTRY_COMPARE(rig_->printers().statusInfo().message, QString::fromUtf8("就绪"));
    const Status longest = longestStatus();
    // Checks one state at the minimum and then at the largest size. At the largest size the width
    // must also reach maximumWidth, so a window that refused to widen fails.
    const auto atBothSizes = [&](const QString& state) {
      settle();
      window.resize(1, 1);
      VERIFY_FITS(window, state + " at the minimum");
      window.resize(largest(window));
      VERIFY_FITS(window, state + " at the maximum");
      QCOMPARE(window.width(), window.maximumWidth());
    };

    // The USB printer with the longest status, the settings pane open on
    // each tab.
    show(rig_->printers(), longest);
    // Opening the network settings shows the Wi-Fi pane, and each of its tabs is made current and
    // measured in turn.
    QTest::mouseClick(part<QPushButton>(window, "networkSetting"), Qt::LeftButton);
    QTabWidget& tabs = *part<monitor_app::SettingView>(window, "wifiPane")->tabs();
    for (int tab = 0; tab < tabs.count(); ++tab) {
      tabs.setCurrentIndex(tab);
      atBothSizes(QStringLiteral("pane on tab %1").arg(tab));
    }

    // The network printer: its address line too.
    QTest::mouseClick(shownParts<QWidget>(window, "printerRow").at(1), Qt::LeftButton);
    // The longest status is set again after the click, so the network printer is measured with it
    // too.
    show(rig_->printers(), longest);
    // The address line must actually be visible for its fit to be tested.
    QVERIFY(part<QLabel>(window, "address")->isVisible());
    atBothSizes(QStringLiteral("network printer"));
  }

  void alertsShowTheirTitleWholeAndBreakTheirMessageOnlyBetweenWords_data() {
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    for (const QStringList& languages : {kEnglish, kChinese}) {
      for (const auto& [title, message] : everyAlert()) {
        // Rows are named by language and the untranslated message; titles live only in the data.
        QTest::addRow("%s %s", qPrintable(languages.front()), message)
            << languages << QString::fromUtf8(title) << QString::fromUtf8(message);
      }
    }
  }
  void alertsShowTheirTitleWholeAndBreakTheirMessageOnlyBetweenWords() {
    QFETCH(QStringList, languages);
    QFETCH(QString, title);
    QFETCH(QString, message);
    useLanguage(languages);
    // A bare 654 by 400 widget is the alert's parent, so the alert is measured apart from the real
    // window.
    QWidget window;
    window.resize(654, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QDialog* alert = monitor_app::openAlert(&window, monitor_app::localized(title), monitor_app::localized(message),
                                            monitor_app::localized(QStringLiteral("ok")));
    QVERIFY(QTest::qWaitForWindowExposed(alert));
    settle();

    const QLabel& heading = *part<QLabel>(*alert, "alertTitle");
    // The title must get at least its size hint's width, so it is never cut or wrapped.
    QVERIFY2(heading.width() >= heading.sizeHint().width(), qPrintable(heading.text()));
    const QLabel& text = *part<QLabel>(*alert, "alertMessage");
    const test_support::WrappedLines wrapped = test_support::wrappedLines(text);
    // wrappedLines reports breaks that fall inside words. The height check then confirms every
    // wrapped line has room.
    QVERIFY2(wrapped.faults.isEmpty(), qPrintable(wrapped.faults.join(QStringLiteral("; "))));
    QVERIFY2(text.height() >= text.heightForWidth(text.width()), qPrintable(text.text()));
    // The alert may not be wider than the screen's available width.
    QVERIFY(alert->width() <= alert->screen()->availableGeometry().width());
    alert->close();
  }

  // Checks that Qt's own translations follow the chosen language, using a QLineEdit's standard
  // context menu.
  void qtsOwnTextsSpeakTheChosenLanguage() {
    // A text field's context menu is Qt's own.
    const auto contextMenu = [] {
      QLineEdit field;
      // createStandardContextMenu hands the menu to the caller, so the unique_ptr deletes it.
      const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
      QStringList texts;
      for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
          texts << action->text();
        }
      }
      return texts;
    };
    useLanguage(kEnglish);
    const QStringList english = contextMenu();
    // The first English entry begins with "&Undo", the ampersand marking its shortcut.
    QVERIFY2(english.front().startsWith(QStringLiteral("&Undo")), qPrintable(english.join(QStringLiteral(", "))));
    useLanguage(kChinese);
    const QStringList chinese = contextMenu();
    // The counts must match and every entry must differ, so no entry is left in English.
    QCOMPARE(chinese.size(), english.size());
    for (qsizetype i = 0; i < chinese.size(); ++i) {
      QVERIFY2(chinese.at(i) != english.at(i), qPrintable(chinese.at(i)));
    }
    // The first Chinese entry is also checked by its first character.
    QVERIFY2(chinese.front().startsWith(QString::fromUtf8("撤")), qPrintable(chinese.front()));
  }

 private:
  std::unique_ptr<Rig> rig_;
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
