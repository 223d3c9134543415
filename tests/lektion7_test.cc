// Lesson 7 at the keyboard: its four screens, the live FILES listing of a
// prepared directory, the test, and the closing box that offers lesson 8.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "tests/screen_check.h"

namespace tavolin {
namespace {

namespace fs = std::filesystem;
using namespace testing::screen;

// A fresh folder for the lesson to run in, removed afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "tavolin-lektion7-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  void File(const std::string& name) { std::ofstream(path_ / name) << "Inhalt"; }
  void Folder(const std::string& name) { fs::create_directory(path_ / name); }
  // Every name in the folder, hidden ones included.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) names.insert(entry.path().filename().string());
    return names;
  }

 private:
  fs::path path_;
};

// Nine visible entries with "." and "..": a subdirectory, a file without
// extension, a long name, a name with an escape character; and a hidden file.
void FillWithNineEntries(TemporaryFolder& folder) {
  folder.File("brief.txt");
  folder.Folder("daten");
  folder.File("eine_sehr_lange_datei.markdown");
  folder.File("esc\x1b[31mrot.txt");
  folder.File("LIESMICH");
  folder.File("notiz.t");
  folder.File("prog.bas");
  folder.File(".versteckt");
}

// The 18 columns FILES shows for each visible entry of FillWithNineEntries.
const std::map<std::string, std::string> kNineEntryCells = {
    {".", ".           <DIR> "},
    {"..", "..          <DIR> "},
    {"brief.txt", "brief   .txt      "},
    {"daten", "daten       <DIR> "},
    {"eine_sehr_lange_datei.markdown", "eine_se~.ma~      "},
    {"esc\x1b[31mrot.txt", "esc■[31~.txt      "},
    {"LIESMICH", "LIESMICH          "},
    {"notiz.t", "notiz   .t        "},
    {"prog.bas", "prog    .bas      "},
};

// The names in `folder` as the file system returns them, "." and ".."
// included: FILES lists in this order, as DOS lists a directory in the order
// of its entries.
std::vector<std::string> DirectoryOrder(const fs::path& folder) {
  std::vector<std::string> names;
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = readdir(directory)) names.emplace_back(entry->d_name);
  closedir(directory);
  return names;
}

// The rows the listing of `folder` should show: the cell of each entry that
// `cells` names (the others are hidden), in the file system's order, four to
// a row; a single empty row when nothing is shown.
std::vector<std::string> ListingRows(const fs::path& folder, const std::map<std::string, std::string>& cells) {
  std::vector<std::string> rows;
  int shown = 0;
  for (const std::string& name : DirectoryOrder(folder)) {
    const auto cell = cells.find(name);
    if (cell == cells.end()) continue;
    if (shown % 4 == 0) rows.emplace_back();
    rows.back() += cell->second;
    ++shown;
  }
  if (rows.empty()) rows.emplace_back();
  return rows;
}

RunOptions In(const fs::path& folder) {
  RunOptions options;
  options.working_directory = folder.string();
  return options;
}

// From the start to the key wait before the listing.
void ToKeyWait(CourseRun& run) {
  ASSERT_TRUE(run.WaitForInput());
  Answer(run);
  Answer(run);
}

// From the start to the first question of the test.
void ToTest(CourseRun& run) {
  ToKeyWait(run);
  run.Type("x");
  ASSERT_TRUE(run.WaitForInput());
  Answer(run);
  Answer(run);
}

// The free-space row: a blank, the number of bytes, " Bytes free".
void ExpectFreeSpaceRow(CourseRun& run, int row, const fs::path& folder) {
  const std::string text = run.RowText(row);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(text, match, std::regex(" ([0-9]+) Bytes free")))
      << "row " << row << ": " << text << "\n"
      << run.Screen();
  const std::uintmax_t shown = std::stoull(match[1]);
  const std::uintmax_t available = fs::space(folder).available;
  const std::uintmax_t difference = shown > available ? shown - available : available - shown;
  EXPECT_LT(difference, std::uintmax_t{64} << 20) << "shown " << shown << ", available " << available;
  for (int column = 1; column <= static_cast<int>(text.size()); ++column) {
    EXPECT_EQ(run.Attribute(row, column), kExplanation);
  }
}

