// Lending the screen: a program hands the whole PC screen to something else
// for a while (a lesson's page to the BASIC interpreter on F2) and takes it
// back exactly as it was.
//
// A ScreenLoan copies, when it is made, everything the screen shows and
// everything the next output depends on: the machine's text page (every
// cell and attribute, the cursor's place, mark and shape, the column
// count, which text page is written to and which is shown), its graphics
// state (the display mode, the palette, the border and
// the page of pixels) and the console's own colours and pending wrap. It
// then gives the borrower the 80-column text screen, as a PC's BASIC starts
// in SCREEN 0. When the loan ends (the destructor, an exception included)
// the copy is put back through the same device views, in one lock, and the
// display redraws the whole screen.
#pragma once

#include <memory>

#include "machine/graphics_memory.h"
#include "machine/text_memory.h"
#include "runtime/text_console.h"

namespace tavolin {

class ScreenLoan {
 public:
  explicit ScreenLoan(TextConsole& console);
  ~ScreenLoan();
  ScreenLoan(const ScreenLoan&) = delete;
  ScreenLoan& operator=(const ScreenLoan&) = delete;

 private:
  TextConsole& console_;
  OutputState output_;
  machine::TextPage text_;
  int active_text_page_ = 0;
  int visual_text_page_ = 0;
  // Half a megabyte: on the heap, not on the stack of the program's wait.
  std::unique_ptr<machine::GraphicsState> graphics_;
};

}  // namespace tavolin
