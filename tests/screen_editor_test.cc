// GW-BASIC's screen editor at the keyboard: key scripts typed into a probe
// that reads lines with it as the interpreter's direct mode does (and
// answers each with "[line]" on a row of its own), and the screens and lines
// they give; the function-key line on row 25 at 80 and 40 columns.
//
// A key script is text typed as it stands, with keys in braces: {Enter},
// {Left*3} (three times), {CtrlLeft}, {Ctrl+E} (a Ctrl+letter key), {Alt+P}.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "machine/pc_keyboard.h"
#include "tests/screen_check.h"
#include "tests/sound_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;

constexpr std::uint8_t kGrey = 7;      // GW-BASIC's start: light grey on black
constexpr std::uint8_t kReverse = 0x70;  // the key texts: black on light grey

// The keys with Ctrl that the driver has no name for.
struct CtrlKey {
  std::string_view name;
  machine::ExtendedKey key;
};
constexpr CtrlKey kCtrlKeys[] = {
    {"CtrlLeft", machine::ExtendedKey::Left},
    {"CtrlRight", machine::ExtendedKey::Right},
    {"CtrlHome", machine::ExtendedKey::Home},
    {"CtrlEnd", machine::ExtendedKey::End},
};

std::uint16_t WordByName(std::string_view name) {
  for (const CtrlKey& ctrl : kCtrlKeys) {
    if (ctrl.name == name) return machine::KeyWord(machine::ScansOf(ctrl.key).ctrl, 0);
  }
  if (name.size() == 5 && name.starts_with("Alt+")) {
    return machine::KeyWord(machine::kAsciiScanCodes[static_cast<unsigned char>(name[4] - 'A' + 'a')], 0);
  }
  if (name.size() == 6 && name.starts_with("Ctrl+")) {
    const char letter = name[5];
    const int code = letter == '[' ? machine::control::kEsc : letter - 'A' + 1;
    return machine::kControlWords[static_cast<std::size_t>(code)];
  }
  Key key;
  if (!KeyByName(name, key)) ADD_FAILURE() << "no key named " << name;
  return testing::KeyWord(key);
}

void TypeScript(CourseRun& run, std::string_view script) {
  while (!script.empty()) {
    const std::size_t brace = script.find('{');
    run.Type(script.substr(0, brace));
    if (brace == std::string_view::npos) return;
    const std::size_t close = script.find('}', brace);
    std::string_view name = script.substr(brace + 1, close - brace - 1);
    int times = 1;
    if (const std::size_t star = name.find('*'); star != std::string_view::npos) {
      times = std::stoi(std::string(name.substr(star + 1)));
      name = name.substr(0, star);
    }
    if (name == "Break") {
      // A Break request overtakes the keys waiting in the buffer: they go first.
      EXPECT_TRUE(run.WaitForInput()) << run.Screen();
      run.Press(Key::Break, times);
    } else {
      for (int i = 0; i < times; ++i) run.PressWord(WordByName(name));
    }
    script.remove_prefix(close + 1);
  }
}

std::unique_ptr<CourseRun> StartEditor() { return Started("editor_probe", InHelperFolder()); }

// The text window after a script: `rows` from row 1 on in light grey, the
// rest of rows 1 to 24 empty, the cursor where given.
void ExpectWindow(CourseRun& run, const std::string& name, const std::vector<std::string>& rows,
                  std::pair<int, int> cursor) {
  Page page{.name = name, .cleared = kGrey, .exact = {}, .cursor = cursor};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].empty()) page.exact.push_back({static_cast<int>(i) + 1, rows[i], kGrey});
  }
  ExpectPage(run, page);
}

struct EditCase {
  std::string name;
  std::string script;
  std::vector<std::string> rows;  // rows 1 on; "" an empty row
  std::pair<int, int> cursor;
};

void PrintTo(const EditCase& edit, std::ostream* out) { *out << edit.name; }

class ScreenEditorScript : public ::testing::TestWithParam<EditCase> {};

