// Conformance with GW-BASIC 3.23: PRINT's numbers (integers, singles,
// doubles, the exponent forms, the messages of an overflow and of a
// division by zero, which go on with the largest number), PRINT's layout
// (the 14-column zones, `;`, TAB, SPC, a number moved to the next row when
// it does not fit, rows wrapping at column 80), WRITE and PRINT USING.
#include "tests/basic_conformance.h"

namespace tavolin::testing::conformance {
namespace {

class PrintConformance : public ::testing::TestWithParam<BasicProgram> {};

TEST_P(PrintConformance, ShowsWhatGwBasicShows) { ExpectTranscript(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Numbers, PrintConformance,
    ::testing::Values(
        BasicProgram{"SinglesAndIntegers",
                     {{"PRINT 1/3;10/4;2^31;-0;7/2", {" .3333333  2.5  2.147484E+09  0  3.5", "Ok"}},
                      {"PRINT 100000*100000;10000000!;1234567.8!;.1+.2;-1.5E-20",
                       {" 1E+10  1E+07  1234568  .3 -1.5E-20", "Ok"}},
                      {"PRINT 32767+1;-32768-1;200*200;65536!*65536!", {" 32768 -32769  40000  4.294967E+09", "Ok"}}}},
        BasicProgram{"Doubles",
                     {{"PRINT 1/3#;123456789;1234567.8;2^31#", {" .3333333333333333  123456789  1234567.8  2147483648", "Ok"}},
                      {"PRINT 1D16;12345678901234567890#;1.5E+7#", {" 1D+16  1.234567890123457D+19  15000000", "Ok"}},
                      {"PRINT 1D-20;.1#;VAL(\"2.5D-30\");1D-5", {" 1D-20  .1  2.5D-30  .00001", "Ok"}},
                      {"A#=1.1:PRINT A#;1.1#+1.1;CDBL(.1!)", {" 1.100000023841858  2.200000023841858  .1000000014901161", "Ok"}}}},
        BasicProgram{"UnderflowGivesZero",
                     {{"PRINT 1E-38/10;1D-38/1D+10;1E-30*1E-30;1E-39", {" 0  0  0  0", "Ok"}},
                      // Through variables, as a loop's arithmetic reaches them.
                      {"A=1E-38:B=.01:C=A*B:PRINT C;A*B;A-A*1.0000001", {" 0  0  0", "Ok"}}}},
        BasicProgram{"OverflowGoesOnWithTheLargestNumber",
                     {{"PRINT 1E38*10", {"Overflow", " 1.701412E+38", "Ok"}},
                      {"PRINT 1D38*10#", {"Overflow", " 1.701411834604692D+38", "Ok"}},
                      // The largest number is a number: going on with it
                      // overflows no more.
                      {"PRINT 1E38*10*1", {"Overflow", " 1.701412E+38", "Ok"}},
                      {"PRINT 1D38*10#*1", {"Overflow", " 1.701411834604692D+38", "Ok"}},
                      {"PRINT 1.701412E+38+0", {" 1.701412E+38", "Ok"}},
                      {"X%=32768", {"Overflow", "Ok"}},
                      {"A%=32767:A%=A%+1", {"Overflow", "Ok"}}}},
        BasicProgram{"DivisionByZeroGoesOnWithTheLargestNumber",
                     {{"PRINT 1/0", {"Division by zero", " 1.701412E+38", "Ok"}},
                      {"PRINT -1/0", {"Division by zero", "-1.701412E+38", "Ok"}},
                      {"PRINT 0^-1", {"Division by zero", " 1.701412E+38", "Ok"}}}}),
    ProgramName);

INSTANTIATE_TEST_SUITE_P(
    Layout, PrintConformance,
    ::testing::Values(
        BasicProgram{"CommaZonesOfFourteenColumns",
                     {{"PRINT 1,2,3,4,5,6", {" 1             2             3             4             5", " 6", "Ok"}},
                      {"PRINT \"A\",\"B\";\"C\"", {"A             BC", "Ok"}},
                      {"PRINT ,\"A\"", {"              A", "Ok"}}}},
        BasicProgram{"ATableInZones",
                     {{"10 FOR I=1 TO 5:PRINT I,I^2,SQR(I),1/I:NEXT", {}},
                      {"RUN",
                       {" 1             1             1             1",
                        " 2             4             1.414214      .5",
                        " 3             9             1.732051      .3333333",
                        " 4             16            2             .25",
                        " 5             25            2.236068      .2", "Ok"}}}},
        BasicProgram{"SemicolonKeepsTheRow",
                     {{"10 PRINT \"A\";", {}},
                      {"20 PRINT \"B\";:PRINT 1;", {}},
                      {"30 PRINT", {}},
                      {"RUN", {"AB 1", "Ok"}},
                      {"PRINT \"X\";", {"X", "Ok"}}}},
        BasicProgram{"TabAndSpc",
                     {{"PRINT TAB(5);\"X\";SPC(3);\"Y\"", {"    X   Y", "Ok"}},
                      {"PRINT \"abc\";TAB(2);\"d\"", {"abc", " d", "Ok"}},
                      {"PRINT SPACE$(3);\"|\";SPC(0);\"|\"", {"   ||", "Ok"}}}},
        BasicProgram{"LongRowsWrapAtColumnEighty",
                     {{"PRINT STRING$(100,\"A\")", {std::string(80, 'A'), std::string(20, 'A'), "Ok"}},
                      {"PRINT STRING$(78,\"-\");12", {std::string(78, '-'), " 12", "Ok"}},
                      {"PRINT STRING$(80,\"*\")", {std::string(80, '*'), "Ok"}},
                      {"PRINT STRING$(80,\"*\");\"x\"", {std::string(80, '*'), "x", "Ok"}},
                      {"FOR I=1 TO 2:PRINT STRING$(80,\"-\");:NEXT", {std::string(80, '-'), std::string(80, '-'), "Ok"}}}},
        BasicProgram{"ScrollsAtTheWindowsEnd",
                     {{"FOR I=1 TO 30:PRINT I:NEXT",
                       {" 1",  " 2",  " 3",  " 4",  " 5",  " 6",  " 7",  " 8",  " 9",  " 10", " 11", " 12", " 13", " 14", " 15",
                        " 16", " 17", " 18", " 19", " 20", " 21", " 22", " 23", " 24", " 25", " 26", " 27", " 28", " 29", " 30",
                        "Ok"}}}},
        BasicProgram{"StringsTakeTheirZones",
                     {{"PRINT \"ABCDEFGHIJKLMNOP\",\"X\";TAB(40);\"Y\"", {"ABCDEFGHIJKLMNOP            X          Y", "Ok"}}}},
        BasicProgram{"AStringThatDoesNotFitBeginsTheNextRow",
                     {{"PRINT STRING$(78,\"-\");\"abc\"", {std::string(78, '-'), "abc", "Ok"}},
                      {"LOCATE 9,71:PRINT \"1234567890\";\"THIS STARTS IN COLUMN 1\"",
                       {"", "", std::string(70, ' ') + "1234567890", "THIS STARTS IN COLUMN 1", "Ok"}},
                      {"LOCATE 14,70:PRINT \"DESPITE BEING LOCATED ON ROW 14, THIS PRINTS ON ROW 15\"",
                       {"", "", "DESPITE BEING LOCATED ON ROW 14, THIS PRINTS ON ROW 15", "Ok"}},
                      {"PRINT \"ab\";STRING$(90,\"y\")", {"ab", std::string(80, 'y'), std::string(10, 'y'), "Ok"}}}},
        BasicProgram{"QuestionMarkAndWrite",
                     {{"?\"hi\";2", {"hi 2", "Ok"}},
                      {"WRITE 1,\"a\",-2.5,1/3", {"1,\"a\",-2.5,.3333333", "Ok"}}}}),
    ProgramName);

INSTANTIATE_TEST_SUITE_P(
    Using, PrintConformance,
    ::testing::Values(
        BasicProgram{"NumberFields",
                     {{"PRINT USING \"##.##\";3.14159", {" 3.14", "Ok"}},
                      {"PRINT USING \"###\";1234", {"%1234", "Ok"}},
                      {"PRINT USING \"**$#,###.##\";1234.5", {"**$1,234.50", "Ok"}},
                      {"PRINT USING \"##.##-\";-1.5", {" 1.50-", "Ok"}},
                      {"PRINT USING \"## \";1;2;3", {" 1  2  3", "Ok"}},
                      {"PRINT USING \"X=##\";5", {"X= 5", "Ok"}}}},
        BasicProgram{"StringFields",
                     {{"PRINT USING \"!\";\"abc\"", {"a", "Ok"}},
                      {"PRINT USING \"\\  \\\";\"abcdef\"", {"abcd", "Ok"}},
                      {"PRINT USING \"&!\";\"xy\";\"zw\"", {"xyz", "Ok"}},
                      {"PRINT USING \"_###\";5", {"# 5", "Ok"}}}}),
    ProgramName);

}  // namespace
}  // namespace tavolin::testing::conformance
