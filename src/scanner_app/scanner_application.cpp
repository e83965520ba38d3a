/*
 * Starts the scanner program: the string table, the launcher ties, then the content view, taken
 * out of the ping, shown and returned so the caller keeps it.
 */
#include "scanner_app/scanner_application.h"

#include "desktop/launcher.h"
#include "desktop/window_manager.h"
#include "scanner_app/string_table.h"

namespace scanner_app {

void tieToLauncher() {
  desktop::tieToLauncher(QStringLiteral("QUKTR6620LXV-Scanner"), QStringLiteral("ktr6620lxv-scanner"));
}

std::unique_ptr<ContentView> showScanner(QApplication& app) {
  installStringTable(app, desktop::userLanguages());
  tieToLauncher();
  auto window = std::make_unique<ContentView>();
  desktop::takeNoPartInPing(*window);
  window->show();
  return window;
}

}  // namespace scanner_app
