// The application's window through its widgets, offscreen: the rows and
// their interlocks, the alert, the scan button's checks, the folder
// chooser, and scans against the network scanner simulator on loopback.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <initializer_list>
#include <memory>

#include "busy_watch.h"
#include "desktop/alert.h"
#include "scan/message_keys.h"
#include "scanner_app/view_keys.h"
#include "sim/scanner/page_saved.h"
#include "sim/scanner/scanner_sim.h"
#include "sim/usb/usb_sim.h"
#include "temp_dir.h"
#include "window_support.h"

namespace {

using namespace wintest;
using scanner_app::ContentView;
using sim::scanner::ScannerSim;
using sim::scanner::Script;
namespace fs = std::filesystem;

// These are the data tags the pickers carry, looked up by choose through findData, so gaps such as
// TEXT = 2 are expected.
enum Source { AUTO = 0, ADF = 1, FB = 2 };
enum Mode { CGRAY = 0, TEXT = 2 };
enum Combine { NoCombine = 0, Horizontal = 1, IDCard = 3 };
enum PageSize { A4 = 0, Letter = 3 };

Script pages(int count) {
  Script script;
  // Pages start at 1, so each gets its own grey level from jpegPage.
  for (int page = 1; page <= count; ++page) script.pages.push_back(jpegPage(page));
  return script;
}

// A click and a press of the space bar on each button, as the platform
// delivers input: queued for the GUI thread. Made here, posted while the GUI
// thread is busy.
std::vector<std::pair<QObject*, QEvent*>> clicksAndKeysOn(std::initializer_list<QPushButton*> buttons) {
  // The events are only allocated here; post hands them to Qt, which owns and deletes each one
  // after delivery.
  std::vector<std::pair<QObject*, QEvent*>> input;
  for (QPushButton* target : buttons) {
    // The event takes the centre in the button's own coordinates and again in global ones.
    const QPointF centre = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(centre);
    input.emplace_back(target, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                               Qt::LeftButton, Qt::NoModifier));
    input.emplace_back(target, new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton,
                                               Qt::NoButton, Qt::NoModifier));
    input.emplace_back(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    input.emplace_back(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
  }
  return input;
}

void post(std::vector<std::pair<QObject*, QEvent*>>& input) {
  // Clearing afterwards keeps a second call from posting events Qt may already have deleted; it
  // then posts nothing.
  for (const auto& [target, event] : input) QCoreApplication::postEvent(target, event);
  input.clear();
}

// The window as the user first sees it: shown, its first discovery done
// (it finds nothing: no interface to ask, an empty USB bus) and its alert
// dismissed; the save folder a temporary one.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!bus.active()) GTEST_SKIP() << "needs umockdev: run under umockdev-wrapper";
    open(screenOptions());
  }

  void open(scanner_app::ScreenOptions options) {
    window = std::make_unique<ContentView>(std::move(options));
    // Set before show, so the save folder is the temporary one from the very first paint.
    window->settingView().state().setSaveDir(QString::fromStdString(save.str()));
    window->show();
    // A fatal assertion here returns only from open; SetUp's caller still runs the test body, but
    // the test is already failed.
    ASSERT_TRUE(dismissAlert(*window)) << "no alert after the first discovery";
  }

  scan::ScannerModel& model() const { return window->settingView().model(); }
  scanner_app::SettingsState& state() const { return window->settingView().state(); }
  QComboBox* picker(const char* name) const { return control<QComboBox>(*window, name); }
  QPushButton* button(const char* name) const { return control<QPushButton>(*window, name); }
  QLineEdit* field(const char* name) const { return control<QLineEdit>(*window, name); }
  // isVisibleTo asks whether the window's own logic hides the row, whether or not the window
  // itself is on screen.
  bool rowShown(QWidget* control) const { return control->isVisibleTo(window.get()); }

  void clickScan() { QTest::mouseClick(button("scanButton"), Qt::LeftButton); }

  // The alert's texts once it shows.
  std::pair<std::string, std::string> alertAfter(const std::function<void()>& action) {
    action();
    // The sentinel pair lets EXPECT_EQ print a readable mismatch instead of dereferencing a null
    // alert.
    if (!waitFor([&] { return shownAlert(*window) != nullptr; })) return {"(no alert)", ""};
    const desktop::Alert* alert = shownAlert(*window);
    return {alert->title().toStdString(), alert->message().toStdString()};
  }

  // Keeps discovery off the machine's own USB devices.
  sim::usb::Testbed bus;
  test_support::TempDir save;
  std::unique_ptr<ContentView> window;
};

