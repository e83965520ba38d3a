// Work that blocks a window (desktop::whileBusy), offscreen, on a small
// window of its own: the work raises an alert, which waits for the work's
// end, and does one thing more that could leave the window behind in a bad
// state: it fails, runs work of its own within it, deletes the widget that
// has the focus, or shows a dialog itself, not through the alert. A close
// request made meanwhile reaches the window as the platform hands it over:
// queued while the thread is blocked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "desktop/alert.h"
#include "desktop/busy_time.h"

namespace {

enum class Work {
  throws,         // fails with an exception once it has raised its alert
  nested,         // raises its alert from work of its own, within it
  deletesFocus,   // deletes the widget that has the focus
  showsDialog,    // opens a dialog of its own (window-modal), not an alert
};

struct BusyCase {
  const char* name;
  Work work;
  bool closeRequest;  // made while the work runs
};

void PrintTo(const BusyCase& tested, std::ostream* out) { *out << tested.name; }

// What the window looked like between the nested work's end and the outer
// work's.
struct BetweenWorks {
  bool enabled = true;
  bool busyPointer = false;
  bool alertShown = true;
};

class WhileBusy : public ::testing::TestWithParam<BusyCase> {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    first = new QPushButton(QStringLiteral("first"), &window);
    focused = new QPushButton(QStringLiteral("focused"), &window);
    layout->addWidget(first);
    layout->addWidget(focused);
    window.show();
    QApplication::setActiveWindow(&window);
    focused->setFocus(Qt::OtherFocusReason);
    alert = new desktop::Alert(&window, QStringLiteral("ok"));
    alert->setTexts(QStringLiteral("Title"), QStringLiteral("Message"));
    QObject::connect(alert, &QDialog::finished, [this](int result) { alertResult = result; });
  }

  QWidget window;
  QPushButton* first = nullptr;
  QPointer<QPushButton> focused;
  desktop::Alert* alert = nullptr;  // the window's, as are the rest
  QDialog* dialog = nullptr;
  std::optional<int> alertResult;
  std::optional<int> dialogResult;
};

TEST_P(WhileBusy, LeavesTheWindowAsItPromises) {
  const BusyCase& tested = GetParam();
  std::optional<BetweenWorks> between;
  // Whether the work's own dialog was shown when what came meanwhile was
  // delivered.
  std::optional<bool> dialogShownWhileDelivered;
  const auto work = [&] {
    if (tested.closeRequest) QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
    switch (tested.work) {
      case Work::throws:
        alert->open();
        throw std::runtime_error("the device went away");
      case Work::nested:
        desktop::whileBusy(first, [&] { alert->open(); });
        between = BetweenWorks{window.isEnabled(), QGuiApplication::overrideCursor() != nullptr &&
                                                       QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor,
                               alert->isVisible()};
        break;
      case Work::deletesFocus:
        alert->open();
        delete focused.data();
        break;
      case Work::showsDialog:
        alert->open();
        dialog = new QDialog(&window);
        QObject::connect(dialog, &QDialog::finished, [this](int result) { dialogResult = result; });
        dialog->open();
        QMetaObject::invokeMethod(
            &window, [&] { dialogShownWhileDelivered = dialog->isVisible(); }, Qt::QueuedConnection);
        break;
    }
  };

  if (tested.work == Work::throws) {
    EXPECT_THROW(desktop::whileBusy(focused, work), std::runtime_error);
  } else {
    desktop::whileBusy(focused, work);
  }

  const bool open = !tested.closeRequest;
  EXPECT_EQ(window.isVisible(), open);
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The alert opens only after work that did not fail, over an open window;
  // else it is rejected unseen.
  const bool alertShown = open && tested.work != Work::throws;
  EXPECT_EQ(alert->isVisible(), alertShown);
  EXPECT_EQ(alertResult, alertShown ? std::nullopt : std::optional<int>(QDialog::Rejected));
  if (tested.work == Work::deletesFocus) {
    EXPECT_TRUE(focused.isNull());
    // The focus was not given back to the widget that is gone.
    QWidget* focus = window.focusWidget();
    EXPECT_TRUE(focus == nullptr || window.findChildren<QWidget*>().contains(focus));
  } else if (open) {
    EXPECT_EQ(window.focusWidget(), focused.data());
  }
  if (tested.work == Work::nested) {
    ASSERT_TRUE(between.has_value());
    EXPECT_FALSE(between->enabled);
    EXPECT_TRUE(between->busyPointer);
    EXPECT_FALSE(between->alertShown);
  }
  if (tested.work == Work::showsDialog) {
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogShownWhileDelivered, std::optional(false)) << "the dialog was in the way of what came meanwhile";
    EXPECT_EQ(dialog->isVisible(), open);
    EXPECT_EQ(dialogResult, open ? std::nullopt : std::optional<int>(QDialog::Rejected));
    if (open) {
      EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachWork, WhileBusy,
                         ::testing::Values(BusyCase{"WorkThatThrows", Work::throws, false},
                                           BusyCase{"NestedWork", Work::nested, false},
                                           BusyCase{"FocusedWidgetDeleted", Work::deletesFocus, false},
                                           BusyCase{"DialogShownByTheWork", Work::showsDialog, false},
                                           BusyCase{"DialogShownByTheWorkClosedMeanwhile", Work::showsDialog, true}),
                         [](const ::testing::TestParamInfo<BusyCase>& tested) { return tested.param.name; });

}  // namespace
