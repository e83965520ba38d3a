// Each program ties its windows to its own menu entry: the desktop file
// name (a Wayland window's app id) is the entry's file name, and the
// application's name (the class of an X11 window's WM_CLASS) is the
// entry's StartupWMClass and the program its Exec starts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <filesystem>
#include <string>

#include "desktop/language.h"
#include "desktop_entry.h"
#include "monitor_app/status_monitor.h"
#include "scanner_app/scanner_application.h"

namespace {

TEST(Launcher, EachProgramNamesItsOwnEntry) {
  const struct {
    const char* program;
    void (*tie)();
    const char* entry;
  } cases[] = {
      {"status monitor", monitor_app::tieToLauncher, "ktr6620lxv-statemonitor.desktop"},
      {"scanner", scanner_app::tieToLauncher, "ktr6620lxv-scanner.desktop"},
  };
  const QString name = QCoreApplication::applicationName();
  const QString desktopFile = QGuiApplication::desktopFileName();
  for (const auto& c : cases) {
    c.tie();
    const std::string file = QGuiApplication::desktopFileName().toStdString() + ".desktop";
    EXPECT_EQ(file, c.entry) << c.program;
    auto entry = desktop_test::desktopEntry(std::string(DESKTOP_ENTRIES) + "/" + file);
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), entry["StartupWMClass"]) << c.program;
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), entry["Exec"]) << c.program;
  }
  QCoreApplication::setApplicationName(name);
  QGuiApplication::setDesktopFileName(desktopFile);
}

// A menu shows an entry in the language its locale gives, by the entry's
// own lookup; the program then speaks by the programs' rule. Both must
// agree for every locale, or the menu and the launch feedback say one
// language beside a window in the other.
TEST(Launcher, EachEntrySpeaksTheProgramsLanguageInEveryLocale) {
  const char* const entries[] = {"ktr6620lxv-statemonitor.desktop", "ktr6620lxv-scanner.desktop"};
  // What a menu searches and shows, and the launch feedback names.
  const char* const keys[] = {"Name", "GenericName", "Comment", "Keywords"};
  const char* const locales[] = {"zh_CN.UTF-8", "zh_TW.UTF-8", "zh_HK.UTF-8", "zh_SG.UTF-8", "zh",
                                 "zh_TW.Big5",  "zh_CN@pinyin", "en_US.UTF-8", "de_DE.UTF-8", "C"};
  for (const char* file : entries) {
    const auto entry = desktop_test::desktopEntry(std::string(DESKTOP_ENTRIES) + "/" + file);
    for (const char* key : keys) {
      const std::string english = desktop_test::localized(entry, key, "C");
      const std::string chinese = desktop_test::localized(entry, key, "zh_CN");
      ASSERT_FALSE(english.empty()) << file << " " << key;
      ASSERT_NE(chinese, english) << file << " " << key << " has no Chinese";
      for (const char* locale : locales) {
        const bool speaksChinese = desktop::languageFor({QString::fromLatin1(locale)}) == desktop::Language::Chinese;
        EXPECT_EQ(desktop_test::localized(entry, key, locale), speaksChinese ? chinese : english)
            << file << " " << key << " under " << locale;
      }
    }
  }
}

}  // namespace
