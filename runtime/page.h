// The page vocabulary: every text page of the course (the menu's, the
// lessons', the exam's and the command reference's) is a table of items,
// carried out in order on the program's console:
//   Row / RowStay / Prose / Empty   text rows in a colour role (or in the
//                                   current colours)
//   Title                           the page kit's title box
//   SwitchTo / Colour               a role or a plain COLOR for what follows
//   Locate                          the cursor placed (and shown or hidden)
//   Listing                         a program's rows: its lines, elisions,
//                                   notes and labels under its columns
//   Demo                            code the page really carries out there
//   Ask                             an exercise, a choice or a line-number quiz
//   Pause / Clear                   "weiter mit -ENTER-", the cleared screen
// A page that decides (a menu's answer, the exam's result) is items up to
// the point where its own code reads the answer.
//
// A listing names the page's program (PageProgram): the lessons' F2 types it
// into the BASIC interpreter while the page waits (lessons/skeleton).
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/course.h"
#include "runtime/exercise.h"
#include "runtime/page_kit.h"
#include "runtime/text_console.h"

namespace tavolin::pages {

// The short names the page tables use for the roles.
inline constexpr TextRole kText = TextRole::Explanation;
inline constexpr TextRole kListing = TextRole::Listing;
inline constexpr TextRole kTest = TextRole::Test;

// The two one-character texts of the pages: the quotation mark (CHR$(34))
// for example lines that show one, and the smiley (CHR$(2)) of the praise
// lines.
inline constexpr std::string_view QuoteChar{"\x22", 1};
inline constexpr std::string_view Smiley{"\x02", 1};

// Joins the pieces of one row: Cat(" 10 PRINT "_cp, QuoteChar, "Hallo"_cp, QuoteChar).
template <typename... Pieces>
std::string Cat(const Pieces&... pieces) {
  std::string out;
  (out.append(std::string_view(pieces)), ...);
  return out;
}

enum class CursorMark { Unchanged, Hide, Show };
// LOCATE row,column[,0 or 1] as the mark says.
void PlaceCursor(TextConsole& console, int row, int column, CursorMark mark);

// --- program listings -----------------------------------------------------------
// A listing is a program as the page shows it, a row of it at a time: a
// program line (a numbered line, or a direct statement such as
// KILL "test.bas"), a row only shown in the listing's colours (an elision
// such as "     ....", or a command the page names without typing it, as
// lesson 1's RUN 100), or notes under a line (the marks and words that
// explain it, in the explanation role). The program lines are what F2
// types into the interpreter.
enum class ListingRowKind { ProgramLine, Shown, Note };
struct ListingRow {
  ListingRowKind kind;
  std::vector<std::string> rows;  // one, but for the labels of Labels()
};
ListingRow Line(std::string_view text);
ListingRow Elision(std::string_view text);
ListingRow Shown(std::string_view text);
ListingRow Note(std::string_view text);
using ListingRows = std::vector<ListingRow>;

// The labels under the columns of a listing row: each column gets a stem
// "│" down to its label's row, where "└ " stands in the column followed by
// the label's first row; its further rows stand two columns right of the
// column. The label of the rightmost column comes first, so the stems of the
// others pass it on the left:
//   " 10 COLOR 4,1"
//   "  │    │  │ │"                                 LabelStems::Above
//   "  │    │  │ └ Hintergrundfarbe ( blau )"
//   "  │    │  │"                                   LabelSpacing::Spaced
//   "  │    │  └ Zeichenfarbe/Vordergrundfarbe ( rot )"
// `column` is the screen column (1 to 80) of the stem.
struct ColumnLabel {
  int column;
  std::vector<std::string> rows;
};
ColumnLabel At(int column, std::string_view text);
ColumnLabel At(int column, std::initializer_list<std::string_view> rows);
// Whether a row of every stem stands between the line and the first label.
enum class LabelStems { Above, None };
// Whether a row of the remaining stems stands between two labels.
enum class LabelSpacing { Close, Spaced };
// Notes of the labels, in any order of their columns (each column once).
ListingRow Labels(std::initializer_list<ColumnLabel> labels, LabelStems stems = LabelStems::Above,
                  LabelSpacing spacing = LabelSpacing::Close);

// Whether a listing begins the page's program, adds lines to the program
// of the listing above it (a page that explains a program line by line),
// or names no program at all (commands shown as examples).
enum class ProgramPart { Begins, Continues, None };
// Whether a listing's rows are shown: a page that runs the program shown on
// the page before names it without showing it again.
enum class ListingShown { Yes, No };

// --- items of a page ------------------------------------------------------------
namespace items {
struct TextRow {
  std::optional<TextRole> role;  // none: the current colours
  std::string text;
  LineEnd line_end;
};
struct ProseRows {
  TextRole role;
  std::vector<std::string> rows;
};
struct EmptyRows {
  std::optional<TextRole> role;
  int count;
};
struct TitleRows {
  std::string title_row;
  int stars;
};
struct RoleSwitch {
  TextRole role;
};
struct ColourSwitch {
  int foreground;
  int background;
};
struct CursorPlace {
  int row;
  int column;
  CursorMark mark;
};
struct PauseStep {
  int blanks;
  std::string text;
  QuestionMark question_mark;
  AfterPause after;
};
struct ClearScreen {};
struct Demonstration {
  std::function<void(Course&)> run;
};
struct Question {
  std::variant<Exercise, ChoiceExercise, LineNumberQuiz> question;
};
struct ProgramListing {
  std::optional<TextRole> role;  // of its lines and shown rows; none: the current colours
  ListingRows rows;
  ProgramPart part;
  ListingShown shown;
};
}  // namespace items

using Item = std::variant<items::TextRow, items::ProseRows, items::EmptyRows, items::TitleRows,
                          items::RoleSwitch, items::ColourSwitch, items::CursorPlace, items::PauseStep,
                          items::ClearScreen, items::Demonstration, items::Question,
                          items::ProgramListing>;
using Page = std::vector<Item>;

// A row in a role, then a line end.
Item Row(TextRole role, std::string_view text);
// A row in the current colours (graphics pages, colour tables, menus drawn
// in the colours they find).
Item Row(std::string_view text);
// A row in a role that the next item continues (no line end).
Item RowStay(TextRole role, std::string_view text);
// Rows of prose in a role, each ended by a line end.
Item Prose(TextRole role, std::initializer_list<std::string_view> rows);
Item Prose(TextRole role, std::vector<std::string> rows);
Item Empty(TextRole role, int count = 1);
// Empty rows in the current colours.
Item Empty(int count = 1);
// The page kit's title box, in the current colours.
Item Title(std::string_view title_row, int stars = kTitleBoxStars);
Item SwitchTo(TextRole role);
Item Colour(int foreground, int background);
Item Locate(int row, int column, CursorMark mark = CursorMark::Unchanged);
// The page kit's PagePause: `blanks` blanks before the text.
Item Pause(int blanks, std::string_view text = kContinuePrompt,
           QuestionMark question_mark = QuestionMark::None, AfterPause after = AfterPause::Clear);
Item Clear();
Item Demo(std::function<void(Course&)> run);
Item Ask(Exercise exercise);
Item Ask(ChoiceExercise exercise);
Item Ask(LineNumberQuiz quiz);
// A listing in kListing (or `role`); its notes in kText.
Item Listing(ListingRows rows, ProgramPart part = ProgramPart::Begins);
Item Listing(TextRole role, ListingRows rows, ProgramPart part = ProgramPart::Begins);
// A listing in the current colours (the graphics pages).
Item PlainListing(ListingRows rows);
// The page runs, as a demonstration, this program shown before: it is the
// page's program, and nothing is shown.
Item RunsProgram(ListingRows rows);

// The program a page has named so far: the program lines of its listings,
// from the last listing that began one.
class PageProgram {
 public:
  void Take(const items::ProgramListing& listing);
  bool Empty() const { return lines_.empty(); }
  // The lines as typed: without the blanks the page puts around them.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// How the questions of a page were answered.
struct PageVerdicts {
  int right = 0;
  int wrong = 0;
};

// Carries out the items of `page` in order, naming its listings in
// `program`.
PageVerdicts PlayPage(Course& course, const Page& page, PageProgram& program);
// The same for a page whose program nobody asks for.
PageVerdicts PlayPage(Course& course, const Page& page);

}  // namespace tavolin::pages
