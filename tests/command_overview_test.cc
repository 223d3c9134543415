// The command reference `befehle`, read off the screen like a user would:
// start it, look at page 1, press Enter, look at page 2, press Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/driver/course_run.h"

namespace tavolin {
namespace {

using testing::CourseRun;
using testing::Key;

// Checks a two-page command list on the screen, cell by cell, against one expected table,
// kOverview. The table's order decides where an entry must stand: page one takes the first 34 in
// two columns of 17, page two the remaining 19 in one. Fields gives the columns for each of these
// three layouts, and ExpectEntryAt joins layout, row and entry. The fixture tests start the
// program on its own and begin at the pause of page one; the last test reaches it through the
// course's menu and expects to return there.
struct Entry {
  std::string name;
  std::string kind;
  int lesson;
};

// The overview as the course teaches it, in its order on the screen.
const std::vector<Entry> kOverview = {
    {"ASC", "Funktion", 4},   {"BEEP", "Befehl", 8},      {"CHDIR", "Befehl", 7},
    {"CHR$", "Funktion", 4},  {"CIRCLE", "Befehl", 6},    {"CLS", "Befehl", 2},
    {"COLOR", "Befehl", 2},   {"CONT", "Befehl", 1},      {"DELETE", "Befehl", 1},
    {"END", "Befehl", 2},     {"FILES", "Befehl", 7},     {"FRE", "Befehl", 1},
    {"GOSUB", "Befehl", 2},   {"GOTO", "Befehl", 2},      {"IF THEN", "Befehl", 5},
    {"INKEY$", "Funktion", 5}, {"INPUT", "Befehl", 2},    {"INPUT$", "Funktion", 5},
    {"KEY", "Befehl", 1},     {"KILL", "Befehl", 7},      {"LCOPY", "Befehl", 5},
    {"LEFT$", "Funktion", 4}, {"LEN", "Funktion", 4},     {"LINE", "Befehl", 6},
    {"LINE INPUT", "Befehl", 2}, {"LIST", "Befehl", 1},   {"LLIST", "Befehl", 5},
    {"LOAD", "Befehl", 2},    {"LPRINT", "Befehl", 5},    {"MID$", "Funktion", 4},
    {"MKDIR", "Befehl", 7},   {"NAME", "Befehl", 7},      {"NEW", "Befehl", 1},
    {"ON ERROR GOTO", "Befehl", 5}, {"PAINT", "Befehl", 6}, {"PALETTE", "Befehl", 6},
    {"PLAY", "Befehl", 8},    {"PRESET", "Befehl", 6},    {"PRINT", "Befehl", 2},
    {"PSET", "Befehl", 6},    {"REM", "Befehl", 2},       {"RENUM", "Befehl", 1},
    {"RIGHT$", "Funktion", 4}, {"RMDIR", "Befehl", 7},    {"RUN", "Befehl", 1},
    {"SAVE", "Befehl", 1},    {"SCREEN", "Befehl", 6},    {"SHELL", "Befehl", 7},
    {"SOUND", "Befehl", 8},   {"SWAP", "Befehl", 3},      {"SYSTEM", "Befehl", 1},
    {"VIEW PRINT", "Befehl", 5}, {"WIDTH", "Befehl", 5},
};

// Screen columns where a column's three fields start.
struct Fields {
  int name;
  int kind;
  int lesson;
};
// Columns count from 1. The left lesson text, nine characters from column 27, ends in column 35;
// four blanks, the separator in 40 and three blanks lead to the right name in 44.
constexpr Fields kLeft{2, 13, 27};
// The name field is 14 wide here against 11 on the left, because this half holds "ON ERROR GOTO"
// with its 13 characters.
constexpr Fields kRight{44, 58, 70};
constexpr Fields kPageTwo{2, 15, 29};

// `text` must not be longer than `width`: the subtraction is unsigned and would wrap to a huge
// count. Lengths are bytes, which equal screen columns for the ASCII names and kinds used here.
std::string Padded(const std::string& text, int width) {
  return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

// Checks the entry's three fields, each padded with blanks to the next.
void ExpectEntryAt(CourseRun& run, int row, const Fields& fields, const Entry& entry) {
  SCOPED_TRACE("row " + std::to_string(row) + ": " + entry.name);
  EXPECT_EQ(run.Text(row, fields.name, fields.kind - fields.name),
            Padded(entry.name, fields.kind - fields.name));
  EXPECT_EQ(run.Text(row, fields.kind, fields.lesson - fields.kind),
            Padded(entry.kind, fields.lesson - fields.kind));
  // Nine characters are "Lektion " and one digit, so this comparison fits lesson numbers 1 to 9.
  EXPECT_EQ(run.Text(row, fields.lesson, 9), "Lektion " + std::to_string(entry.lesson));
  EXPECT_EQ(run.Text(row, 1, 1), " ");
}

// Streamed into assertions, so it is built when one fails and not for each cell compared.
std::string ScreenReport(CourseRun& run) { return "screen:\n" + run.ScreenWithAttributes(); }

class CommandOverviewTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so each gets its own run and no key press
  // carries over.
  CourseRun run_{"befehle"};
  void SetUp() override { ASSERT_TRUE(run_.WaitForInput()); }
};

TEST_F(CommandOverviewTest, PageOneTitleBoxAndPause) {
  // A blank and 77 stars fill columns 1 to 78. The expected rows carry no trailing blanks, and an
  // empty row compares equal to "".
  const std::string stars = " " + std::string(77, '*');
  EXPECT_EQ(run_.RowText(1), stars);
  EXPECT_EQ(run_.RowText(2), " *                               BEFEHLSÜBERSICHT                            *");
  EXPECT_EQ(run_.RowText(3), stars);
  for (int row : {4, 22, 23, 25}) EXPECT_EQ(run_.RowText(row), "") << "row " << row;
  // 24 rows of output and nothing scrolled: the prompt waits on row 24.
  EXPECT_EQ(run_.RowText(24), std::string(34, ' ') + "weiter mit -ENTER-");
  // 34 blanks and the 18 characters of the prompt end in column 52, so the cursor waits in 53.
  EXPECT_EQ(run_.Cursor(), std::make_pair(24, 53));
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // ASSERT stops at the first wrong cell; EXPECT could print up to 1920 screen reports.
      ASSERT_EQ(run_.Attribute(row, column), 0x70) << "row " << row << " column " << column << "\n"
                                                    << ScreenReport(run_);
    }
  }
}

