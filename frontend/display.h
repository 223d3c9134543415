// The display: what shows the machine's screen to the user and feeds the
// user's keys into the machine's keyboard queue.
//
// Only the program that created the machine opens a display; its children
// write the machine and read the queue and never touch the terminal. The
// display runs beside the program (it never makes a program wait), is woken
// by the machine's screen generation word, and is shut down when the program
// that opened it ends.
//
// Which display is opened is the setting TAVOLIN_DISPLAY:
//   terminal  the terminal the program was started from
//   headless  none: the screen lives only in the machine (tests, the driver)
// Without the setting: the terminal when standard input and output are one,
// otherwise headless.
#pragma once

#include <memory>
#include <string_view>

#include "machine/machine.h"

namespace tavolin::frontend {

class Display {
 public:
  virtual ~Display() = default;
  // Stops showing the machine and gives the terminal back as it was found.
  virtual void Shutdown() = 0;
};

enum class DisplayKind { Terminal, Headless };

// The kind the setting asks for (see above).
DisplayKind ChosenDisplayKind();

// Opens the display of `kind` on `machine`. A terminal display that cannot
// take the terminal falls back to headless.
std::unique_ptr<Display> OpenDisplay(machine::Machine& machine, DisplayKind kind);

// The terminal display, when it is built in; nothing otherwise.
std::unique_ptr<Display> OpenTerminalDisplay(machine::Machine& machine);

}  // namespace tavolin::frontend
