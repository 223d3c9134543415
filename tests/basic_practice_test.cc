// The BASIC practice at the keyboard: typed sessions and the screens they
// give, run through the headless driver in a probe program that shows the
// practice on a cleared blue-on-white screen (as lesson 1 does) and starts it
// afresh after each end. Also the program store's renumbering and the line
// parser's limits, which the screen cannot reach.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/screen_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;
namespace fs = std::filesystem;

constexpr std::string_view kEndOfPractice = "-- end of practice --";

std::unique_ptr<CourseRun> StartPractice(RunOptions options = InHelperFolder()) {
  return Started("practice_probe", std::move(options));
}

// The screen after a session: `rows` from row 1 on, every one blue on
// white, the rest of the window empty, the cursor at the start of the row
// below the last.
void ExpectRows(CourseRun& run, const std::string& name, const std::vector<std::string>& rows,
                std::pair<int, int> cursor = kCursorNotChecked) {
  Page page{.name = name, .cleared = kBlue, .exact = {}};
  for (std::size_t i = 0; i < rows.size(); ++i) page.exact.push_back({static_cast<int>(i) + 1, rows[i], kBlue});
  page.cursor = cursor == kCursorNotChecked ? std::make_pair(static_cast<int>(rows.size()) + 1, 1) : cursor;
  ExpectPage(run, page);
}

// The typed lines: the screen shows them, each on its row, with what the
// practice answers between them.
struct Session {
  std::string name;
  std::vector<std::string> typed;
  std::vector<std::string> screen;
};

class PracticeSession : public ::testing::TestWithParam<Session> {};

TEST_P(PracticeSession, GivesTheScreen) {
  const Session& session = GetParam();
  auto run = StartPractice();
  for (const std::string& line : session.typed) Answer(*run, line);
  ExpectRows(*run, session.name, session.screen);
}

const std::string kAs70(70, 'A');
const std::string kAs80(80, 'A');
const std::string kAs14(14, 'A');