const std::string kTitleRow =
    " *                    LEKTION 7 - Befehle für die Dateiverwaltung            *";

TEST(Lektion7, ScreensOneToFourShowTheirRowsInTheirRoles) {
  TemporaryFolder folder;
  FillWithNineEntries(folder);
  CourseRun run("lektion7", In(folder.path()));
  ASSERT_TRUE(run.WaitForInput());
  ExpectPage(run, {.name = "1 KILL",
                   .exact = {{1, kStarRow},
                             {2, kTitleRow},
                             {3, kStarRow},
                             {10, " 10 KILL \"test.bas\"", kListing},
                             {11, "             │"},
                             {12, "             └ Name der zu löschenden Datei"},
                             {16, " 10 datei$=\"readme.txt\"", kListing},
                             {17, " 20 KILL datei$", kListing},
                             {24, Pause(34)}},
                   .prose = {{5, 4}, {14, 1}, {19, 1}},
                   .prose_rules = kLessonProseWithCompounds});
  EXPECT_NE(run.RowText(19).find("(*.*)"), std::string::npos) << run.RowText(19);

  Answer(run);
  ExpectPage(run, {.name = "2 NAME and SHELL",
                   .exact = {{4, " 10 NAME \"test.bas\" TO \"versuch.bas\"", kListing},
                             {5, "              │              │"},
                             {6, "              │              └ Neuer Dateiname"},
                             {7, "              └ Name der umzubenennenden Datei ( alter Dateiname )"},
                             {17, " 10 SHELL \"tavolin\"", kListing},
                             {18, "               │"},
                             {19, "               └ Dateiname des aufzurufenden Programmes"},
                             {24, Pause(37)}},
                   .prose = {{2, 1}, {9, 3}, {13, 3}, {21, 2}},
                   .prose_rules = kLessonProseWithCompounds});
  EXPECT_NE((run.RowText(9) + run.RowText(10) + run.RowText(11)).find("\"File already exists\""),
            std::string::npos);

  Answer(run);
  // The key wait: nothing of the listing yet, and no prompt.
  ExpectPage(run, {.name = "3 FILES before the key",
                   .exact = {{2, " FILES", kListing},
                             {6, " FILES \"C:\\TAVOLIN\"", kListing},
                             {7, "         │    │"},
                             {8, "         │    └ Pfad-Name"},
                             {9, "         └ Laufwerk"},
                             {14, " 10 FILES", kListing}},
                   .prose = {{3, 2}, {11, 2}, {16, 1}},
                   .prose_rules = kLessonProseWithCompounds});
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"lektion7"});

  run.Press(Key::Enter);
  ASSERT_TRUE(run.WaitForInput());
  const std::vector<std::string> listing = ListingRows(folder.path(), kNineEntryCells);
  ASSERT_EQ(listing.size(), 3u);
  ExpectPage(run, {.name = "3 FILES with the listing",
                   .cleared = kExplanation,
                   .exact = {{2, " FILES", kListing},
                             {6, " FILES \"C:\\TAVOLIN\"", kListing},
                             {7, "         │    │"},
                             {8, "         │    └ Pfad-Name"},
                             {9, "         └ Laufwerk"},
                             {14, " 10 FILES", kListing},
                             {19, listing[0]},
                             {20, listing[1]},
                             {21, listing[2]},
                             {24, Pause(33)}},
                   .prose = {{3, 2}, {11, 2}, {16, 1}},
                   .checked_elsewhere = {22},
                   .prose_rules = kLessonProseWithCompounds});
  ExpectFreeSpaceRow(run, 22, folder.path());

  Answer(run);
  ExpectPage(run, {.name = "4 MKDIR, CHDIR, RMDIR",
                   .exact = {{5, " 10 MKDIR \"C:\\BASIC\\TAVOLIN\"", kListing},
                             {7, " zum Anlegen eines Verzeichnisses"},
                             {9, " 20 CHDIR \"C:\\BASIC\\TAVOLIN\"", kListing},
                             {11, " zum Wechseln des Verzeichnisses"},
                             {13, " 30 RMDIR \"C:\\BASIC\\TAVOLIN\"", kListing},
                             {15, " zum Löschen eines Verzeichnisses"},
                             {24, Blanks(15) + "drücken Sie -ENTER- für einen abschließenden Test", kTest}},
                   .prose = {{2, 2}, {17, 3}},
                   .prose_rules = kLessonProseWithCompounds});
}

