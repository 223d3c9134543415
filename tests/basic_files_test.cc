// BASIC's files, printer and SHELL in `tavolin basic`: tables of programs
// typed at the keyboard, the screens they give and the bytes they leave on
// disk and on the printer, as GW-BASIC 3.23 leaves them. Each case runs in
// a fresh folder that is the interpreter's current directory.
#include <gtest/gtest.h>
#include <errno.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/posix_fixtures.h"
#include "tests/screen_check.h"
#include "tests/temporary_directory.h"

namespace tavolin {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using namespace std::string_literals;
using testing::CourseRun;
using testing::RunOptions;


// Points the interpreter's printer at drucker.prn inside the same folder that is its working
// directory, so printer output turns up among the folder's names next to the files a program
// writes. Tests that start with a program pass {"basic", path} instead of the default.
RunOptions BasicIn(const TemporaryFolder& folder, std::vector<std::string> arguments = {"basic"}) {
  RunOptions options;
  options.arguments = std::move(arguments);
  options.working_directory = folder.path().string();
  options.environment = {{"TAVOLIN_PRINTER", (folder.path() / "drucker.prn").string()}};
  return options;
}

// Types `line` and gives the rows the interpreter wrote below it.
std::vector<std::string> Type(CourseRun& run, const std::string& line) {
  // The row is taken before typing, because the answer is whatever lies strictly between it and
  // the row where the cursor waits afterwards. A line typed on row 2 with the cursor then on row 5
  // gives rows 3 and 4; a stored program line gives none. This holds only while the screen doesn't
  // scroll and the typed line fits on one row.
  const int row = run.Cursor().first;
  run.TypeLine(line);
  // EXPECT and not ASSERT, since ASSERT needs a function that returns void. A timeout is recorded
  // and the rows seen so far are still returned.
  EXPECT_TRUE(run.WaitForInput()) << run.Screen();
  std::vector<std::string> rows;
  for (int r = row + 1; r < run.Cursor().first; ++r) rows.push_back(run.RowText(r));
  return rows;
}

// A typed line and what the interpreter answers (its rows, "Ok" included).
struct Step {
  // Typed as is, with Enter at the end. A numbered line is only stored and has an empty answer.
  std::string typed;
  std::vector<std::string> answer;
};

// The steps share one interpreter, so the program, variables and open channels of one step are
// still there in the next; their order is part of the case.
struct Session {
  std::string name;
  std::vector<Step> steps;
  // Files (besides the printer's) and their bytes when the session is done.
  std::map<std::string, std::string> files;
  // Left empty, it means that drucker.prn must not exist, as its name is then not among those
  // expected.
  std::string printed = {};  // the printer file's bytes
};

// Holds no state of its own: each Session becomes a separate test, and the test body makes the
// folder and the interpreter.
class FileSessions : public ::testing::TestWithParam<Session> {};

// Plays one Session from the first line to the last, comparing the screen after each step and the
// folder once at the end. The folder is declared before the run and so outlives the interpreter
// working in it.
TEST_P(FileSessions, LeaveTheScreensAndBytesGwBasicLeaves) {
  const Session& session = GetParam();
  TemporaryFolder folder;
  auto run = testing::screen::Started("tavolin", BasicIn(folder));
  // CLS moves the cursor up, so Type finds no rows below the old one and returns an empty list,
  // even though "Ok" is on the screen.
  ASSERT_EQ(Type(*run, "CLS"), std::vector<std::string>{});
  for (const Step& step : session.steps) {
    // Room below for every answer: the screen never scrolls under a step.
    if (run->Cursor().first > 16) Type(*run, "CLS");
    std::vector<std::string> rows = Type(*run, step.typed);
    // A row expected as "*text" is one that ends in text (the free space).
    for (std::size_t i = 0; i < rows.size() && i < step.answer.size(); ++i) {
      // The matching row is overwritten with the pattern itself, so that the comparison below
      // stays a plain one of whole lists. For "* Bytes free" a row with any number before " Bytes
      // free" passes; one that doesn't match is kept and fails. A difference in the number of rows
      // is left to the comparison too.
      if (step.answer[i].starts_with('*') && rows[i].ends_with(step.answer[i].substr(1))) rows[i] = step.answer[i];
    }
    // A wrong answer doesn't stop the session: later steps still run and report their own
    // differences.
    EXPECT_EQ(rows, step.answer) << step.typed << "\n" << run->Screen();
  }
  // The interpreter is still running during these checks, so the bytes must have reached the disk
  // without its exit.
  std::vector<std::string> expected_names;
  for (const auto& [name, bytes] : session.files) {
    expected_names.push_back(name);
    EXPECT_EQ(folder.Read(name), bytes) << name;
  }
  if (!session.printed.empty()) expected_names.push_back("drucker.prn");
  // The map gives its names in byte order, but drucker.prn was added at the end and may belong
  // before others, such as log.txt.
  std::sort(expected_names.begin(), expected_names.end());
  // Comparing the full list also catches files that should have been deleted and names stored in
  // another case than the one that created them: DATEN.TXT keeps its capitals though it is
  // reopened as daten.txt.
  EXPECT_EQ(folder.Names(), expected_names);
  EXPECT_EQ(folder.Read("drucker.prn"), session.printed);
}

// 10 PRINT "HI" / 20 GOTO 10 / 30 END as GW-BASIC saves it.
const std::string kTokenizedProgram =
    "\xFF"
    "\x79\x12\x0A\x00\x91 \"HI\"\x00"
    "\x83\x12\x14\x00\x89 \x0E\x0A\x00\x00"
    "\x89\x12\x1E\x00\x81\x00"
    "\x00\x00\x1A"s;

// Some expected numbers follow from the file layout. In KUNDEN.DAT the records have 16 bytes: PUT
// #1,2 and the PUT without a number fill records 2 and 3, so LOF is 48 and the unwritten record 1
// is 16 zero bytes. In log.txt, LOF is 11: "eins", CR LF, "zwei" and one Ctrl-Z, the first Ctrl-Z
// having been overwritten by the append. The lambda turns each session's name into the test's
// name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Programs, FileSessions,
    ::testing::Values(
        Session{"SequentialFilesWriteCrLfAndReadTheirFieldsBack",
                {{"10 OPEN \"O\",#1,\"DATEN.TXT\"", {}},
                 {"20 PRINT #1,\"Hallo\";TAB(10);42", {}},
                 {"30 WRITE #1,\"Meier, Hans\",-1.5,7", {}},
                 {"40 CLOSE #1", {}},
                 {"50 OPEN \"I\",1,\"daten.txt\":LINE INPUT #1,A$:INPUT #1,N$,X,Y", {}},
                 {"60 PRINT A$;\"|\";N$;X;Y;EOF(1):CLOSE", {}},
                 {"RUN", {"Hallo     42 |Meier, Hans-1.5  7 -1", "Ok"}}},
                {{"DATEN.TXT", "Hallo     42 \r\n\"Meier, Hans\",-1.5,7\r\n\x1A"}}},
        Session{"OpenWithForAndAsAppendsBeforeTheCtrlZ",
                {{"OPEN \"log.txt\" FOR OUTPUT AS #2:PRINT #2,\"eins\":CLOSE 2", {"Ok"}},
                 {"OPEN \"LOG.TXT\" FOR APPEND ACCESS WRITE LOCK READ AS 2:PRINT #2,\"zwei\";:CLOSE", {"Ok"}},
                 {"OPEN \"LOG.TXT\" FOR INPUT SHARED AS 1:CLOSE:OPEN \"LOG.TXT\" FOR INPUT LOCK AS 2",
                  {"Syntax error", "Ok"}},
                 {"OPEN \"Log.Txt\" FOR INPUT AS #1:PRINT LOF(1);INPUT$(4,#1);", {" 11 eins", "Ok"}},
                 {"LINE INPUT #1,A$:LINE INPUT #1,B$:PRINT \"[\";A$;\"]\";B$;EOF(1)", {"[]zwei-1", "Ok"}}},
                {{"log.txt", "eins\r\nzwei\x1A"}}},
        Session{"RandomRecordsWithFieldLsetRsetGetAndPut",
                {{"10 OPEN \"R\",#1,\"KUNDEN.DAT\",16", {}},
                 {"20 FIELD #1,10 AS N$,2 AS A$,4 AS B$", {}},
                 {"30 LSET N$=\"Anna\":LSET A$=MKI$(42):RSET B$=\"x\"", {}},
                 {"40 PUT #1,2:LSET N$=\"Bernd\":PUT #1", {}},
                 {"50 GET #1,2:PRINT N$;\"|\";CVI(A$);\"|\";B$;\"|\";LOC(1);LOF(1);EOF(1)", {}},
                 {"60 GET #1,9:PRINT LEN(N$);EOF(1)", {}},
                 {"70 LSET N$=\"\":LSET A$=\"\":LSET B$=\"\":PRINT #1,\"Zeile,zwei\";:PUT #1,4", {}},
                 {"80 GET #1,4:INPUT #1,Z$,Y$:PRINT Z$;\"|\";Y$;\"|\":CLOSE", {}},
                 {"RUN", {"Anna      | 42 |   x| 2  48  0", " 10 -1", "Zeile|zwei|", "Ok"}}},
                {{"KUNDEN.DAT", std::string(16, '\0') + "Anna      \x2A\x00   x"s + "Bernd     \x2A\x00   x"s +
                                    "Zeile,zwei      "}}},
        Session{"ErrorsAreGwBasicsMessages",
                {{"OPEN \"I\",1,\"WEG.TXT\"", {"File not found", "Ok"}},
                 {"PRINT #3,\"x\"", {"Bad file number", "Ok"}},
                 {"OPEN \"O\",4,\"X\"", {"Bad file number", "Ok"}},
                 {"OPEN \"Q\",1,\"X\"", {"Bad file mode", "Ok"}},
                 {"OPEN \"O\",1,\"A*.TXT\"", {"Bad file name", "Ok"}},
                 {"KILL \"*.*\"", {"Bad file name", "Ok"}},
                 {"NAME \"WEG\" AS \"X\"", {"File not found", "Ok"}},
                 {"CHDIR \"NIX\"", {"Path not found", "Ok"}},
                 {"OPEN \"O\",1,\"NIX\\A.TXT\"", {"Path not found", "Ok"}},
                 {"OPEN \"O\",1,\"A.TXT\":OPEN \"O\",1,\"B.TXT\"", {"File already open", "Ok"}},
                 {"INPUT #1,A", {"Bad file mode", "Ok"}},
                 {"KILL \"a.txt\"", {"File already open", "Ok"}},
                 {"CLOSE:OPEN \"I\",1,\"A.TXT\":INPUT #1,A", {"Input past end", "Ok"}},
                 {"GET #1,1", {"Bad file mode", "Ok"}},
                 {"RESET:OPEN \"R\",1,\"R.DAT\",4:FIELD #1,3 AS A$,2 AS B$", {"FIELD overflow", "Ok"}},
                 {"PUT #1,0", {"Bad record number", "Ok"}},
                 {"10 ON ERROR GOTO 30:OPEN \"I\",2,\"WEG\":END", {}},
                 {"30 PRINT ERR;ERL:RESUME NEXT", {}},
                 {"RUN", {" 53  10", "Ok"}}},
                {{"A.TXT", "\x1A"}, {"R.DAT", ""}}},
        Session{"KillNameFilesAndFolders",
                {{"OPEN \"O\",1,\"test.bas\":CLOSE", {"Ok"}},
                 {"NAME \"TEST.BAS\" TO \"versuch.bas\"", {"Ok"}},
                 {"MKDIR \"Sub\":MKDIR \"SUB\"", {"Path/File Access Error", "Ok"}},
                 {"NAME \"VERSUCH.BAS\" AS \"sub\\neu.bas\":FILES \"SUB\\*.BAS\"",
                  {"", "neu     .bas", "* Bytes free", "Ok"}},
                 {"CHDIR \"SUB\":KILL \"NEU.BAS\":CHDIR \"..\":RMDIR \"sub\"", {"Ok"}},
                 {"FILES \"*.BAS\"", {"File not found", "Ok"}}},
                {}},
        Session{"SaveWritesTokenizedTextAndProtectedFiles",
                {{"10 PRINT \"HI\"", {}},
                 {"20 GOTO 10", {}},
                 {"30 END", {}},
                 {"SAVE \"PROG\"", {"Ok"}},
                 {"SAVE \"prog.txt\",A", {"Ok"}},
                 {"SAVE \"GEHEIM\",P", {"Ok"}},
                 {"NEW", {"Ok"}},
                 {"LOAD \"prog\"", {"Ok"}},
                 {"LIST", {"10 PRINT \"HI\"", "20 GOTO 10", "30 END", "Ok"}},
                 {"NEW", {"Ok"}},
                 {"LOAD \"PROG.TXT\"", {"Ok"}},
                 {"LIST 20", {"20 GOTO 10", "Ok"}},
                 {"LOAD \"GEHEIM\"", {"Ok"}},
                 {"LIST", {"Illegal function call", "Ok"}},
                 {"LLIST", {"Illegal function call", "Ok"}},
                 {"SAVE \"OFFEN\"", {"Illegal function call", "Ok"}},
                 {"40 PRINT \"neu\"", {"Illegal function call", "Ok"}},
                 {"DELETE 10", {"Illegal function call", "Ok"}},
                 {"RENUM", {"Illegal function call", "Ok"}},
                 {"NEW", {"Ok"}},
                 {"LIST", {"Ok"}},
                 {"KILL \"geheim.bas\"", {"Ok"}},  // its bytes: AProtectedFileIsTheTokenizedOneEnciphered
                 {"LOAD \"WEG\"", {"File not found", "Ok"}}},
                {{"PROG.BAS", kTokenizedProgram},
                 {"prog.txt", "10 PRINT \"HI\"\r\n20 GOTO 10\r\n30 END\r\n\x1A"}}},
        Session{"MergeAndRunAFile",
                {{"OPEN \"O\",1,\"TEIL.BAS\":PRINT #1,\"20 PRINT 2\":PRINT #1,\"30 PRINT 3\":CLOSE", {"Ok"}},
                 {"10 PRINT 1", {}},
                 {"20 PRINT 20", {}},
                 {"MERGE \"TEIL\"", {"Ok"}},
                 {"RUN", {" 1", " 2", " 3", "Ok"}},
                 {"SAVE \"ALLES\"", {"Ok"}},
                 {"NEW", {"Ok"}},
                 {"RUN \"ALLES\"", {" 1", " 2", " 3", "Ok"}}},
                {{"TEIL.BAS", "20 PRINT 2\r\n30 PRINT 3\r\n\x1A"},
                 {"ALLES.BAS",
                  "\xFF\x76\x12\x0A\x00\x91 \x12\x00\x7E\x12\x14\x00\x91 \x13\x00\x86\x12\x1E\x00\x91 \x14\x00\x00\x00\x1A"s}}},
        Session{"LoadAndRunFromARunningProgram",
                {{"OPEN \"O\",1,\"B.BAS\":PRINT #1,\"10 PRINT 42\":CLOSE", {"Ok"}},
                 {"10 PRINT \"A\";:RUN \"B\"", {}},
                 {"RUN", {"A 42", "Ok"}},
                 {"LIST", {"10 PRINT 42", "Ok"}},
                 {"10 PRINT 1:LOAD \"B\":PRINT \"nie\"", {}},
                 {"RUN", {" 1", "Ok"}},
                 {"LIST", {"10 PRINT 42", "Ok"}},
                 {"CONT", {"Can't continue", "Ok"}}},
                {{"B.BAS", "10 PRINT 42\r\n\x1A"}}},
        Session{"ThePrinterGetsLprintLlistAndItsColumn",
                {{"10 LPRINT \"A\";TAB(5);\"B\";:PRINT LPOS(0)", {}},
                 {"20 LPRINT USING \"##.#\";3.14159", {}},
                 {"RUN", {" 6", "Ok"}},
                 {"LLIST 20", {"Ok"}},
                 {"OPEN \"LPT1:\" FOR OUTPUT AS #1:PRINT #1,\"Kanal\":CLOSE", {"Ok"}},
                 {"OPEN \"O\",#2,\"scrn:\":PRINT #2,\"Bild\";TAB(8);\"schirm\":PRINT #2,1;2:CLOSE",
                  {"Bild   schirm", " 1  2", "Ok"}},
                 {"OPEN \"I\",#2,\"SCRN:\"", {"Bad file mode", "Ok"}},
                 {"OPEN \"O\",#2,\"COM1:\"", {"Device Unavailable", "Ok"}}},
                {},
                "A   B 3.1\r\n20 LPRINT USING \"##.#\";3.14159\r\nKanal\r\n"}),
    [](const ::testing::TestParamInfo<Session>& info) { return info.param.name; });