INSTANTIATE_TEST_SUITE_P(
    Sessions, PracticeSession,
    ::testing::Values(
        Session{"StoredOutOfOrderListedInOrder",
                {"30 PRINT \"drei\"", "10 print \"eins\"", "20 ? \"zwei\"", "list", "run"},
                {"Ok", "30 PRINT \"drei\"", "10 print \"eins\"", "20 ? \"zwei\"", "list", "10 PRINT \"eins\"",
                 "20 PRINT \"zwei\"", "30 PRINT \"drei\"", "Ok", "run", "eins", "zwei", "drei", "Ok"}},
        Session{"ReplacedAndDeletedLines",
                {"10 PRINT \"alt\"", "20 PRINT \"weg\"", "10 PRINT \"neu\"", "20", "list", "20"},
                {"Ok", "10 PRINT \"alt\"", "20 PRINT \"weg\"", "10 PRINT \"neu\"", "20", "list", "10 PRINT \"neu\"",
                 "Ok", "20", "Undefined line number", "Ok"}},
        Session{"PrintForms",
                {"print 1+2*3, (2+3)*4, 10/4", "print -2^2; 2^-1; \"A\";\"B\"", "print 1;2;3", "? \"Hallo\";"},
                {"Ok", "print 1+2*3, (2+3)*4, 10/4", " 7 " + Blanks(11) + " 20 " + Blanks(10) + " 2.5", "Ok",
                 "print -2^2; 2^-1; \"A\";\"B\"", "-4  .5 AB", "Ok", "print 1;2;3", " 1  2  3", "Ok",
                 "? \"Hallo\";", "Hallo", "Ok"}},
        Session{"InputRedoAndIf",
                {"10 INPUT \"Zahl\";A", "20 PRINT \"Doppelt:\";A*2", "30 IF A=0 THEN END ELSE 10", "RUN", "x1",
                 "21", "0"},
                {"Ok", "10 INPUT \"Zahl\";A", "20 PRINT \"Doppelt:\";A*2", "30 IF A=0 THEN END ELSE 10", "RUN",
                 "Zahl? x1", "?Redo from start", "Zahl? 21", "Doppelt: 42", "Zahl? 0", "Doppelt: 0", "Ok"}},
        Session{"SyntaxErrors",
                {"PRIMT \"A\"", "10 PRINT \"A\": PRIMT", "RUN", "65530 PRINT", "PRINT (1"},
                {"Ok", "PRIMT \"A\"", "Syntax error", "Ok", "10 PRINT \"A\": PRIMT", "RUN", "A",
                 // The faulty line is shown for editing: typed over, its rest
                 // is still part of the row.
                 "Syntax error in 10", "Ok", "65530 PRINT\": PRIMT", "Syntax error", "Ok", "PRINT (1",
                 "Syntax error", "Ok"}},
        Session{"OtherErrors",
                {"GOTO 99", "10 GOTO 99", "RUN", "CONT", "PRINT \"A\"*2", "RETURN", "PRINT 1/0"},
                {"Ok", "GOTO 99", "Undefined line number", "Ok", "10 GOTO 99", "RUN", "Undefined line number in 10",
                 "Ok", "CONT", "Can't continue", "Ok", "PRINT \"A\"*2", "Type mismatch", "Ok", "RETURN",
                 "RETURN without GOSUB", "Ok", "PRINT 1/0", "Division by zero", " 1.701412E+38", "Ok"}},
        Session{"GotoAndGosub",
                {"10 GOSUB 100", "20 PRINT \"zurück\"", "30 END", "100 PRINT \"unten\"", "110 RETURN", "RUN"},
                {"Ok", "10 GOSUB 100", "20 PRINT \"zurück\"", "30 END", "100 PRINT \"unten\"", "110 RETURN", "RUN",
                 "unten", "zurück", "Ok"}},
        Session{"NewAndFre",
                {"PRINT FRE(0)", "10 PRINT", "PRINT FRE(0)", "NEW", "LIST", "PRINT FRE(0)"},
                {"Ok", "PRINT FRE(0)", " 60300", "Ok", "10 PRINT", "PRINT FRE(0)", " 60294", "Ok", "NEW", "Ok",
                 "LIST", "Ok", "PRINT FRE(0)", " 60300", "Ok"}},
        Session{"ClsClearsTheScreen", {"PRINT 1", "cls"}, {"Ok"}},
        Session{"SystemEndsThePracticeAndForgetsTheProgram",
                {"10 PRINT \"A\"", "system", "LIST"},
                {"Ok", "10 PRINT \"A\"", "system", std::string(kEndOfPractice), "Ok", "LIST", "Ok"}},
        Session{"KeyListsTheKeys",
                {"KEY 1,\"FILES\"", "KEY LIST", "KEY OFF"},
                {"Ok", "KEY 1,\"FILES\"", "Ok", "KEY LIST", "F1 FILES", "F2 RUN←", "F3 LOAD\"", "F4 SAVE\"",
                 "F5 CONT←", "F6 ,\"LPT1:\"←", "F7 TRON←", "F8 TROFF←", "F9 KEY", "F10 SCREEN 0,0,0←", "Ok",
                 "KEY OFF", "Ok"}},
        Session{"KeyOfAnotherKeyOrWithoutAForm",
                {"KEY 11,\"X\"", "KEY", "KEY 2,3", "key on"},
                {"Ok", "KEY 11,\"X\"", "Illegal function call", "Ok", "KEY", "Syntax error", "Ok", "KEY 2,3",
                 "Type mismatch", "Ok", "key on", "Ok"}},
        // The screen editor takes a logical line of 255 characters over
        // four rows, LIST gives it back whole.
        Session{"LineOf255Characters",
                {"10 PRINT \"" + std::string(244, 'A') + "\"", "LIST", "RUN"},
                {"Ok", "10 PRINT \"" + kAs70, kAs80, kAs80, kAs14 + "\"", "LIST", "10 PRINT \"" + kAs70, kAs80, kAs80,
                 kAs14 + "\"", "Ok", "RUN", kAs80, kAs80, kAs80, std::string(4, 'A'), "Ok"}}),
    [](const ::testing::TestParamInfo<Session>& info) { return info.param.name; });

// --- LIST and DELETE with their ranges ------------------------------------------------

const std::vector<std::string> kFiveLines = {"10 REM eins", "20 REM zwei", "30 REM drei", "40 REM vier",
                                             "50 REM fünf"};

std::vector<std::string> Listed(const std::vector<int>& numbers) {
  std::vector<std::string> rows;
  for (const int number : numbers) rows.push_back(kFiveLines[static_cast<std::size_t>(number / 10 - 1)]);
  return rows;
}

