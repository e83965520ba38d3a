#pragma once
// Work that blocks the GUI thread (a search for devices, a scan, an
// exchange with the printer), as both windowed programs run it: for as long
// as it runs the pointer shows busy over the window and the window takes no
// input. What the user did meanwhile reaches the program only once the work
// has returned: input made meanwhile is dropped, a close request made
// meanwhile is kept.
//
// The close request is why alerts wait. The window system queues it while
// the thread is blocked, and Qt drops a close request for a window that a
// modal dialog blocks: had an alert that the work raised opened first, the
// request would be lost. So an alert opened during the busy time (Alert
// does so through heldWhileBusy) waits until everything that came meanwhile
// has been delivered, in whatever order Qt's event dispatcher hands out
// posted events and the window system's, and only then opens, if the
// window is still there.

#include <functional>

class QDialog;
class QWidget;

namespace desktop {

// Runs `work` on the GUI thread over `over`'s window:
// - before it starts, the window is disabled and the busy pointer set, and
//   both reach the window system at once (the thread then blocks);
// - once it returns, a dialog that it showed over the window (or over no
//   window) other than through heldWhileBusy, and that is still shown, is
//   hidden and held like an alert: it would block the window, and Qt
//   would drop the close request;
// - then what came meanwhile is delivered with the window still disabled:
//   input reaches only disabled widgets and is dropped, a close request
//   closes the window (and so ends the program);
// - then the pointer is restored and, if the window is still open, it takes
//   input again, its focus back where it was (if that widget is still
//   there), and the dialogs held show: the alerts open, a dialog the work
//   showed shows again with its modality; if a close request closed it,
//   they are rejected unseen (their `finished` tells their owners, so
//   nothing is left waiting for them).
// Work that throws leaves the window taking input again, the pointer
// restored and the dialogs held rejected unseen; the exception goes on to
// the caller. Work run within the work of the same window is part of the
// same busy time.
void whileBusy(QWidget* over, const std::function<void()>& work);

// Asked by a dialog about to open over a window: whether that window is in
// a busy time; the dialog is then held (see whileBusy) and must not open
// itself now.
bool heldWhileBusy(QDialog& dialog);

}  // namespace desktop