// Saves one program both ways and compares the files: same length, another first byte, same Ctrl-Z
// at the end. Of the enciphered bytes only the first few are compared here; that they can be read
// back is checked by the next test.
TEST(BasicFiles, AProtectedFileIsTheTokenizedOneEnciphered) {
  TemporaryFolder folder;
  auto run = testing::screen::Started("tavolin", BasicIn(folder));
  Type(*run, "10 PRINT \"HI\"");
  Type(*run, "20 GOTO 10");
  Type(*run, "30 END");
  // Neither name has an extension, so SAVE adds .BAS, the name under which the files are read
  // below.
  Type(*run, "SAVE \"A\":SAVE \"B\",P");
  const std::string plain = folder.Read("A.BAS");
  const std::string locked = folder.Read("B.BAS");
  ASSERT_EQ(locked.size(), plain.size());
  EXPECT_EQ(plain, kTokenizedProgram);
  EXPECT_EQ(locked.substr(0, 3), "\xFE\xE6\xA9"s);
  EXPECT_EQ(locked.back(), '\x1A');
}

// A round trip through two interpreters: the first runs a tokenized file and saves it protected,
// the second runs that result. Both get the file as an argument, so the program's output starts in
// row 1.
TEST(BasicFiles, TavolinBasicRunsTokenizedAndProtectedFiles) {
  TemporaryFolder folder;
  // 10 PRINT "HI" / 20 END, tokenized by hand.
  const std::string program = "\xFF\x79\x12\x0A\x00\x91 \"HI\"\x00\x7F\x12\x14\x00\x81\x00\x00\x00\x1A"s;
  // The program text holds zero bytes, which is why its literal has the s suffix; a plain literal
  // would end at the first of them.
  folder.Write("hi.bas", program);
  {
    // The inner block ends the first run before the second one starts on the file it saved.
    auto run = testing::screen::Started("tavolin", BasicIn(folder, {"basic", (folder.path() / "hi.bas").string()}));
    EXPECT_EQ(run->RowText(1), "HI");
    EXPECT_EQ(run->RowText(2), "Ok");
    EXPECT_EQ(Type(*run, "SAVE \"ZU\",P"), std::vector<std::string>{"Ok"});
  }
  auto run = testing::screen::Started("tavolin", BasicIn(folder, {"basic", (folder.path() / "ZU.BAS").string()}));
  // "HI" can only appear if the enciphered program was turned back into the one saved.
  EXPECT_EQ(run->RowText(1), "HI");
  // The protection comes with the file: the program runs but can't be listed.
  EXPECT_EQ(Type(*run, "LIST"), (std::vector<std::string>{"Illegal function call", "Ok"}));
}

