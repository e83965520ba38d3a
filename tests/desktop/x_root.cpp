/*
 * Watches and drives the root window of the test's X server over an xcb connection. The
 * constructor subscribes to property and substructure events on the root and creates an input-only
 * window of its own to send from. take() turns the events that waitUntil and readQueued read into
 * record_. record_ holds top-level windows created, windows taken into frames, and whole startup
 * messages, which are rebuilt from 20-byte pieces kept per sending window in partial_. The queries
 * read properties and the window tree, and the senders send synthetic events. The pointer's shape
 * comes through a second, Xlib connection that is opened on first use.
 */
#include "x_root.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace x_test {
namespace {

template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply) {
  return {reply, &std::free};
}

// shapes_ is stored untyped; this gives back the Xlib Display that pointerShape() opened.
Display* display(void* shapes) { return static_cast<Display*>(shapes); }

}  // namespace

XRoot::XRoot() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return;
  }
  connection_ = connection;
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  // Kept for sameClient(): every id one client creates shares the bits outside this mask.
  idMask_ = setup->resource_id_mask;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  // Steps to the screen number xcb_connect reported, stopping at the last screen if there are
  // fewer.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
    xcb_screen_next(&screens);
  }
  root_ = screens.data->root;
  // Type of the first piece of a startup message, and of each piece after it.
  begin_ = atom("_NET_STARTUP_INFO_BEGIN");
  more_ = atom("_NET_STARTUP_INFO");
  // Startup messages are sent to the root window with the first mask; the
  // second tells of the windows made on it and taken from it into frames.
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  own_ = xcb_generate_id(connection_);
  // A 1x1 input-only window off-screen at (-1,-1), used only as the source window of the startup
  // messages this object sends.
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, own_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  // After the round trip the server has handled the requests above, so the CreateNotify for own_
  // is already queued and the drain below discards it.
  roundTrip();
  // Our own window's creation is not of interest.
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    std::free(event);
  }
}

XRoot::~XRoot() {
  if (shapes_ != nullptr) {
    XCloseDisplay(display(shapes_));
  }
  if (connection_ != nullptr) {
    xcb_disconnect(connection_);
  }
}

xcb_atom_t XRoot::atom(const char* name) {
  const auto reply = owned(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool XRoot::sameClient(xcb_window_t one, xcb_window_t other) const {
  // Compares the client bases. With mask 0x001fffff, the ids 0x00400005 and 0x00400123 both reduce
  // to 0x00400000 and count as the same client.
  return (one & ~idMask_) == (other & ~idMask_);
}

xcb_window_t XRoot::windowManager() {
  const auto reply = owned(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, root_, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr));
  // Returns 0 unless the root holds at least one 32-bit window id under _NET_SUPPORTING_WM_CHECK.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
    return 0;
  }
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

void XRoot::take(const xcb_generic_event_t& event) {
  // The high bit marks events sent through SendEvent; masking it lets synthetic events through as
  // well as the server's own.
  switch (event.response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
      const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
      // Only windows made directly on the root are recorded.
      if (created.parent == root_) {
        record_.push_back({RootEvent::Kind::created, created.window, {}});
      }
      return;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& reparented = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
      // Heard on the root: a window taken from it into a frame (or given
      // back to it).
      if (reparented.parent != root_) {
        record_.push_back({RootEvent::Kind::framed, reparented.window, {}});
      }
      return;
    }
    case XCB_CLIENT_MESSAGE:
      break;
    default:
      return;
  }
  const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
  // Startup pieces use 8-bit format; every other client message is ignored.
  if (message.format != 8 || (message.type != begin_ && message.type != more_)) {
    return;
  }
  if (message.type == begin_) {
    // A beginning restarts the buffer for that sender, dropping any earlier unfinished text.
    partial_[message.window].clear();
  } else if (!partial_.contains(message.window)) {
    return;  // the rest of a message whose beginning we missed
  }
  std::string& text = partial_[message.window];
  const auto* bytes = reinterpret_cast<const char*>(message.data.data8);
  // A piece carries at most 20 bytes, and a NUL inside it ends the message. A 45-byte text plus
  // its NUL arrives as pieces of 20, 20 and 6 bytes; the third has its NUL at offset 5, so 5 bytes
  // are appended and the message is recorded.
  const void* end = std::memchr(bytes, '\0', 20);
  text.append(bytes, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) : std::size_t{20});
  if (end == nullptr) {
    return;
  }
  record_.push_back({RootEvent::Kind::startupMessage, message.window, std::move(text)});
  // Erasing the entry means a later continuation from this window is ignored until a new beginning
  // arrives.
  partial_.erase(message.window);
}

void XRoot::roundTrip() {
  // GetInputFocus is a cheap request; once its reply arrives, the server has processed everything
  // sent before it.
  owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void XRoot::readQueued() {
  // Takes only events already read from the socket and does not read it again.
  while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
    take(*event);
    std::free(event);
  }
}

// Checks `done` at least once, even with a zero timeout. Returns false on timeout or a broken
// connection. Each wait lasts at most 50 ms, so conditions that no event signals are still
// rechecked.
bool XRoot::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      take(*event);
      std::free(event);
    }
    if (done()) {
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || xcb_connection_has_error(connection_) != 0) {
      return false;
    }
    // Conditions on the world besides the events (a process's end) are
    // looked at again after a short while.
    pollfd watch{xcb_get_file_descriptor(connection_), POLLIN, 0};
    ::poll(&watch, 1, static_cast<int>(std::min<long>(left.count(), 50)));
  }
}

std::string XRoot::property(xcb_window_t window, xcb_atom_t name) {
  const auto reply = owned(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
  if (!reply || reply->format != 8) {
    return {};
  }
  return {static_cast<const char*>(xcb_get_property_value(reply.get())),
          static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

void XRoot::collect(xcb_window_t window, std::vector<ClientWindow>& windows) {
  // WM_CLASS holds "instance\0class\0". Only windows that have it are listed, but the walk goes
  // depth-first through the whole tree.
  const std::string wmClass = property(window, XCB_ATOM_WM_CLASS);
  if (!wmClass.empty()) {
    ClientWindow client;
    client.id = window;
    const std::size_t split = wmClass.find('\0');
    client.instance = wmClass.substr(0, split);
    if (split != std::string::npos) {
      client.wmClass = wmClass.substr(split + 1);
      // Cuts the class off at its terminating NUL.
      client.wmClass = client.wmClass.substr(0, client.wmClass.find('\0'));
    }
    // Prefers _NET_WM_NAME and falls back to WM_NAME when that is empty.
    client.title = property(window, atom("_NET_WM_NAME"));
    if (client.title.empty()) {
      client.title = property(window, XCB_ATOM_WM_NAME);
    }
    const auto attributes =
        owned(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    client.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    windows.push_back(client);
  }
  const auto tree = owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
  if (!tree) {
    return;  // gone meanwhile
  }
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    collect(children[i], windows);
  }
}

std::vector<ClientWindow> XRoot::clientWindows() {
  std::vector<ClientWindow> windows;
  collect(root_, windows);
  // Every window in the tree was made before the tree was read, so the
  // events that tell of it came in before the replies.
  readQueued();
  // A window of a program that ended just before may outlive it for a
  // moment on the server: it is none of what this connection saw made.
  std::erase_if(windows, [this](const ClientWindow& window) {
    // A window is kept only if a create event on the root was recorded for it, so windows made
    // inside another window are never listed.
    return std::none_of(record_.begin(), record_.end(), [&](const RootEvent& event) {
      return event.kind == RootEvent::Kind::created && event.window == window.id;
    });
  });
  return windows;
}

void XRoot::sendToRoot(const xcb_client_message_event_t& message, std::uint32_t mask) {
  // Sent with propagate off to the root under `mask`, then flushed so it leaves at once.
  xcb_send_event(connection_, 0, root_, mask, reinterpret_cast<const char*>(&message));
  xcb_flush(connection_);
}

void XRoot::sendStartupMessage(const std::string& text) {
  // The text and its terminating NUL, in pieces of 20 bytes.
  const std::string whole = text + '\0';
  // A 45-byte text becomes 46 bytes with its NUL, sent as pieces at 0, 20 and 40; the last copies
  // 6 bytes and leaves the rest zeroed.
  for (std::size_t at = 0; at < whole.size(); at += 20) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 8;
    // Each piece names own_, which is the window take() keys partial_ by.
    message.window = own_;
    message.type = at == 0 ? begin_ : more_;
    std::memcpy(message.data.data8, whole.data() + at, std::min<std::size_t>(20, whole.size() - at));
    sendToRoot(message, XCB_EVENT_MASK_PROPERTY_CHANGE);
  }
}

void XRoot::askToClose(xcb_window_t window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = atom("_NET_CLOSE_WINDOW");
  // Sent to the root under the redirect mask so the window manager, which selects it, receives the
  // request; every data word stays zero.
  sendToRoot(message, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

bool XRoot::hasFocus(xcb_window_t window) {
  const auto focus = owned(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  xcb_window_t at = focus ? focus->focus : XCB_NONE;
  // Climbs from the focus window through its parents, so the result is true when the focus is
  // `window` itself or any window inside it.
  while (at != XCB_NONE && at != XCB_INPUT_FOCUS_POINTER_ROOT && at != root_) {
    if (at == window) {
      return true;
    }
    const auto tree = owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, at), nullptr));
    at = tree ? tree->parent : XCB_NONE;
  }
  return false;
}

void XRoot::pressKey(xcb_window_t window, std::uint32_t keysym, std::uint16_t state) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  // Covers every keycode from min to max; min 8 and max 255 give 248.
  const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  const auto map = owned(xcb_get_keyboard_mapping_reply(
      connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr));
  if (!map) {
    return;
  }
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
  xcb_keycode_t code = 0;
  // Only the first keysym of each keycode is compared, and the first match wins.
  for (int i = 0; i < length && code == 0; i += map->keysyms_per_keycode) {
    if (keysyms[i] == keysym) {
      code = static_cast<xcb_keycode_t>(setup->min_keycode + i / map->keysyms_per_keycode);
    }
  }
  // A press and then a release are sent straight to `window` with an empty event mask, then
  // flushed together.
  for (const std::uint8_t type : {std::uint8_t{XCB_KEY_PRESS}, std::uint8_t{XCB_KEY_RELEASE}}) {
    xcb_key_press_event_t key{};
    key.response_type = type;
    key.detail = code;
    key.time = XCB_CURRENT_TIME;
    key.root = root_;
    key.event = window;
    key.child = XCB_NONE;
    key.state = state;
    key.same_screen = 1;
    xcb_send_event(connection_, 0, window, 0, reinterpret_cast<const char*>(&key));
  }
  xcb_flush(connection_);
}

void XRoot::movePointerOver(xcb_window_t window) {
  const auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  if (!geometry) {
    return;
  }
  // Warps to the window's centre, and the round trip means the move has happened before this
  // returns.
  xcb_warp_pointer(connection_, XCB_NONE, window, 0, 0, 0, 0, static_cast<int16_t>(geometry->width / 2),
                   static_cast<int16_t>(geometry->height / 2));
  roundTrip();
}

void XRoot::movePointerToCorner() {
  xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, 0, 0);
  roundTrip();
}