TEST_F(Window, OpensWithItsDefaultsAndNoScanner) {
  // Rebuilt without open, so the save folder keeps its default and the start-up alert is seen
  // before anything dismisses it.
  window.reset();
  window = std::make_unique<ContentView>(screenOptions());
  window->show();
  EXPECT_EQ(picker("scannerPicker")->count(), 0);
  EXPECT_EQ(field("saveFileNameField")->text(), QStringLiteral("file"));
  for (const char* name : {"scanSourcePicker", "colorModePicker", "contentTypePicker", "resolutionPicker",
                           "combineTypePicker", "pageSizePicker", "saveFileTypePicker", "rotateAnglePicker"}) {
    EXPECT_EQ(chosenTag(picker(name)), 0) << name;
  }
  // The no-scanner alert comes only after the first search has run through the event loop, hence
  // the wait.
  ASSERT_TRUE(waitFor([&] { return shownAlert(*window) != nullptr; }));
  EXPECT_EQ(shownAlert(*window)->title().toStdString(), text(scan::keys::kError));
  EXPECT_EQ(shownAlert(*window)->message().toStdString(), text(scan::keys::kNoScannerFound));
  // An empty type is how the model reports that no scanner is selected.
  EXPECT_TRUE(model().selectedScanner().type.empty());
  ASSERT_TRUE(dismissAlert(*window));
  EXPECT_FALSE(model().showAlert());
}

// The screen is at least 350 by 400 and ideally 450 by 400, plus its margin
// of 5 on every side, and never smaller than its rows need.
TEST_F(Window, TakesItsSizeLimitsFromTheScreen) {
  const QSize minimum = window->minimumSize();
  const QSize needed = window->settingView().layout()->minimumSize() + QSize(10, 10);
  // The margin of 5 on each side adds 10 to each dimension: 350 by 400 becomes 360 by 410, and
  // expandedTo keeps the larger of each dimension, so a layout that needs more wins.
  EXPECT_EQ(minimum, needed.expandedTo(QSize(360, 410)));
  EXPECT_EQ(window->maximumSize(), QSize(760, 610));
  // The ideal 450 by 400 plus margin gives 460 by 410, raised further only when the minimum is
  // already larger.
  EXPECT_EQ(window->size(), minimum.expandedTo(QSize(460, 410)));
  EXPECT_EQ(picker("scanSourcePicker")->width(), 230);
}

TEST_F(Window, SourceRowDecidesTheResolutionRows) {
  EXPECT_EQ(picker("resolutionPicker")->count(), 3);
  choose(picker("scanSourcePicker"), FB);
  // Only the flatbed offers the fourth row, 1200dpi.
  ASSERT_EQ(picker("resolutionPicker")->count(), 4);
  EXPECT_EQ(picker("resolutionPicker")->itemText(3), QStringLiteral("1200dpi"));
  choose(picker("resolutionPicker"), 3);
  EXPECT_EQ(state().resolution(), 3);
  choose(picker("scanSourcePicker"), ADF);
  EXPECT_EQ(picker("resolutionPicker")->count(), 3);
  // Leaving the flatbed drops that row and resets both the picker and the stored resolution to tag
  // 0, 200dpi.
  EXPECT_EQ(picker("resolutionPicker")->currentText(), QStringLiteral("200dpi"));
  EXPECT_EQ(state().resolution(), 0);
}