struct RangeCase {
  std::string command;
  std::vector<int> listed;  // LIST: the lines shown; DELETE: the lines left
  std::string message = {};  // DELETE: an error instead
};

// A case's test name: its command with each character that cannot stand in
// a name as "_" ("LIST 20-40" is LIST_20_40).
std::string CommandName(const ::testing::TestParamInfo<RangeCase>& info) {
  std::string name = info.param.command;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

std::unique_ptr<CourseRun> WithFiveLines(std::vector<std::string>& rows) {
  auto run = StartPractice();
  rows = {"Ok"};
  for (const std::string& line : kFiveLines) {
    Answer(*run, line);
    rows.push_back(line);
  }
  return run;
}

class ListRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ListRange, ShowsTheLinesOfTheRange) {
  const RangeCase& range = GetParam();
  std::vector<std::string> rows;
  auto run = WithFiveLines(rows);
  Answer(*run, range.command);
  rows.push_back(range.command);
  for (const std::string& line : Listed(range.listed)) rows.push_back(line);
  rows.push_back("Ok");
  ExpectRows(*run, range.command, rows);
}

INSTANTIATE_TEST_SUITE_P(Forms, ListRange,
                         ::testing::Values(RangeCase{"LIST", {10, 20, 30, 40, 50}}, RangeCase{"LIST 30", {30}},
                                           RangeCase{"LIST 20-40", {20, 30, 40}}, RangeCase{"LIST -20", {10, 20}},
                                           RangeCase{"LIST 40-", {40, 50}}, RangeCase{"list 25", {}},
                                           RangeCase{"LIST 21-29", {}}, RangeCase{"LIST 40-20", {}}),
                         CommandName);

class DeleteRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DeleteRange, LeavesTheOtherLines) {
  const RangeCase& range = GetParam();
  std::vector<std::string> rows;
  auto run = WithFiveLines(rows);
  Answer(*run, range.command);
  rows.push_back(range.command);
  if (!range.message.empty()) rows.push_back(range.message);
  rows.push_back("Ok");
  Answer(*run, "LIST");
  rows.push_back("LIST");
  for (const std::string& line : Listed(range.listed)) rows.push_back(line);
  rows.push_back("Ok");
  ExpectRows(*run, range.command, rows);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DeleteRange,
    ::testing::Values(RangeCase{"DELETE 30", {10, 20, 40, 50}}, RangeCase{"delete 20-40", {10, 50}},
                      RangeCase{"DELETE -30", {40, 50}}, RangeCase{"DELETE 30-", {10, 20}},
                      RangeCase{"DELETE 35", {10, 20, 30, 40, 50}, "Illegal function call"},
                      RangeCase{"DELETE 35-40", {10, 20, 30, 40, 50}, "Illegal function call"},
                      RangeCase{"DELETE 60-90", {10, 20, 30, 40, 50}, "Illegal function call"},
                      RangeCase{"DELETE", {10, 20, 30, 40, 50}, "Syntax error"}),
    CommandName);

// --- RENUM -------------------------------------------------------------------------

TEST(PracticeRenum, GivesNewNumbersAndTheJumpsFollow) {
  auto run = StartPractice();
  for (const char* line : {"5 INPUT \"Zahl\";A", "7 GOSUB 50", "8 GOTO 5", "50 PRINT A*2", "51 RETURN", "RENUM",
                           "LIST"}) {
    Answer(*run, line);
  }
  ExpectRows(*run, "RENUM",
             {"Ok", "5 INPUT \"Zahl\";A", "7 GOSUB 50", "8 GOTO 5", "50 PRINT A*2", "51 RETURN", "RENUM", "Ok", "LIST",
              "10 INPUT \"Zahl\";A", "20 GOSUB 40", "30 GOTO 10", "40 PRINT A*2", "50 RETURN", "Ok"});
  Answer(*run, "CLS");
  Answer(*run, "RENUM 100,,20");
  Answer(*run, "LIST");
  Answer(*run, "RUN");
  Answer(*run, "4");
  ExpectRows(*run, "RENUM 100,,20",
             {"Ok", "RENUM 100,,20", "Ok", "LIST", "100 INPUT \"Zahl\";A", "120 GOSUB 160", "140 GOTO 100",
              "160 PRINT A*2", "180 RETURN", "Ok", "RUN", "Zahl? 4", " 8", "Zahl?"},
             {14, 7});
}

