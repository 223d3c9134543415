// Checks a screen of a course program as the user sees it: rows given
// exactly with their ink, prose rows by the rules the course's prose keeps
// (one leading blank, a width limit, where a split word may go on, the
// block's ink), every other row of the text window empty, the attribute of
// every cell of rows 1 to 24, the cursor and the programs running. Where the
// screen differs, the failure names the differing rows and shows the whole
// screen with its attributes.
//
// Also what the program tests share around it: typing a line and waiting,
// a folder of chosen programs, and the two menus of the main program.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/driver/course_run.h"

namespace tavolin::testing::screen {

using testing::CourseRun;
using testing::Key;
using testing::ProgramFolder;
using testing::RunOptions;

// COLOR fg,15 as attribute bytes: the course's inks on white, and the roles
// the lessons give them.
inline constexpr std::uint8_t kBlack = 112;
inline constexpr std::uint8_t kBlue = 113;
inline constexpr std::uint8_t kRed = 116;
inline constexpr std::uint8_t kExplanation = kBlack;
inline constexpr std::uint8_t kListing = kBlue;
inline constexpr std::uint8_t kTest = kRed;

// Where a word split at a row end ("Be-") may go on.
enum class SplitWord {
  InTheBlock,                  // on a later row of the same block
  InTheBlockWithASmallLetter,  // and that row begins with a small letter
};

struct ProseRules {
  int width_cells;  // the widest a prose row may be, its leading blank included
  SplitWord split_word;
};

// The main program's pages: a blank and at most 77 characters; a split word
// may go on in capitals ("IN-" / "FORMATIONEN").
inline constexpr ProseRules kMenuProse = {78, SplitWord::InTheBlock};
// The lessons' prose: a blank and at most 78 characters.
inline constexpr ProseRules kLessonProse = {79, SplitWord::InTheBlockWithASmallLetter};
// The prose of lessons whose rows may end at the hyphen of a compound, the
// next row going on with a capital ("80-Zeichen-" / "Modus").
inline constexpr ProseRules kLessonProseWithCompounds = {79, SplitWord::InTheBlock};

struct ExactRow {
  int row;
  std::string text;  // UTF-8, all of it, trailing blanks included; the rest of the row is blank
  std::uint8_t attribute = kExplanation;  // of the text's cells; the rest is in the page's cleared colour
};

// Rows of prose: written to a summary, so checked by their rules only.
struct ProseBlock {
  int first_row;
  int rows;
  std::uint8_t attribute = kExplanation;  // of the cells the text takes
  std::string last_row_ends_with = {};
};

// Cells in another colour than their row's (a key letter, a mark, a piece
// of a row continued without a line end).
struct Paint {
  int row;
  int column;
  int length;
  std::uint8_t attribute;
};

// The cursor of a page whose cursor a test checks elsewhere or not at all.
inline constexpr std::pair<int, int> kCursorNotChecked = {0, 0};

struct Page {
  std::string name;
  std::uint8_t cleared = kExplanation;  // the colour of every cell nothing else covers
  std::vector<ExactRow> exact;
  std::vector<ProseBlock> prose = {};
  std::pair<int, int> cursor = kCursorNotChecked;
  std::vector<Paint> paint = {};
  std::vector<int> checked_elsewhere = {};  // rows a separate check covers, text and attributes
  std::vector<std::string> chain = {};      // the programs running while the page waits; empty: not checked
  ProseRules prose_rules = kLessonProse;
};

// The number of screen cells a UTF-8 text takes.
inline int Cells(std::string_view utf8) {
  int cells = 0;
  for (const char c : utf8) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return cells;
}

// `text` as a whole row of 80 cells.
inline std::string Padded(const std::string& text) {
  const int cells = Cells(text);
  return cells >= 80 ? text : text + std::string(static_cast<std::size_t>(80 - cells), ' ');
}

inline std::string Times(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

inline std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// The star rows above and below a title.
inline const std::string kStarRow = " " + std::string(77, '*');

inline constexpr std::string_view kPausePrompt = "weiter mit -ENTER-";

// The prompt of the pause before a lesson's test.
inline const std::string kTestPrompt = "Drücken Sie -ENTER- für einen abschließenden Test";

// A pause prompt after `blanks` blanks.
inline std::string Pause(int blanks) { return Blanks(blanks) + std::string(kPausePrompt); }

// A pause prompt row and where the cursor waits after it.
inline ExactRow PauseRow(int row, int blanks, std::string_view text = kPausePrompt,
                         std::uint8_t attribute = kExplanation) {
  return {row, Blanks(blanks) + std::string(text), attribute};
}
inline std::pair<int, int> AfterPause(int row, int blanks, std::string_view text = kPausePrompt) {
  return {row, blanks + Cells(text) + 1};
}

// A row continues a split word when it begins, after its blank, with a
// small letter.
inline bool BeginsWithSmallLetter(std::string_view text) {
  if (text.size() < 2) return false;
  const std::string_view rest = text.substr(1);
  if (rest[0] >= 'a' && rest[0] <= 'z') return true;
  for (std::string_view small : {"ä", "ö", "ü", "ß"}) {
    if (rest.starts_with(small)) return true;
  }
  return false;
}

// Checks the rows of a prose block by `rules`; false where one breaks them.
inline bool ExpectProseBlock(CourseRun& run, const ProseBlock& block, const ProseRules& rules) {
  bool kept = true;
  const auto broken = [&](int row, const std::string& text, const std::string& why) {
    kept = false;
    ADD_FAILURE() << "prose row " << row << ": \"" << text << "\": " << why;
  };
  const int last_row = block.first_row + block.rows - 1;
  for (int row = block.first_row; row <= last_row; ++row) {
    const std::string text = run.RowText(row);
    if (text.size() < 2) {
      broken(row, text, "not prose");
      continue;
    }
    if (text[0] != ' ') broken(row, text, "should begin with one blank");
    if (text[1] == ' ') broken(row, text, "should begin with one blank only");
    if (Cells(text) > rules.width_cells) {
      broken(row, text,
             std::to_string(Cells(text)) + " cells wide, at most " + std::to_string(rules.width_cells));
    }
    if (!text.ends_with("-")) continue;
    if (row == last_row) {
      broken(row, text, "a split word ends the block");
    } else if (rules.split_word == SplitWord::InTheBlockWithASmallLetter &&
               !BeginsWithSmallLetter(run.RowText(row + 1))) {
      broken(row, text, "the split word should go on below with a small letter: \"" + run.RowText(row + 1) + "\"");
    }
  }
  if (!block.last_row_ends_with.empty()) {
    const std::string last = run.RowText(last_row);
    if (!last.ends_with(block.last_row_ends_with)) {
      broken(last_row, last, "should end with \"" + block.last_row_ends_with + "\"");
    }
  }
  return kept;
}

inline void ExpectPage(CourseRun& run, const Page& page) {
  SCOPED_TRACE("page " + page.name);
  std::array<std::array<std::uint8_t, 80>, 24> expected;
  for (auto& row : expected) row.fill(page.cleared);
  std::array<bool, 25> covered{};
  std::array<bool, 25> skipped{};
  for (const int row : page.checked_elsewhere) skipped[row] = true;
  std::array<bool, 25> differs{};

  for (const ExactRow& exact : page.exact) {
    covered[exact.row] = true;
    const std::string shown = run.Row(exact.row);
    const std::string want = Padded(exact.text);
    if (shown != want) differs[exact.row] = true;
    EXPECT_EQ(shown, want) << "row " << exact.row;
    for (int column = 1; column <= Cells(exact.text) && column <= 80; ++column) {
      expected[exact.row - 1][column - 1] = exact.attribute;
    }
  }
  for (const ProseBlock& block : page.prose) {
    if (!ExpectProseBlock(run, block, page.prose_rules)) differs[block.first_row] = true;
    for (int row = block.first_row; row < block.first_row + block.rows; ++row) {
      covered[row] = true;
      const int cells = Cells(run.RowText(row));
      for (int column = 1; column <= cells && column <= 80; ++column) {
        expected[row - 1][column - 1] = block.attribute;
      }
    }
  }
  for (const Paint& paint : page.paint) {
    for (int column = paint.column; column < paint.column + paint.length; ++column) {
      expected[paint.row - 1][column - 1] = paint.attribute;
    }
  }
  for (int row = 1; row <= 24; ++row) {
    if (covered[row] || skipped[row]) continue;
    const std::string shown = run.RowText(row);
    if (!shown.empty()) differs[row] = true;
    EXPECT_EQ(shown, "") << "row " << row << " should be empty";
  }
  // The first differing cell is reported.
  for (int row = 1; row <= 24; ++row) {
    if (skipped[row]) continue;
    bool found = false;
    for (int column = 1; column <= 80; ++column) {
      const int want = expected[row - 1][column - 1];
      const int shown = run.Attribute(row, column);
      if (shown != want) {
        ADD_FAILURE() << "row " << row << ", column " << column << ": attribute " << shown << ", expected "
                      << want;
        differs[row] = true;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  bool cursor_differs = false;
  if (page.cursor != kCursorNotChecked) {
    cursor_differs = run.Cursor() != page.cursor;
    EXPECT_EQ(run.Cursor(), page.cursor) << "cursor (row, column)";
  }
  if (!page.chain.empty()) {
    EXPECT_EQ(run.Chain(), page.chain);
  }

  std::string differing_rows;
  for (int row = 1; row <= 24; ++row) {
    if (differs[row]) differing_rows += " " + std::to_string(row);
  }
  if (!differing_rows.empty() || cursor_differs) {
    ADD_FAILURE() << "differing rows:" << (differing_rows.empty() ? " none" : differing_rows)
                  << (cursor_differs ? ", and the cursor" : "") << "; the screen shown:\n"
                  << run.ScreenWithAttributes();
  }
}

// `page`, with `chain` the programs running while it waits.
inline void ExpectPage(CourseRun& run, Page page, std::vector<std::string> chain) {
  page.chain = std::move(chain);
  ExpectPage(run, page);
}

// --- at the keyboard ---------------------------------------------------------------

// Types `line` and Enter, and waits for the next input.
inline void Answer(CourseRun& run, std::string_view line = "") {
  run.TypeLine(line);
  ASSERT_TRUE(run.WaitForInput()) << run.Screen();
}

// Starts `program` and waits for its first input.
inline std::unique_ptr<CourseRun> Started(std::string_view program, RunOptions options = {}) {
  auto run = std::make_unique<CourseRun>(program, std::move(options));
  EXPECT_TRUE(run->WaitForInput()) << run->Screen();
  return run;
}

// Puts the stand-in that shows "STAND-IN <name>" and waits for a line into
// `folder` under the name of a program.
inline void AddStandIn(ProgramFolder& folder, std::string_view name) {
  folder.AddFrom(TAVOLIN_TEST_HELPER_FOLDER, "lesson_stand_in", name);
}

// --- the lessons' closing boxes ----------------------------------------------------

enum class BoxVariant { A, B, C };

// A closing box as the user must see it: its four rows from `first_row`,
// the second or third naming lesson `next_lesson`, and where the cursor
// waits for the answer (after the prompt " " of A and C; right after the
// text in B, which has none).
struct ClosingBoxRows {
  int first_row;
  std::array<std::string, 4> rows;
  std::pair<int, int> waiting_cursor;
};

inline ClosingBoxRows ClosingBox(BoxVariant variant, int next_lesson) {
  const std::string n = std::to_string(next_lesson);
  switch (variant) {
    case BoxVariant::A:
      return {7,
              {"      ╔" + Times("═", 65) + "╗",
               "      ║       Bitte Drücken Sie - ENTER -, um Lektion " + n + " zu starten      ║",
               "      ║          oder - Q - , um zum Hauptmenü zurückzugelangen.        ║",
               "      ╚" + Times("═", 65) + "╝"},
              {9, 66}};
    case BoxVariant::B:
      return {8,
              {"        ╔" + Times("═", 58) + "╗",
               "        ║   Bitte drücken Sie -Q- um zum Hauptmenü zurückzukommen  ║",
               "        ║   oder -ENTER- , um Lektion " + n + " zu starten :               ║",
               "        ╚" + Times("═", 58) + "╝"},
              {10, 54}};
    case BoxVariant::C:
      break;
  }
  return {10,
          {"         ╔" + Times("═", 58) + "╗",
           "         ║   Drücken Sie -ENTER-, um Lektion " + n + " zu starten oder -Q-  ║",
           "         ║   um zum Hauptmenü zurückzukommen :                      ║",
           "         ╚" + Times("═", 58) + "╝"},
          {12, 48}};
}

// The screen of a closing box waiting for its answer: the box in black on a
// page cleared in `cleared` (the colour of the pause before it), nothing else.
inline Page ClosingBoxPage(BoxVariant variant, int next_lesson, std::uint8_t cleared = kExplanation) {
  const ClosingBoxRows box = ClosingBox(variant, next_lesson);
  Page page{.name = "closing box", .cleared = cleared, .exact = {}, .cursor = box.waiting_cursor};
  for (int i = 0; i < 4; ++i) page.exact.push_back({box.first_row + i, box.rows[static_cast<std::size_t>(i)]});
  return page;
}

// What a lesson's closing box owes to the lesson itself: Enter starts the
// lesson it offers, `next_program` (a stand-in), while `lesson` waits for
// it. How the box takes its answers and how a chain unwinds belong to the
// skeleton and are proven once, in lesson_skeleton_test.cc.
inline void ExpectEnterStarts(CourseRun& run, std::string_view lesson, std::string_view next_program) {
  Answer(run, "");
  EXPECT_EQ(run.RowText(1), "STAND-IN " + std::string(next_program)) << run.Screen();
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{std::string(lesson), std::string(next_program)}));
}

// Runs whose programs come from `folder`.
inline RunOptions InFolder(const ProgramFolder& folder) {
  RunOptions options;
  options.program_folder = folder.path();
  return options;
}

// Runs whose programs are the test helpers (the probes and stand-ins).
inline RunOptions InHelperFolder() {
  RunOptions options;
  options.program_folder = TAVOLIN_TEST_HELPER_FOLDER;
  return options;
}

// A run of `tavolin basic`, the interpreter without a program file.
inline RunOptions TavolinBasic() {
  RunOptions options;
  options.arguments = {"basic"};
  return options;
}

// `options` with an interpreter that waits for a line after each command it
// runs, so that what a command leaves on the screen can be seen.
inline RunOptions WithPausingInterpreter(RunOptions options) {
  options.environment.push_back({"COMSPEC", std::string(TAVOLIN_TEST_HELPER_FOLDER) + "/pausing_interpreter"});
  return options;
}

// A test whose programs come from a folder of its own (`folder_`, filled in
// by the test's constructor).
class ProgramFolderTest : public ::testing::Test {
 protected:
  RunOptions Options() const { return InFolder(folder_); }

  ProgramFolder folder_;
};

// --- the main program's menus ------------------------------------------------------

inline const std::vector<std::string> kMainProgramOnly = {"tavolin"};

// The main menu waits for its answer (its own tests check it in full).
inline void ExpectMainMenu(CourseRun& run) {
  EXPECT_EQ(run.RowText(8), "                     ║        H A U P T M E N Ü        ║") << run.Screen();
  EXPECT_EQ(run.RowText(22), "  BITTE WÄHLEN SIE EINEN MENÜPUNKT :");
  EXPECT_EQ(run.Cursor(), std::make_pair(22, 38));
  EXPECT_EQ(run.Chain(), kMainProgramOnly);
}

// The lesson menu as the user must see it, waiting for an answer.
inline const Page& LessonMenuPage() {
  static const Page page = {
      .name = "L E K T I O N E N",
      .cleared = kBlack,
      .exact =
          {
              {1, kStarRow + " "},
              {2, " *                              L E K T I O N E N                            * "},
              {3, kStarRow + " "},
              {6, "                Lektion 1  -  Befehle für die Programmeingabe"},
              {7, "                Lektion 2  -  Grundlegende Befehle"},
              {8, "                Lektion 3  -  Variablen"},
              {9, "                Lektion 4  -  Funktionen"},
              {10, "                Lektion 5  -  weitere Befehle & Funktionen"},
              {11, "                Lektion 6  -  Grafik"},
              {12, "                Lektion 7  -  Befehle für die Dateiverwaltung"},
              {13, "                Lektion 8  -  Sound/Musik"},
              {15, "                B EFEHLSÜBERSICHT"},
              {17, "                Z urück zum Hauptmenü"},
              {20, "     BITTE WÄHLEN SIE EINE LEKTION : "},
          },
      .cursor = {20, 38},
      .paint = {{15, 17, 1, kBlue}, {17, 17, 1, kBlue}},
      .chain = kMainProgramOnly,
      .prose_rules = kMenuProse,
  };
  return page;
}

}  // namespace tavolin::testing::screen
