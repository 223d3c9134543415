// The BASIC interpreter: the tokenizer against GW-BASIC's own bytes of a
// line, programs typed into the interpreter and the screens they give, and
// `tavolin basic` started with and without a program file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "basic/tokenizer.h"
#include "tests/screen_check.h"
#include "tests/temporary_directory.h"
#include "tests/token_line_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;

// --- the tokenizer ---------------------------------------------------------------

struct TokenCase {
  std::string typed;
  std::string bytes;   // GW-BASIC's bytes of the line
  std::string listed;  // LIST's text
};

class Tokenizer : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokenizer, StoresGwBasicsBytesAndListsTheNormalForm) {
  const TokenCase& c = GetParam();
  testing::ExpectStoredAndListed(c.typed, c.bytes, c.listed);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Lines, Tokenizer,
    ::testing::Values(TokenCase{"print \"Hi\"", "\x91 \"Hi\"", "PRINT \"Hi\""},
                      TokenCase{"GOTO 100", "\x89 \x0E\x64\x00"s, "GOTO 100"},
                      TokenCase{"a=1.5", "A\xE7\x1D\x00\x00\x40\x81"s, "A=1.5"},
                      TokenCase{"x=10:x=11:x=300", "X\xE7\x1B:X\xE7\x0F\x0B:X\xE7\x1C\x2C\x01"s, "X=10:X=11:X=300"},
                      TokenCase{"' Kommentar", ":\x8F\xD9 Kommentar", "' Kommentar"},
                      TokenCase{"IF A THEN 20 ELSE 30", "\x8B A \xCD \x0E\x14\x00 :\xA1 \x0E\x1E\x00"s,
                                "IF A THEN 20 ELSE 30"},
                      TokenCase{"?left$(a$,1)", "\x91\xFF\x81(A$,\x12)", "PRINTLEFT$(A$,1)"},
                      TokenCase{"PRINT &HFF", "\x91 \x0C\xFF\x00"s, "PRINT &HFF"},
                      TokenCase{"FORI=1TO9", "\x82I\xE7\x12\xCC\x1A", "FORI=1TO9"},
                      TokenCase{"DATA a,\"b:c\",1:REM x", "\x84 a,\"b:c\",1:\x8F x", "DATA a,\"b:c\",1:REM x"},
                      TokenCase{"A#=1.5#", "A#\xE7\x1F\x00\x00\x00\x00\x00\x00\x40\x81"s, "A#=1.5#"},
                      TokenCase{"X=40000", "X\xE7\x1D\x00\x40\x1C\x90"s, "X=40000!"},
                      TokenCase{"ON N GOSUB 10,20:RESTORE 30", "\x95 N \x8D \x0E\x0A\x00,\x0E\x14\x00:\x8C \x0E\x1E\x00"s,
                                "ON N GOSUB 10,20:RESTORE 30"}));

// --- programs at the keyboard -------------------------------------------------------

// A typed line and the rows the interpreter answers with.
struct Step {
  std::string typed;
  std::vector<std::string> answer;
};

struct Program {
  std::string name;
  std::vector<Step> steps;
};

class Programs : public ::testing::TestWithParam<Program> {};

TEST_P(Programs, ShowWhatGwBasicShows) {
  const Program& program = GetParam();
  auto run = Started("practice_probe", InHelperFolder());
  std::vector<std::string> rows = {"Ok"};
  for (const Step& step : program.steps) {
    Answer(*run, step.typed);
    rows.push_back(step.typed);
    rows.insert(rows.end(), step.answer.begin(), step.answer.end());
  }
  Page page{.name = program.name, .cleared = kBlue, .exact = {}};
  for (std::size_t i = 0; i < rows.size(); ++i) page.exact.push_back({static_cast<int>(i) + 1, rows[i], kBlue});
  page.cursor = {static_cast<int>(rows.size()) + 1, 1};
  ExpectPage(*run, page);
}