struct ListingCase {
  std::string name;
  void (*fill)(TemporaryFolder&);
  bool remove_before_listing;
  // The cell of each entry the listing shows, by its name in the folder.
  std::map<std::string, std::string> cells;
};

// The listing of differently prepared current directories: entries from row
// 19, then the free-space row, an empty row and the pause.
TEST(Lektion7, ListingShowsTheCurrentDirectoryInRowsOfFourEntries) {
  const ListingCase cases[] = {
      {"nine entries",
       FillWithNineEntries,
       false,
       kNineEntryCells},
      {"empty directory", [](TemporaryFolder&) {}, false, {{".", ".           <DIR> "}, {"..", "..          <DIR> "}}},
      {"only hidden entries",
       [](TemporaryFolder& f) {
         f.File(".profile");
         f.Folder(".cache");
       },
       false,
       {{".", ".           <DIR> "}, {"..", "..          <DIR> "}}},
      {"five entries, one of them a name with a line feed and a bell",
       [](TemporaryFolder& f) {
         f.File("a\nb\a.txt");
         f.Folder("Ordner.mit.punkten");
         f.File("kurz");
       },
       false,
       {{".", ".           <DIR> "},
        {"..", "..          <DIR> "},
        {"a\nb\a.txt", "a■b■    .txt      "},
        {"kurz", "kurz              "},
        {"Ordner.mit.punkten", "Ordner.~.pu~<DIR> "}}},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    c.fill(folder);
    fs::path working = folder.path();
    if (c.remove_before_listing) {
      working /= "gone";
      fs::create_directory(working);
    }
    CourseRun run("lektion7", In(working));
    ToKeyWait(run);
    if (c.remove_before_listing) fs::remove(working);
    run.Type(" ");
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.RowText(18), "");
    const std::vector<std::string> entry_rows = ListingRows(working, c.cells);
    for (std::size_t i = 0; i < entry_rows.size(); ++i) {
      const int row = 19 + static_cast<int>(i);
      EXPECT_EQ(run.Row(row), Padded(entry_rows[i])) << "row " << row << "\n" << run.Screen();
    }
    const int free_row = 19 + static_cast<int>(entry_rows.size());
    ExpectFreeSpaceRow(run, free_row, folder.path());
    EXPECT_EQ(run.RowText(free_row + 1), "");
    EXPECT_EQ(run.Row(free_row + 2), Padded(Pause(33)));
    // Every character of the listing is one the screen shows as a glyph.
    for (int row = 19; row < free_row; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const int code = run.Character(row, column);
        EXPECT_TRUE(code >= 32) << "row " << row << ", column " << column << ": code " << code;
      }
    }
    Answer(run);
    EXPECT_EQ(run.RowText(24), Blanks(15) + "drücken Sie -ENTER- für einen abschließenden Test")
        << "the lesson goes on after the listing";
  }
}