TEST_P(ScreenEditorScript, GivesTheScreen) {
  const EditCase& edit = GetParam();
  auto run = StartEditor();
  TypeScript(*run, edit.script);
  ASSERT_TRUE(run->WaitForInput()) << run->Screen();
  ExpectWindow(*run, edit.name, edit.rows, edit.cursor);
}

const std::string kA80(80, 'A');
const std::string kB80(80, 'B');

INSTANTIATE_TEST_SUITE_P(
    Keys, ScreenEditorScript,
    ::testing::Values(
        EditCase{"EnterTakesTheRow", "10 PRINT{Enter}", {"10 PRINT", "[10 PRINT]"}, {3, 1}},
        EditCase{"OverwriteAndInsert",
                 "ABCDEF{Left*4}x{Insert}yz{Enter}",
                 {"ABxyzDEF", "[ABxyzDEF]"},
                 {3, 1}},
        EditCase{"BackspaceAndDeletePullTheRestLeft",
                 "ABCDEF{Left*2}{Backspace}{Delete}{Enter}",
                 {"ABCF", "[ABCF]"},
                 {3, 1}},
        // Enter takes the whole row whatever the cursor's column.
        EditCase{"EnterInTheMiddleOfTheRow", "HELLO WORLD{Left*6}{Enter}", {"HELLO WORLD", "[HELLO WORLD]"}, {3, 1}},
        // A cursor key ends insert mode: the X overwrites.
        EditCase{"CursorKeyEndsInsertMode", "ABC{Left*2}{Insert}{Left}{Right}X{Enter}", {"AXC", "[AXC]"}, {3, 1}},
        // A listed line two rows up edited in place: its row is taken, the
        // answer overwrites the row below it.
        EditCase{"EditALineTwoRowsUp",
                 "10 PRINT 1{Enter}{Up*4}{End}0{Enter}",
                 {"10 PRINT 10", "[10 PRINT 10]"},
                 {3, 1}},
        EditCase{"EscErasesTheLine", "ABC{Esc}XY{Enter}", {"XY", "[XY]"}, {3, 1}},
        EditCase{"CtrlEndErasesToTheEnd", "ABCDEF{Left*3}{CtrlEnd}{Enter}", {"ABC", "[ABC]"}, {3, 1}},
        EditCase{"CtrlHomeClearsTheWindow", "ABC{Enter}DEF{CtrlHome}X{Enter}", {"X", "[X]"}, {3, 1}},
        EditCase{"HomeGoesToTheTopLeft",
                 "ABC{Enter}DEF{Home}Z{Enter}",
                 {"ZBC", "[ZBC]", "DEF"},
                 {3, 1}},
        EditCase{"WordMoves",
                 "PRINT A, BETA+1{Home}{CtrlRight*2}X{CtrlLeft}{CtrlLeft}Y{Enter}",
                 {"PRINT Y, XETA+1", "[PRINT Y, XETA+1]"},
                 {3, 1}},
        EditCase{"CtrlLetterTwins",
                 "ABCD{Ctrl+B}{Ctrl+R}X{Ctrl+N}{Ctrl+H}{Ctrl+M}",
                 {"XABC", "[XABC]"},
                 {3, 1}},
        EditCase{"TabMovesOverOrInsertsBlanks",
                 "ABCDEFGHIJ{Home}{Tab}x{Home}{Insert}{Tab}{Enter}",
                 {"        ABCDEFGHxJ", "[        ABCDEFGHxJ]"},
                 {3, 1}},
        // Typed past column 80 the line wraps; Enter on the continuation row
        // takes both rows, and the cursor goes below the whole line.
        EditCase{"WrapAndEnterOnTheContinuationRow",
                 kA80 + "BC{Enter}",
                 {kA80, "BC", "[" + std::string(79, 'A'), "ABC]"},
                 {5, 1}},
        EditCase{"EnterOnTheFirstRowOfAWrappedLine",
                 kA80 + "BC{Up}{Enter}",
                 {kA80, "BC", "[" + std::string(79, 'A'), "ABC]"},
                 {5, 1}},
        // Esc erases the whole logical line; its rows become rows of their own.
        // The answer printed past the last column is one logical line too.
        EditCase{"EnterOnAPrintedWrappedLine",
                 std::string(79, 'A') + "{Enter}{Up}{Enter}",
                 {std::string(79, 'A'), "[" + std::string(79, 'A'), "]", "[[" + std::string(78, 'A'), "A]]"},
                 {6, 1}},
        EditCase{"EscOnAWrappedLine", kA80 + "BC{Esc}X{Enter}", {"X", "[X]"}, {3, 1}},
        // Deleting at the start of a wrapped line pulls the row below up.
        EditCase{"DeleteAcrossTheRowEnd",
                 kA80 + "BC{Up}{Home}{Delete}{Enter}",
                 {std::string(79, 'A') + "B", "C", "[" + std::string(79, 'A'), "BC]"},
                 {5, 1}},
        // Inserting into a full row pushes its last character into a new
        // row, which moves the rows below down.
        // (The answer "[" + 78 A's + "]" fills its row without wrapping.)
        EditCase{"InsertIntoAFullRowOpensARow",
                 std::string(78, 'A') + "{Enter}X{Enter}{Up*3}{Insert}Z",
                 {std::string(78, 'A'), "Z[" + std::string(78, 'A'), "]", "X", "[X]"},
                 {2, 2}},
        // Typing into the last column goes on in a new row below.
        EditCase{"TypingPastTheLastColumnOpensARow",
                 "X{Enter}{Up*2}" + kA80,
                 {kA80, "", "[X]"},
                 {2, 1}},
        EditCase{"ControlCodesWithoutAMeaningAreGlyphs", "A{Ctrl+A}B{Enter}", {"A☺B", "[A☺B]"}, {3, 1}},
        // Esc on an empty line does nothing more, unless the caller lets it
        // give the line up.
        EditCase{"EscOnAnEmptyLine", "{Esc}{Esc}A{Enter}", {"A", "[A]"}, {3, 1}},
        EditCase{"EscOnAnEmptyLineLeaves", "LEAVE{Enter}AB{Esc}{Esc}", {"LEAVE", "<Escaped>"}, {3, 1}},
        EditCase{"BreakGivesTheLineUp", "ABC{Break}", {"ABC", "<Break>"}, {3, 1}},
        EditCase{"CtrlCGivesTheLineUp", "ABC{CtrlC}", {"ABC", "<Break>"}, {3, 1}},
        EditCase{"FunctionKeyTypesItsText", "{F1}10{Enter}", {"LIST 10", "[LIST 10]"}, {3, 1}},
        EditCase{"FunctionKeyWithEnter", "{F2}", {"RUN", "[RUN]"}, {3, 1}},
        EditCase{"AltLetterTypesAKeyword", "10 {Alt+P}1:{Alt+G}10{Alt+J}{Enter}", {"10 PRINT1:GOTO10", "[10 PRINT1:GOTO10]"}, {3, 1}},
        EditCase{"RedefinedFunctionKey", "KEY 3,\"FILES\"{Enter}{F3}{Enter}", {"KEY 3,\"FILES\"", "FILES", "[FILES]"}, {4, 1}},
        // INPUT takes only what follows the prompt.
        EditCase{"InputTakesWhatFollowsThePrompt", "INPUT{Enter}42{Enter}", {"INPUT", "? 42", "[42]"}, {4, 1}},
        // A prompt that fills its row: the input begins in the row below.
        EditCase{"InputAfterAPromptThatFillsItsRow",
                 "INPUT LONG{Enter}42{Enter}",
                 {"INPUT LONG", std::string(78, 'P') + "? ", "42", "[42]"},
                 {5, 1}},
        EditCase{"InputEscKeepsThePrompt", "INPUT{Enter}42{Esc}7{Enter}", {"INPUT", "? 7", "[7]"}, {4, 1}},
        EditCase{"InputOnAnotherRowTakesThatRow",
                 "ABC{Enter}INPUT{Enter}{Up*3}{Enter}",
                 {"ABC", "[ABC]", "INPUT", "? "},
                 {3, 1}},
        EditCase{"InputSemicolonStaysAfterTheText", "INPUT;{Enter}42{Enter}", {"INPUT;", "? 42", "[42]"}, {4, 1}},
        EditCase{"EditShowsTheLineWithTheCursorAtItsStart",
                 "10 PRINT{Enter}EDIT{Enter}X{Enter}",
                 {"10 PRINT", "[10 PRINT]", "EDIT", "X0 PRINT", "[X0 PRINT]"},
                 {6, 1}},
        EditCase{"AutoShowsTheNumber", "AUTO{Enter}PRINT{Enter}", {"AUTO", "10 PRINT", "[10 PRINT]"}, {4, 1}}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });


// Insert mode shows as the lower half of the cell; a cursor key or Enter
// ends it.
TEST(ScreenEditorCursor, ShapeShowsInsertMode) {
  auto run = StartEditor();
  EXPECT_TRUE(run->CursorVisible());
  EXPECT_EQ(run->CursorShape(), machine::CursorShape::Underline);
  TypeScript(*run, "AB{Insert}");
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_EQ(run->CursorShape(), machine::CursorShape::HalfBlock);
  TypeScript(*run, "{Left}");
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_EQ(run->CursorShape(), machine::CursorShape::Underline);
  TypeScript(*run, "{Insert}{Enter}");
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_EQ(run->CursorShape(), machine::CursorShape::Underline);
}

// --- the logical line's limits and the window's edges --------------------------

// 255 characters fill three rows and 15 cells of a fourth; nothing more goes
// in, by typing on or by inserting in the first row's last column.
TEST(ScreenEditorLimits, ALineHoldsAtMost255Characters) {
  auto run = StartEditor();
  const std::string line = "10 REM " + std::string(248, 'B');
  TypeScript(*run, line + "CD{Up*3}{Right*64}{Insert}X{Enter}");
  ASSERT_TRUE(run->WaitForInput()) << run->Screen();
  const std::string echo = "[" + line + "]";
  ExpectWindow(*run, "255 characters",
               {line.substr(0, 80), line.substr(80, 80), line.substr(160, 80), line.substr(240), echo.substr(0, 80),
                echo.substr(80, 80), echo.substr(160, 80), echo.substr(240)},
               {9, 1});
}

