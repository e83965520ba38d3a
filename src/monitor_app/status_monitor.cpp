/*
 * Starts the status monitor once the application object exists: the string table, the launcher
 * ties, then the window over the process-wide printer and network models, returned so the caller
 * owns it.
 */
#include "monitor_app/status_monitor.h"

#include "desktop/launcher.h"
#include "desktop/window_manager.h"
#include "monitor/shared_data.h"
#include "monitor_app/string_table.h"

namespace monitor_app {

void tieToLauncher() {
  desktop::tieToLauncher(QStringLiteral("KTR6620LXV-StateMonitor"), QStringLiteral("ktr6620lxv-statemonitor"));
}

std::unique_ptr<MainWindow> showStatusMonitor(QApplication& app) {
  // First, so the texts the window reads while it is built are already translated.
  installStringTable(app, desktop::userLanguages());
  tieToLauncher();
  monitor::PrinterModel& printers = monitor::SharedData::printerModel();
  auto window = std::make_unique<MainWindow>(printers, monitor::SharedData::networkModel());
  desktop::takeNoPartInPing(*window);
  window->show();
  return window;
}

}  // namespace monitor_app