TEST_F(CommandOverviewTest, PageOneFirstRowIs78Characters) {
  const std::string first =
      " ASC        Funktion      Lektion 4    │   INPUT$        Funktion    Lektion 5";
  EXPECT_EQ(run_.RowText(5), first) << ScreenReport(run_);
  EXPECT_EQ(run_.Text(5, 79, 2), "  ");
  // Column 78 filled and 79 and 80 blank together fix the row's length at 78 screen columns; the
  // byte length of the string would be larger, since the separator takes several bytes in UTF-8.
  EXPECT_NE(run_.Text(5, 78, 1), " ");
}

TEST_F(CommandOverviewTest, PageOneRowsHoldEntries1To17BesideEntries18To34) {
  for (int i = 0; i < 17; ++i) {
    const int row = 5 + i;
    ExpectEntryAt(run_, row, kLeft, kOverview[static_cast<std::size_t>(i)]);
    // Row 5 pairs ASC (index 0) with INPUT$ (index 17), row 21 pairs INPUT (16) with ON ERROR GOTO
    // (33).
    ExpectEntryAt(run_, row, kRight, kOverview[static_cast<std::size_t>(i + 17)]);
    // Four blanks after the left column, the separator, three blanks.
    EXPECT_EQ(run_.Text(row, 36, 8), "    │   ") << "row " << row;
    EXPECT_EQ(run_.Text(row, 79, 2), "  ") << "row " << row;
  }
}

TEST_F(CommandOverviewTest, SeparatorStandsInColumn40OnTheEntryRowsOnly) {
  for (int row = 1; row <= 24; ++row) {
    const bool entry_row = row >= 5 && row <= 21;
    int separators = 0;
    // Counts over the whole row, so a second separator elsewhere fails even when column 40 is
    // right.
    for (int column = 1; column <= 80; ++column) separators += run_.Text(row, column, 1) == "│";
    EXPECT_EQ(separators, entry_row ? 1 : 0) << "row " << row;
    if (entry_row) {
      EXPECT_EQ(run_.Text(row, 40, 1), "│") << "row " << row;
    }
  }
}