// EDIT shows a line longer than a row over two rows, the cursor at its
// start; what is typed there changes the whole line entered.
TEST(ScreenEditorLimits, EditAWrappedLine) {
  auto run = StartEditor();
  const std::string line = "10 REM " + std::string(78, 'B');
  const std::string edited = "2" + line.substr(1);
  TypeScript(*run, line + "{Enter}EDIT{Enter}");
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_EQ(run->Cursor(), std::make_pair(6, 1));
  TypeScript(*run, "2{Enter}");
  ASSERT_TRUE(run->WaitForInput());
  const std::string echo = "[" + line + "]";
  const std::string edited_echo = "[" + edited + "]";
  ExpectWindow(*run, "EDIT",
               {line.substr(0, 80), line.substr(80), echo.substr(0, 80), echo.substr(80), "EDIT", edited.substr(0, 80),
                edited.substr(80), edited_echo.substr(0, 80), edited_echo.substr(80)},
               {10, 1});
}

// Lines entered at the bottom row scroll the window; a line typed past the
// last column of the bottom row scrolls it too, and its rows stay one line.
TEST(ScreenEditorLimits, ScrollsAtTheBottom) {
  auto run = StartEditor();
  for (int i = 1; i <= 12; ++i) Answer(*run, "L" + std::to_string(i));
  EXPECT_EQ(run->RowText(1), "[L1]");
  EXPECT_EQ(run->RowText(23), "[L12]");
  EXPECT_EQ(run->Cursor(), std::make_pair(24, 1));
  TypeScript(*run, kA80 + "B");
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_EQ(run->RowText(23), kA80);
  EXPECT_EQ(run->RowText(24), "B");
  EXPECT_EQ(run->Cursor(), std::make_pair(24, 2));
  // Enter on the first of the two rows takes both.
  TypeScript(*run, "{Up}{Enter}");
  ASSERT_TRUE(run->WaitForInput());
  std::vector<std::string> rows;
  for (int i = 3; i <= 12; ++i) {
    if (i > 3) rows.push_back("L" + std::to_string(i));
    rows.push_back("[L" + std::to_string(i) + "]");
  }
  for (const std::string& row : {kA80, std::string("B"), "[" + std::string(79, 'A'), std::string("AB]")}) {
    rows.push_back(row);
  }
  ExpectWindow(*run, "scrolled", rows, {24, 1});
}