TEST(PracticeRenum, NamesATargetThatIsNoLineAndRefusesToReorder) {
  auto run = StartPractice();
  for (const char* line : {"10 GOTO 99", "20 END", "RENUM 100", "LIST", "RENUM 50,110", "RENUM 10,10,0", "LIST 110"}) {
    Answer(*run, line);
  }
  ExpectRows(*run, "RENUM",
             {"Ok", "10 GOTO 99", "20 END", "RENUM 100", "Undefined line 99 in 100", "Ok", "LIST", "100 GOTO 99",
              "110 END", "Ok", "RENUM 50,110", "Illegal function call", "Ok", "RENUM 10,10,0",
              "Illegal function call", "Ok", "LIST 110", "110 END", "Ok"});
}




// --- Break and CONT ------------------------------------------------------------------

// Types `line` for a program that runs on without reading the keyboard, and
// breaks it once it runs.
void RunAndBreak(CourseRun& run, std::string_view line) {
  run.TypeLine(line);
  ASSERT_TRUE(run.WaitForKeysTaken());
  run.Press(Key::Break);
  ASSERT_TRUE(run.WaitForInput()) << run.Screen();
}

TEST(PracticeBreak, StopsAnEndlessLoopAndContGoesOn) {
  auto run = StartPractice();
  Answer(*run, "10 GOTO 10");
  RunAndBreak(*run, "RUN");
  RunAndBreak(*run, "CONT");
  Answer(*run, "LIST");
  ExpectRows(*run, "Break", {"Ok", "10 GOTO 10", "RUN", "Break in 10", "Ok", "CONT", "Break in 10", "Ok", "LIST",
                             "10 GOTO 10", "Ok"});
}

// Ctrl+C typed while a program runs stops it as Break does (GW-BASIC looks
// at the keys typed ahead between statements).
TEST(PracticeBreak, CtrlCStopsARunningProgram) {
  auto run = StartPractice();
  Answer(*run, "10 GOTO 10");
  run->TypeLine("RUN");
  ASSERT_TRUE(run->WaitForKeysTaken());
  run->Press(Key::CtrlC);
  ASSERT_TRUE(run->WaitForInput()) << run->Screen();
  ExpectRows(*run, "Ctrl+C", {"Ok", "10 GOTO 10", "RUN", "Break in 10", "Ok"});
}

// Until the screen shows what `shown` looks for, woken by each change of
// the screen; false after `limit_ms` without it.
template <typename Shown>
bool WaitForScreen(CourseRun& run, Shown shown, int limit_ms = 20000) {
  for (int waited_ms = 0; waited_ms < limit_ms; waited_ms += 10) {
    const std::uint32_t seen = run.machine().Generation(machine::WakeWord::Video);
    if (shown()) return true;
    run.machine().WaitForChange(machine::WakeWord::Video, seen, 10);
  }
  return shown();
}

TEST(PracticeBreak, StopsALoopThatPrints) {
  auto run = StartPractice();
  Answer(*run, "10 PRINT \"Endlos\";");
  Answer(*run, "20 GOTO 10");
  run->TypeLine("RUN");
  // The loop has filled the screen and scrolled the typed lines away.
  const std::string endless = Times("Endlos", 14);
  ASSERT_TRUE(WaitForScreen(*run, [&] { return run->RowText(1).starts_with("Endlos") || run->RowText(1).starts_with("los"); }))
      << run->Screen();
  run->Press(Key::Break);
  ASSERT_TRUE(run->WaitForInput()) << run->Screen();
  EXPECT_EQ(run->RowText(23), "Ok");
  EXPECT_EQ(run->Cursor(), std::make_pair(24, 1));
  const std::string message = run->RowText(22);
  EXPECT_TRUE(message == "Break in 10" || message == "Break in 20") << run->Screen();
  for (int row = 1; row <= 21; ++row) {
    const std::string text = run->RowText(row);
    EXPECT_FALSE(text.empty()) << "row " << row << "\n" << run->Screen();
    EXPECT_NE(endless.find(text), std::string::npos) << "row " << row << "\n" << run->Screen();
  }
}