TEST_F(Window, IDCardLocksSourceAndPageSizeAndNoCombineFreesThem) {
  choose(picker("scanSourcePicker"), ADF);
  choose(picker("pageSizePicker"), Letter);
  // The spy starts after the preconditions, so only the ID card choice is counted.
  QSignalSpy changed(&state(), &scanner_app::SettingsState::changed);
  choose(picker("combineTypePicker"), IDCard);
  // The interlocks moved three pickers; their own signals changed nothing more.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(chosenTag(picker("scanSourcePicker")), FB);
  EXPECT_FALSE(picker("scanSourcePicker")->isEnabled());
  EXPECT_EQ(chosenTag(picker("pageSizePicker")), A4);
  EXPECT_FALSE(picker("pageSizePicker")->isEnabled());
  // Under ID card the rotation row is hidden as well.
  EXPECT_FALSE(rowShown(picker("rotateAnglePicker")));

  choose(picker("combineTypePicker"), NoCombine);
  // Going back to no merge keeps the forced flatbed and A4 but unlocks both pickers and shows
  // rotation again.
  EXPECT_EQ(chosenTag(picker("scanSourcePicker")), FB);
  EXPECT_TRUE(picker("scanSourcePicker")->isEnabled());
  EXPECT_EQ(chosenTag(picker("pageSizePicker")), A4);
  EXPECT_TRUE(picker("pageSizePicker")->isEnabled());
  EXPECT_TRUE(rowShown(picker("rotateAnglePicker")));
}

TEST_F(Window, MergeInTextModeSetsTheFileTypeToBmpAndLocksIt) {
  // Tag 1 is the type that writes one PDF named after kStamp (see HiddenRotation), so no prefix is
  // asked for.
  choose(picker("saveFileTypePicker"), 1);
  EXPECT_FALSE(rowShown(field("saveFileNameField")));
  choose(picker("colorModePicker"), TEXT);
  // Text mode relabels row 0 from JPEG to BMP and hides the rotation row.
  EXPECT_EQ(picker("saveFileTypePicker")->itemText(0).toStdString(), text(scanner_app::keys::kBmp));
  EXPECT_FALSE(rowShown(picker("rotateAnglePicker")));
  choose(picker("combineTypePicker"), Horizontal);
  // A merge forces row 0 and locks the picker; row 0 is not the PDF type, so the prefix field
  // comes back.
  EXPECT_EQ(chosenTag(picker("saveFileTypePicker")), 0);
  EXPECT_FALSE(picker("saveFileTypePicker")->isEnabled());
  EXPECT_TRUE(rowShown(field("saveFileNameField")));
  choose(picker("colorModePicker"), CGRAY);
  // Back in colour-gray the label returns to JPEG and the picker unlocks, though the merge is
  // still chosen.
  EXPECT_EQ(picker("saveFileTypePicker")->itemText(0).toStdString(), text(scanner_app::keys::kJpeg));
  EXPECT_TRUE(picker("saveFileTypePicker")->isEnabled());
}

