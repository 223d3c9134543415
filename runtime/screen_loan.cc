#include "runtime/screen_loan.h"

namespace tavolin {

ScreenLoan::ScreenLoan(TextConsole& console)
    : console_(console), output_(console.output_state()), graphics_(std::make_unique<machine::GraphicsState>()) {
  machine::Machine::Lock lock(console_.machine());
  machine::TextMemory text(lock);
  machine::GraphicsMemory graphics(lock);
  text_ = text.Page();
  active_text_page_ = text.active_page();
  visual_text_page_ = text.visual_page();
  *graphics_ = graphics.State();
  // SCREEN 0 with 80 columns; the borrower clears the page in its colours.
  if (graphics.GraphicsMode() || text.Columns() != machine::kTextColumns) {
    graphics.SetMode(machine::kModes[0], machine::kTextColumns);
  }
}

ScreenLoan::~ScreenLoan() {
  {
    machine::Machine::Lock lock(console_.machine());
    // The mode first: the text page's column count is its own.
    machine::GraphicsMemory(lock).Restore(*graphics_);
    machine::TextMemory text(lock);
    // The pages first: choosing the shown page swaps cells into the page
    // the display reads, which the copy then overwrites.
    text.SetPages(active_text_page_, visual_text_page_);
    text.Restore(text_);
  }
  console_.RestoreOutputState(output_);
}

}  // namespace tavolin