TEST(PracticeBreak, DuringInputStopsAtTheInputAndContAsksAgain) {
  auto run = StartPractice();
  for (const char* line : {"10 INPUT \"Wie alt sind Sie\";ALTER", "20 PRINT \"Sie sind\";ALTER;\"Jahre alt.\"",
                           "30 GOTO 10", "RUN", "20"}) {
    Answer(*run, line);
  }
  run->Press(Key::Break);
  ASSERT_TRUE(run->WaitForInput());
  Answer(*run, "CONT");
  Answer(*run, "7");
  run->Press(Key::Break);
  ASSERT_TRUE(run->WaitForInput());
  ExpectRows(*run, "Break in INPUT",
             {"Ok", "10 INPUT \"Wie alt sind Sie\";ALTER", "20 PRINT \"Sie sind\";ALTER;\"Jahre alt.\"", "30 GOTO 10",
              "RUN", "Wie alt sind Sie? 20", "Sie sind 20 Jahre alt.", "Wie alt sind Sie?", "Break in 10", "Ok", "CONT",
              "Wie alt sind Sie? 7", "Sie sind 7 Jahre alt.", "Wie alt sind Sie?", "Break in 10", "Ok"});
}

TEST(PracticeBreak, WhileTypingGivesTheLineUp) {
  auto run = StartPractice();
  run->Type("PRINT 5");
  ASSERT_TRUE(run->WaitForInput());
  run->Press(Key::Break);
  ASSERT_TRUE(run->WaitForInput());
  run->Type("PRINT 6");
  run->Press(Key::CtrlC);
  ASSERT_TRUE(run->WaitForInput());
  Answer(*run, "PRINT 7");
  ExpectRows(*run, "Break at the prompt", {"Ok", "PRINT 5", "PRINT 6", "PRINT 7", " 7", "Ok"});
  EXPECT_EQ(run->Chain(), std::vector<std::string>{"practice_probe"});
}

// --- leaving ---------------------------------------------------------------------------

TEST(PracticeEsc, ErasesATypedLineAndOnAnEmptyLineEndsThePractice) {
  auto run = StartPractice();
  Answer(*run, "10 PRINT \"A\"");
  run->Type("LIST");
  run->Press(Key::Esc);
  ASSERT_TRUE(run->WaitForInput());
  EXPECT_EQ(run->RowText(3), "");
  run->Press(Key::Esc);
  ASSERT_TRUE(run->WaitForInput());
  Answer(*run, "LIST");
  ExpectRows(*run, "Esc", {"Ok", "10 PRINT \"A\"", std::string(kEndOfPractice), "Ok", "LIST", "Ok"});
}

// --- SAVE writes nothing --------------------------------------------------------------

// --- random keys ---------------------------------------------------------------------

// Waits until the practice waits for a key again, breaking a program that
// runs on; false when it does not answer even to Break.
bool Responds(CourseRun& run) {
  // Ten seconds in all: a long listing under a loaded machine is slow, not hung.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (run.WaitForInput()) return true;
    run.Press(Key::Break);
  }
  return false;
}

// Short waits: a program that runs on is found quickly, and broken.
RunOptions RandomOptions() {
  RunOptions options = InHelperFolder();
  options.wait_limit_ms = 100;
  return options;
}

// Back in direct mode from wherever the practice stands (an INPUT
// included), it still computes.
void ExpectStillComputes(CourseRun& run) {
  ASSERT_TRUE(run.WaitForKeysTaken() || Responds(run));
  run.Press(Key::Break);
  ASSERT_TRUE(Responds(run));
  // The cursor may stand on any row the keys took it to: Esc erases what
  // stands there first.
  run.Press(Key::Esc);
  ASSERT_TRUE(Responds(run));
  run.TypeLine("CLS");
  ASSERT_TRUE(Responds(run));
  run.TypeLine("PRINT 6*7");
  ASSERT_TRUE(Responds(run));
  EXPECT_EQ(run.RowText(3), " 42") << run.Screen();
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"practice_probe"});
}