TEST_F(CommandOverviewTest, TypedTextAtThePauseChangesNothing) {
  // The text goes in at the pause of page one; page two must then look as it does after Enter
  // alone, with no trace of the typed characters.
  run_.TypeLine("xyz 12");
  ASSERT_TRUE(run_.WaitForInput());
  EXPECT_FALSE(run_.Ended());
  EXPECT_EQ(run_.RowText(2), " PAINT        Befehl        Lektion 6") << ScreenReport(run_);
  EXPECT_EQ(run_.RowText(23), std::string(32, ' ') + "weiter mit -ENTER-");
}

TEST_F(CommandOverviewTest, PageTwoHoldsEntries35To53AndItsPause) {
  run_.Press(Key::Enter);
  ASSERT_TRUE(run_.WaitForInput());
  EXPECT_EQ(run_.RowText(1), "");
  EXPECT_EQ(run_.RowText(2), " PAINT        Befehl        Lektion 6") << ScreenReport(run_);
  for (int i = 34; i < 53; ++i) {
    // Index 34 (PAINT) stands in row 2 and index 52 (WIDTH) in row 20.
    const int row = 2 + (i - 34);
    ExpectEntryAt(run_, row, kPageTwo, kOverview[static_cast<std::size_t>(i)]);
    // The lesson text starts in column 29 and is nine characters long, so nothing may stand beyond
    // column 37.
    EXPECT_LE(run_.RowText(row).size(), 37U) << "row " << row;
  }
  for (int row : {21, 22, 24}) EXPECT_EQ(run_.RowText(row), "") << "row " << row;
  EXPECT_EQ(run_.RowText(23), std::string(32, ' ') + "weiter mit -ENTER-");
  EXPECT_EQ(run_.Cursor(), std::make_pair(23, 51));
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(run_.Attribute(row, 60), 0x70) << "row " << row;

  // Text before Enter is accepted at this pause too, and the program, started on its own, then
  // ends.
  run_.TypeLine("1");
  ASSERT_TRUE(run_.WaitForEnd());
  EXPECT_TRUE(run_.Ended());
}

TEST_F(CommandOverviewTest, Every53EntriesStandsOnceInAlphabeticalOrder) {
  std::vector<std::string> names;
  // Strips the padding at the end but keeps blanks inside a name, as in "LINE INPUT".
  const auto name_at = [&](int row, int column, int width) {
    std::string text = run_.Text(row, column, width);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    names.push_back(text);
  };
  // Both columns of page one must be read before Enter replaces the page, the left one first to
  // keep the alphabetical order.
  for (int row = 5; row <= 21; ++row) name_at(row, kLeft.name, kLeft.kind - kLeft.name);
  for (int row = 5; row <= 21; ++row) name_at(row, kRight.name, kRight.kind - kRight.name);
  run_.Press(Key::Enter);
  ASSERT_TRUE(run_.WaitForInput());
  for (int row = 2; row <= 20; ++row) name_at(row, kPageTwo.name, kPageTwo.kind - kPageTwo.name);

  ASSERT_EQ(names.size(), 53U);
  // Order is by character code: "INPUT" comes before "INPUT$" and "LINE" before "LINE INPUT". Once
  // the names are sorted, equal ones are neighbours, so adjacent_find finds any duplicate.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], kOverview[i].name);
}

}  // namespace
}  // namespace tavolin

namespace tavolin {
namespace {

TEST(CommandOverviewFromMenuTest, LessonMenuKeyBShowsItAndGetsControlBack) {
  testing::CourseRun run("tavolin");
  ASSERT_TRUE(run.PassIntro());
  run.TypeLine("L");
  ASSERT_TRUE(run.WaitForInput());
  run.TypeLine("b");
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Chain(), (std::vector<std::string>{"tavolin", "befehle"}));
  EXPECT_EQ(run.RowText(2), " *                               BEFEHLSÜBERSICHT                            *")
      << run.ScreenWithAttributes();
  run.Press(testing::Key::Enter);
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(2), " PAINT        Befehl        Lektion 6");
  run.Press(testing::Key::Enter);
  ASSERT_TRUE(run.WaitForInput());
  // Here the second pause leads back to the caller: the chain shrinks to the main program, which
  // waits for input again instead of ending.
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"tavolin"});
  EXPECT_FALSE(run.Ended());
}

}  // namespace
}  // namespace tavolin
