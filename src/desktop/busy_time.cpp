#include "desktop/busy_time.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace desktop {
namespace {

// One window's busy time, from the start of its work until the alerts it
// held are dealt with.
struct BusyTime {
  QPointer<QWidget> window;
  std::vector<QPointer<QDialog>> held;
};

// The busy times under way, innermost last; only the GUI thread has any.
std::vector<BusyTime*>& underWay() {
  static std::vector<BusyTime*> times;
  return times;
}

BusyTime* busyTimeOf(const QWidget* window) {
  for (BusyTime* time : underWay()) {
    if (time->window == window) return time;
  }
  return nullptr;
}

// Delivers everything that came while the thread was blocked: the window
// system's events (a round trip makes sure every one sent meanwhile is in)
// and the events posted meanwhile.
void deliverWhatCameMeanwhile() {
  QGuiApplication::sync();
  QCoreApplication::sendPostedEvents();
}

// Undoes the busy time's settings however the work ends, and deals with
// the alerts held.
class Busy {
 public:
  explicit Busy(QWidget* window) : focus_(window->focusWidget()), wasOpen_(window->isVisible()) {
    time_.window = window;
    underWay().push_back(&time_);
    // Both reach the window system before the work blocks the thread: Qt
    // hands a new pointer over at once, and the greyed window is drawn
    // now.
    window->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    window->repaint();
  }

  ~Busy() {
    QWidget* window = time_.window.data();
    // Shown before, hidden now: a close request closed it (or it is gone).
    const bool closed = window == nullptr || (wasOpen_ && !window->isVisible());
    if (window != nullptr) {
      window->setEnabled(true);
      QWidget* focus = focus_.data();
      if (!closed && focus != nullptr && focus->isEnabled() && focus->isVisible()) {
        focus->setFocus(Qt::OtherFocusReason);
      }
    }
    QGuiApplication::restoreOverrideCursor();
    underWay().erase(std::find(underWay().begin(), underWay().end(), &time_));
    for (const QPointer<QDialog>& held : time_.held) {
      QDialog* dialog = held.data();
      if (dialog == nullptr) continue;
      if (closed) {
        dialog->reject();
      } else {
        dialog->open();
      }
    }
  }

  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  BusyTime time_;
  QPointer<QWidget> focus_;
  bool wasOpen_;
};

}  // namespace

void whileBusy(QWidget* over, const std::function<void()>& work) {
  QWidget* window = over->window();
  if (busyTimeOf(window) != nullptr) {
    work();
    return;
  }
  const Busy busy(window);
  work();
  deliverWhatCameMeanwhile();
}

bool heldWhileBusy(QDialog& dialog) {
  const QWidget* over = dialog.parentWidget();
  BusyTime* time = over != nullptr ? busyTimeOf(over->window()) : nullptr;
  if (time == nullptr) return false;
  if (std::find(time->held.begin(), time->held.end(), &dialog) == time->held.end()) {
    time->held.emplace_back(&dialog);
  }
  return true;
}

}  // namespace desktop
