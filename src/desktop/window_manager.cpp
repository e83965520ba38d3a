#include "desktop/window_manager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace desktop {
namespace {

template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply) {
  return {reply, &std::free};
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const auto reply = owned(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Rewrites the window's WM_PROTOCOLS without _NET_WM_PING. The request goes
// out on Qt's own connection, ahead of the request that maps the window.
void leavePingOut(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
  const xcb_atom_t ping = atom(connection, "_NET_WM_PING");
  if (protocols == XCB_ATOM_NONE || ping == XCB_ATOM_NONE) return;
  const auto reply = owned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 64), nullptr));
  if (!reply || reply->format != 32) return;
  const auto* listed = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  std::vector<xcb_atom_t> kept(listed, listed + xcb_get_property_value_length(reply.get()) / 4);
  if (std::erase(kept, ping) == 0) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(kept.size()), kept.data());
  xcb_flush(connection);
}

// Leaves the ping out again each time the window is given a native window:
// Qt tells the widget (WinIdChange) once it has made one, before it maps
// it.
class PingLeftOut : public QObject {
 public:
  PingLeftOut(QWidget& window, xcb_connection_t* connection) : QObject(&window), connection_(connection) {
    window.installEventFilter(this);
  }

  void apply(const QWidget& window) const {
    if (window.internalWinId() != 0) leavePingOut(connection_, static_cast<xcb_window_t>(window.internalWinId()));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WinIdChange && watched->isWidgetType()) apply(*static_cast<QWidget*>(watched));
    return false;
  }

 private:
  xcb_connection_t* connection_;
};

}  // namespace

void takeNoPartInPing(QWidget& window) {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return;
  const auto* watch = new PingLeftOut(window, x11->connection());
  watch->apply(window);
}

}  // namespace desktop