// Names that would act on a terminal (set its title, clear it, move the
// cursor), names with line ends, tabs and DEL, bytes that are no UTF-8, and
// the longest name the file system allows: each shows as glyphs of the PC's
// character set in its 18 columns, a replacement glyph for what cannot be
// shown, and nothing of it is carried out on the screen.
TEST(Lektion7, HostileNamesShowAsGlyphsInTheirColumns) {
  const std::string r = "■";
  const std::string longest = std::string(251, 'x') + ".txt";  // 255 bytes
  const std::map<std::string, std::string> cells = {
      {".", ".           <DIR> "},
      {"..", "..          <DIR> "},
      {"titel\x1b]0;HACKED\a.txt", "titel■]~.txt      "},
      {"clear\x1b[2J\x1b[H", "clear■[~          "},
      {"c1\xc2\x9b" "2J", "c1■2J             "},
      {"line\nfeed", "line■fe~          "},
      {"tab\tbed", "tab■bed           "},
      {"del\x7f", "del■              "},
      {"bad\xff\xfe\x80.bin", "bad■■■  .bin      "},
      {"overlong\xc0\xaf", "overlon~          "},
      {"bidi\xe2\x80\xae.txt", "bidi■   .txt      "},
      {longest, "xxxxxxx~.txt      "},
  };
  TemporaryFolder folder;
  for (const auto& [name, cell] : cells) {
    if (name != "." && name != "..") folder.File(name);
  }
  ASSERT_EQ(folder.Names().size(), cells.size() - 2) << "the file system refused a name";
  CourseRun run("lektion7", In(folder.path()));
  ToKeyWait(run);
  run.Type(" ");
  ASSERT_TRUE(run.WaitForInput());
  const std::vector<std::string> entry_rows = ListingRows(folder.path(), cells);
  ASSERT_EQ(entry_rows.size(), 3u);
  for (std::size_t i = 0; i < entry_rows.size(); ++i) {
    const int row = 19 + static_cast<int>(i);
    EXPECT_EQ(run.Row(row), Padded(entry_rows[i])) << "row " << row << "\n" << run.ScreenWithAttributes();
    for (int column = 1; column <= 80; ++column) {
      EXPECT_GE(run.Character(row, column), 32) << "row " << row << ", column " << column;
    }
  }
  ExpectFreeSpaceRow(run, 22, folder.path());
  EXPECT_EQ(run.Row(24), Padded(Pause(33)));
  // The screen above is the lesson's own: nothing was cleared or moved.
  EXPECT_EQ(run.RowText(2), " FILES") << run.Screen();
  Answer(run);
  EXPECT_EQ(run.RowText(24), Blanks(15) + "drücken Sie -ENTER- für einen abschließenden Test");
}

// 5000 entries: the listing scrolls through in its columns, ends with the
// free-space row and the pause, and the lesson goes on.
TEST(Lektion7, FiveThousandEntriesScrollThroughInTheirColumns) {
  TemporaryFolder folder;
  std::map<std::string, std::string> cells = {{".", ".           <DIR> "}, {"..", "..          <DIR> "}};
  for (int i = 0; i < 5000; ++i) {
    char name[16];
    std::snprintf(name, sizeof(name), "d%04d.dat", i);
    folder.File(name);
    cells[name] = std::string(name, 5) + "   .dat      ";
  }
  CourseRun run("lektion7", In(folder.path()));
  ToKeyWait(run);
  run.Type(" ");
  ASSERT_TRUE(run.WaitForInput());
  const std::vector<std::string> listing = ListingRows(folder.path(), cells);
  ASSERT_EQ(listing.size(), 1251u);
  // The last 21 rows of the listing, the free-space row, an empty row and
  // the pause fill the window.
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(run.Row(1 + i), Padded(listing[listing.size() - 21 + static_cast<std::size_t>(i)])) << "row " << 1 + i;
  }
  ExpectFreeSpaceRow(run, 22, folder.path());
  EXPECT_EQ(run.Row(24), Padded(Pause(33)));
  Answer(run);
  EXPECT_EQ(run.RowText(5), " 10 MKDIR \"C:\\BASIC\\TAVOLIN\"");
}

// A directory FILES cannot read gets BASIC's message for it where the
// entries would stand, as FILES shows a DOS error; the statement ends there
// and the lesson goes on with its pause.
TEST(Lektion7, ADirectoryThatCannotBeReadGetsBasicsMessage) {
  struct Case {
    const char* name;
    const char* message;
  };
  for (const Case& c : {Case{"removed while the lesson runs", "Path not found"},
                        Case{"unreadable", "Permission Denied"}}) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const fs::path working = folder.path() / "verzeichnis";
    fs::create_directory(working);
    std::ofstream(working / "geheim.txt") << "x";
    RunOptions options = In(working);
    // Root reads every directory: the lesson runs as the user nobody, in a
    // directory it may enter but not read.
    testing::ProgramFolder programs;
    const bool unreadable = std::string_view(c.name) == "unreadable";
    if (unreadable) {
      programs.Add("lektion7");
      programs.AddScript("als-nobody", "exec setpriv --reuid=65534 --regid=65534 --clear-groups '" +
                                           programs.path() + "/lektion7'");
      fs::permissions(programs.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
      fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
      fs::permissions(working, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::others_exec);
      options.program_folder = programs.path();
    }
    CourseRun run(unreadable ? "als-nobody" : "lektion7", options);
    ToKeyWait(run);
    if (!unreadable) fs::remove_all(working);
    run.Type(" ");
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.RowText(18), "");
    EXPECT_EQ(run.RowText(19), c.message) << run.Screen();
    EXPECT_EQ(run.RowText(20), "");
    EXPECT_EQ(run.Row(21), Padded(Pause(33))) << run.Screen();
    for (int column = 1; column <= 17; ++column) EXPECT_EQ(run.Attribute(19, column), kExplanation);
    Answer(run);
    EXPECT_EQ(run.RowText(24), Blanks(15) + "drücken Sie -ENTER- für einen abschließenden Test")
        << "the lesson goes on after the message";
    fs::permissions(folder.path(), fs::perms::owner_all);
    if (fs::exists(working)) fs::permissions(working, fs::perms::owner_all);
  }
}