TEST(ScreenEditorLimits, FortyColumns) {
  auto run = StartEditor();
  Answer(*run, "WIDTH 40");
  EXPECT_EQ(run->Columns(), 40);
  TypeScript(*run, std::string(40, 'A') + "BC{Up}{End}D{Enter}");
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_EQ(run->RowText(1), std::string(40, 'A'));
  EXPECT_EQ(run->RowText(2), "BCD");
  EXPECT_EQ(run->RowText(3), "[" + std::string(39, 'A'));
  EXPECT_EQ(run->RowText(4), "ABCD]");
  EXPECT_EQ(run->Cursor(), std::make_pair(5, 1));
  // Right at the last column goes on in the next row.
  TypeScript(*run, "{Up*4}{Right*40}X");
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_EQ(run->RowText(2), "XCD");
}

// VIEW PRINT's rows are the window: they scroll, and the cursor keys and
// Home stay in them.
TEST(ScreenEditorLimits, ViewPrintWindow) {
  auto run = StartEditor();
  Answer(*run, "VIEW PRINT 5 TO 10");
  EXPECT_EQ(run->Cursor(), std::make_pair(5, 1));
  for (const char* line : {"L1", "L2", "L3", "L4"}) Answer(*run, line);
  TypeScript(*run, "{Home}{Up}X");
  ASSERT_TRUE(run->WaitForInput());
  ExpectWindow(*run, "view print", {"VIEW PRINT 5 TO 10", "", "", "", "XL2]", "L3", "[L3]", "L4", "[L4]"}, {5, 2});
}

// The bell: Ctrl+G, and a character that the full line refuses.
TEST(ScreenEditorBell, CtrlGAndAFullLineSoundTheBell) {
  const testing::TempWav wav_file;
  const std::string& wav = wav_file.path();
  RunOptions options = InHelperFolder();
  options.environment = {{"TAVOLIN_SOUND", wav}};
  auto run = Started("editor_probe", std::move(options));
  // The seconds of 800 Hz tone in the file so far.
  const auto bell_seconds = [&] {
    const testing::WavSound sound = testing::ReadWav(wav);
    double seconds = 0;
    for (const testing::SoundPiece& piece : testing::Pieces(sound)) {
      if (!piece.tone) continue;
      EXPECT_NEAR(piece.frequency_hz, 800, 8) << testing::Describe(testing::Pieces(sound));
      seconds += static_cast<double>(piece.length) / sound.sample_rate_hz;
    }
    return seconds;
  };
  TypeScript(*run, "{Ctrl+G}");
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_NEAR(bell_seconds(), 0.25, 0.02);
  EXPECT_EQ(run->RowText(1), "");
  TypeScript(*run, std::string(255, 'A') + "X");
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_NEAR(bell_seconds(), 0.5, 0.02);
  EXPECT_EQ(run->RowText(4), std::string(15, 'A'));
}

// --- the function-key line --------------------------------------------------------

// Row 25's text and its attributes: each slot's number and blank in the
// normal colours, the six cells of its text reversed.
void ExpectKeyLine(CourseRun& run, const std::string& text, int slots) {
  EXPECT_EQ(run.Row(25), Padded(text)) << run.Screen();
  for (int column = 1; column <= slots * 8; ++column) {
    const int in_slot = (column - 1) % 8;
    const std::uint8_t want = in_slot >= 1 && in_slot <= 6 ? kReverse : kGrey;
    EXPECT_EQ(run.Attribute(25, column), want) << "row 25, column " << column;
  }
}

const std::string kDefaultKeyLine =
    "1LIST   2RUN←   3LOAD\"  4SAVE\"  5CONT←  6,\"LPT1 7TRON←  8TROFF← 9KEY    0SCREEN ";

