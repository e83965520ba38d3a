#pragma once
// What both windowed programs' main windows tell the window manager of
// themselves beyond Qt's defaults.
//
// They take no part in the window manager's ping (_NET_WM_PING). The
// window manager pings a window to learn whether its program still answers
// (openbox at every close request, and then every 3 s until it answers);
// one that does not answer within a few seconds is marked "Not Responding"
// and the user is offered to end the program. These programs block their
// GUI thread on purpose (a search for devices, a scan, an exchange with
// the printer: busy_time.h), and every such wait is bounded by a device
// time-out, so an unanswered ping could only misfire: the user would be
// offered to kill a scan half done, its later pages lost. A close request
// still arrives (WM_DELETE_WINDOW stays) and is kept until the work is
// over. Leaving the protocol out only while the work runs would not do: a
// window manager keeps pinging a window that once took part.

class QWidget;

namespace desktop {

// Leaves _NET_WM_PING out of `window`'s WM_PROTOCOLS, keeping every other
// protocol Qt lists, from now on and whenever Qt makes its native window
// anew (Qt sets the property as it makes one). Called for a top-level
// window before it is first shown, so the window manager never sees the
// protocol. Under X11 only; on other platforms it does nothing.
void takeNoPartInPing(QWidget& window);

}  // namespace desktop