INSTANTIATE_TEST_SUITE_P(
    Language, Programs,
    ::testing::Values(
        Program{"ForForms",
                {{"FOR I=1 TO 2:FOR J=3 TO 1 STEP -1:PRINT I;J;:NEXT J,I:PRINT",
                  {" 1  3  1  2  1  1  2  3  2  2  2  1", "Ok"}},
                 {"FOR X=0 TO 1 STEP .25:PRINT X;:NEXT", {" 0  .25  .5  .75  1", "Ok"}},
                 {"FOR I=5 TO 1:PRINT I:NEXT:PRINT \"leer\";I", {"leer 5", "Ok"}}}},
        Program{"WhileAndGosub",
                {{"10 WHILE N<3:N=N+1:GOSUB 100:WEND:END", {}}, {"100 PRINT N;:RETURN", {}}, {"RUN", {" 1  2  3", "Ok"}}}},
        Program{"NumbersAsGwBasicPrintsThem",
                {{"PRINT 7/2;-.5;1E+20;10/3#;32767+1;5\\2;-7 MOD 3;2^10",
                  {" 3.5 -.5  1E+20  3.333333333333333  32768  2 -1  1024", "Ok"}},
                 {"PRINT CINT(2.5);CINT(-2.5);INT(-2.5);FIX(-2.5)", {" 3 -3 -3 -2", "Ok"}},
                 {"PRINT NOT 0;5 AND 3;5 OR 3;5 XOR 3;1=1;\"A\"<\"B\"", {"-1  1  7  6 -1 -1", "Ok"}}}},
        Program{"Strings",
                {{"A$=\"GW-BASIC\":PRINT LEFT$(A$,2);MID$(A$,4,3);RIGHT$(A$,2);LEN(A$);INSTR(A$,\"B\")",
                  {"GWBASIC 8  4", "Ok"}},
                 {"PRINT STR$(-3);VAL(\" 12 \");HEX$(255);OCT$(8);STRING$(3,\"*\");SPACE$(2);\"|\"",
                  {"-3 12 FF10***  |", "Ok"}},
                 {"B$=\"abc\":MID$(B$,2)=\"XY\":PRINT B$;ASC(B$);CHR$(66)", {"aXY 97 B", "Ok"}}}},
        Program{"DataArraysAndFunctions",
                {{"10 DATA 3,\"x,y\",-1.5", {}},
                 {"20 READ N,A$,B:DIM C%(N):C%(N)=B:PRINT N;A$;B;C%(N)", {}},
                 {"30 DEF FNQ(X)=X*X+1:PRINT FNQ(3);:READ Z", {}},
                 {"RUN", {" 3 x,y-1.5 -2", " 10", "Out of DATA in 30", "Ok"}}}},
        Program{"ErrorsAndTheirMessages",
                {{"PRINT A(11)", {"Subscript out of range", "Ok"}},
                 {"NEXT", {"NEXT without FOR", "Ok"}},
                 {"PRINT \"A\"+1", {"Type mismatch", "Ok"}},
                 {"DIM A(3)", {"Duplicate Definition", "Ok"}},
                 {"PRINT 1/0", {"Division by zero", " 1.701412E+38", "Ok"}},
                 {"X%=40000", {"Overflow", "Ok"}}}},
        Program{"MemoryAsOnThePc",
                {{"DIM A(20000)", {"Out of memory", "Ok"}},
                 {"DIM B%(20000):PRINT FRE(0)<21000", {"-1", "Ok"}},
                 {"A$=STRING$(200,\"A\"):B$=A$+A$", {"String too long", "Ok"}},
                 {"10 GOSUB 10", {}},
                 {"RUN", {"Out of memory in 10", "Ok"}}}},
        Program{"TypesAndArrays",
                {{"DEFINT I-J:I=2.5:J=-2.5:K=2.5:PRINT I;J;K", {" 3 -3  2.5", "Ok"}},
                 {"OPTION BASE 1:DIM M(2,3):M(2,3)=6:PRINT M(2,3);:SWAP M(2,3),K:PRINT M(2,3);K", {" 6  2.5  6", "Ok"}},
                 {"PRINT M(0,1)", {"Subscript out of range", "Ok"}},
                 {"ERASE M:DIM M(5):PRINT M(5)", {" 0", "Ok"}},
                 {"A$=5", {"Type mismatch", "Ok"}}}},
        Program{"ResumeForms",
                {{"10 ON ERROR GOTO 100", {}},
                 {"20 A=0:PRINT 10/A", {}},
                 {"30 PRINT \"Ende\":END", {}},
                 {"100 PRINT \"Fehler\";ERR;\"in\";ERL:A=5:RESUME", {}},
                 {"RUN", {"Fehler 11 in 20", " 2", "Ende", "Ok"}},
                 {"100 PRINT ERR:RESUME 30", {}},
                 {"RUN", {" 11", "Ende", "Ok"}},
                 {"100 PRINT \"ohne RESUME\"", {}},
                 {"RUN", {"ohne RESUME", "No RESUME in 100", "Ok"}}}},
        Program{"OnGotoGosubAndIfElse",
                {{"10 FOR K=1 TO 3:ON K GOSUB 100,200:IF K=3 THEN PRINT \"drei\" ELSE PRINT \"-\";", {}},
                 {"20 NEXT:END", {}},
                 {"100 PRINT \"A\";:RETURN", {}},
                 {"200 PRINT \"B\";:RETURN", {}},
                 {"RUN", {"A-B-drei", "Ok"}}}},
        Program{"NamesZonesAndTab",
                // Names are told apart by their first 40 characters.
                {{"A234567890123456789012345678901234567890X=7", {"Ok"}},
                 {"PRINT A234567890123456789012345678901234567890Y", {" 7", "Ok"}},
                 {"DEFSTR S:S=\"X\":DIM T$(2):T$(1)=S+\"Y\":PRINT S;T$(1);LEN(T$(2))", {"XXY 0", "Ok"}},
                 {"PRINT \"A\",,\"B\":PRINT TAB(78);\"XYZ\"",
                  {"A                           B", std::string(77, ' ') + "XYZ", "Ok"}},
                 {"PRINT 1,2,3,4,5,6", {" 1             2             3             4             5", " 6", "Ok"}}}},
        Program{"TheCurrentLineIsThePoint",
                {{"10 PRINT 1", {}},
                 {"20 X=1/0:PRINT 2", {}},
                 {"LIST .", {"20 X=1/0:PRINT 2", "Ok"}},
                 {"DELETE .", {"Ok"}},
                 {"LIST", {"10 PRINT 1", "Ok"}}}},
        // The program's clock; the host's stays as it was.
        Program{"DateAndTimeSet",
                {{"DATE$=\"12-24-89\":PRINT DATE$", {"12-24-1989", "Ok"}},
                 {"TIME$=\"13:45\":PRINT LEFT$(TIME$,5);TIMER>=49500", {"13:45-1", "Ok"}},
                 {"DATE$=\"13-01-1990\"", {"Illegal function call", "Ok"}},
                 {"TIME$=\"24\"", {"Illegal function call", "Ok"}}}},
        Program{"OnErrorAndResume",
                {{"10 ON ERROR GOTO 100", {}},
                 {"20 ERROR 200:PRINT \"weiter\"", {}},
                 {"30 END", {}},
                 {"100 PRINT ERR;ERL:RESUME NEXT", {}},
                 {"RUN", {" 200  20", "weiter", "Ok"}}}}),
    [](const ::testing::TestParamInfo<Program>& info) { return info.param.name; });

