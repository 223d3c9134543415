// The display: what shows the machine's screen to the user and feeds the
// user's keys into the machine's keyboard buffer, as the program that
// created the machine sees it.
//
// Only the program that created the machine opens a display; its children
// write the machine and read the keyboard buffer and never touch the
// terminal. The display runs beside the program in a process of its own
// (display_link.h), never makes a program wait, and is shut down when the
// program that opened it ends.
//
// Which display is opened is the setting TAVOLIN_DISPLAY:
//   terminal  the terminal the program was started from
//   window    a window of its own (SDL2: Wayland or X11)
//   headless  none: the screen lives only in the machine (tests, the driver)
// Without the setting (or with another value): the terminal when standard
// input and output are one; otherwise a window when the program runs in a
// graphical session (WAYLAND_DISPLAY or DISPLAY is set), as when it is
// started from the desktop's menu; otherwise headless. A window that cannot
// be opened gives way to the terminal when there is one.
#pragma once

#include <memory>
#include <string>

#include "frontend/display_link.h"
#include "machine/machine.h"

namespace tavolin::frontend {

enum class DisplayKind { Terminal, Window, Headless };

// What the choice looks at.
struct DisplaySurroundings {
  const char* setting = nullptr;  // TAVOLIN_DISPLAY, nullptr when unset
  bool on_terminal = false;       // standard input and output are a terminal
  bool graphical_session = false; // WAYLAND_DISPLAY or DISPLAY is set and not empty
};

// The kind the surroundings ask for (see above).
DisplayKind ChooseDisplayKind(const DisplaySurroundings& surroundings);
// The surroundings of this process.
DisplaySurroundings CurrentSurroundings();
// ChooseDisplayKind(CurrentSurroundings()).
DisplayKind ChosenDisplayKind();

struct OpenedDisplay {
  // Nothing for the headless display: the machine itself is the screen.
  std::unique_ptr<DisplayLink> link;
  // Why the display asked for could not be started; empty when it was, or
  // when a terminal display fell back to headless because there is no
  // terminal.
  std::string problem;
};

// Opens the display of `kind` on `machine`, the display program taken from
// `folder` (the course's own).
OpenedDisplay OpenDisplay(machine::Machine& machine, DisplayKind kind, const std::string& folder);

}  // namespace tavolin::frontend