TEST(KeyLine, ShowsTheTenKeysAt80Columns) {
  auto run = StartEditor();
  ExpectKeyLine(*run, kDefaultKeyLine, 10);
}

TEST(KeyLine, ShowsFiveKeysAt40Columns) {
  auto run = StartEditor();
  Answer(*run, "WIDTH 40");
  ExpectKeyLine(*run, "1LIST   2RUN←   3LOAD\"  4SAVE\"  5CONT←  ", 5);
}

TEST(KeyLine, OffClearsRow25AndOnDrawsItAgain) {
  auto run = StartEditor();
  Answer(*run, "KEY OFF");
  EXPECT_EQ(run->RowText(25), "");
  EXPECT_EQ(run->Attribute(25, 2), kGrey);
  Answer(*run, "KEY ON");
  ExpectKeyLine(*run, kDefaultKeyLine, 10);
  // Ctrl+T switches it while a line is typed, the line going on.
  TypeScript(*run, "AB{Ctrl+T}");
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_EQ(run->RowText(25), "");
  TypeScript(*run, "{Ctrl+T}C{Enter}");
  ASSERT_TRUE(run->WaitForInput());
  ExpectKeyLine(*run, kDefaultKeyLine, 10);
  EXPECT_EQ(run->RowText(4), "[ABC]");
}

TEST(KeyLine, DefinedTextsShowListAndType) {
  auto run = StartEditor();
  // Cut to 15 characters; an empty text types nothing.
  Answer(*run, "KEY 1,\"FILES\"");
  Answer(*run, "KEY 10,\"PRINT 1234567890123\"");
  Answer(*run, "KEY 9,\"\"");
  Answer(*run, "KEY 11,\"X\"");
  Answer(*run, "KEY 0,\"X\"");
  ExpectKeyLine(*run, "1FILES  2RUN←   3LOAD\"  4SAVE\"  5CONT←  6,\"LPT1 7TRON←  8TROFF← 9       0PRINT  ", 10);
  Answer(*run, "CLS");
  Answer(*run, "KEY LIST");
  TypeScript(*run, "{F10}{F9}{F1}{Enter}");
  ASSERT_TRUE(run->WaitForInput());
  ExpectWindow(*run, "KEY LIST",
               {"KEY LIST", "F1 FILES", "F2 RUN←", "F3 LOAD\"", "F4 SAVE\"", "F5 CONT←", "F6 ,\"LPT1:\"←", "F7 TRON←",
                "F8 TROFF←", "F9 ", "F10 PRINT 123456789", "PRINT 123456789FILES", "[PRINT 123456789FILES]"},
               {14, 1});
}

TEST(KeyLine, IllegalKeyNumbers) {
  auto run = StartEditor();
  Answer(*run, "KEY 11,\"X\"");
  Answer(*run, "KEY 0,\"X\"");
  ExpectWindow(*run, "illegal keys",
               {"KEY 11,\"X\"", "Illegal function call", "KEY 0,\"X\"", "Illegal function call"}, {5, 1});
  ExpectKeyLine(*run, kDefaultKeyLine, 10);
}

// The page the interpreter was started on gets its row 25 back.
void PutLessonRow(machine::TextMemory& text) {
  const std::string_view lesson = "LEKTION 1";
  for (std::size_t i = 0; i < lesson.size(); ++i) {
    text.Put(25, static_cast<int>(i) + 1, {static_cast<std::uint8_t>(lesson[i]), 0x1F});
  }
}

TEST(KeyLine, TheStartingPagesRow25ComesBack) {
  RunOptions options = InHelperFolder();
  options.prepare = PutLessonRow;
  auto run = Started("editor_probe", std::move(options));
  ExpectKeyLine(*run, kDefaultKeyLine, 10);
  run->TypeLine("SYSTEM");
  ASSERT_TRUE(run->WaitForEnd());
  EXPECT_EQ(run->RowText(25), "LEKTION 1");
  EXPECT_EQ(run->Attribute(25, 1), 0x1F);
  EXPECT_EQ(run->Attribute(25, 20), kGrey);
}

}  // namespace
}  // namespace tavolin
