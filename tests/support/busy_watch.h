#pragma once
// What a window test sees of work that blocks a window: the pointer while
// the work runs, a close request made meanwhile, and every alert shown.
// The work calls duringWork() through a test seam (a device hook); a close
// request reaches the window as the platform hands it over, as an event
// queued for the window while the GUI thread is busy.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace test_support {

class BusyWatch : public QObject {
 public:
  BusyWatch() { QCoreApplication::instance()->installEventFilter(this); }

  // From the next work on, the pointer is noted and, with `closeRequest`,
  // the window is asked to close while the work runs.
  void arm(QWidget& window, bool closeRequest) {
    window_ = &window;
    closeRequest_ = closeRequest;
    armed_ = true;
  }

  // Called by the work while it runs.
  void duringWork() {
    if (!armed_) return;
    const QCursor* pointer = QGuiApplication::overrideCursor();
    pointers_.push_back(pointer != nullptr ? pointer->shape() : -1);
    if (closeRequest_ && window_ != nullptr && window_->windowHandle() != nullptr) {
      QCoreApplication::postEvent(window_->windowHandle(), new QCloseEvent);
      closeRequest_ = false;
    }
  }

  // The pointer's shape (Qt::CursorShape) at each call of duringWork, -1
  // where none was set.
  const std::vector<int>& pointersDuringWork() const { return pointers_; }
  // How many times an alert showed since this was made.
  int alertsShown() const { return alertsShown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched->objectName() == QLatin1String("alert")) {
      ++alertsShown_;
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  bool armed_ = false;
  bool closeRequest_ = false;
  std::vector<int> pointers_;
  int alertsShown_ = 0;
};

}  // namespace test_support
