// The Wi-Fi settings pane and its two forms against the real network model
// and the simulated USB printer (under umockdev): what the forms show of
// the printer's answers, what exactly they send, when the pane stays open.
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>
#include <string>

#include "busy_watch.h"
#include "monitor_app/setting_view.h"
#include "rig_test.h"

using namespace window_test;

namespace {

// The access-point read answer: a code and a semicolon, then name, encryption code, password,
// address, mask and gateway separated by CRLF. The password holds ';' and '?', yet the form shows
// it whole.
const char* const kApReply = "8014,0;Printer-AP\r\n6\r\npass;?1\r\n192.168.1.1\r\n255.255.255.0\r\n192.168.1.254";
// The client-mode read answer: network name, password, address type ("D", which the form shows as
// its first row with the address fields disabled), then address, mask and gateway.
const char* const kClientReply = "8013,0;Office\r\nsecret\r\nD\r\n10.0.0.5\r\n255.0.0.0\r\n10.0.0.1";
// Three hot spots, each a name with a dash and a number. The form shows only the part before that
// suffix, and "Office" at position 1 is the configured network. The number sets the row's signal
// description: Home-5 reads strong and Office-2 weak.
const char* const kHotSpots = "8012,3;Home-5\r\nOffice-2\r\nCafe-9;";

// The settings pane, or null once it is gone.
QPointer<monitor_app::SettingView> pane(QWidget& window) {
  // findChild gives the first match or null. The QPointer turns null by itself once the pane is
  // deleted, so callers can wait for a deferred delete.
  return window.findChild<monitor_app::SettingView*>(QStringLiteral("wifiPane"));
}

// A pane that still exists but is hidden counts as closed, since cancel hides the pane before it
// is freed.
bool paneOpen(QWidget& window) {
  monitor_app::SettingView* open = pane(window);
  return open != nullptr && open->isVisible();
}

// Presses "networkSetting" and turns to the tab; returns its form.
QWidget& openPane(QWidget& window, int tab = 0) {
  // The pane is looked up right after the click, so the click's reads finish before it returns.
  // part throws if no pane came up. Tab 0 is the access-point form and tab 1 the client-mode form.
  // The returned form lives only as long as the pane.
  QTest::mouseClick(part<QPushButton>(window, "networkSetting"), Qt::LeftButton);
  QTabWidget* tabs = part<monitor_app::SettingView>(window, "wifiPane")->tabs();
  tabs->setCurrentIndex(tab);
  return *tabs->currentWidget();
}

// rfind with position 0 can match only at the start, so this is a starts-with test. An empty list
// gives false.
bool sentAny(const std::vector<std::string>& commands, const std::string& prefix) {
  return std::any_of(commands.begin(), commands.end(),
                     [&](const std::string& command) { return command.rfind(prefix, 0) == 0; });
}

}  // namespace

// What the user does that blocks the window: the refresh arrow, the
// "networkSetting" button (three reads), OK on either form (a set command).
enum class Blocking { refresh, networkSetting, accessPointOk, clientModeOk };

// Lets QTest::addColumn<Blocking> and QFETCH carry the enum through the data table.
Q_DECLARE_METATYPE(Blocking)

namespace {

// Presses what starts the work, the pane opened first where it is in it;
// returns what it pressed.
QWidget* startBlocking(QWidget& window, Blocking blocking, test_support::BusyWatch& watch, bool closeRequest) {
  QWidget* pressed = nullptr;
  switch (blocking) {
    case Blocking::refresh:
      pressed = part<QWidget>(window, "refresh");
      break;
    case Blocking::networkSetting:
      pressed = part<QPushButton>(window, "networkSetting");
      break;
    case Blocking::accessPointOk:
    case Blocking::clientModeOk:
      // For either OK, the pane is opened first, and its three reads happen before the watch is
      // armed just ahead of the click.
      pressed = part<QPushButton>(openPane(window, blocking == Blocking::accessPointOk ? 0 : 1), "ok");
      break;
  }
  watch.arm(window, closeRequest);
  QTest::mouseClick(pressed, Qt::LeftButton);
  return pressed;
}

}  // namespace

