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
//   headless  none: the screen lives only in the machine (tests, the driver)
// Without the setting: the terminal when standard input and output are one,
// otherwise headless.
#pragma once

#include <memory>
#include <string>

#include "frontend/display_link.h"
#include "machine/machine.h"

namespace tavolin::frontend {

enum class DisplayKind { Terminal, Headless };

// The kind the setting asks for (see above).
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
