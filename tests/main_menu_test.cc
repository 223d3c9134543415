// The main program at the keyboard: its menu, its answers, its quit question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/driver/course_run.h"

namespace tavolin {
namespace {

using testing::CourseRun;
using testing::ProgramFolder;
using testing::RunOptions;


std::string Times(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// The main menu, row by row, as the user must see it.
const std::vector<std::string>& MainMenuRows() {
  static const std::vector<std::string> rows = {
      "  ╔" + Times("═", 74) + "╗",
      "  ║               B A S I C  -  T A V O L I N E   für Einsteiger             ║",
      "  ╟" + Times("─", 74) + "╢",
      "  ║" + std::string(74, ' ') + "║",
      "  ╚" + Times("═", 74) + "╝",
      "",
      std::string(21, ' ') + "╔" + Times("═", 33) + "╗",
      "                     ║        H A U P T M E N Ü        ║",
      std::string(21, ' ') + "╚" + Times("═", 33) + "╝",
      "",
      "",
      "                            E  I N F Ü H R U N G",
      "",
      "                            I  N F O R M A T I O N E N",
      "",
      "                            L  E K T I O N E N",
      "",
      "                            Q  U I T",
      "",
      "",
      "",
      "  BITTE WÄHLEN SIE EINEN MENÜPUNKT :",
      "",
      "",
  };
  return rows;
}

void PutCommandLineOnRow25(machine::TextMemory& text) {
  const std::string_view prompt = "C:\\KURS>";
  for (std::size_t i = 0; i < prompt.size(); ++i) {
    text.Put(25, static_cast<int>(i) + 1, {static_cast<std::uint8_t>(prompt[i]), 0x07});
  }
  text.Put(25, 80, {'#', 0x4F});
}

class MainMenuTest : public ::testing::Test {
 protected:
  // Only the main program: the intro is missing, whatever else is built.
  MainMenuTest() { folder_.Add("tavolin"); }

  RunOptions Options() {
    RunOptions options;
    options.program_folder = folder_.path();
    options.prepare = PutCommandLineOnRow25;
    return options;
  }

  // Asserts that the run shows the complete main menu, waiting for an answer.
  static void ExpectMainMenu(CourseRun& run) {
    const auto& rows = MainMenuRows();
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(run.RowText(row), rows[row - 1]) << "row " << row << "\n" << run.ScreenWithAttributes();
      for (int column = 1; column <= 80; ++column) {
        const bool key_letter = column == 29 && (row == 12 || row == 14 || row == 16 || row == 18);
        ASSERT_EQ(run.Attribute(row, column), key_letter ? 113 : 112)
            << "row " << row << ", column " << column << "\n" << run.ScreenWithAttributes();
      }
    }
    EXPECT_EQ(run.Cursor(), std::make_pair(22, 38));
    EXPECT_TRUE(run.CursorVisible());
    ExpectRow25Kept(run);
  }

  static void ExpectRow25Kept(CourseRun& run) {
    EXPECT_EQ(run.RowText(25), "C:\\KURS>" + std::string(71, ' ') + "#");
    EXPECT_EQ(run.Attribute(25, 1), 0x07);
    EXPECT_EQ(run.Attribute(25, 80), 0x4F);
  }

  ProgramFolder folder_;
};

TEST_F(MainMenuTest, StartsTheIntroThenShowsTheMenu) {
  const std::string marker = folder_.path() + "/intro-ran";
  folder_.AddScript("vorspann", "touch '" + marker + "'");
  CourseRun run("tavolin", Options());
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_TRUE(std::filesystem::exists(marker));
  ExpectMainMenu(run);
}

TEST_F(MainMenuTest, AMissingIntroLeavesTheMenuAsUsual) {
  CourseRun run("tavolin", Options());
  ASSERT_TRUE(run.WaitForInput());
  ExpectMainMenu(run);
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"tavolin"});
}