class WifiFormsTest : public RigTest {
  Q_OBJECT

 protected:
  // A printer that answers every settings read; tests change what they
  // look at.
  void attachDevices() override {
    // Every settings read gets a well-formed answer here, so each test starts from a pane full of
    // data. Tests then replace just the answer they study, before open().
    sim::usb::Device& printer = rig_->attachPrinter();
    printer.replyToCommand("CheckwifiAP?", printerReply(kApReply));
    printer.replyToCommand("CheckwifiSTA?", printerReply(kClientReply));
    printer.replyToCommand("Checkwifiserver?", printerReply(kHotSpots));
  }

 private slots:
  // One row per case. An empty reply column means silence, and an empty alert title means no alert
  // is expected.
  void networkSettingSaysTheFirstFailedReadOverThePane_data() {
    QTest::addColumn<QString>("apReply");  // empty: the printer does not answer
    QTest::addColumn<QString>("clientReply");
    QTest::addColumn<AlertText>("alert");      // empty title: none
    // The access-point texts come back as keys and are looked up here; the
    // client-mode ones come looked up already (one pair of brackets).
    QTest::newRow("access point busy") << q("1001") << q(kClientReply)
                                       << AlertText{looked("错误"), looked("设备忙,打印中"), looked("ok")};
    // Both reads fail here, yet one alert is expected. answerAlert returns a "(n alerts open)"
    // title for any count but one, so this row also checks that only one alert appears.
    QTest::newRow("no reply at all") << QString() << QString()
                                     << AlertText{looked("错误"), looked("数据解析错误"), looked("ok")};
    // The access-point read succeeds and the client-mode read returns code 8001, so only the
    // client-mode alert appears.
    QTest::newRow("client mode not supported")
        << q(kApReply) << q("8001,0") << AlertText{looked("错误"), looked("当前wifi模式不支持"), looked("ok")};
    QTest::newRow("both read") << q(kApReply) << q(kClientReply) << AlertText{};
  }
  // Whatever the reads return, the pane opens on the access-point tab and stays open after its
  // alert is answered.
  void networkSettingSaysTheFirstFailedReadOverThePane() {
    QFETCH(QString, apReply);
    QFETCH(QString, clientReply);
    QFETCH(AlertText, alert);
    // An empty reply becomes Answer::silence(), and anything else becomes a normal printer reply.
    const auto answer = [](const QString& reply) {
      return reply.isEmpty() ? Answer::silence() : printerReply(reply.toStdString());
    };
    rig_->printer().replyToCommand("CheckwifiAP?", answer(apReply));
    rig_->printer().replyToCommand("CheckwifiSTA?", answer(clientReply));
    QWidget& window = rig_->open();

    openPane(window);

    QVERIFY(paneOpen(window));
    QCOMPARE(pane(window)->tabs()->currentIndex(), 0);
    // With no alert expected, the test only checks that none is open. It does not press anything.
    if (alert.title.isEmpty()) {
      QVERIFY(openAlerts(window).isEmpty());
    } else {
      QCOMPARE(answerAlert(window), alert);
      QVERIFY(paneOpen(window));
    }
  }

