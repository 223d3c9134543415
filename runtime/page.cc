/*
 * Builds the items of a page and plays them in order on the course's console. The short builder
 * functions copy or move their arguments into one alternative of the Item variant, so a page owns
 * its texts. PlayPage visits one item after another; colours and cursor are console state, so what
 * one item sets holds for the next. A listing takes two paths from there: ShowListing writes its
 * rows, and PageProgram gathers its program lines whether or not they were shown. Answers to
 * questions are counted and handed back to the caller.
 */
#include "runtime/page.h"

#include <algorithm>
#include <cassert>
#include <type_traits>
#include <utility>

#include "runtime/text.h"

namespace tavolin::pages {
namespace {

// No role means no Color call at all, so the row comes out in whatever colours the items before it
// left.
void MaybeSetRole(TextConsole& console, const std::optional<TextRole>& role) {
  if (role) SetRole(console, *role);
}

// A listing's rows: lines and shown rows in its role, notes as explanation.
void ShowListing(TextConsole& console, const items::ProgramListing& listing) {
  // Returning before a role is set leaves the colours alone as well. PlayPage still hands the
  // listing to the PageProgram afterwards.
  if (listing.shown == ListingShown::No) return;
  for (const ListingRow& row : listing.rows) {
    // The role is set for each row anew, because a note switches to the explanation colours and a
    // program line below it needs the listing's role back.
    MaybeSetRole(console, row.kind == ListingRowKind::Note ? std::optional(TextRole::Explanation) : listing.role);
    for (const std::string& text : row.rows) PrintRow(console, text);
  }
}

// The stems of `columns` (1-based, ascending), the row cut after the last.
// Code page 437 texts take a byte a column.
std::string StemRow(const std::vector<int>& columns) {
  // Each round fills up from the present length of the row to the byte before the stem. For
  // columns 3 and 8 that is two blanks and a stem, then 8 - 1 - 3 = 4 blanks and a stem. A column
  // out of order would make the count negative. No columns give an empty row.
  std::string row;
  for (const int column : columns) {
    row += Blanks(column - 1 - static_cast<int>(row.size()));
    row += "│"_cp;
  }
  return row;
}

}  // namespace

void PlaceCursor(TextConsole& console, int row, int column, CursorMark mark) {
  switch (mark) {
    // The short form of Locate is used here because a third argument of 0 or 1 would hide or show
    // the cursor.
    case CursorMark::Unchanged:
      console.Locate(row, column);
      break;
    case CursorMark::Hide:
      console.Locate(row, column, 0);
      break;
    case CursorMark::Show:
      console.Locate(row, column, 1);
      break;
  }
}

// --- listings ---------------------------------------------------------------------

ListingRow Line(std::string_view text) { return {ListingRowKind::ProgramLine, {std::string(text)}}; }
ListingRow Elision(std::string_view text) { return {ListingRowKind::Shown, {std::string(text)}}; }
ListingRow Shown(std::string_view text) { return {ListingRowKind::Shown, {std::string(text)}}; }
ListingRow Note(std::string_view text) { return {ListingRowKind::Note, {std::string(text)}}; }

ColumnLabel At(int column, std::string_view text) { return {column, {std::string(text)}}; }
ColumnLabel At(int column, std::initializer_list<std::string_view> rows) {
  return {column, std::vector<std::string>(rows.begin(), rows.end())};
}

ListingRow Labels(std::initializer_list<ColumnLabel> labels, LabelStems stems, LabelSpacing spacing) {
  // The labels are sorted in a copy, then written from the rightmost to the leftmost. `open` works
  // as a stack of the stems still needed: a label's own column is popped just before its rows are
  // built, so what StemRow draws there belongs to the labels below it.
  std::vector<ColumnLabel> by_column(labels.begin(), labels.end());
  std::sort(by_column.begin(), by_column.end(),
            [](const ColumnLabel& a, const ColumnLabel& b) { return a.column < b.column; });
  std::vector<int> open;  // the columns whose labels are still to come
  for (const ColumnLabel& label : by_column) {
    // After the sort a column named twice stands next to its double, so this one strict comparison
    // finds it (in builds that keep assert).
    assert(open.empty() || open.back() < label.column);
    open.push_back(label.column);
  }
  ListingRow notes{ListingRowKind::Note, {}};
  if (stems == LabelStems::Above) notes.rows.push_back(StemRow(open));
  for (auto label = by_column.rbegin(); label != by_column.rend(); ++label) {
    // The first label written gets no spacing row. This runs before pop_back, so the row still
    // carries the stem of the label about to be written and joins it to the line above.
    if (spacing == LabelSpacing::Spaced && label != by_column.rbegin()) notes.rows.push_back(StemRow(open));
    open.pop_back();
    const std::string stems_left = StemRow(open);
    // The blanks between the last remaining stem and the label's column. With labels at 3 and 8,
    // the one at 8 has 3 bytes of stems and gets 8 - 1 - 3 = 4 blanks; the one at 3 has no stems
    // left and gets 2.
    const int before = label->column - 1 - static_cast<int>(stems_left.size());
    for (std::size_t i = 0; i < label->rows.size(); ++i) {
      // The two blanks are as wide as the corner and its blank, so further rows line up under the
      // first row's text.
      const std::string lead = i == 0 ? std::string("└ "_cp) : Blanks(2);
      notes.rows.push_back(stems_left + Blanks(before) + lead + label->rows[i]);
    }
  }
  return notes;
}

// --- items ------------------------------------------------------------------------

Item Row(TextRole role, std::string_view text) {
  return items::TextRow{role, std::string(text), LineEnd::NewLine};
}
Item Row(std::string_view text) {
  return items::TextRow{std::nullopt, std::string(text), LineEnd::NewLine};
}
Item RowStay(TextRole role, std::string_view text) {
  return items::TextRow{role, std::string(text), LineEnd::StayOnLine};
}
Item Prose(TextRole role, std::initializer_list<std::string_view> rows) {
  return items::ProseRows{role, std::vector<std::string>(rows.begin(), rows.end())};
}
Item Prose(TextRole role, std::vector<std::string> rows) { return items::ProseRows{role, std::move(rows)}; }
Item Empty(TextRole role, int count) { return items::EmptyRows{role, count}; }
Item Empty(int count) { return items::EmptyRows{std::nullopt, count}; }
Item Title(std::string_view title_row, int stars) { return items::TitleRows{std::string(title_row), stars}; }
Item SwitchTo(TextRole role) { return items::RoleSwitch{role}; }
Item Colour(int foreground, int background) { return items::ColourSwitch{foreground, background}; }
Item Locate(int row, int column, CursorMark mark) { return items::CursorPlace{row, column, mark}; }
Item Pause(int blanks, std::string_view text, QuestionMark question_mark, AfterPause after) {
  return items::PauseStep{blanks, std::string(text), question_mark, after};
}
Item Clear() { return items::ClearScreen{}; }
Item Demo(std::function<void(Course&)> run) { return items::Demonstration{std::move(run)}; }
Item Ask(Exercise exercise) { return items::Question{std::move(exercise)}; }
Item Ask(ChoiceExercise exercise) { return items::Question{std::move(exercise)}; }
Item Ask(LineNumberQuiz quiz) { return items::Question{std::move(quiz)}; }
Item Listing(ListingRows rows, ProgramPart part) {
  return items::ProgramListing{TextRole::Listing, std::move(rows), part, ListingShown::Yes};
}
Item Listing(TextRole role, ListingRows rows, ProgramPart part) {
  return items::ProgramListing{role, std::move(rows), part, ListingShown::Yes};
}
Item PlainListing(ListingRows rows) {
  return items::ProgramListing{std::nullopt, std::move(rows), ProgramPart::Begins, ListingShown::Yes};
}
// When played, these rows replace the program gathered so far, though the screen does not change.
Item RunsProgram(ListingRows rows) {
  return items::ProgramListing{std::nullopt, std::move(rows), ProgramPart::Begins, ListingShown::No};
}

void PageProgram::Take(const items::ProgramListing& listing) {
  // A listing of part None leaves the gathered program as it was, even if it has rows of kind
  // ProgramLine. Continues appends, and with nothing gathered before it simply starts the program.
  if (listing.part == ProgramPart::None) return;
  if (listing.part == ProgramPart::Begins) lines_.clear();
  for (const ListingRow& row : listing.rows) {
    if (row.kind != ListingRowKind::ProgramLine) continue;
    for (const std::string& text : row.rows) {
      // Blanks inside the line stay: "  10 PRINT 1 " is kept as "10 PRINT 1". A row of nothing but
      // blanks is dropped, and past that test the second search is sure to find a character.
      const std::size_t first = text.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      const std::size_t last = text.find_last_not_of(' ');
      lines_.push_back(text.substr(first, last - first + 1));
    }
  }
}

// --- playing a page ---------------------------------------------------------------

PageVerdicts PlayPage(Course& course, const Page& page, PageProgram& program) {
  // `program` is not cleared here, so lines from an earlier page stay in it until a listing that
  // begins a program is played.
  TextConsole& console = course.console;
  PageVerdicts verdicts;
  for (const Item& item : page) {
    std::visit(
        [&](const auto& step) {
          using Step = std::decay_t<decltype(step)>;
          if constexpr (std::is_same_v<Step, items::TextRow>) {
            MaybeSetRole(console, step.role);
            console.Print(step.text);
            if (step.line_end == LineEnd::NewLine) console.NewLine();
          } else if constexpr (std::is_same_v<Step, items::ProseRows>) {
            SetRole(console, step.role);
            for (const std::string& row : step.rows) PrintRow(console, row);
          } else if constexpr (std::is_same_v<Step, items::EmptyRows>) {
            MaybeSetRole(console, step.role);
            for (int i = 0; i < step.count; ++i) console.NewLine();
          } else if constexpr (std::is_same_v<Step, items::TitleRows>) {
            TitleBox(console, step.title_row, step.stars);
          } else if constexpr (std::is_same_v<Step, items::RoleSwitch>) {
            SetRole(console, step.role);
          } else if constexpr (std::is_same_v<Step, items::ColourSwitch>) {
            console.Color(step.foreground, step.background);
          } else if constexpr (std::is_same_v<Step, items::CursorPlace>) {
            PlaceCursor(console, step.row, step.column, step.mark);
          } else if constexpr (std::is_same_v<Step, items::PauseStep>) {
            PagePause(console, step.blanks, step.text, step.question_mark, step.after);
          } else if constexpr (std::is_same_v<Step, items::ClearScreen>) {
            console.Cls();
          } else if constexpr (std::is_same_v<Step, items::Demonstration>) {
            // The page waits until the function returns. An empty std::function would throw
            // std::bad_function_call here.
            step.run(course);
          } else if constexpr (std::is_same_v<Step, items::ProgramListing>) {
            ShowListing(console, step);
            program.Take(step);
          } else {
            // Questions are the last alternative. An item type added without its own branch would
            // land here and fail to compile unless it had a fitting `question`. The inner visit
            // picks the overload of Exercise::Ask by the kind of question.
            const Verdict verdict =
                std::visit([&](const auto& question) { return Exercise::Ask(console, question); }, step.question);
            // Any verdict other than Right counts as wrong, so the two counts add up to the number
            // of questions asked.
            ++(verdict == Verdict::Right ? verdicts.right : verdicts.wrong);
          }
        },
        item);
  }
  return verdicts;
}

PageVerdicts PlayPage(Course& course, const Page& page) {
  PageProgram program;
  return PlayPage(course, page, program);
}

}  // namespace tavolin::pages