TEST_F(MainMenuTest, UnrecognisedAnswersRedrawTheMenu) {
  CourseRun run("tavolin", Options());
  ASSERT_TRUE(run.WaitForInput());
  for (const char* answer : {"", "x", "ei", " e", "EE", "q q", "Quit", "jq"}) {
    run.TypeLine(answer);
    ASSERT_TRUE(run.WaitForInput());
    SCOPED_TRACE(std::string("answer \"") + answer + "\"");
    ExpectMainMenu(run);
  }
}

// Whatever page or menu the user comes back from, the main menu is drawn in
// full again: its rows, black on white, the four blue key letters, the cursor
// on the prompt, and row 25 as the command line left it (the last pause of
// the introduction scrolls the window on its way back).
TEST_F(MainMenuTest, EveryReturnDrawsTheWholeMenuAfresh) {
  struct Visit {
    std::string_view name;
    std::vector<std::string_view> lines;  // typed at the main menu and the screens after it
  };
  const Visit visits[] = {
      {"introduction, lower case", {"e", "", ""}},
      {"introduction, upper case", {"E", "12", "ja"}},
      {"literature, lower case", {"i", ""}},
      {"literature, upper case", {"I", "3"}},
      {"lesson menu, z", {"l", "z"}},
      {"lesson menu, Z after a redraw", {"L", "9", "Z"}},
  };
  CourseRun run("tavolin", Options());
  ASSERT_TRUE(run.WaitForInput());
  for (const Visit& visit : visits) {
    SCOPED_TRACE(std::string("back from the ") + std::string(visit.name));
    for (std::size_t i = 0; i < visit.lines.size(); ++i) {
      run.TypeLine(visit.lines[i]);
      ASSERT_TRUE(run.WaitForInput());
      if (i + 1 < visit.lines.size()) {
        // Not back yet: a page or the lesson menu waits.
        ASSERT_NE(run.RowText(8), MainMenuRows()[7]) << "after \"" << visit.lines[i] << "\"\n" << run.Screen();
      }
    }
    ExpectMainMenu(run);
  }
}

TEST_F(MainMenuTest, TrailingBlanksOfAnAnswerDoNotCount) {
  CourseRun run("tavolin", Options());
  ASSERT_TRUE(run.WaitForInput());
  run.TypeLine("q   ");
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(6), "                    WIRKLICH SCHON BEENDEN ( j / n ) ?");
}

TEST_F(MainMenuTest, QuitAsksAndOnlyALowerCaseJEnds) {
  for (const char* quit : {"q", "Q"}) {
    CourseRun run("tavolin", Options());
    ASSERT_TRUE(run.WaitForInput());
    for (const char* answer : {"J", "n", "N", "ja", "", " j"}) {
      run.TypeLine(quit);
      ASSERT_TRUE(run.WaitForInput());
      for (int row = 1; row <= 5; ++row) EXPECT_EQ(run.RowText(row), "");
      EXPECT_EQ(run.Row(6), "                    WIRKLICH SCHON BEENDEN ( j / n ) ? " + std::string(25, ' '));
      EXPECT_EQ(run.Cursor(), std::make_pair(6, 56));
      EXPECT_EQ(run.Attribute(6, 21), 112);
      run.TypeLine(answer);
      ASSERT_TRUE(run.WaitForInput());
      SCOPED_TRACE(std::string("answer \"") + answer + "\"");
      ASSERT_FALSE(run.Ended());
      ExpectMainMenu(run);
    }
    run.TypeLine(quit);
    run.TypeLine("j");
    ASSERT_TRUE(run.WaitForEnd());
    // The last screen stays as it was.
    EXPECT_EQ(run.RowText(6), "                    WIRKLICH SCHON BEENDEN ( j / n ) ? j");
    ExpectRow25Kept(run);
  }
}

TEST_F(MainMenuTest, TheBreakKeyEndsTheMainProgram) {
  CourseRun run("tavolin", Options());
  ASSERT_TRUE(run.WaitForInput());
  run.Press(testing::Key::Break);
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(run.exit_status(), 0);
}

}  // namespace
}  // namespace tavolin