// --- tavolin basic ----------------------------------------------------------------------

TEST(TavolinBasic, StartsWithTheBannerAndTheKeyLine) {
  auto run = Started("tavolin", TavolinBasic());
  EXPECT_EQ(run->RowText(1).substr(0, 15), "Tavoline BASIC ");
  EXPECT_EQ(run->RowText(2), "60300 Bytes free");
  EXPECT_EQ(run->RowText(3), "Ok");
  EXPECT_TRUE(run->RowText(25).starts_with("1LIST   2RUN←   3LOAD\"")) << run->RowText(25);
  EXPECT_EQ(run->Cursor(), std::make_pair(4, 1));
  Answer(*run, "PRINT 1+1");
  EXPECT_EQ(run->RowText(5), " 2");
}

TEST(TavolinBasic, RunsTheFileAndStaysInDirectMode) {
  const testing::TemporaryFolder folder;
  folder.Write("test.bas", "10 PRINT \"HALLO\"\r\n20 FOR I=1 TO 3:PRINT I;:NEXT\r\n\x1a");
  const std::filesystem::path file = folder.path() / "test.bas";
  RunOptions options;
  options.arguments = {"basic", file.string()};
  auto run = Started("tavolin", options);
  EXPECT_EQ(run->RowText(1), "HALLO");
  EXPECT_EQ(run->RowText(2), " 1  2  3");
  EXPECT_EQ(run->RowText(3), "Ok");
  Answer(*run, "LIST");
  EXPECT_EQ(run->RowText(5), "10 PRINT \"HALLO\"");
  EXPECT_EQ(run->RowText(6), "20 FOR I=1 TO 3:PRINT I;:NEXT");
}

// A text file with a line that has no number is no program: GW-BASIC's
// message, nothing runs, direct mode.
TEST(TavolinBasic, AFileWithADirectStatementIsNotRun) {
  const testing::TemporaryFolder folder;
  folder.Write("direct.bas", "10 PRINT \"NIE\"\nPRINT \"DIREKT\"\n");
  const std::filesystem::path file = folder.path() / "direct.bas";
  RunOptions options;
  options.arguments = {"basic", file.string()};
  auto run = Started("tavolin", options);
  EXPECT_EQ(run->RowText(1), "Direct statement in file");
  EXPECT_EQ(run->RowText(2), "Ok");
  EXPECT_EQ(run->Cursor(), std::make_pair(3, 1));
}

}  // namespace
}  // namespace tavolin