// Checks both the refusal and that the program already in memory survives it.
TEST(BasicFiles, AProgramLargerThanTheDataSegmentDoesNotLoad) {
  TemporaryFolder folder;
  // 300 lines of a REM of 240 characters: 74 KB as GW-BASIC keeps them.
  std::string text;
  // Each line takes 247 bytes in memory: 2 for the link, 2 for the line number, 1 for the REM
  // token, a space, 240 characters and a closing zero. 300 of them make 74,100, more than the
  // 65,536 of a segment.
  for (int line = 1; line <= 300; ++line) text += std::to_string(line) + " REM " + std::string(240, 'x') + "\r\n";
  folder.Write("GROSS.BAS", text);
  auto run = testing::screen::Started("tavolin", BasicIn(folder));
  Type(*run, "CLS");
  // A small program to be found again after the failed LOAD.
  Type(*run, "10 PRINT \"klein\"");
  EXPECT_EQ(Type(*run, "LOAD \"GROSS\""), (std::vector<std::string>{"Out of memory", "Ok"}));
  EXPECT_EQ(Type(*run, "LIST"), (std::vector<std::string>{"10 PRINT \"klein\"", "Ok"}));
}

// The text has no line number, so it is neither stored nor run; the message takes the first row
// and the interpreter stays at its prompt.
TEST(BasicFiles, AFileThatIsNoProgramSaysSo) {
  TemporaryFolder folder;
  folder.Write("text.txt", "Liebe Grüße\r\n");
  auto run = testing::screen::Started("tavolin", BasicIn(folder, {"basic", (folder.path() / "text.txt").string()}));
  EXPECT_EQ(run->RowText(1), "Direct statement in file");
  EXPECT_EQ(run->RowText(2), "Ok");
}