PointerShape XRoot::pointerShape() {
  if (shapes_ == nullptr) {
    Display* opened = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    // If opening or the XFixes check fails, nothing is stored, so the next call tries again.
    if (opened == nullptr || !XFixesQueryExtension(opened, &event, &error)) {
      if (opened != nullptr) XCloseDisplay(opened);
      return {};
    }
    int major = 0;
    int minor = 0;
    // The version is queried once, before any other XFixes request on this display.
    XFixesQueryVersion(opened, &major, &minor);
    shapes_ = opened;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display(shapes_));
  if (image == nullptr) {
    return {};
  }
  PointerShape shape{image->width, image->height, image->xhot, image->yhot,
                     std::vector<unsigned long>(image->pixels, image->pixels + image->width * image->height)};
  XFree(image);
  return shape;
}

std::set<std::string> XRoot::protocols(xcb_window_t window) {
  const auto reply = owned(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 0, 64), nullptr));
  std::set<std::string> names;
  if (!reply || reply->format != 32) {
    return names;
  }
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i) {
    const auto name = owned(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atoms[i]), nullptr));
    if (name) {
      names.emplace(xcb_get_atom_name_name(name.get()),
                         static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
    }
  }
  return names;
}

// Goes through property(), so a value that is not in 8-bit format reads as empty.
std::string XRoot::text(xcb_window_t window, const char* name) { return property(window, atom(name)); }

}  // namespace x_test
