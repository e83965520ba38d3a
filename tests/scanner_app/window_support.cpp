/*
 * Fixes the scans' time and the stamp it gives, builds screen options with discovery, timeouts,
 * clock and folder chooser held still for tests, and wraps the lookups of pickers and of the
 * alert. waitFor runs the Qt event loop, so every wait and dismissAlert must be called on the GUI
 * thread. dismissAlert waits for the alert to show, clicks its button, then waits until it is
 * hidden again. LanguageTables installs a language's tables under its own QObject, and loaded()
 * holds only when both of its translators are there.
 */
#include "window_support.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "desktop/alert.h"
#include "scanner_app/string_table.h"

namespace wintest {

using namespace std::chrono_literals;

const std::chrono::system_clock::time_point kScanTime =
    std::chrono::sys_days{std::chrono::year{2024} / 1 / 2} + 3h + 4min + 5s;
// Must spell kScanTime's year, month, day, hour, minute and second with no separators; the tests
// look for the receive folder and the PDF under this name, so changing one without the other
// breaks them.
const std::string kStamp = "20240102030405";

scanner_app::ScreenOptions screenOptions(scanner_app::FolderChooser chooser) {
  scanner_app::ScreenOptions options;
  options.model.discovery.interfaces = [] { return std::optional(std::vector<device::snmp::Ipv4Interface>{}); };
  options.model.network.connectTimeout = 1000ms;
  options.model.network.ioTimeout = 3000ms;
  options.model.clock = [] { return kScanTime; };
  // The fallback records a non-fatal failure and answers nullopt, which leaves the save folder as
  // it was, so a stray click does not stop the test.
  options.chooseFolder = chooser ? std::move(chooser) : [](QWidget*, const QString&) -> std::optional<QString> {
    ADD_FAILURE() << "the real folder dialog was asked for";
    return std::nullopt;
  };
  return options;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  // qWaitFor takes int milliseconds; the 20 s default is 20000 and fits easily.
  return QTest::qWaitFor(done, static_cast<int>(timeout.count()));
}

scan::Device networkScanner(const std::string& address) {
  // The label carries the address, so scanners on different addresses get different picker texts.
  return scan::Device("KTR6620LXV", "KTR6620LXV(" + address + ")", scan::kTypeNet, address, 52, 0x5A3E);
}

void choose(QComboBox* picker, int tag) {
  const int row = picker->findData(tag);
  // findData gives -1 when no row carries the tag; this fatal assertion only returns from choose,
  // so the calling test goes on, already marked failed.
  ASSERT_GE(row, 0) << picker->objectName().toStdString() << " offers no row " << tag;
  picker->setCurrentIndex(row);
}

int chosenTag(const QComboBox* picker) { return picker->currentData().toInt(); }

desktop::Alert* shownAlert(scanner_app::ContentView& window) {
  desktop::Alert* alert = window.settingView().alertView();
  // The alert widget can exist while hidden, so only its visibility decides whether it counts as
  // shown.
  return alert && alert->isVisible() ? alert : nullptr;
}

bool dismissAlert(scanner_app::ContentView& window) {
  if (!waitFor([&] { return shownAlert(window) != nullptr; })) return false;
  QTest::mouseClick(shownAlert(window)->button(), Qt::LeftButton);
  return waitFor([&] { return shownAlert(window) == nullptr; });
}

std::string text(const char* key) { return scanner_app::text(key).toStdString(); }

LanguageTables::LanguageTables(scanner_app::Language language) {
  const QString tag = language == scanner_app::Language::Chinese ? QStringLiteral("zh-CN") : QStringLiteral("en");
  // Both the install and a count of exactly two translators under owner_ are needed: the
  // application's table and Qt's own.
  loaded_ = scanner_app::installStringTable(owner_, {tag}) && owner_.findChildren<QTranslator*>().size() == 2;
}

std::string languageName(scanner_app::Language language) {
  return language == scanner_app::Language::Chinese ? "Chinese" : "English";
}

}  // namespace wintest