TEST(BasicFiles, InputDollarStillReadsTheKeyboardWithoutAFile) {
  TemporaryFolder folder;
  auto run = testing::screen::Started("tavolin", BasicIn(folder));
  Type(*run, "CLS");
  // The interpreter waits twice in this test, first inside INPUT$ and then at its prompt, so the
  // line is typed and awaited step by step instead of through Type.
  run->TypeLine("A$=INPUT$(2):PRINT \"[\";A$;\"]\"");
  ASSERT_TRUE(run->WaitForInput());
  // No Enter follows: INPUT$(2) is satisfied by the second key.
  run->Type("xy");
  ASSERT_TRUE(run->WaitForInput());
  // After CLS "Ok" is in row 1 and the line was typed in row 2. Row 3 holding just "[xy]" also
  // shows that the keys weren't echoed.
  EXPECT_EQ(run->RowText(3), "[xy]") << run->Screen();
}

TEST(BasicFiles, ShellShowsTheCommandsOutputAndComesBack) {
  TemporaryFolder folder;
  auto run = testing::screen::Started("tavolin", BasicIn(folder));
  Type(*run, "CLS");
  // Only the first echo reaches the screen, as the second is redirected. "weiter" shows that the
  // rest of the line goes on after SHELL.
  EXPECT_EQ(Type(*run, "SHELL \"echo Hallo; echo Welt > welt.txt\":PRINT \"weiter\""),
            (std::vector<std::string>{"Hallo", "weiter", "Ok"}));
  // Written by the shell and not by BASIC, hence a bare line feed and no Ctrl-Z.
  EXPECT_EQ(folder.Read("welt.txt"), "Welt\n");
  EXPECT_EQ(Type(*run, "SHELL"), (std::vector<std::string>{"SHELL ohne Befehl braucht das Terminal", "Ok"}));
}

