/*
 * Sets role colours, draws the title box and waits for Enter or a key, all on the TextConsole
 * passed in.
 */
#include "runtime/page_kit.h"

#include "runtime/text.h"

namespace tavolin {

int RoleForeground(TextRole role) {
  switch (role) {
    case TextRole::Explanation:
      return 0;
    case TextRole::Listing:
      return 1;
    case TextRole::Test:
      // Test leaves the switch for the 4 below, so each path returns a value.
      break;
  }
  return 4;
}

void SetRole(TextConsole& console, TextRole role) { console.Color(RoleForeground(role), kPageBackground); }

void TitleBox(TextConsole& console, std::string_view title_row, int stars) {
  std::string star_row = " " + Repeat("*", stars);
  // Sizes are unsigned, so the comparison must come first: for a shorter title the difference
  // would wrap round.
  if (title_row.size() > star_row.size()) star_row += Blanks(static_cast<int>(title_row.size() - star_row.size()));
  PrintRow(console, star_row);
  PrintRow(console, title_row);
  PrintRow(console, star_row);
}

void PagePause(TextConsole& console, int blanks, std::string_view text, QuestionMark question_mark,
               AfterPause after) {
  console.Input(Blanks(blanks) + text, question_mark);
  if (after == AfterPause::Clear) console.Cls();
}

std::string InkeyWait(TextConsole& console) {
  std::string key;
  while ((key = console.Inkey()).empty()) {
  }
  return key;
}

}  // namespace tavolin