TEST_F(Window, ScannerLabelsAndAlertTextsAreShownAsPlainText) {
  const std::string markup = "KTR6620LXV(<b>192.0.2.11</b>)";
  model().setScannerList({scan::Device("KTR6620LXV", markup, scan::kTypeNet, "192.0.2.11", 52, 0x5A3E)});
  // The markup shows literally in the picker's row.
  EXPECT_EQ(picker("scannerPicker")->itemText(0).toStdString(), markup);

  model().raiseAlert("<i>title</i>", "<b>message</b> &amp;");
  ASSERT_TRUE(waitFor([&] { return shownAlert(*window) != nullptr; }));
  const auto labels = shownAlert(*window)->findChildren<QLabel*>();
  // Every label in the alert uses PlainText, so tags and entities show just as they were given.
  for (const QLabel* label : labels) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  const auto* title = shownAlert(*window)->findChild<QLabel*>(QStringLiteral("alertTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("<i>title</i>"));
  // The title stands out by a bold font, not by markup.
  EXPECT_TRUE(title->font().bold());
  EXPECT_EQ(shownAlert(*window)->message(), QStringLiteral("<b>message</b> &amp;"));
  EXPECT_EQ(shownAlert(*window)->button()->text().toStdString(), text(scan::keys::kOk));
}

TEST_F(Window, ScanButtonChecksScannerThenFolderThenPrefix) {
  // Taken before any list is set, to check at the end that the failed checks selected nothing.
  const scan::Device placeholder = model().selectedScanner();
  QLineEdit* folder = field("saveDirField");
  QLineEdit* prefix = field("saveFileNameField");
  for (QLineEdit* emptied : {folder, prefix}) {
    // Select-all and backspace as the user types them, so the fields' edit signals empty the
    // stored folder and prefix too.
    emptied->selectAll();
    QTest::keyClick(emptied, Qt::Key_Backspace);
  }
  EXPECT_EQ(state().saveDir(), QString());
  EXPECT_EQ(state().savePrefix(), QString());

  const std::string error = text(scan::keys::kError);
  // The scanner is checked first, even though the folder and the prefix are empty as well.
  EXPECT_EQ(alertAfter([&] { clickScan(); }), std::pair(error, text(scan::keys::kNoScannerFound)));
  ASSERT_TRUE(dismissAlert(*window));
  model().setScannerList({networkScanner("192.0.2.11")});
  EXPECT_EQ(alertAfter([&] { clickScan(); }), std::pair(error, text(scanner_app::keys::kNoSaveDir)));
  ASSERT_TRUE(dismissAlert(*window));
  // The folder is typed back; the prefix stays empty, so the third check fails next.
  QTest::keyClicks(folder, QString::fromStdString(save.str()));
  EXPECT_EQ(alertAfter([&] { clickScan(); }), std::pair(error, text(scanner_app::keys::kNoSaveFileName)));
  ASSERT_TRUE(dismissAlert(*window));
  EXPECT_EQ(model().selectedScanner(), placeholder);
  // None of the three refusals wrote anything to the save folder.
  EXPECT_TRUE(save.entries().empty());
}

// A refresh can empty the list under the chosen position.
TEST_F(Window, PositionBeyondTheListIsNoScanner) {
  model().setScannerList({networkScanner("192.0.2.11"), networkScanner("192.0.2.12")});
  choose(picker("scannerPicker"), 1);
  // The list shrinks from two entries to one while the stored index stays 1, past its end.
  model().setScannerList({networkScanner("192.0.2.11")});
  EXPECT_EQ(state().scannerIndex(), 1);
  // An index past the end counts as no scanner; it is not moved to the last entry.
  EXPECT_EQ(alertAfter([&] { clickScan(); }), std::pair(text(scan::keys::kError), text(scan::keys::kNoScannerFound)));
  EXPECT_TRUE(model().selectedScanner().type.empty());
}

TEST_F(Window, FolderChooserStartsAtTheFolderAndCancelKeepsIt) {
  // chosen is what the chooser answers, stored the folder expected afterwards, log the expected
  // standard output.
  struct Answer {
    std::optional<QString> chosen;
    QString stored;
    std::string log;
  };
  const QString start = QString::fromStdString(save.str());
  for (const Answer& answer : {Answer{std::nullopt, start, ""},
                               Answer{QStringLiteral("/srv/scans"), QStringLiteral("/srv/scans"),
                                      "select file path = /srv/scans\n"},
                               Answer{QString(), QStringLiteral("<none>"), "select file path = <none>\n"}}) {
    std::vector<QString> asked;
    // The chooser is fixed when the window is built, so each answer needs a fresh window.
    window.reset();
    open(screenOptions([&](QWidget*, const QString& from) {
      asked.push_back(from);
      return answer.chosen;
    }));
    ::testing::internal::CaptureStdout();
    QTest::mouseClick(button("browseButton"), Qt::LeftButton);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // The chooser is asked exactly once and starts at the current save folder.
    EXPECT_EQ(asked, std::vector<QString>{start});
    EXPECT_EQ(state().saveDir(), answer.stored);
    EXPECT_EQ(field("saveDirField")->text(), answer.stored);
    EXPECT_EQ(log, answer.log);
  }
}

TEST_F(Window, ScanWritesThePagesAndTellsTheirCount) {
  ScannerSim sim(pages(3));
  model().setScannerList({networkScanner(sim.address())});
  const auto alert = alertAfter([&] { clickScan(); });
  EXPECT_EQ(alert, std::pair(text(scan::keys::kInfo),
                             text(scan::keys::kScanPages) + "3 " + text(scan::keys::kPages)));
  const fs::path received = save.path() / kStamp;
  // Pages go under a folder named kStamp, because the clock answers kScanTime, named after the
  // default prefix "file" with four-digit numbers from 1.
  for (const char* name : {"file-0001.jpg", "file-0002.jpg", "file-0003.jpg"}) {
    EXPECT_TRUE(fs::is_regular_file(received / name)) << name;
  }
  EXPECT_EQ(model().selectedScanner().ip, sim.address());
  // The whole scan used a single connection to the simulator.
  EXPECT_EQ(sim.finish().connections, 1);
}

TEST_F(Window, PaperJamShowsTheDevicesKeyAndLeavesNoPages) {
  Script script = pages(3);
  // After page 2's messages the stream stops with a status action carrying this byte, in place of
  // page 3.
  script.stop = sim::scanner::StreamStop{sim::scanner::messagesThroughPage(script, 2), 0,
                                         sim::scanner::StreamStop::Action::status, 0xC3};
  // Held until page 2 is saved, the byte reaches the receiver alone (page_saved.h).
  script.beforeStopStatus = sim::scanner::untilSaved(save.path() / kStamp / "file-0002.jpg");
  ScannerSim sim(std::move(script));
  model().setScannerList({networkScanner(sim.address())});
  // The alert's message is the string table's text under the key the device's status gives.
  EXPECT_EQ(alertAfter([&] { clickScan(); }), std::pair(text(scan::keys::kError), text("paperJunck")));
  // Even the two pages already saved are gone, along with their receive folder.
  EXPECT_TRUE(save.entries().empty());
}

// The scan blocks the GUI thread. Clicks and keys made meanwhile reach the
// window only afterwards; they must not start a second scan or a refresh.
TEST_F(Window, InputMadeDuringAScanStartsNothing) {
  QPushButton* scanButton = button("scanButton");
  QPushButton* refreshButton = button("refreshButton");
  // Built before the scan, while the buttons' geometry is settled.
  std::vector<std::pair<QObject*, QEvent*>> input = clicksAndKeysOn({scanButton, refreshButton});
  Script script = pages(2);
  // Posted just before the job ends, while the scan still holds the GUI thread, so they queue
  // behind it.
  script.beforeJobEnd = [&input] { post(input); };
  ScannerSim sim(std::move(script));
  model().setScannerList({networkScanner(sim.address())});
  bool enabledWhenTheScanEnded = true;
  QObject::connect(&model(), &scan::ScannerModel::showAlertChanged, window.get(),
          [&] { enabledWhenTheScanEnded = window->settingView().isEnabled(); });
  QSignalSpy scans(scanButton, &QPushButton::clicked);
  QSignalSpy refreshes(refreshButton, &QPushButton::clicked);

  const auto alert = alertAfter([&] { clickScan(); });
  EXPECT_EQ(alert.first, text(scan::keys::kInfo));
  // Gives the queued clicks and keys time to be delivered before counting.
  QTest::qWait(100);
  EXPECT_FALSE(enabledWhenTheScanEnded);
  // The one scan click is the test's own; the posted input added none, nor any refresh.
  EXPECT_EQ(scans.count(), 1);
  EXPECT_EQ(refreshes.count(), 0);
  EXPECT_EQ(model().scannerList().size(), 1);
  EXPECT_TRUE(window->settingView().isEnabled());
  EXPECT_EQ(sim.finish().connections, 1);
}

// The same for a discovery, which blocks the GUI thread too.
TEST_F(Window, InputMadeDuringADiscoveryStartsNothing) {
  int searches = 0;
  std::vector<std::pair<QObject*, QEvent*>> input;
  scanner_app::ScreenOptions options = screenOptions();
  // Counts searches and posts the pending input from inside one; at start-up input is still empty,
  // so nothing is posted.
  options.model.discovery.interfaces = [&] {
    ++searches;
    post(input);
    return std::optional(std::vector<device::snmp::Ipv4Interface>{});
  };
  window.reset();
  open(std::move(options));
  ASSERT_EQ(searches, 1);
  QPushButton* scanButton = button("scanButton");
  QPushButton* refreshButton = button("refreshButton");
  // Filled only now, so the refresh below is the search that posts them.
  input = clicksAndKeysOn({refreshButton, scanButton});
  QSignalSpy scans(scanButton, &QPushButton::clicked);
  QSignalSpy refreshes(refreshButton, &QPushButton::clicked);

  QTest::mouseClick(refreshButton, Qt::LeftButton);
  // No action: this only waits for the alert the refresh's search raised.
  EXPECT_EQ(alertAfter([] {}), std::pair(text(scan::keys::kError), text(scan::keys::kNoScannerFound)));
  ASSERT_TRUE(dismissAlert(*window));
  QTest::qWait(100);
  // Two searches: start-up and the test's own refresh; the posted input started neither a search
  // nor a scan.
  EXPECT_EQ(searches, 2);
  EXPECT_EQ(refreshes.count(), 1);
  EXPECT_EQ(scans.count(), 0);
  EXPECT_FALSE(model().showAlert());
}

// Work that blocks the window: the search at start-up, a refresh, a scan.
enum class Blocking { startUpSearch, refresh, scan };

struct BlockingCase {
  const char* name;
  Blocking blocking;
  bool closeRequest;  // made while the work runs
};

// Lets gtest print the case's name instead of its bytes.
void PrintTo(const BlockingCase& c, std::ostream* out) { *out << c.name; }

class BlockingWork : public Window, public ::testing::WithParamInterface<BlockingCase> {};

// While the work runs the pointer shows busy, and after it no more. A close
// request made meanwhile closes the window once the work has returned, and
// the alert the work raised is never shown: the model's alert is down again,
// as after a dismissal.
TEST_P(BlockingWork, ShowsTheBusyPointerAndKeepsACloseRequest) {
  const BlockingCase& tested = GetParam();
  test_support::BusyWatch watch;
  ScannerSim sim(pages(1));
  scanner_app::ScreenOptions options = screenOptions();
  // Each callback runs inside the blocking work: discovery for the start-up search and a refresh,
  // the clock for a scan.
  options.model.discovery.interfaces = [&watch] {
    watch.duringWork();
    return std::optional(std::vector<device::snmp::Ipv4Interface>{});
  };
  // Read as the scan makes its receive folder.
  options.model.clock = [&watch] {
    watch.duringWork();
    return kScanTime;
  };
  window.reset();
  if (tested.blocking == Blocking::startUpSearch) {
    window = std::make_unique<ContentView>(std::move(options));
    window->settingView().state().setSaveDir(QString::fromStdString(save.str()));
    // Armed before show, because show starts the start-up search.
    watch.arm(*window, tested.closeRequest);
    window->show();
  } else {
    open(std::move(options));
    model().setScannerList({networkScanner(sim.address())});
    // Here open has already dismissed the start-up alert, so the watch sees only the clicked work.
    watch.arm(*window, tested.closeRequest);
    QTest::mouseClick(button(tested.blocking == Blocking::scan ? "scanButton" : "refreshButton"), Qt::LeftButton);
  }
  // The baseline leaves out alerts shown before the watch was armed.
  const int alertsBefore = watch.alertsShown();

  if (tested.closeRequest) {
    // The window goes away only after the work has returned and the close request is carried out.
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
    // Whatever the work left queued has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(watch.alertsShown(), alertsBefore);
    EXPECT_FALSE(model().showAlert());
  } else {
    ASSERT_TRUE(waitFor([&] { return shownAlert(*window) != nullptr; }));
    EXPECT_EQ(shownAlert(*window)->title().toStdString(),
              text(tested.blocking == Blocking::scan ? scan::keys::kInfo : scan::keys::kError));
    EXPECT_TRUE(window->isVisible());
    // The focus is where it was, for the keyboard once the alert is gone.
    if (tested.blocking != Blocking::startUpSearch) {
      EXPECT_EQ(window->focusWidget(), button(tested.blocking == Blocking::scan ? "scanButton" : "refreshButton"));
    }
  }
  ASSERT_FALSE(watch.pointersDuringWork().empty());
  // Every pointer sampled during the work is the wait cursor, and at least one was sampled.
  for (const int pointer : watch.pointersDuringWork()) EXPECT_EQ(pointer, Qt::WaitCursor);
  // No override cursor is left once the work is over.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EachBlockingWork, BlockingWork,
    ::testing::Values(BlockingCase{"StartUpSearch", Blocking::startUpSearch, false},
                      BlockingCase{"StartUpSearchClosedMeanwhile", Blocking::startUpSearch, true},
                      BlockingCase{"Refresh", Blocking::refresh, false},
                      BlockingCase{"RefreshClosedMeanwhile", Blocking::refresh, true},
                      BlockingCase{"Scan", Blocking::scan, false},
                      BlockingCase{"ScanClosedMeanwhile", Blocking::scan, true}),
    [](const ::testing::TestParamInfo<BlockingCase>& tested) { return tested.param.name; });

struct RotationCase {
  const char* name;
  int combine;
  const char* pageSize;  // as pdfinfo tells it
};

void PrintTo(const RotationCase& c, std::ostream* out) { *out << c.name; }

class HiddenRotation : public Window, public ::testing::WithParamInterface<RotationCase> {};

// 90 degrees chosen, then a merge that hides the rotation row: the ID card
// sheet stays upright in a portrait PDF. Without the merge the turn applies.
TEST_P(HiddenRotation, DecidesThePdfPage) {
  ScannerSim sim(pages(2));
  model().setScannerList({networkScanner(sim.address())});
  // Tag 1 is the 90-degree turn.
  choose(picker("rotateAnglePicker"), 1);
  choose(picker("combineTypePicker"), GetParam().combine);
  // PDF output, so pdfinfo can tell the page size.
  choose(picker("saveFileTypePicker"), 1);
  EXPECT_EQ(alertAfter([&] { clickScan(); }).first, text(scan::keys::kInfo));
  // The PDF sits directly in the save folder, named after kStamp.
  const fs::path pdf = save.path() / (kStamp + ".pdf");
  ASSERT_TRUE(fs::is_regular_file(pdf));
  // Needs pdfinfo on the path; the file name is quoted for the shell.
  const wintest::Run info = run("pdfinfo '" + pdf.string() + "'");
  ASSERT_EQ(info.status, 0) << info.output;
  const std::size_t line = info.output.find("Page size:");
  ASSERT_NE(line, std::string::npos) << info.output;
  // With no newline after the line, find gives npos and substr clamps to the output's end.
  const std::string pageSize = info.output.substr(line, info.output.find('\n', line) - line);
  EXPECT_NE(pageSize.find(GetParam().pageSize), std::string::npos) << pageSize;
}

INSTANTIATE_TEST_SUITE_P(Pdf, HiddenRotation,
                         ::testing::Values(RotationCase{"IDCardStaysUpright", IDCard, "595 x 842 pts"},
                                           RotationCase{"NoMergeTurns", NoCombine, "842 x 595 pts"}),
                         [](const ::testing::TestParamInfo<RotationCase>& tested) { return tested.param.name; });

}  // namespace
