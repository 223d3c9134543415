// A private X server for the tests that start the course's window display
// as a program (xvfb_server.h). SDL's offscreen driver, which in-process
// window tests use, is no window for the display program (it shows
// nothing), so a window the program opens needs a real server.
//
// Also what a window manager does to close a window: the WM_DELETE_WINDOW
// message of the WM_PROTOCOLS the window has named.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "tests/xvfb_server.h"

namespace tavolin::testing {

// A client of the server, for looking at the course's window and closing it.
class XClient {
 public:
  explicit XClient(const std::string& display) : connection_(XOpenDisplay(display.c_str())) {}
  ~XClient() {
    if (connection_ != nullptr) XCloseDisplay(connection_);
  }
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  bool ok() const { return connection_ != nullptr; }

  // The mapped top-level windows whose WM_CLASS class is `window_class`.
  std::vector<Window> WindowsOfClass(const char* window_class) {
    std::vector<Window> found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count; ++i) {
      XClassHint hint{};
      if (XGetClassHint(connection_, children[i], &hint) == 0) continue;
      XWindowAttributes attributes{};
      const bool mapped =
          XGetWindowAttributes(connection_, children[i], &attributes) && attributes.map_state == IsViewable;
      if (hint.res_class != nullptr && std::string(hint.res_class) == window_class && mapped) {
        found.push_back(children[i]);
      }
      if (hint.res_name != nullptr) XFree(hint.res_name);
      if (hint.res_class != nullptr) XFree(hint.res_class);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // Presses and releases the key of `keysym` in `window`, as the server
  // sends it to the window that has the keyboard.
  void PressKey(Window window, KeySym keysym) {
    XEvent event{};
    event.xkey.display = connection_;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(connection_);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(connection_, keysym);
    event.type = KeyPress;
    XSendEvent(connection_, window, True, KeyPressMask, &event);
    event.type = KeyRelease;
    XSendEvent(connection_, window, True, KeyReleaseMask, &event);
    XFlush(connection_);
  }

  // Closes `window` as a window manager does when its close button is
  // pressed: the WM_DELETE_WINDOW message of WM_PROTOCOLS.
  void AskToClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(connection_, window, False, NoEventMask, &event);
    XFlush(connection_);
  }

 private:
  Display* connection_;
};

}  // namespace tavolin::testing