// A listing longer than the rest of the screen scrolls the page up, as
// PRINT does; the pause still stands on row 24.
TEST(Lektion7, LongListingScrollsThePage) {
  TemporaryFolder folder;
  std::map<std::string, std::string> cells = {{".", ".           <DIR> "}, {"..", "..          <DIR> "}};
  for (int i = 0; i < 36; ++i) {
    const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    folder.File("datei" + number + ".txt");
    cells["datei" + number + ".txt"] = "datei" + number + " .txt      ";
  }
  CourseRun run("lektion7", In(folder.path()));
  ToKeyWait(run);
  run.Type("x");
  ASSERT_TRUE(run.WaitForInput());
  // 38 entries take 10 rows, from row 19 to 28; with the free-space row, the
  // empty row and the pause the page moved up by 7 rows.
  EXPECT_EQ(run.RowText(1), "         │    └ Pfad-Name") << run.Screen();
  const std::vector<std::string> listing = ListingRows(folder.path(), cells);
  ASSERT_EQ(listing.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(run.Row(12 + i), Padded(listing[i])) << "row " << 12 + i;
  ExpectFreeSpaceRow(run, 22, folder.path());
  EXPECT_EQ(run.RowText(23), "");
  EXPECT_EQ(run.Row(24), Padded(Pause(33)));
  Answer(run);
  EXPECT_EQ(run.RowText(5), " 10 MKDIR \"C:\\BASIC\\TAVOLIN\"");
}

// The key that starts the listing is taken: it is not shown, and the pause
// that follows starts empty, so Enter alone goes on.
TEST(Lektion7, KeyBeforeTheListingIsNeitherShownNorTypedIntoThePause) {
  const std::pair<std::string, Key> keys[] = {
      {"letter k", Key::Enter}, {"arrow", Key::Up}, {"Enter", Key::Enter}};
  for (const auto& [name, key] : keys) {
    SCOPED_TRACE(name);
    TemporaryFolder folder;
    folder.File("eins.txt");
    CourseRun run("lektion7", In(folder.path()));
    ToKeyWait(run);
    EXPECT_EQ(run.RowText(19), "") << "no listing before a key";
    if (name == "letter k") {
      run.Type("k");
    } else {
      run.Press(key);
    }
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.Row(19), Padded(ListingRows(folder.path(), {{".", ".           <DIR> "},
                                                              {"..", "..          <DIR> "},
                                                              {"eins.txt", "eins    .txt      "}})[0]));
    EXPECT_EQ(run.Row(22), Padded(Pause(33))) << "nothing typed into the pause";
    EXPECT_EQ(run.Cursor(), std::make_pair(22, 52));
    EXPECT_EQ(run.Screen().find(" k\n"), std::string::npos);
    Answer(run);
    EXPECT_EQ(run.RowText(5), " 10 MKDIR \"C:\\BASIC\\TAVOLIN\"") << "Enter alone left the pause";
  }
}

struct TestRun {
  std::array<std::string, 4> answers;
  std::array<bool, 4> right;
};