  // The literal is split after the escapes because a following '1' would otherwise be read as part
  // of the hex escape.
  void accessPointFormShowsTheRecordAndSendsItExactly() {
    // Only this exact command is answered: anything else times out and
    // reads as a parse error.
    rig_->printer().replyToCommand(
        "SetwifiAP=Lab AP\r\n0\r\npass\x02\x01" "1\r\nS\r\n192.168.1.1\r\n255.255.255.0\r\n192.168.1.254;",
        printerReply("8004,0;"));
    QWidget& window = rig_->open();
    QWidget& form = openPane(window, 0);

    QCOMPARE(part<QLineEdit>(form, "apName")->text(), q("Printer-AP"));
    // Encryption code 6 from the read shows as the WAP2PSK_AES row.
    QCOMPARE(part<QComboBox>(form, "encryption")->currentText(), looked("WAP2PSK_AES"));
    QCOMPARE(part<QLineEdit>(form, "apPassword")->text(), q("pass;?1"));
    // The access-point password is shown in clear text, while the client-mode password uses
    // Password echo.
    QCOMPARE(part<QLineEdit>(form, "apPassword")->echoMode(), QLineEdit::Normal);

    part<QLineEdit>(form, "apName")->setText(q("Lab AP"));
    // Picking row 0 changes the sent encryption field, and the model then records encryptMode 0.
    part<QComboBox>(form, "encryption")->setCurrentIndex(0);
    QTest::mouseClick(part<QPushButton>(form, "ok"), Qt::LeftButton);

    // After a successful set, the access-point pane stays open on its tab, and the model's record
    // holds the sent values.
    QCOMPARE(answerAlert(window), formAlert("设置成功", "已成功设置热点信息"));
    QVERIFY(paneOpen(window));
    QCOMPARE(pane(window)->tabs()->currentIndex(), 0);
    QCOMPARE(rig_->network().apSetting().APName, q("Lab AP"));
    QCOMPARE(rig_->network().apSetting().encryptMode, 0);
  }

