// The page kit: the building blocks every course page is made of, shared by
// the menu, the lessons, the exam and the command reference.
//
// Every text page of the course is white: the colour roles below all write
// on background 15 (the PC's light grey), and a page cleared in any of them
// stays white. A page opens with a title box (a row of asterisks, the title
// row, the row of asterisks again), ends with a pause ("weiter mit -ENTER-"
// after a run of blanks, read as BASIC's INPUT reads a number and thrown
// away) and is then cleared; a few pages wait for a single key instead, as
// the BASIC loop x$=INKEY$ : IF x$="" THEN GOTO ... does.
#pragma once

#include <string>
#include <string_view>

#include "runtime/text_console.h"

namespace tavolin {

// The colours of the course, as the introduction page tells the user:
// black on white for explanations (and menus), blue on white for commands,
// examples and listings (and menu key letters), red on white for exercises
// and tests.
enum class TextRole { Explanation, Listing, Test };
inline constexpr int kPageBackground = 15;

// COLOR fg,15 of the role.
int RoleForeground(TextRole role);
void SetRole(TextConsole& console, TextRole role);

// A star row of a blank and `stars` asterisks, the title row, the star row
// again, each ended by a line end. The star rows are filled with blanks to
// the title row's length, so a title row with a trailing blank has star
// rows with one as well.
inline constexpr int kTitleBoxStars = 77;
void TitleBox(TextConsole& console, std::string_view title_row, int stars = kTitleBoxStars);

// The pause at the end of a page.
inline constexpr std::string_view kContinuePrompt = "weiter mit -ENTER-";
// Whether a pause clears the screen after Enter (a graphics page, or a
// screen the next one is written onto, stays).
enum class AfterPause { Clear, Keep };
// INPUT with `blanks` blanks and `text` as the prompt; the number read is
// never used, so any line will do. Then the screen is cleared in the
// colours current at that moment (unless kept).
void PagePause(TextConsole& console, int blanks, std::string_view text = kContinuePrompt,
               QuestionMark question_mark = QuestionMark::None, AfterPause after = AfterPause::Clear);

// x$=INKEY$ : IF x$="" THEN GOTO ...: polls until a key arrives and returns
// it (two characters, code 0 and the scan code, for a key without a
// character). The key is taken and not shown.
std::string InkeyWait(TextConsole& console);

}  // namespace tavolin
