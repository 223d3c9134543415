// The DOS file layer under BASIC's file statements: names as DOS reads
// them, found without regard to case; KILL, NAME, MKDIR, CHDIR, RMDIR and
// FILES with their GW-BASIC errors; and the file channels (OPEN's modes, the
// bytes on disk as GW-BASIC writes them, INPUT #'s fields, random records),
// each in a fresh folder that is the current directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "machine/machine.h"
#include "platform/file_system.h"
#include "runtime/dos_files.h"
#include "runtime/dos_names.h"
#include "runtime/file_channels.h"
#include "runtime/files.h"
#include "runtime/text_console.h"
#include "tests/machine_access.h"
#include "tests/posix_fixtures.h"
#include "tests/temporary_directory.h"

namespace tavolin {
namespace {

namespace fs = std::filesystem;
using testing::InTemporaryDirectory;
using machine::literals::operator""_cp;

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The DOS error `action` throws, or nothing when it succeeds.
template <typename Action>
std::optional<DosError> ErrorOfAction(Action action) {
  try {
    action();
  } catch (const DosFailure& failure) {
    return failure.error;
  }
  return std::nullopt;
}

std::vector<std::string> SortedEntries() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// --- names -----------------------------------------------------------------------

TEST(DosName, TurnsDosNamesIntoPathsAndRefusesWhatDosRefuses) {
  struct Case {
    std::string name;
    DefaultExtension extension;
    std::optional<std::string> path;  // nothing: refused with `error`
    DosError error;
  };
  const Case cases[] = {
      {"TEST.BAS", DefaultExtension::None, "TEST.BAS", {}},
      {"  daten.txt  ", DefaultExtension::None, "daten.txt", {}},
      {"C:\\BASIC\\TAVOLIN", DefaultExtension::None, "/BASIC/TAVOLIN", {}},
      {"c:test.bas", DefaultExtension::None, "test.bas", {}},
      {"..\\ALT\\X.DAT", DefaultExtension::None, "../ALT/X.DAT", {}},
      {"sub/datei", DefaultExtension::None, "sub/datei", {}},
      {"SUB\\", DefaultExtension::None, "SUB", {}},
      {"\\", DefaultExtension::None, "/", {}},
      {"VERYLONGNAME.TEXT", DefaultExtension::None, "VERYLONGNAME.TEXT", {}},
      {"archiv.tar.gz", DefaultExtension::None, "archiv.tar.gz", {}},
      {"M\x9A" "LL.TXT", DefaultExtension::None, "MÜLL.TXT", {}},
      // .BAS where GW-BASIC adds it, in the case of the name typed.
      {"TEST", DefaultExtension::Bas, "TEST.BAS", {}},
      {"test", DefaultExtension::Bas, "test.bas", {}},
      {"Test", DefaultExtension::Bas, "Test.BAS", {}},
      {"test.txt", DefaultExtension::Bas, "test.txt", {}},
      {"TEST.", DefaultExtension::Bas, "TEST", {}},
      {"SUB\\PROG", DefaultExtension::Bas, "SUB/PROG.BAS", {}},
      // Refused.
      {"", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"   ", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"C:", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"A\\\\B", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"...", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"*.BAS", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"TEST?.BAS", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"A\"B", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"A|B", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"A<B", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"A+B", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"A,B", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"A;B", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"A[1]", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {"TEST:X", DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {std::string("A\x07" "B"), DefaultExtension::None, std::nullopt, DosError::BadFileName},
      {std::string(256, 'X'), DefaultExtension::None, std::nullopt, DosError::BadFileName},
      // Another drive than C: is one this PC lacks.
      {"A:TEST.BAS", DefaultExtension::None, std::nullopt, DosError::PathNotFound},
      {"D:\\DATEN", DefaultExtension::None, std::nullopt, DosError::PathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\"");
    std::optional<std::string> path;
    const auto error = ErrorOfAction([&] { path = ParseDosName(c.name, c.extension).path; });
    if (c.path) {
      EXPECT_EQ(error, std::nullopt);
      EXPECT_EQ(path, c.path);
    } else {
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(DosName, WildcardsOnlyInTheLastPartOfAPattern) {
  EXPECT_TRUE(ParseDosName("SUB\\*.BAS", DefaultExtension::None, Wildcards::Allowed).has_wildcards);
  EXPECT_EQ(ParseDosName("SUB\\*.BAS", DefaultExtension::Bas, Wildcards::Allowed).path, "SUB/*.BAS");
  EXPECT_EQ(ErrorOfAction([] { ParseDosName("S*\\X.BAS", DefaultExtension::None, Wildcards::Allowed); }),
            DosError::BadFileName);
}

TEST(FindDosFile, FindsEachPartWithoutRegardToCaseAndKeepsNewNamesAsTyped) {
  InTemporaryDirectory dir;
  fs::create_directories("Basic/Alte Programme");
  WriteFile("Basic/Alte Programme/Spiel.bas", "x");
  WriteFile("Müll.txt", "x");
  struct Case {
    std::string typed;
    std::string path;
    bool exists;
  };
  const Case cases[] = {
      {"BASIC\\ALTE PROGRAMME\\SPIEL.BAS", "Basic/Alte Programme/Spiel.bas", true},
      {"basic\\alte programme\\spiel", "Basic/Alte Programme/Spiel.bas", true},  // with .bas added
      {"basic\\NEU.BAS", "Basic/NEU.BAS", false},
      {"M\x9A" "LL.TXT", "Müll.txt", true},  // Ü typed finds ü
      {"m\x81ll.txt", "Müll.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto found = FindDosFile(c.typed, DefaultExtension::Bas);
    EXPECT_EQ(found.path, c.path);
    EXPECT_EQ(found.exists, c.exists);
  }
  EXPECT_EQ(ErrorOfAction([] { FindDosFile("NICHTDA\\X.BAS"); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOfAction([] { FindDosFile("MÜLL.TXT\\X"_cp); }), DosError::PathNotFound);
}

TEST(FindDosFile, AnExactSpellingWinsOverOneThatDiffersInCase) {
  InTemporaryDirectory dir;
  WriteFile("daten.txt", "klein");
  WriteFile("DATEN.TXT", "gross");
  WriteFile("Daten.TXT", "gemischt");
  EXPECT_EQ(FindDosFile("Daten.TXT").path, "Daten.TXT");
  EXPECT_EQ(FindDosFile("DATEN.TXT").path, "DATEN.TXT");
  // No exact spelling: the first in byte order.
  EXPECT_EQ(FindDosFile("daten.TXT").path, "DATEN.TXT");
}

// --- KILL, NAME, MKDIR, CHDIR, RMDIR ------------------------------------------------

TEST(DosFiles, StatementsOnFilesAndFoldersGiveGwBasicsErrors) {
  struct Case {
    std::string what;
    std::function<void(FileTable&)> action;
    std::optional<DosError> error;
    std::vector<std::string> entries_after;
  };
  // Each case starts with: alt.txt, offen.txt (open for output on #1),
  // Ordner/ (holding drin.txt) and Leer/.
  const Case cases[] = {
      {"KILL of a file in another case", [](FileTable& t) { Kill("ALT.TXT", t); }, std::nullopt,
       {"Leer", "Ordner", "offen.txt"}},
      {"KILL of a missing file", [](FileTable& t) { Kill("WEG.TXT", t); }, DosError::FileNotFound, {}},
      {"KILL of a folder", [](FileTable& t) { Kill("ORDNER", t); }, DosError::FileNotFound, {}},
      {"KILL with a wildcard", [](FileTable& t) { Kill("*.TXT", t); }, DosError::BadFileName, {}},
      {"KILL of an open file", [](FileTable& t) { Kill("OFFEN.TXT", t); }, DosError::FileAlreadyOpen, {}},
      {"KILL in a missing folder", [](FileTable& t) { Kill("WEG\\X.TXT", t); }, DosError::PathNotFound, {}},
      {"NAME to a new name, written as typed", [](FileTable& t) { Name("alt.txt", "Versuch.BAS", t); },
       std::nullopt, {"Leer", "Ordner", "Versuch.BAS", "offen.txt"}},
      {"NAME into a folder", [](FileTable& t) { Name("ALT.TXT", "ORDNER\\neu.txt", t); }, std::nullopt,
       {"Leer", "Ordner", "offen.txt"}},
      {"NAME of a missing file", [](FileTable& t) { Name("WEG.TXT", "X.TXT", t); }, DosError::FileNotFound, {}},
      {"NAME to an existing name in another case", [](FileTable& t) { Name("ALT.TXT", "ORDNER\\DRIN.TXT", t); },
       DosError::FileAlreadyExists, {}},
      {"NAME to its own name in capitals", [](FileTable& t) { Name("alt.txt", "ALT.TXT", t); },
       DosError::FileAlreadyExists, {}},
      {"NAME of an open file", [](FileTable& t) { Name("offen.txt", "zu.txt", t); }, DosError::FileAlreadyOpen,
       {}},
      {"NAME into a missing folder", [](FileTable& t) { Name("alt.txt", "WEG\\X.TXT", t); },
       DosError::PathNotFound, {}},
      {"MKDIR", [](FileTable&) { Mkdir("C:Neu"); }, std::nullopt,
       {"Leer", "Neu", "Ordner", "alt.txt", "offen.txt"}},
      {"MKDIR of an existing folder", [](FileTable&) { Mkdir("ORDNER"); }, DosError::PathFileAccessError, {}},
      {"MKDIR of an existing file's name", [](FileTable&) { Mkdir("ALT.TXT"); }, DosError::PathFileAccessError,
       {}},
      {"MKDIR in a missing folder", [](FileTable&) { Mkdir("WEG\\NEU"); }, DosError::PathNotFound, {}},
      {"RMDIR", [](FileTable&) { Rmdir("LEER"); }, std::nullopt, {"Ordner", "alt.txt", "offen.txt"}},
      {"RMDIR of a folder that is not empty", [](FileTable&) { Rmdir("ORDNER"); }, DosError::PathFileAccessError,
       {}},
      {"RMDIR of a missing folder", [](FileTable&) { Rmdir("WEG"); }, DosError::PathNotFound, {}},
      {"RMDIR of a file", [](FileTable&) { Rmdir("ALT.TXT"); }, DosError::PathNotFound, {}},
      {"RMDIR of the current folder", [](FileTable&) { Rmdir("."); }, DosError::PathFileAccessError, {}},
      {"CHDIR of a missing folder", [](FileTable&) { Chdir("WEG"); }, DosError::PathNotFound, {}},
      {"CHDIR of a file", [](FileTable&) { Chdir("ALT.TXT"); }, DosError::PathNotFound, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InTemporaryDirectory dir;
    WriteFile("alt.txt", "alt");
    fs::create_directory("Ordner");
    fs::create_directory("Leer");
    WriteFile("Ordner/drin.txt", "drin");
    FileTable table;
    table.Open(1, FileMode::Output, "offen.txt");
    const std::vector<std::string> before = SortedEntries();
    EXPECT_EQ(ErrorOfAction([&] { c.action(table); }), c.error);
    EXPECT_EQ(SortedEntries(), c.error ? before : c.entries_after);
  }
}

TEST(DosFiles, ChdirChangesWhereNamesAreFound) {
  InTemporaryDirectory dir;
  fs::create_directories("Basic/Tavolin");
  WriteFile("Basic/Tavolin/x.txt", "x");
  Chdir("BASIC\\TAVOLIN");
  EXPECT_TRUE(FindDosFile("X.TXT").exists);
  Chdir("..\\..");
  EXPECT_TRUE(fs::equivalent(fs::current_path(), dir.path()));
}

// --- FILES "pattern" ---------------------------------------------------------------

TEST(DosPattern, MatchesAsDosMatches) {
  struct Case {
    std::string name, pattern;
    bool matches;
  };
  const Case cases[] = {
      {"TEST.BAS", "*.BAS", true},   {"test.bas", "*.BAS", true},    {"TEST.TXT", "*.BAS", false},
      {"TEST", "*.BAS", false},      {"TEST", "*", true},            {"TEST.BAS", "*", false},
      {"TEST.BAS", "*.*", true},     {".", "*.*", true},             {"..", "*.*", true},
      {"TEST1.BAS", "TEST?.*", true}, {"TEST.BAS", "TEST?.*", true}, {"TEST12.BAS", "TEST?.*", false},
      {"T.B", "T*.B*", true},        {"AB.BAS", "A*X.BAS", true},    {"\x84RGER.TXT", "\x8ERGER.TXT", true},
      {"LANGERNAME.MARKDOWN", "*.MAR*", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " against " << c.pattern;
  }
}

class FilesOnScreen : public ::testing::Test {
 protected:
  // The screen's rows 1 to `rows` without their trailing blanks.
  std::vector<std::string> Rows(int rows) {
    std::vector<std::string> out;
    for (int row = 1; row <= rows; ++row) out.push_back(testing::RowTextOf(*machine_, row));
    return out;
  }
  std::unique_ptr<machine::Machine> machine_ = machine::Machine::Create();
  TextConsole console_{*machine_, LineEditStyle::ScreenRow};
};

TEST_F(FilesOnScreen, APatternListsTheMatchingEntriesOfItsFolder) {
  InTemporaryDirectory dir;
  fs::create_directory("Sub");
  WriteFile("Sub/spiel.bas", "x");
  WriteFile("Sub/notiz.txt", "x");
  console_.Cls();
  Files(console_, "SUB\\*.BAS");
  const auto rows = Rows(3);
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "spiel   .bas");
  EXPECT_TRUE(rows[2].starts_with(" ") && rows[2].ends_with(" Bytes free")) << rows[2];
}

TEST_F(FilesOnScreen, AFolderNamedWithoutWildcardsListsItsEntries) {
  InTemporaryDirectory dir;
  fs::create_directories("Tavolin/Neu");
  console_.Cls();
  Files(console_, "C:\\" + dir.path().relative_path().string() + "\\TAVOLIN");
  std::vector<std::string> cells;
  std::string row = Rows(2)[1];
  row.resize((row.size() + kFilesEntryColumns - 1) / kFilesEntryColumns * kFilesEntryColumns, ' ');
  for (std::size_t at = 0; at < row.size(); at += kFilesEntryColumns) cells.push_back(row.substr(at, 18));
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(cells, (std::vector<std::string>{".           <DIR> ", "..          <DIR> ", "Neu         <DIR> "}));
}

TEST(Files, PatternsThatFindNothingGiveGwBasicsErrors) {
  InTemporaryDirectory dir;
  WriteFile("a.txt", "x");
  std::unique_ptr<machine::Machine> machine = machine::Machine::Create();
  TextConsole console(*machine, LineEditStyle::ScreenRow);
  EXPECT_EQ(ErrorOfAction([&] { Files(console, "*.BAS"); }), DosError::FileNotFound);
  EXPECT_EQ(ErrorOfAction([&] { Files(console, "WEG.TXT"); }), DosError::FileNotFound);
  EXPECT_EQ(ErrorOfAction([&] { Files(console, "WEG\\*.*"); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOfAction([&] { Files(console, ""); }), DosError::BadFileName);
  EXPECT_EQ(ErrorOfAction([&] { Files(console, "A.TXT"); }), std::nullopt);
}

// --- file channels -----------------------------------------------------------------

TEST(FileChannels, SequentialOutputWritesCrLfAndAFinalCtrlZ) {
  InTemporaryDirectory dir;
  {
    FileTable table;
    FileChannel& out = table.Open(1, FileMode::Output, "AUS.TXT");
    out.Write("Hallo");
    out.NewLine();
    out.Write("\"a\",1");
    out.NewLine();
    table.Close(1);
  }
  EXPECT_EQ(ReadFile("AUS.TXT"), "Hallo\r\n\"a\",1\r\n\x1A");
  {
    // Append continues before the Ctrl+Z; the file is found in another case.
    FileTable table;
    table.Open(2, FileMode::Append, "aus.txt").Write("mehr\r\n");
    table.CloseAll();
  }
  EXPECT_EQ(ReadFile("AUS.TXT"), "Hallo\r\n\"a\",1\r\nmehr\r\n\x1A");
  {
    // Output empties the file; an empty file is its Ctrl+Z.
    FileTable table;
    table.Open(1, FileMode::Output, "AUS.TXT");
  }
  EXPECT_EQ(ReadFile("AUS.TXT"), "\x1A");
}

TEST(FileChannels, WidthStartsANewLineAndTheColumnFollowsTheBytes) {
  InTemporaryDirectory dir;
  FileTable table;
  FileChannel& out = table.Open(1, FileMode::Output, "W.TXT");
  out.SetWidth(4);
  out.Write("abcdefg");
  EXPECT_EQ(out.Column(), 3);
  out.Write("\r\n");
  EXPECT_EQ(out.Column(), 0);
  table.CloseAll();
  EXPECT_EQ(ReadFile("W.TXT"), "abcd\r\nefg\r\n\x1A");
}

TEST(FileChannels, InputReadsFieldsAsGwBasicsInputDoes) {
  struct Case {
    std::string what;
    std::string file;
    std::vector<InputField> kinds;
    std::vector<std::string> fields;
    bool past_end_after = false;  // one more field is "Input past end"
  };
  using enum InputField;
  const Case cases[] = {
      {"WRITE #'s line", "\"Meier, Hans\",42,-1.5\r\n", {String, Number, Number}, {"Meier, Hans", "42", "-1.5"},
       true},
      {"numbers end at blanks and line ends", "  1 2\r\n3,4\n5", {Number, Number, Number, Number, Number},
       {"1", "2", "3", "4", "5"}, true},
      {"unquoted strings keep inner blanks, lose trailing ones", "  Hallo Welt  ,zwei\r\nletzte  ",
       {String, String, String}, {"Hallo Welt", "zwei", "letzte"}, true},
      {"text after a closing quotation mark is skipped", "\"ab\"cd,ef\r\n", {String, String}, {"ab", "ef"},
       true},
      {"a quoted string runs over commas and to the file's end", "\"a,b", {String}, {"a,b"}, true},
      {"a Ctrl+Z ends the file", "1,2\r\n\x1A" "3\r\n", {Number, Number}, {"1", "2"}, true},
      {"an empty field between commas", "a,,b", {String, String, String}, {"a", "", "b"}, true},
      {"a number's text as it stands", "12abc,&H10", {Number, Number}, {"12abc", "&H10"}, true},
      {"an unquoted string stops at 255 characters", std::string(300, 'x'), {String, String},
       {std::string(255, 'x'), std::string(45, 'x')}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InTemporaryDirectory dir;
    WriteFile("IN.TXT", c.file);
    FileTable table;
    FileChannel& in = table.Open(1, FileMode::Input, "in.txt");
    std::vector<std::string> fields;
    for (const InputField kind : c.kinds) fields.push_back(in.ReadField(kind));
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(in.AtEnd(), c.past_end_after);
    if (c.past_end_after) {
      EXPECT_EQ(ErrorOfAction([&] { in.ReadField(String); }), DosError::InputPastEnd);
    }
  }
}

TEST(FileChannels, LineInputAndInputDollarReadLinesAndBytes) {
  InTemporaryDirectory dir;
  WriteFile("IN.TXT", "erste, Zeile\r\nzweite\nL\x84nge\r\rende\x1Anicht");
  FileTable table;
  FileChannel& in = table.Open(1, FileMode::Input, "IN.TXT");
  EXPECT_EQ(in.ReadLine(), "erste, Zeile");
  EXPECT_EQ(in.ReadBytes(3), "zwe");
  EXPECT_EQ(in.ReadLine(), "ite");
  EXPECT_EQ(in.ReadLine(), "L\x84nge");
  EXPECT_EQ(in.ReadLine(), "");
  EXPECT_FALSE(in.AtEnd());
  EXPECT_EQ(ErrorOfAction([&] { in.ReadBytes(5); }), DosError::InputPastEnd);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(ErrorOfAction([&] { in.ReadLine(); }), DosError::InputPastEnd);
}

TEST(FileChannels, LocAndLofCountBlocksAndBytes) {
  InTemporaryDirectory dir;
  WriteFile("IN.TXT", std::string(300, 'a'));
  FileTable table;
  FileChannel& in = table.Open(1, FileMode::Input, "IN.TXT");
  EXPECT_EQ(in.Lof(), 300u);
  EXPECT_EQ(in.Loc(), 1u);  // DOS has read the first block at OPEN
  in.ReadBytes(130);
  EXPECT_EQ(in.Loc(), 2u);
  in.ReadBytes(170);
  EXPECT_EQ(in.Loc(), 3u);
  FileChannel& out = table.Open(2, FileMode::Output, "OUT.TXT");
  out.Write(std::string(200, 'b'));
  EXPECT_EQ(out.Loc(), 1u);
  EXPECT_EQ(out.Lof(), 200u);
}

TEST(FileChannels, RandomRecordsLieAtTheirNumbers) {
  InTemporaryDirectory dir;
  {
    FileTable table;
    FileChannel& file = table.Open(1, FileMode::Random, "KUNDEN.DAT", 8);
    file.RecordBuffer().replace(0, 8, "Anna  01");
    file.PutRecord(2);
    file.RecordBuffer().replace(0, 8, "Bernd 02");
    file.PutRecord(std::nullopt);  // the next one: 3
    EXPECT_EQ(file.Loc(), 3u);
    EXPECT_EQ(file.Lof(), 24u);
    file.GetRecord(2);
    EXPECT_EQ(file.RecordBuffer(), "Anna  01");
    EXPECT_FALSE(file.AtEnd());
    file.GetRecord(1);  // the gap before record 2
    EXPECT_EQ(file.RecordBuffer(), std::string(8, '\0'));
    file.GetRecord(9);
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.RecordBuffer(), std::string(8, '\0'));
    EXPECT_EQ(ErrorOfAction([&] { file.GetRecord(0); }), DosError::BadRecordNumber);
    // PRINT # and INPUT # in the record buffer, from its start after GET
    // and PUT; past its end is FIELD overflow.
    file.GetRecord(3);
    EXPECT_EQ(file.ReadField(InputField::String), "Bernd 02");
    EXPECT_EQ(ErrorOfAction([&] { file.ReadField(InputField::String); }), DosError::FieldOverflow);
    EXPECT_EQ(ErrorOfAction([&] { file.Write("x"); }), DosError::FieldOverflow);
    file.GetRecord(2);
    file.Write("Cora");
    EXPECT_EQ(file.Column(), 4);
    EXPECT_EQ(ErrorOfAction([&] { file.Write("12345"); }), DosError::FieldOverflow);
    file.NewLine();
    file.PutRecord(4);
    EXPECT_EQ(file.ReadLine(), "Cora");
    EXPECT_EQ(file.ReadBytes(2), "01");
  }
  EXPECT_EQ(ReadFile("KUNDEN.DAT"), std::string(8, '\0') + "Anna  01Bernd 02Cora\r\n01");  // no Ctrl+Z
}

TEST(FileChannels, FileNumbersAndSharingFollowGwBasic) {
  InTemporaryDirectory dir;
  WriteFile("DA.TXT", "x");
  FileTable table;
  struct Case {
    std::string what;
    std::function<void()> action;
    std::optional<DosError> error;
  };
  const Case cases[] = {
      {"number 0", [&] { table.Open(0, FileMode::Input, "DA.TXT"); }, DosError::BadFileNumber},
      {"number 4 of 3 files", [&] { table.Open(4, FileMode::Input, "DA.TXT"); }, DosError::BadFileNumber},
      {"input of a missing file", [&] { table.Open(1, FileMode::Input, "WEG.TXT"); }, DosError::FileNotFound},
      {"input in a missing folder", [&] { table.Open(1, FileMode::Input, "WEG\\A.TXT"); },
       DosError::PathNotFound},
      {"output to a folder's name", [&] { table.Open(1, FileMode::Output, "."); },
       DosError::PathFileAccessError},
      {"a bad name", [&] { table.Open(1, FileMode::Output, "A*B"); }, DosError::BadFileName},
      {"a device the PC lacks", [&] { table.Open(1, FileMode::Output, "COM1:"); }, DosError::DeviceUnavailable},
      {"the printer without one", [&] { table.Open(1, FileMode::Output, "LPT1:"); },
       DosError::DeviceUnavailable},
      {"the screen without one", [&] { table.Open(1, FileMode::Output, " scrn: "); }, DosError::DeviceUnavailable},
      {"input on #1", [&] { table.Open(1, FileMode::Input, "da.txt"); }, std::nullopt},
      {"#1 again", [&] { table.Open(1, FileMode::Input, "DA.TXT"); }, DosError::FileAlreadyOpen},
      {"the same file for input on #2", [&] { table.Open(2, FileMode::Input, "DA.TXT"); }, std::nullopt},
      {"the same file for output on #3", [&] { table.Open(3, FileMode::Output, "Da.Txt"); },
       DosError::FileAlreadyOpen},
      {"#3 free still", [&] { table.Channel(3); }, DosError::BadFileNumber},
      {"closing an unopened number", [&] { table.Close(3); }, std::nullopt},
      {"closing number 9", [&] { table.Close(9); }, DosError::BadFileNumber},
      {"a mode letter", [&] { FileModeOfLetter("x"); }, DosError::BadFileMode},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOfAction(c.action), c.error) << c.what;
  }
  EXPECT_EQ(FileModeOfLetter("a"), FileMode::Append);
  table.CloseAll();
  EXPECT_FALSE(table.IsOpen(1));
  EXPECT_EQ(table.Open(3, FileMode::Output, "DA.TXT").mode(), FileMode::Output);
}

// A file size limit makes the disk full for this process: writes past it
// fail with EFBIG (SIGXFSZ ignored), which DOS would call a full disk.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) : limit_(bytes) {}

 private:
  // SIGXFSZ ignored while the limit holds: set before it, put back after.
  struct SignalIgnored {
    sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    ~SignalIgnored() { signal(SIGXFSZ, previous); }
  } ignored_;
  testing::FileSizeLimit limit_;
};

TEST(FileChannels, AWriteThatDoesNotFitIsDiskFullAndNeverReportedAsDone) {
  InTemporaryDirectory dir;
  FileTable table;
  FileChannel& out = table.Open(1, FileMode::Output, "VOLL.TXT");
  {
    FullDisk full(500);
    out.Write(std::string(900, 'a'));  // in the buffer yet
    EXPECT_EQ(ErrorOfAction([&] { table.Close(1); }), DosError::DiskFull);
    // The buffer overflowing is the statement that fails.
    FileChannel& more = table.Open(2, FileMode::Output, "MEHR.TXT");
    EXPECT_EQ(ErrorOfAction([&] { more.Write(std::string(5000, 'b')); }), DosError::DiskFull);
    FileChannel& random = table.Open(3, FileMode::Random, "R.DAT", 100);
    EXPECT_EQ(ErrorOfAction([&] { random.PutRecord(20); }), DosError::DiskFull);
  }
  EXPECT_FALSE(table.IsOpen(1));
}

TEST(ReplaceFile, AFailedSaveLeavesTheOldFileAndNoLeftovers) {
  InTemporaryDirectory dir;
  WriteFile("PROG.BAS", "alt");
  {
    FullDisk full(100);
    EXPECT_EQ(platform::ReplaceFile("PROG.BAS", std::string(500, 'n')), platform::FileProblem::DiskFull);
  }
  EXPECT_EQ(ReadFile("PROG.BAS"), "alt");
  EXPECT_EQ(SortedEntries(), std::vector<std::string>{"PROG.BAS"});
  fs::permissions("PROG.BAS", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(platform::ReplaceFile("PROG.BAS", "neu"), platform::FileProblem::None);
  EXPECT_EQ(ReadFile("PROG.BAS"), "neu");
  EXPECT_EQ(fs::status("PROG.BAS").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(SortedEntries(), std::vector<std::string>{"PROG.BAS"});
}

}  // namespace
}  // namespace tavolin