const std::string kPraise1To3 = Blanks(24) + "☻   R I C H T I G   ☻";
const std::string kPraise4 = Blanks(25) + "☻   R I C H T I G   ☻";
const std::array<std::string, 4> kCorrections = {
    " Leider Falsch ! Richtig ist :  FILES",
    " Leider Falsch ! Richtig ist :  SHELL \"tavolin\"",
    " Leider Falsch ! Richtig ist :  KILL \"info.txt\"",
    " Leider nicht richtig ! Korrekt ist :  MKDIR \"C:\\TAVOLIN\"",
};

TEST(Lektion7, TestComparesEveryAnswerExactlyAndCarriesNothingOut) {
  const TestRun runs[] = {
      {{"FILES", "SHELL \"tavolin\"", "KILL \"info.txt\"", "MKDIR \"C:\\TAVOLIN\""},
       {true, true, true, true}},
      {{"files", "shell \"tavolin\"", "KILL \"INFO.TXT\"", "mkdir \"C:\\TAVOLIN\""},
       {true, true, true, true}},
      {{"FILES", "SHELL \"TAVOLIN\"", "kill \"info.txt\"", "MKDIR \"c:\\tavolin\""},
       {true, true, true, true}},
      {{"files", "shell \"TAVOLIN\"", "kill \"INFO.TXT\"", "mkdir \"c:\\tavolin\""},
       {true, false, true, false}},
      {{"Files", "Shell \"tavolin\"", "Kill \"info.txt\"", "MKDIR \"C:\\TAVOLIN\" "},
       {false, false, false, false}},
      {{"FILES ", "SHELL tavolin", "KILL info.txt", "MKDIR C:\\TAVOLIN"}, {false, false, false, false}},
      {{"", "", "", ""}, {false, false, false, false}},
  };
  for (const TestRun& t : runs) {
    SCOPED_TRACE(t.answers[0] + " | " + t.answers[1] + " | " + t.answers[2] + " | " + t.answers[3]);
    TemporaryFolder folder;
    folder.File("info.txt");
    folder.File("INFO.TXT");
    folder.File("tavolin");
    const std::set<std::string> before = folder.Names();
    CourseRun run("lektion7", In(folder.path()));
    ToTest(run);
    for (const std::string& answer : t.answers) Answer(run, answer);
    const auto verdict = [&](int i) {
      if (!t.right[i]) return kCorrections[i];
      return i < 3 ? kPraise1To3 : kPraise4;
    };
    ExpectPage(
        run,
        {.name = "test",
         .cleared = kTest,
         .exact = {{1, kStarRow, kTest},
                   {2, " *                                     Test                                  *", kTest},
                   {3, kStarRow, kTest},
                   {5, " Befehl um alle Dateien des aktuelles Verzeichnisses aufzulisten : " + t.answers[0], kTest},
                   {7, verdict(0), kTest},
                   {9, " Sie wollen die Datei <tavolin> ausführen : " + t.answers[1], kTest},
                   {11, verdict(1), kTest},
                   {13, " Sie wollen die Datei <info.txt> löschen : " + t.answers[2], kTest},
                   {15, verdict(2), kTest},
                   {17, " Sie wollen auf Laufwerk C: das Verzeichnis <TAVOLIN> erstellen :", kTest},
                   {18, " " + t.answers[3], kTest},
                   {19, verdict(3), kTest},
                   {24, Pause(30)}},
         .prose = {},
         .prose_rules = kLessonProseWithCompounds});
    EXPECT_EQ(folder.Names(), before) << "the answers are compared, never carried out";
    Answer(run);
    EXPECT_EQ(folder.Names(), before);
  }
}

// Its own part of the closing box: box C names lesson 8, and Enter starts
// it.
TEST(Lektion7, ClosingBoxOffersLessonEight) {
  TemporaryFolder folder;
  ProgramFolder programs;
  programs.Add("lektion7");
  AddStandIn(programs, "lektion8");
  RunOptions options = In(folder.path());
  options.program_folder = programs.path();
  CourseRun run("lektion7", options);
  ToTest(run);
  for (int i = 0; i < 4; ++i) Answer(run, "FILES");
  Answer(run);
  ExpectPage(run, ClosingBoxPage(BoxVariant::C, 8));
  ExpectEnterStarts(run, "lektion7", "lektion8");
}

}  // namespace
}  // namespace tavolin