// Thousands of keys and pieces of statements in random order: the practice
// answers every line and never crashes or hangs.
TEST(PracticeRandomKeys, NeverCrashOrHang) {
  auto run = StartPractice(RandomOptions());
  const std::vector<std::string> pieces = {
      "10 ", "20 ", "30 ", "65529 ", "PRINT ", "? ", "GOTO ", "GOSUB ", "RETURN", "INPUT ", "LIST", "RUN", "NEW",
      "DELETE ", "RENUM ", "CONT", "CLS", "FRE(0)", "SAVE \"X\"", "LOAD \"X\"", "KEY ", "REM ", "'", "END", "STOP",
      "A", "B$", "C%", "=", "\"", ";", ",", ":", "-", "+", "*", "/", "^", "(", ")", "1", "0", "99999", "&H", ".", "E",
      "é", " "};
  const std::vector<Key> keys = {Key::Enter,  Key::Enter, Key::Enter, Key::Backspace, Key::Esc,   Key::Left,
                                 Key::Right,  Key::Home,  Key::End,   Key::Insert,    Key::Delete, Key::Tab,
                                 Key::CtrlC,  Key::Up,    Key::F2,    Key::CtrlZ,     Key::Break};
  std::mt19937 random(1983);
  for (int step = 0; step < 20000; ++step) {
    if (random() % 3 != 0) {
      run->Type(pieces[random() % pieces.size()]);
      continue;
    }
    const Key key = keys[random() % keys.size()];
    run->Press(key);
    if (key != Key::Enter && key != Key::Break) continue;
    ASSERT_TRUE(Responds(*run)) << "no answer at step " << step << "\n" << run->Screen();
    ASSERT_FALSE(run->Ended()) << "ended at step " << step << "\n" << run->Screen();
  }
  ExpectStillComputes(*run);
}

// Random small programs of the statements the practice knows, run, fed
// random answers, broken and continued: endless loops, deep GOSUBs, errors
// and overflows included.
TEST(PracticeRandomKeys, RandomProgramsRunAndBreak) {
  auto run = StartPractice(RandomOptions());
  const std::vector<std::string> values = {"1",       "A",         "A+1",  "2^A",     "A/0", "\"X\"",
                                           "\"X\"+1", "(A*3-1)",   "1E38*10", "FRE(0)", "-A^.5", "B$+B$"};
  const auto value = [&] { return values[random() % values.size()]; };
  std::mt19937 random(1983);
  const auto line_number = [&] { return std::to_string(10 * (1 + random() % 6)); };
  const std::vector<std::function<std::string()>> statements = {
      [&] { return "PRINT " + value() + (random() % 2 ? ";" : ","); },
      [&] { return "PRINT " + value(); },
      [&] { return "GOTO " + line_number(); },
      [&] { return "GOTO " + line_number(); },
      [&] { return "GOSUB " + line_number(); },
      [&] { return std::string("RETURN"); },
      [&] { return std::string("INPUT A"); },
      [&] { return std::string("INPUT \"Text\";B$"); },
      [&] { return "A=" + value(); },
      [&] { return "B$=" + value(); },
      [&] { return std::string("END"); },
      [&] { return std::string("STOP"); },
      [&] { return std::string("CLS"); },
      [&] { return std::string("REM GOTO 10"); },
  };
  const std::vector<std::string> answers = {"7", "x", "", "1,2", "\"a,b\"", "-3E2"};
  for (int round = 0; round < 300; ++round) {
    run->TypeLine("NEW");
    const int lines = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < lines; ++i) {
      std::string line = line_number() + " " + statements[random() % statements.size()]();
      if (random() % 3 == 0) line += ":" + statements[random() % statements.size()]();
      run->TypeLine(line);
    }
    if (random() % 4 == 0) run->TypeLine("RENUM " + std::to_string(random() % 200) + ",," + std::to_string(1 + random() % 30));
    run->TypeLine("RUN");
    for (int turn = 0; turn < 3; ++turn) {
      ASSERT_TRUE(Responds(*run)) << "no answer in round " << round << "\n" << run->Screen();
      // An INPUT takes the answer; direct mode takes it as a line.
      run->TypeLine(random() % 2 ? answers[random() % answers.size()] : "CONT");
    }
    ASSERT_TRUE(Responds(*run)) << "no answer in round " << round << "\n" << run->Screen();
    ASSERT_FALSE(run->Ended());
  }
  ExpectStillComputes(*run);
}

}  // namespace
}  // namespace tavolin
