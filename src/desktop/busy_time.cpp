#include "desktop/busy_time.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <vector>

namespace desktop {
namespace {

// A dialog held until the busy time is over: an alert that asked
// (heldWhileBusy), to be opened then; or a dialog that the work showed
// itself and that was hidden once the work returned, to be shown again as
// it was, modality and all.
struct Held {
  QPointer<QDialog> dialog;
  bool hidden = false;
  Qt::WindowModality modality = Qt::NonModal;
};

// One window's busy time, from the start of its work until the dialogs it
// held are dealt with.
struct BusyTime {
  QPointer<QWidget> window;
  std::vector<Held> held;
};

bool isHeld(const BusyTime& time, const QDialog* dialog) {
  return std::any_of(time.held.begin(), time.held.end(), [dialog](const Held& held) { return held.dialog == dialog; });
}

// The dialogs shown now over `window`'s, or over no window: a window-modal
// one blocks it, an application-modal one every window.
std::vector<QPointer<QDialog>> dialogsShownOver(const QWidget* window) {
  std::vector<QPointer<QDialog>> shown;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog == nullptr || dialog == window || !dialog->isVisible()) continue;
    const QWidget* over = dialog->parentWidget();
    if (over == nullptr || over->window() == window) shown.emplace_back(dialog);
  }
  return shown;
}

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
// the dialogs held.
class Busy {
 public:
  explicit Busy(QWidget* window)
      : focus_(window->focusWidget()),
        wasOpen_(window->isVisible()),
        shownBefore_(dialogsShownOver(window)),
        exceptions_(std::uncaught_exceptions()) {
    time_.window = window;
    underWay().push_back(&time_);
    // Both reach the window system before the work blocks the thread: Qt
    // hands a new pointer over at once, and the greyed window is drawn
    // now.
    window->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    window->repaint();
  }

  // Once the work has returned: a dialog that it showed other than through
  // heldWhileBusy, and that is still shown, would block the window (Qt
  // drops a close request for a window a modal dialog blocks) or take
  // input while the window takes none. It is hidden now and held like an
  // alert.
  void holdDialogsShownByTheWork() {
    const QWidget* window = time_.window.data();
    if (window == nullptr) return;
    for (const QPointer<QDialog>& shown : dialogsShownOver(window)) {
      QDialog* dialog = shown.data();
      if (std::find(shownBefore_.begin(), shownBefore_.end(), dialog) != shownBefore_.end()) continue;
      if (dialog == nullptr || isHeld(time_, dialog)) continue;
      time_.held.push_back({dialog, true, dialog->windowModality()});
      dialog->hide();
    }
  }

  ~Busy() {
    QWidget* window = time_.window.data();
    // Shown before, hidden now: a close request closed it (or it is gone).
    const bool closed = window == nullptr || (wasOpen_ && !window->isVisible());
    // Work that failed (an exception on its way out) raised nothing to show.
    const bool failed = std::uncaught_exceptions() > exceptions_;
    if (window != nullptr) {
      window->setEnabled(true);
      QWidget* focus = focus_.data();
      if (!closed && focus != nullptr && focus->isEnabled() && focus->isVisible()) {
        focus->setFocus(Qt::OtherFocusReason);
      }
    }
    QGuiApplication::restoreOverrideCursor();
    underWay().erase(std::find(underWay().begin(), underWay().end(), &time_));
    for (const Held& held : time_.held) {
      QDialog* dialog = held.dialog.data();
      if (dialog == nullptr) continue;
      if (closed || failed) {
        // Rejected unseen: its `finished` tells its owner.
        dialog->reject();
      } else if (held.hidden) {
        if (dialog->windowModality() != held.modality) dialog->setWindowModality(held.modality);
        dialog->show();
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
  std::vector<QPointer<QDialog>> shownBefore_;
  int exceptions_;
};

}  // namespace

void whileBusy(QWidget* over, const std::function<void()>& work) {
  QWidget* window = over->window();
  if (busyTimeOf(window) != nullptr) {
    work();
    return;
  }
  Busy busy(window);
  work();
  busy.holdDialogsShownByTheWork();
  deliverWhatCameMeanwhile();
}

bool heldWhileBusy(QDialog& dialog) {
  const QWidget* over = dialog.parentWidget();
  BusyTime* time = over != nullptr ? busyTimeOf(over->window()) : nullptr;
  if (time == nullptr) return false;
  if (!isHeld(*time, &dialog)) time->held.push_back({&dialog});
  return true;
}

}  // namespace desktop
