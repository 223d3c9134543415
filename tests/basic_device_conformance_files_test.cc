// Files and the printer held against GW-BASIC 3.23: programs typed into
// `tavolin basic` through the headless driver, and the bytes they leave on
// disk and on the printer (WRITE #'s quotes and number forms, PRINT #'s
// blanks, zones and CR LF, MKS$'s bytes in a random record), the values
// INPUT #, EOF and LOF give back, and the DOS errors of the file commands.
// Each case runs in a fresh folder that is the interpreter's current
// directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/screen_check.h"
#include "tests/temporary_directory.h"

namespace tavolin {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using namespace std::string_literals;


struct Step {
  std::string typed;
  std::vector<std::string> answer;  // the rows below the typed line, "Ok" included
};

struct FileCase {
  std::string name;
  std::map<std::string, std::string> given;  // files there before the session
  std::vector<Step> steps;
  std::map<std::string, std::string> files;  // files and their bytes afterwards
  std::string printed = {};                  // the printer's bytes
};

class ConformingFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(ConformingFiles, LeaveGwBasicsBytesAndAnswers) {
  const FileCase& c = GetParam();
  TemporaryFolder folder;
  for (const auto& [name, bytes] : c.given) folder.Write(name, bytes);
  testing::RunOptions options;
  options.arguments = {"basic"};
  options.working_directory = folder.path().string();
  options.environment = {{"TAVOLIN_PRINTER", (folder.path() / "drucker.prn").string()}};
  auto run = testing::screen::Started("tavolin", options);
  for (const Step& step : c.steps) {
    run->TypeLine("CLS");
    ASSERT_TRUE(run->WaitForInput());
    // A typed line longer than the screen's 80 columns goes on in the rows below.
    const int row = run->Cursor().first + static_cast<int>(step.typed.size()) / 80;
    run->TypeLine(step.typed);
    ASSERT_TRUE(run->WaitForInput()) << run->Screen();
    std::vector<std::string> rows;
    for (int r = row + 1; r < run->Cursor().first; ++r) rows.push_back(run->RowText(r));
    EXPECT_EQ(rows, step.answer) << step.typed << "\n" << run->Screen();
  }
  for (const auto& [name, bytes] : c.files) EXPECT_EQ(folder.Read(name), bytes) << name;
  EXPECT_EQ(folder.Read("drucker.prn"), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ConformingFiles,
    ::testing::Values(
        // WRITE # quotes strings and writes numbers as PRINT does without
        // their blanks; PRINT # writes the blank before a positive number
        // and the one after every number, and its zones are 14 wide.
        FileCase{"WriteAndPrintToASequentialFile",
                 {},
                 {{"OPEN \"O\",#1,\"F.TXT\":WRITE #1,1.5,-2,\"a b\",1/3,1E+20,\"\",100000!", {"Ok"}},
                  {"PRINT #1,1;-2;\"x\":PRINT #1,\"A\",\"B\":PRINT #1,\"C\";:CLOSE", {"Ok"}}},
                 {{"F.TXT", "1.5,-2,\"a b\",.3333333,1E+20,\"\",100000\r\n 1 -2 x\r\nA             B\r\nC\x1A"}}},
        FileCase{"WriteNumberFormsAndPrintUsing",
                 {},
                 {{"OPEN \"O\",1,\"N.TXT\":WRITE #1,1E-05,-.5,123456789#,1D+20,-0", {"Ok"}},  // 1E-05 is unscaled in 7 digits
                  {"PRINT #1,USING \"##.##\";3.14159;-2:PRINT #1,SPC(2);\"a\";TAB(6);\"b\":CLOSE", {"Ok"}}},
                 {{"N.TXT", ".00001,-.5,123456789,1D+20,0\r\n 3.14-2.00\r\n  a  b\r\n\x1A"}}},
        FileCase{"PrintWithoutAnythingWritesALineEnd",
                 {},
                 {{"OPEN \"O\",#1,\"L.TXT\":PRINT #1,:WRITE #1,\"x\",\"y\":CLOSE", {"Ok"}}},
                 {{"L.TXT", "\r\n\"x\",\"y\"\r\n\x1A"}}},
        // INPUT # takes a quoted field whole, ends a number at a blank or
        // comma, and a field without quotes at a comma or the line's end.
        FileCase{"InputSplitsFieldsAsGwBasicDoes",
                 {{"IN.TXT", "\"a,b\",  12  ,x y\r\n1 2\r\n-3.5E2,\"q\"\r\n"}},
                 {{"OPEN \"I\",1,\"IN.TXT\":INPUT #1,A$,N,B$,X,Y,Z,C$:PRINT A$;\"|\";N;\"|\";B$;\"|\";X;Y;Z;C$",
                   {"a,b| 12 |x y| 1  2 -350 q", "Ok"}},
                  {"PRINT EOF(1);LOF(1):CLOSE", {"-1  35", "Ok"}}},
                 {}},
        FileCase{"ACtrlZEndsTheFile",
                 {{"Z.TXT", "1,2\x1A" "3,4\r\n"}},
                 {{"OPEN \"I\",1,\"Z.TXT\":INPUT #1,A,B:PRINT A;B;EOF(1)", {" 1  2 -1", "Ok"}},
                  {"INPUT #1,C", {"Input past end", "Ok"}}},
                 {}},
        FileCase{"LineInputReadsToTheCrLfAndEofSeesTheCtrlZ",
                 {},
                 {{"OPEN \"O\",1,\"G.TXT\":PRINT #1,STRING$(200,\"x\"):CLOSE", {"Ok"}},
                  {"OPEN \"I\",1,\"G.TXT\":PRINT EOF(1);:LINE INPUT #1,A$:PRINT LEN(A$);EOF(1);LOF(1)",
                   {" 0  200 -1  203", "Ok"}}},
                 {{"G.TXT", std::string(200, 'x') + "\r\n\x1A"}}},
        // MKS$ gives the Microsoft Binary Format bytes (1.5: 00 00 40 81).
        // GET and PUT take the file number with or without "#".
        FileCase{"RandomRecordsHoldMbfBytes",
                 {},
                 {{"OPEN \"R\",1,\"R.DAT\",8:FIELD 1,4 AS A$,4 AS B$:LSET A$=MKS$(1.5):RSET B$=\"ab\":PUT 1,1:CLOSE",
                   {"Ok"}},
                  {"OPEN \"R\",1,\"R.DAT\",8:FIELD 1,4 AS A$,4 AS B$:GET 1:PRINT CVS(A$);B$;LOF(1);LOC(1)",
                   {" 1.5   ab 8  1", "Ok"}},
                  {"LSET A$=MKI$(-2):PUT 1,3:CLOSE:PRINT CVI(MKI$(-2));CVD(MKD$(1#/3))",
                   {"-2  .3333333333333333", "Ok"}}},
                 {{"R.DAT", "\x00\x00\x40\x81  ab"s + std::string(8, '\0') + "\xFE\xFF    ab"s}}},
        // LSET and RSET cut a longer string on the right; a record is 128
        // bytes unless OPEN says otherwise.
        FileCase{"FieldsCutAndTheirErrors",
                 {},
                 {{"OPEN \"R\",1,\"S.DAT\":FIELD 1,4 AS A$,124 AS B$:LSET A$=\"ABCDEFG\":PRINT A$", {"ABCD", "Ok"}},
                  {"RSET A$=\"WXYZ12\":PRINT A$:FIELD 1,129 AS C$", {"WXYZ", "FIELD overflow", "Ok"}},
                  {"PRINT CVI(\"A\")", {"Illegal function call", "Ok"}},
                  {"PRINT MKI$(32768)", {"Overflow", "Ok"}},
                  {"CLOSE:OPEN \"O\",1,\"T.TXT\":CLOSE:OPEN \"I\",1,\"T.TXT\":OPEN \"I\",2,\"T.TXT\"", {"Ok"}},
                  {"OPEN \"O\",3,\"T.TXT\"", {"File already open", "Ok"}}},
                 {{"S.DAT", ""}, {"T.TXT", "\x1A"}}},
        FileCase{"FileCommandErrors",
                 {{"A.TXT", "a"}, {"B.TXT", "b"}},
                 {{"NAME \"A.TXT\" AS \"B.TXT\"", {"File already exists", "Ok"}},
                  {"KILL \"C.TXT\"", {"File not found", "Ok"}},
                  {"RMDIR \"NIX\"", {"Path not found", "Ok"}},
                  {"MKDIR \"D\":OPEN \"O\",1,\"D\\X.TXT\":CLOSE:RMDIR \"D\"", {"Path/File Access Error", "Ok"}},
                  {"PRINT EOF(9)", {"Bad file number", "Ok"}},
                  {"OPEN \"O\",#0,\"Z.TXT\"", {"Bad file number", "Ok"}},
                  {"CLOSE #2:PRINT \"weiter\"", {"weiter", "Ok"}}},
                 {{"A.TXT", "a"}, {"B.TXT", "b"}, {"D/X.TXT", "\x1A"}}},
        FileCase{"ThePrintersLinesZonesAndWidth",
                 {},
                 {{"LPRINT 1;-2:LPRINT \"A\",\"B\":LPRINT \"C\";:LPRINT \"D\"", {"Ok"}},
                  {"LPRINT STRING$(85,\"y\")", {"Ok"}},  // 80 columns to begin with
                  {"WIDTH LPRINT 10:LPRINT STRING$(15,\"x\")", {"Ok"}}},
                 {},
                 " 1 -2 \r\nA             B\r\nCD\r\n" + std::string(80, 'y') + "\r\nyyyyy\r\nxxxxxxxxxx\r\nxxxxx\r\n"},
        // LOAD closes the open files; LOAD ,R keeps them for the program it runs.
        FileCase{"LoadClosesTheFilesAndLoadRKeepsThem",
                 {{"P.BAS", "10 PRINT #1,7:CLOSE\r\n\x1A"}},
                 {{"OPEN \"O\",1,\"K.TXT\":LOAD \"P\"", {"Ok"}},
                  {"PRINT #1,\"x\"", {"Bad file number", "Ok"}},
                  {"RUN", {"Bad file number in 10", "Ok"}},
                  {"OPEN \"O\",1,\"K.TXT\":LOAD \"P\",R", {"Ok"}}},
                 {{"K.TXT", " 7 \r\n\x1A"}}},
        // The number constants as GW-BASIC keeps them: 0x1D and an MBF single,
        // 0x1C and a word, 0x0C hexadecimal, 0x0B octal, 0x0F and a byte, 0x11
        // to 0x1A for 0 to 9, 0x0E and a line number; "=" is the token 0xE7.
        FileCase{"SaveWritesTheConstantsTokenized",
                 {},
                 {{"10 A=1.5:B%=300:C=&H1F:D=&O17:E=12:F=5:GOTO 10", {}},
                  {"SAVE \"K\"", {"Ok"}},
                  {"SAVE \"KA\",A", {"Ok"}}},
                 {{"K.BAS", "\xFF\x9C\x12\x0A\x00"
                            "A\xE7\x1D\x00\x00\x40\x81:B%\xE7\x1C\x2C\x01:C\xE7\x0C\x1F\x00:"
                            "D\xE7\x0B\x0F\x00:E\xE7\x0F\x0C:F\xE7\x16:\x89 \x0E\x0A\x00"
                            "\x00\x00\x00\x1A"s},
                  {"KA.BAS", "10 A=1.5:B%=300:C=&H1F:D=&O17:E=12:F=5:GOTO 10\r\n\x1A"}}},
        FileCase{"LlistBreaksLongLinesAtThePrintersWidth",
                 {},
                 {{"10 REM " + std::string(80, 'x'), {}},
                  {"WIDTH \"LPT1:\",30:LLIST", {"Ok"}}},
                 {},
                 "10 REM " + std::string(23, 'x') + "\r\n" + std::string(30, 'x') + "\r\n" + std::string(27, 'x') + "\r\n"},
        FileCase{"SaveAsTextAndLoadItBack",
                 {},
                 {{"10 print \"a\";:rem x", {}},
                  {"20 IF A=1 THEN 10 ELSE PRINT 2", {}},
                  {"SAVE \"T\",A", {"Ok"}},
                  {"NEW", {"Ok"}},
                  {"LOAD \"T\"", {"Ok"}},
                  {"LIST", {"10 PRINT \"a\";:REM x", "20 IF A=1 THEN 10 ELSE PRINT 2", "Ok"}}},
                 {{"T.BAS", "10 PRINT \"a\";:REM x\r\n20 IF A=1 THEN 10 ELSE PRINT 2\r\n\x1A"}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavolin
