#pragma once
// What a desktop shell sees of the programs on an X server, and what it
// does to them:
// - the startup messages that reach the root window (the launch feedback's
//   protocol: client messages _NET_STARTUP_INFO_BEGIN, then
//   _NET_STARTUP_INFO, 20 bytes each, the text ending at its first NUL),
//   each with the window it came from; the top-level windows made, and
//   those the window manager took into a frame of its own (every window a
//   program maps): all in the order the server sent them;
// - the client windows with their class, title and map state, which a dock
//   matches against a launcher;
// - a launcher's "new:" message, a pager's close request (_NET_CLOSE_WINDOW,
//   as `wmctrl -c` sends it), a key pressed on a window, the pointer moved
//   over one, and the pointer's shape shown (XFixes);
// - what a window says of itself to the window manager (the protocols it
//   takes part in) and what the window manager says of it (the name it
//   shows).
//
// Every X client names its windows from a range of ids of its own, so the
// client that made a window is told by the window's id (sameClient). A
// startup message comes from a window its sender names: the window manager
// names one it made for the message, Qt the root window.

#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace x_test {

struct ClientWindow {
  xcb_window_t id = 0;
  std::string instance;  // WM_CLASS, its first part
  std::string wmClass;   // WM_CLASS, its second part
  std::string title;     // _NET_WM_NAME, else WM_NAME
  bool viewable = false;
};

// What the pointer looks like: its picture and where it points.
struct PointerShape {
  int width = 0;
  int height = 0;
  int xHot = 0;
  int yHot = 0;
  std::vector<unsigned long> pixels;  // ARGB
  friend bool operator==(const PointerShape&, const PointerShape&) = default;
};

struct RootEvent {
  enum class Kind { startupMessage, created, framed };
  Kind kind;
  // The message's source window; the window made or framed.
  xcb_window_t window = 0;
  std::string text;  // the startup message
};

class XRoot {
 public:
  // Connects to $DISPLAY and listens on its root window.
  XRoot();
  ~XRoot();
  XRoot(const XRoot&) = delete;
  XRoot& operator=(const XRoot&) = delete;

  bool connected() const { return connection_ != nullptr; }

  // Reads the server's events into the record until `done` holds, at most
  // `timeout`; whether it held.
  bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // Everything heard so far, in the server's order.
  const std::vector<RootEvent>& record() const { return record_; }

  // Whether one X client made both windows.
  bool sameClient(xcb_window_t one, xcb_window_t other) const;
  // A window of this connection's, and one of the window manager's (its
  // _NET_SUPPORTING_WM_CHECK); 0 when there is no window manager.
  xcb_window_t own() const { return own_; }
  xcb_window_t windowManager();

  // Every window of the tree that names its class and was made since this
  // connection began to listen, as the server has them now (after every
  // request this connection has sent); what it heard meanwhile goes into
  // the record.
  std::vector<ClientWindow> clientWindows();

  // A startup message, sent as a launcher sends it, from a window of this
  // connection.
  void sendStartupMessage(const std::string& text);
  // Asks the window manager to close `window`, as a pager or `wmctrl -c`
  // does.
  void askToClose(xcb_window_t window);
  // Whether `window` (or a window inside it) has the keyboard focus: the
  // window manager gives it when it maps a window, in its own time, and a
  // program takes a key for the window it last heard had the focus.
  bool hasFocus(xcb_window_t window);
  // A press and release of the key that gives `keysym` (X11/keysymdef.h),
  // sent to `window`, with the modifiers of `state` held (XCB_MOD_MASK_*).
  void pressKey(xcb_window_t window, std::uint32_t keysym, std::uint16_t state = 0);
  // Moves the pointer over the middle of `window`, or the root's corner.
  void movePointerOver(xcb_window_t window);
  void movePointerToCorner();
  // The shape the pointer shows now; an empty one when it cannot be read.
  PointerShape pointerShape();

  // The names of the protocols `window` takes part in (its WM_PROTOCOLS).
  std::set<std::string> protocols(xcb_window_t window);
  // The text of `window`'s property `name` (such as _NET_WM_VISIBLE_NAME,
  // the name the window manager shows); empty when it has none.
  std::string text(xcb_window_t window, const char* name);

 private:
  xcb_atom_t atom(const char* name);
  std::string property(xcb_window_t window, xcb_atom_t name);
  void collect(xcb_window_t window, std::vector<ClientWindow>& windows);
  // Records what the event tells, if anything.
  void take(const xcb_generic_event_t& event);
  // Records the events already read off the connection.
  void readQueued();
  // Waits until the server has carried out every request sent so far.
  void roundTrip();
  void sendToRoot(const xcb_client_message_event_t& message, std::uint32_t mask);

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_window_t own_ = 0;  // the source of our startup messages
  std::uint32_t idMask_ = 0;
  xcb_atom_t begin_ = 0;
  xcb_atom_t more_ = 0;
  std::map<xcb_window_t, std::string> partial_;
  std::vector<RootEvent> record_;
  void* shapes_ = nullptr;  // Xlib's connection, for XFixes
};

}  // namespace x_test