  // Each row breaks several fields. The expected message names only the first bad one, checked in
  // the order address, mask, gateway.
  void accessPointOkChecksAddressThenMaskThenGateway_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("message");
    // 256 is out of octet range, and the three-octet mask is also bad, but the address error is
    // the one reported.
    QTest::newRow("bad address and mask") << q("192.168.1.256") << q("255.255.255") << q("x") << q("IP格式错误");
    QTest::newRow("bad mask and gateway") << q("192.168.1.1") << q("255.255.255") << q("x") << q("子网掩码格式错误");
    // A gateway that is otherwise valid is rejected for one trailing space.
    QTest::newRow("gateway with a space") << q("192.168.1.1") << q("255.255.255.0") << q("192.168.1.1 ")
                                          << q("网关格式错误");
  }
  void accessPointOkChecksAddressThenMaskThenGateway() {
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, message);
    // The bad addresses reach the form through the read, with encryption 6 and password "pw".
    const QString reply = "8014,0;Printer-AP\r\n6\r\npw\r\n" + ip + "\r\n" + mask + "\r\n" + gateway;
    rig_->printer().replyToCommand("CheckwifiAP?", printerReply(reply.toStdString()));
    QWidget& window = rig_->open();
    QWidget& form = openPane(window, 0);
    // This edit lets the test check later that a rejected OK leaves the typed fields alone.
    part<QLineEdit>(form, "apName")->setText(q("edited"));

    QTest::mouseClick(part<QPushButton>(form, "ok"), Qt::LeftButton);

    QCOMPARE(answerAlert(window), (AlertText{looked("错误"), looked(message.toUtf8().constData()), looked("OK")}));
    QVERIFY(paneOpen(window));
    // The failed check sends no set command and leaves the model's record as read, while the form
    // keeps the edit.
    QVERIFY(!sentAny(rig_->commandsReceived(), "SetwifiAP="));
    QCOMPARE(rig_->network().apSetting().APName, q("Printer-AP"));
    QCOMPARE(part<QLineEdit>(form, "apName")->text(), q("edited"));
  }

  void accessPointCancelDropsTheEditsAndReopensOnTheRecord() {
    QWidget& window = rig_->open();
    QWidget& form = openPane(window, 0);
    part<QLineEdit>(form, "apName")->setText(q("edited"));
    // The QPointer lets the test see the pane's deferred deletion.
    const QPointer<monitor_app::SettingView> first = pane(window);

    QTest::mouseClick(part<QPushButton>(form, "cancel"), Qt::LeftButton);

    // The pane holds the button being handled: it is hidden at once and
    // freed only once the click is over.
    QVERIFY(!first.isNull());
    // The model's showNetworkSetting flag is cleared at once. QTRY_VERIFY spins the event loop
    // until the deferred delete runs.
    QVERIFY(!first->isVisible());
    QVERIFY(!rig_->network().showNetworkSetting());
    QTRY_VERIFY(first.isNull());
    QCOMPARE(rig_->network().apSetting().APName, q("Printer-AP"));
    // A new pane is built from the record, so the cancelled edit is gone.
    QWidget& again = openPane(window, 0);
    QCOMPARE(part<QLineEdit>(again, "apName")->text(), q("Printer-AP"));
  }

  // Pressing OK on the untouched form sends encryption 6, and the record then holds 6.
  void accessPointFormShowsWpa2AfterASetThatStoredSix() {
    // After a set the record holds 6, which no picker row has; a later
    // opening whose read fails shows the record.
    rig_->printer().replyToCommandsStartingWith("SetwifiAP=", printerReply("8004,0;"));
    QWidget& window = rig_->open();
    QTest::mouseClick(part<QPushButton>(openPane(window, 0), "ok"), Qt::LeftButton);
    QCOMPARE(answerAlert(window).message, looked("已成功设置热点信息"));
    QCOMPARE(rig_->network().apSetting().encryptMode, 6);
    // Cancel closes the pane, so the next opening reads again.
    QTest::mouseClick(part<QPushButton>(*pane(window), "cancel"), Qt::LeftButton);
    QTRY_VERIFY(pane(window).isNull());
    // The next access-point read returns busy, so the form falls back to the record.
    rig_->printer().replyToCommand("CheckwifiAP?", printerReply("1001"));

    QWidget& form = openPane(window, 0);

    QCOMPARE(answerAlert(window).message, looked("设备忙,打印中"));
    // The stored 6 lands on row 1, the same WAP2PSK_AES row the read showed before.
    QCOMPARE(part<QComboBox>(form, "encryption")->currentIndex(), 1);
    QCOMPARE(part<QComboBox>(form, "encryption")->currentText(), looked("WAP2PSK_AES"));
  }

  void clientFormWithDhcpSendsNoAddressesAndItsAlertClosesThePane() {
    rig_->printer().replyToCommand("SetwifiSTA=Office\r\nsecret\r\nD\r\n0.0.0.0\r\n0.0.0.0\r\n0.0.0.0;",
                                   printerReply("8002,0;"));
    QWidget& window = rig_->open();
    QWidget& form = openPane(window, 1);
    QVERIFY(openAlerts(window).isEmpty());

    auto* hotSpots = part<QComboBox>(form, "hotSpots");
    // Three hot spots with the configured "Office" selected. Each row carries a signal description
    // and an icon.
    QCOMPARE(hotSpots->count(), 3);
    QCOMPARE(hotSpots->currentText(), q("Office"));
    QCOMPARE(hotSpots->itemData(0, Qt::AccessibleDescriptionRole).toString(), q("custom.wifi.strong"));
    QCOMPARE(hotSpots->itemData(1, Qt::AccessibleDescriptionRole).toString(), q("custom.wifi.weak"));
    QVERIFY(!hotSpots->itemIcon(0).isNull());
    QCOMPARE(part<QLineEdit>(form, "wifiPassword")->text(), q("secret"));
    QCOMPARE(part<QLineEdit>(form, "wifiPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(part<QComboBox>(form, "ipSetType")->currentIndex(), 0);
    for (const char* name : {"ip", "mask", "gateway"}) {
      QVERIFY(!part<QLineEdit>(form, name)->isEnabled());
    }
    QCOMPARE(part<QLineEdit>(form, "ip")->text(), q("10.0.0.5"));
    // The disabled field can still be set in code. Its text is neither checked nor sent.
    part<QLineEdit>(form, "ip")->setText(q("not an address"));

    QTest::mouseClick(part<QPushButton>(form, "ok"), Qt::LeftButton);

    // The model looks its texts up; the form shows them as they come.
    QVERIFY(paneOpen(window));
    QCOMPARE(answerAlert(window), (AlertText{looked("设置成功"), looked("已成功设置热点信息"), looked("OK")}));
    QVERIFY(!rig_->network().showNetworkSetting());
    QTRY_VERIFY(pane(window).isNull());
    // The model's record takes the sent address type.
    QCOMPARE(rig_->network().clietModeSetting().ipSetType, q("D"));
  }

  // The manual type comes from the read ("S"), with an address that has a 300 octet.
  void clientFormChecksManualAddressesAndEvenThatAlertClosesThePane() {
    rig_->printer().replyToCommand(
        "CheckwifiSTA?", printerReply("8013,0;Office\r\nsecret\r\nS\r\n300.1.1.1\r\nmask\r\n10.0.0.1"));
    QWidget& window = rig_->open();
    QWidget& form = openPane(window, 1);
    QCOMPARE(part<QComboBox>(form, "ipSetType")->currentIndex(), 1);
    QVERIFY(part<QLineEdit>(form, "ip")->isEnabled());

    QTest::mouseClick(part<QPushButton>(form, "ok"), Qt::LeftButton);

    QCOMPARE(answerAlert(window), formAlert("错误", "IP格式错误"));
    // The validation alert closes the pane too. Nothing is sent, and the record keeps the read
    // address.
    QVERIFY(!rig_->network().showNetworkSetting());
    QVERIFY(!sentAny(rig_->commandsReceived(), "SetwifiSTA="));
    QCOMPARE(rig_->network().clietModeSetting().ip, q("300.1.1.1"));
  }

  // The exact manual command is answered with code 8003, which gives the parameter-error alert.
  void clientFormManualSendsTheTypedAddresses() {
    rig_->printer().replyToCommand(
        "SetwifiSTA=Cafe\r\nc&c\r\nS\r\n192.168.7.20\r\n255.255.255.0\r\n192.168.7.1;", printerReply("8003,0;"));
    QWidget& window = rig_->open();
    QWidget& form = openPane(window, 1);
    part<QComboBox>(form, "hotSpots")->setCurrentIndex(2);
    part<QLineEdit>(form, "wifiPassword")->setText(q("c&c"));
    part<QComboBox>(form, "ipSetType")->setCurrentIndex(1);
    part<QLineEdit>(form, "ip")->setText(q("192.168.7.20"));
    part<QLineEdit>(form, "mask")->setText(q("255.255.255.0"));
    part<QLineEdit>(form, "gateway")->setText(q("192.168.7.1"));

    QTest::mouseClick(part<QPushButton>(form, "ok"), Qt::LeftButton);

    QCOMPARE(answerAlert(window), (AlertText{looked("错误"), looked("设置的参数有误"), looked("OK")}));
    QVERIFY(!rig_->network().showNetworkSetting());
    // After that alert, the record holds the picked position 2.
    QCOMPARE(rig_->network().clietModeSetting().orderInList, 2);
  }

  void pickingAHotSpotEmptiesThePasswordAndTheConfiguredOneBringsItBack() {
    QWidget& window = rig_->open();
    QWidget& form = openPane(window, 1);
    auto* hotSpots = part<QComboBox>(form, "hotSpots");
    auto* password = part<QLineEdit>(form, "wifiPassword");

    // Picking a hot spot other than the configured one empties the password.
    hotSpots->setCurrentIndex(0);
    QCOMPARE(password->text(), QString());
    password->setText(q("typed"));
    // Going back to the configured "Office" restores its stored password and drops the typed text.
    hotSpots->setCurrentIndex(1);
    QCOMPARE(password->text(), q("secret"));
  }

  void theHighlightedHotSpotsSignalSignTakesTheHighlightsTextColour() {
    QWidget& window = rig_->open();
    QWidget& form = openPane(window, 1);
    auto* hotSpots = part<QComboBox>(form, "hotSpots");
    // The popup must be visible before rows can be grabbed from its viewport.
    hotSpots->showPopup();
    QAbstractItemView* list = hotSpots->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex highlighted = list->model()->index(1, 0);
    list->setCurrentIndex(highlighted);
    // Where the sign is drawn: the start of the row.
    const auto signArea = [list](const QModelIndex& row) {
      const QRect area = list->visualRect(row);
      // Grabs a square-ish area at the row's start: width is height+12, capped at the row width.
      // For example, a 20-pixel-high row gives a 32×20 grab.
      return list->viewport()->grab(QRect(area.topLeft(), QSize(std::min(area.height() + 12, area.width()), area.height())))
          .toImage();
    };
    const auto darkest = [](const QImage& image) {
      int value = 255;
      int light = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          // Tracks the lowest HSV value and counts pixels with lightness above 220.
          value = std::min(value, image.pixelColor(x, y).value());
          light += image.pixelColor(x, y).lightness() > 220 ? 1 : 0;
        }
      }
      return std::pair{value, light};
    };
    // A row as it stands: a dark sign. The highlighted row: the sign light
    // on the highlight, like the name beside it, with nothing dark left.
    const auto [plainDarkest, plainLight] = darkest(signArea(list->model()->index(0, 0)));
    // The plain row must hold a dark pixel (below 80). The highlighted row must hold none at 100
    // or below, and more than 10 light pixels.
    QVERIFY2(plainDarkest < 80, qPrintable(QString::number(plainDarkest)));
    const auto [highlightedDarkest, highlightedLight] = darkest(signArea(highlighted));
    QVERIFY2(highlightedDarkest > 100, qPrintable(QString::number(highlightedDarkest)));
    QVERIFY2(highlightedLight > 10, qPrintable(QString::number(highlightedLight)));
    // Hiding the popup keeps it from outliving the test.
    hotSpots->hidePopup();
  }

  void blockingWorkShowsTheBusyPointerAndKeepsACloseRequest_data() {
    QTest::addColumn<Blocking>("blocking");
    QTest::addColumn<bool>("closeRequest");  // made while the work runs
    QTest::addColumn<QString>("alertTitle");  // after the work, unless closed
    // Each action gets two rows, one left alone and one with a close request made during the work.
    const std::pair<const char*, Blocking> blockings[] = {{"refresh", Blocking::refresh},
                                                          {"network setting", Blocking::networkSetting},
                                                          {"access point OK", Blocking::accessPointOk},
                                                          {"client mode OK", Blocking::clientModeOk}};
    // The reads of "network setting" find the printer busy.
    const QString titles[] = {looked("refresh"), looked("错误"), looked("设置成功"), looked("设置成功")};
    // std::size keeps the loop in step with the array of actions.
    for (std::size_t i = 0; i < std::size(blockings); ++i) {
      const auto& [name, blocking] = blockings[i];
      QTest::newRow(name) << blocking << false << titles[i];
      QTest::newRow((std::string(name) + " closed meanwhile").c_str()) << blocking << true << QString();
    }
  }
  void blockingWorkShowsTheBusyPointerAndKeepsACloseRequest() {
    QFETCH(Blocking, blocking);
    QFETCH(bool, closeRequest);
    QFETCH(QString, alertTitle);
    // Every set command gets a success code, so the OK rows end in a success alert.
    rig_->printer().replyToCommandsStartingWith("SetwifiAP=", printerReply("8004,0;"));
    rig_->printer().replyToCommandsStartingWith("SetwifiSTA=", printerReply("8002,0;"));
    // Only this row makes the first read busy, so its press ends in an error alert.
    if (blocking == Blocking::networkSetting) {
      rig_->printer().replyToCommand("CheckwifiAP?", printerReply("1001"));
    }
    test_support::BusyWatch watch;
    // The hook runs as each discovery or text command begins. It must be set before open(), which
    // builds the models on these device functions.
    rig_->duringDeviceWork([&watch] { watch.duringWork(); });
    QWidget& window = rig_->open();

    QWidget* pressed = startBlocking(window, blocking, watch, closeRequest);

    // At least one device call ran while armed, each saw the wait cursor, and no override cursor
    // is left afterwards.
    QVERIFY(!watch.pointersDuringWork().empty());
    for (const int pointer : watch.pointersDuringWork()) {
      QCOMPARE(pointer, int(Qt::WaitCursor));
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    if (closeRequest) {
      // Closed once the work returned; its alert never shown.
      QVERIFY(!window.isVisible());
      // Whatever the work left queued has run.
      QCoreApplication::processEvents();
      QCOMPARE(watch.alertsShown(), 0);
      QVERIFY(openAlerts(window).isEmpty());
    } else {
      QVERIFY(window.isVisible());
      QVERIFY(window.isEnabled());
      // The focus is where it was, for the keyboard once the alert is gone.
      QCOMPARE(window.focusWidget(), pressed);
      QCOMPARE(answerAlert(window).title, alertTitle);
    }
  }

  void clientOkNeedsAHotSpotThatTheListHolds() {
    // First opening: Cafe is the configured network, at position 2.
    rig_->printer().replyToCommand("CheckwifiSTA?",
                                   printerReply("8013,0;Cafe\r\nsecret\r\nD\r\n0.0.0.0\r\n0.0.0.0\r\n0.0.0.0"));
    QWidget& window = rig_->open();
    QWidget& first = openPane(window, 1);
    // "Cafe" sits at position 2 of the three-network list, so OK is enabled.
    QVERIFY(part<QPushButton>(first, "ok")->isEnabled());
    // Close clears the flag and deletes the pane later, like cancel.
    QTest::mouseClick(part<QPushButton>(first, "close"), Qt::LeftButton);
    QVERIFY(!rig_->network().showNetworkSetting());
    QTRY_VERIFY(pane(window).isNull());

    // Then the list shrinks to one network: the stored position names none.
    rig_->printer().replyToCommand("Checkwifiserver?", printerReply("8012,1;<b>Home</b> & Co-5;"));
    QWidget& form = openPane(window, 1);
    auto* hotSpots = part<QComboBox>(form, "hotSpots");
    QCOMPARE(hotSpots->count(), 1);
    QCOMPARE(hotSpots->currentIndex(), -1);
    QVERIFY(!part<QPushButton>(form, "ok")->isEnabled());
    hotSpots->setCurrentIndex(0);
    QVERIFY(part<QPushButton>(form, "ok")->isEnabled());
    // A network's name shows as it is, never as markup.
    QCOMPARE(hotSpots->currentText(), q("<b>Home</b> & Co"));

    // No network at all.
    QTest::mouseClick(part<QPushButton>(form, "close"), Qt::LeftButton);
    QTRY_VERIFY(pane(window).isNull());
    // A count of 0 gives an empty list, and OK stays disabled.
    rig_->printer().replyToCommand("Checkwifiserver?", printerReply("8012,0;;"));
    QWidget& empty = openPane(window, 1);
    QCOMPARE(part<QComboBox>(empty, "hotSpots")->count(), 0);
    QVERIFY(!part<QPushButton>(empty, "ok")->isEnabled());
    QTest::mouseClick(part<QPushButton>(empty, "close"), Qt::LeftButton);
    QVERIFY(!rig_->network().showNetworkSetting());
  }
};

QTEST_MAIN(WifiFormsTest)
#include "wifi_forms_test.moc"