// The shell writes its own process number to a file before it sleeps; the test uses that number at
// the end to ask whether the whole process group has gone.
TEST(BasicFiles, BreakEndsAShellCommandWithWhatItStartedAndTheProgramGoesOn) {
  TemporaryFolder folder;
  auto run = testing::screen::Started("tavolin", BasicIn(folder));
  Type(*run, "CLS");
  // Not sent through Type, which would wait for the prompt while the command is still sleeping.
  run->TypeLine("SHELL \"echo $$ > gruppe; sleep 60; echo nie\":PRINT \"weiter\"");
  // The redirection creates the file before echo fills it, so the test waits for the line feed: by
  // then the number is complete and the shell is surely running when Break comes.
  ASSERT_TRUE(tavolin::testing::WaitFor([&] { return folder.Read("gruppe").ends_with("\n"); }));
  run->Press(testing::Key::Break);
  ASSERT_TRUE(run->WaitForInput()) << run->Screen();
  // "weiter" directly below the typed line means that "echo nie" was not reached and that Break
  // ended the command, not the BASIC line.
  EXPECT_EQ(run->RowText(3), "weiter") << run->Screen();
  EXPECT_EQ(run->RowText(4), "Ok");
  // The command's process group, its sleep included, is gone.
  const pid_t group = std::stoi(folder.Read("gruppe"));
  // Signal 0 delivers nothing and only asks whether the group exists; ESRCH says that no process
  // is left in it. This is polled because ended processes can remain for a moment until they are
  // reaped.
  EXPECT_TRUE(tavolin::testing::WaitFor([&] { return kill(-group, 0) != 0 && errno == ESRCH; }));
}

}  // namespace
}  // namespace tavolin
