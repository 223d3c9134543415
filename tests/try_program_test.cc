// F2 on a lesson's pages: the page's program typed into the BASIC
// interpreter on a cleared screen, run, changed and run again, and the page
// given back exactly as it was (every cell and colour, the cursor, what was
// typed at its prompt, the graphics page, its mode and palette). One table
// walks through every lesson page with a program and says what running it
// shows; the course's own letters in names follow at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "basic/tokenizer.h"
#include "machine/graphics_memory.h"
#include "machine/text_memory.h"
#include "tests/heard_speaker.h"
#include "tests/held_sound.h"
#include "tests/screen_check.h"
#include "tests/token_line_check.h"

namespace tavolin {
namespace {

using namespace testing::screen;
using testing::CourseRun;
using testing::Key;

// A step at the keyboard: "<Name>" presses the key of that name, "'text"
// types the text without Enter, "~line" types a line that starts an endless
// run (the next step is a Break), anything else is a line typed with Enter;
// each but "~" waits for the next input.
void Do(CourseRun& run, const std::string& step) {
  if (!step.empty() && step.front() == '~') {
    run.TypeLine(step.substr(1));
    ASSERT_TRUE(run.WaitForKeysTaken()) << step;
    return;
  }
  if (step.size() > 2 && step.front() == '<' && step.back() == '>') {
    Key key;
    ASSERT_TRUE(testing::KeyByName(step.substr(1, step.size() - 2), key)) << step;
    run.Press(key);
  } else if (!step.empty() && step.front() == '\'') {
    run.Type(step.substr(1));
  } else {
    run.TypeLine(step);
  }
  ASSERT_TRUE(run.WaitForInput()) << "after " << step << "\n" << run.Screen();
}

void DoAll(CourseRun& run, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    Do(run, step);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Whether `rows` stand one below the other somewhere on rows 1 to 24; a row
// that ends in "*" matches any row that begins with the rest, one that
// begins with "*" any row that ends with it.
bool ShowsRows(CourseRun& run, const std::vector<std::string>& rows, int first_row = 0) {
  const auto matches = [](const std::string& want, const std::string& have) {
    if (!want.empty() && want.back() == '*') return have.rfind(want.substr(0, want.size() - 1), 0) == 0;
    if (!want.empty() && want.front() == '*') return have.ends_with(want.substr(1));
    return want == have;
  };
  const int last_first = first_row != 0 ? first_row : 25 - static_cast<int>(rows.size());
  for (int first = first_row != 0 ? first_row : 1; first <= last_first; ++first) {
    bool all = true;
    for (std::size_t i = 0; i < rows.size() && all; ++i) {
      all = matches(rows[i], run.RowText(first + static_cast<int>(i)));
    }
    if (all) return true;
  }
  return false;
}

// The whole video state as the machine holds it.
struct VideoState {
  machine::TextPage text;
  std::unique_ptr<machine::GraphicsState> graphics = std::make_unique<machine::GraphicsState>();
};

VideoState TakeVideoState(CourseRun& run) {
  VideoState state;
  machine::Machine::Lock lock(run.machine());
  state.text = machine::TextMemory(lock).Page();
  *state.graphics = machine::GraphicsMemory(lock).State();
  return state;
}

bool SameText(const machine::TextPage& a, const machine::TextPage& b) {
  return std::memcmp(a.cells, b.cells, sizeof(a.cells)) == 0 && a.cursor_row == b.cursor_row &&
         a.cursor_column == b.cursor_column && a.cursor_visibility == b.cursor_visibility &&
         a.cursor_shape == b.cursor_shape && a.columns == b.columns;
}

bool SameGraphics(const machine::GraphicsState& a, const machine::GraphicsState& b) {
  return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// The pixels set in `before` that `after` no longer holds (the page memory
// byte by byte): none where a demonstration only drew on.
int LostPixels(const machine::GraphicsState& before, const machine::GraphicsState& after) {
  const auto* before_pixels = reinterpret_cast<const std::uint8_t*>(&before.pixels);
  const auto* after_pixels = reinterpret_cast<const std::uint8_t*>(&after.pixels);
  int lost = 0;
  for (std::size_t i = 0; i < sizeof(before.pixels); ++i) {
    if (before_pixels[i] != 0 && after_pixels[i] != before_pixels[i]) ++lost;
  }
  return lost;
}

// --- the key ---------------------------------------------------------------------------

// Lesson 2's page 6 (GOTO and GOSUB), waiting at its pause.
std::unique_ptr<CourseRun> AtGosubPage() {
  auto run = Started("lektion2");
  DoAll(*run, {"", "", "", "", ""});
  return run;
}

TEST(TryProgram, OpensOnAClearedScreenWithTheProgramTypedIn) {
  auto run = AtGosubPage();
  DoAll(*run, {"<F2>"});
  // NEW and the program's lines as if typed; the elisions ("...") are not
  // program lines.
  ExpectPage(*run, {.name = "interpreter with the GOSUB example",
                    .cleared = kBlue,
                    .exact = {{1, "Ok", kBlue},
                              {2, "NEW", kBlue},
                              {3, "Ok", kBlue},
                              {4, "20 GOSUB 100", kBlue},
                              {5, "100 PRINT \" Viel Spaß ! \"", kBlue},
                              {6, "150 RETURN", kBlue}},
                    .cursor = {7, 1},
                    .chain = {"lektion2"}});
  EXPECT_EQ(run->Text(25, 1, 13), "1LIST   2RUN←");
}

TEST(TryProgram, TypesADirectStatementWithoutRunningIt) {
  auto run = Started("lektion5");
  DoAll(*run, {"<F2>"});
  ExpectPage(*run, {.name = "WIDTH 80 on the edit line",
                    .cleared = kBlue,
                    .exact = {{1, "Ok", kBlue}, {2, "NEW", kBlue}, {3, "Ok", kBlue}, {4, "WIDTH 80", kBlue}},
                    .cursor = {4, 9}});
}

TEST(TryProgram, RunsChangesAndRunsAgainWithTheInterpretersOwnKeys) {
  auto run = Started("lektion3");
  DoAll(*run, {"", "Berlin", "", "<F2>", "RUN"});
  EXPECT_TRUE(ShowsRows(*run, {"RUN", " 21", "Ok"})) << run->Screen();
  // The interpreter's F2 is its RUN soft key, not the lesson's.
  DoAll(*run, {"10 hausnummer%=7.5", "<F2>"});
  EXPECT_TRUE(ShowsRows(*run, {"10 hausnummer%=7.5", "RUN", " 8", "Ok"})) << run->Screen();
  DoAll(*run, {"LIST"});
  EXPECT_TRUE(ShowsRows(*run, {"LIST", "10 HAUSNUMMER%=7.5", "20 PRINT HAUSNUMMER%", "Ok"})) << run->Screen();
}

// SYSTEM, or Esc on an empty line: the page as it was, and the lesson goes
// on at its prompt with what had been typed there.
class GivesThePageBack : public ::testing::TestWithParam<std::string> {};

TEST_P(GivesThePageBack, WithWhatWasTypedAtItsPrompt) {
  auto run = Started("lektion2");
  DoAll(*run, {"", "", "", "", "", "", "", "", "'3"});
  const VideoState page = TakeVideoState(*run);
  DoAll(*run, {"<F2>", "RUN", "25"});
  EXPECT_TRUE(ShowsRows(*run, {" Sie sind  25  Jahre alt.", "Ok"})) << run->Screen();
  DoAll(*run, {GetParam()});
  const VideoState back = TakeVideoState(*run);
  EXPECT_TRUE(SameText(page.text, back.text)) << run->Screen();
  EXPECT_EQ(run->Chain(), std::vector<std::string>{"lektion2"});
  DoAll(*run, {"2"});
  EXPECT_TRUE(ShowsRows(*run, {" Geben Sie ihr Alter ein: 32", " Sie sind  32  Jahre alt."})) << run->Screen();
}

INSTANTIATE_TEST_SUITE_P(Ways, GivesThePageBack, ::testing::Values("SYSTEM", "<Esc>"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param == "SYSTEM" ? std::string("System") : std::string("EscOnAnEmptyLine");
                         });

// The interpreter may write to another text page than it shows (SCREEN
// 0,,1,0): the lesson gets its page back and writes where it is seen.
TEST(TryProgram, GivesTheTextPagesBack) {
  auto run = Started("lektion2");
  DoAll(*run, {"", "", "", "", "", "", "", "", "'3"});
  const VideoState page = TakeVideoState(*run);
  DoAll(*run, {"<F2>", "SCREEN 0,,1,0", "SYSTEM"});
  EXPECT_TRUE(SameText(page.text, TakeVideoState(*run).text)) << run->Screen();
  DoAll(*run, {"2"});
  EXPECT_TRUE(ShowsRows(*run, {" Geben Sie ihr Alter ein: 32", " Sie sind  32  Jahre alt."})) << run->Screen();
}

// Lesson 8 edits its inputs on the screen row, which is read back at Enter:
// the row comes back with the digits typed so far.
TEST(TryProgram, KeepsWhatWasTypedOnTheScreenRow) {
  auto run = Started("lektion8");
  DoAll(*run, {"'x", "", "'12"});
  const VideoState page = TakeVideoState(*run);
  DoAll(*run, {"<F2>", "LIST", "SYSTEM"});
  EXPECT_TRUE(SameText(page.text, TakeVideoState(*run).text)) << run->Screen();
  DoAll(*run, {"3"});
  EXPECT_TRUE(ShowsRows(*run, {" Länge ( 1 bis 65535 ) : 123", " Frequenz ( 37 bis 32767 ) : ?"})) << run->Screen();
}

TEST(TryProgram, GivesTheGraphicsPageBack) {
  auto run = Started("lektion6");
  DoAll(*run, {"", "", "", ""});
  ASSERT_EQ(run->DisplayMode(), 9);
  const VideoState page = TakeVideoState(*run);
  DoAll(*run, {"<F2>"});
  // The interpreter starts on the 80-column text screen, as BASIC does.
  EXPECT_EQ(run->DisplayMode(), 0);
  EXPECT_EQ(run->Columns(), 80);
  EXPECT_EQ(run->RowText(4), "10 SCREEN 9");
  // What the interpreter changes: the mode, the palette, the page, the
  // colours.
  DoAll(*run, {"SCREEN 9:PALETTE 5,1:CIRCLE (320,175),100,4", "COLOR 14,1:CLS", "SYSTEM"});
  const VideoState back = TakeVideoState(*run);
  EXPECT_TRUE(SameGraphics(*page.graphics, *back.graphics));
  EXPECT_TRUE(SameText(page.text, back.text));
  // The demonstration's blue line and its palette entry, there again.
  EXPECT_EQ(run->DisplayMode(), 9);
  EXPECT_EQ(run->PaletteEntry(5), 25);
  EXPECT_EQ(run->Pixel(200, 200), 5);
  DoAll(*run, {""});
  EXPECT_EQ(run->DisplayMode(), 0);
  EXPECT_EQ(run->RowText(2), " PSET") << run->Screen();
}

// A demonstration that polls the keyboard (lesson 6's drifting circles)
// offers the program it runs, shown on the page before; the drawing goes on
// where it stood.
TEST(TryProgram, OpensFromADemonstrationsKeyPoll) {
  auto run = Started("lektion6");
  DoAll(*run, {"", "", "", "", "", "", "", "", ""});
  ASSERT_EQ(run->DisplayMode(), 9);
  const VideoState page = TakeVideoState(*run);
  DoAll(*run, {"<F2>"});
  EXPECT_TRUE(ShowsRows(*run, {"Ok", "NEW", "Ok", "10 SCREEN 9", "20 PALETTE 1,46", "30 CIRCLE (2,2),350,1",
                               "40 CIRCLE STEP (2,2),350,1", "50 x$=INKEY$ : IF x$=<> then end", "60 goto 40"},
                        1))
      << run->Screen();
  DoAll(*run, {"SYSTEM"});
  // The F2 was no key for the loop: with the page back it drew its next
  // circle (centre 6,12) and polls again; a key ends it.
  const VideoState back = TakeVideoState(*run);
  EXPECT_EQ(back.graphics->mode, 9);
  EXPECT_EQ(std::memcmp(back.graphics->palette, page.graphics->palette, sizeof(page.graphics->palette)), 0);
  EXPECT_EQ(LostPixels(*page.graphics, *back.graphics), 0) << "pixels of the page before F2 gone";
  EXPECT_EQ(run->Pixel(6 + 350, 12), 1);
  EXPECT_EQ(run->Pixel(8 + 350, 16), 0);
  DoAll(*run, {"'x"});
  EXPECT_EQ(run->DisplayMode(), 0);
}

// Lesson 1's practice page shows no program: there F2 is the practice
// interpreter's own RUN.
TEST(TryProgram, LeavesF2ToLessonOnesPractice) {
  auto run = Started("lektion1");
  DoAll(*run, {"", "", "", "", "", "", "", "", "", "10 PRINT 6*7", "<F2>"});
  EXPECT_TRUE(ShowsRows(*run, {"Ok", "10 PRINT 6*7", "RUN", " 42", "Ok"})) << run->Screen();
}

TEST(TryProgram, LeavesF2ToAPageWithoutAProgram) {
  // The colour table shows no program.
  auto run = Started("lektion2");
  DoAll(*run, {"", "", "", ""});
  const VideoState page = TakeVideoState(*run);
  DoAll(*run, {"<F2>"});
  const VideoState after = TakeVideoState(*run);
  EXPECT_TRUE(SameText(page.text, after.text)) << run->Screen();
  DoAll(*run, {""});
  EXPECT_EQ(run->RowText(2), " GOTO") << run->Screen();
}

// --- every page with a program ---------------------------------------------------------

struct Pixel {
  int x;
  int y;
  std::uint8_t attribute;
};

// What a graphics page's program leaves: the mode, palette entries
// (attribute, EGA colour) and pixels.
struct Picture {
  int mode = 0;
  std::vector<std::pair<int, int>> palette;
  std::vector<Pixel> pixels;
};

struct PageStop {
  std::string page;
  std::vector<std::string> to_page;  // from the stop before (the lesson's start for the first)
  std::vector<std::string> typed;    // in the interpreter after F2
  std::vector<std::string> shows;    // rows the interpreter's screen then holds, one below the other
  int first_row = 0;                 // where they begin; 0: anywhere
  std::optional<Picture> picture = std::nullopt;
  // What the speaker played from F2 on (a sound page's program).
  std::optional<std::vector<testing::Expected>> heard = std::nullopt;
  std::vector<std::string> leave = {"SYSTEM"};  // after a faulty program line, Esc first empties its edit line
  // A demonstration that polls draws on at once when the page is back.
  bool draws_on = false;
  // The names in the lesson's working directory afterwards (a file page's
  // program); not checked when empty.
  std::vector<std::string> files = {};
};

struct LessonPrograms {
  std::string lesson;
  std::vector<PageStop> stops;
  // Files the lesson's working directory (a folder of its own) holds at
  // the start: name and contents.
  std::vector<std::pair<std::string, std::string>> files = {};
};

// A folder of its own, removed with what it holds.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = "/tmp/tavolin-try-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

void PrintTo(const LessonPrograms& lesson, std::ostream* out) { *out << lesson.lesson; }

// Eighth notes at tempo 90, each with its rest (7/8 and 1/8 of 16000
// samples at 48 kHz).
std::vector<testing::Expected> Eighths(std::initializer_list<double> frequencies_hz) {
  std::vector<testing::Expected> notes;
  for (const double frequency_hz : frequencies_hz) {
    notes.push_back({frequency_hz, 14000});
    notes.push_back({testing::kSilence, 2000});
  }
  return notes;
}

constexpr double kC = 523.25, kD = 587.33, kE = 659.26, kF = 698.46, kG = 783.99;
using Heard = std::vector<testing::Expected>;

// A stop whose program stops at a faulty line: GW-BASIC shows the line to
// edit, and Esc empties the edit line before SYSTEM.
PageStop Faulty(PageStop stop) {
  stop.leave = {"<Esc>", "SYSTEM"};
  return stop;
}

PageStop DrawsOn(PageStop stop) {
  stop.draws_on = true;
  return stop;
}

class EveryProgram : public ::testing::TestWithParam<LessonPrograms> {};

void ExpectPicture(CourseRun& run, const Picture& picture) {
  EXPECT_EQ(run.DisplayMode(), picture.mode);
  for (const auto& [attribute, colour] : picture.palette) {
    EXPECT_EQ(run.PaletteEntry(attribute), colour) << "palette entry " << attribute;
  }
  for (const Pixel& pixel : picture.pixels) {
    EXPECT_EQ(run.Pixel(pixel.x, pixel.y), pixel.attribute) << "pixel " << pixel.x << "," << pixel.y;
  }
}

// The pieces of sound the WAV file holds after its first `from` samples.
std::vector<testing::SoundPiece> HeardSince(const std::string& wav, std::size_t from) {
  testing::WavSound sound = testing::ReadWav(wav);
  sound.samples.erase(sound.samples.begin(),
                      sound.samples.begin() + static_cast<std::ptrdiff_t>(std::min(from, sound.samples.size())));
  return testing::Pieces(sound);
}

TEST_P(EveryProgram, RunsOnItsPageAndGivesThePageBack) {
  const LessonPrograms& lesson = GetParam();
  testing::TempWav wav;
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  for (const auto& [name, contents] : lesson.files) std::ofstream(folder.path() + "/" + name) << contents;
  RunOptions options;
  options.environment = {{"TAVOLIN_SOUND", wav.path()}};
  options.working_directory = folder.path();
  auto run = Started(lesson.lesson, options);
  for (const PageStop& stop : lesson.stops) {
    SCOPED_TRACE(lesson.lesson + " page " + stop.page);
    DoAll(*run, stop.to_page);
    if (HasFatalFailure()) return;
    // What the lesson itself played on the way.
    ASSERT_TRUE(testing::WaitUntilAllHeard(run->machine()));
    const std::size_t samples_before = testing::ReadWav(wav.path()).samples.size();
    const VideoState page = TakeVideoState(*run);
    DoAll(*run, {"<F2>"});
    DoAll(*run, stop.typed);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(ShowsRows(*run, stop.shows, stop.first_row)) << run->Screen();
    if (stop.picture) ExpectPicture(*run, *stop.picture);
    if (!stop.files.empty()) {
      EXPECT_EQ(folder.Names(), stop.files);
    }
    if (stop.heard) {
      ASSERT_TRUE(testing::WaitUntilAllHeard(run->machine()));
      testing::ExpectSound(HeardSince(wav.path(), samples_before), *stop.heard);
    }
    DoAll(*run, stop.leave);
    if (HasFatalFailure()) return;
    const VideoState back = TakeVideoState(*run);
    EXPECT_TRUE(SameText(page.text, back.text)) << run->Screen();
    if (stop.draws_on) {
      EXPECT_EQ(back.graphics->mode, page.graphics->mode);
      EXPECT_EQ(std::memcmp(back.graphics->palette, page.graphics->palette, sizeof(page.graphics->palette)), 0);
      EXPECT_EQ(LostPixels(*page.graphics, *back.graphics), 0);
    } else {
      EXPECT_TRUE(SameGraphics(*page.graphics, *back.graphics));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, EveryProgram,
    ::testing::Values(
        LessonPrograms{"lektion1",
                       {{"1 direct and program mode", {}, {"RUN"}, {"RUN", " 12", "Ok"}},
                        {"5 RENUM", {"", "", "", ""}, {"~RUN", "<Break>"}, {"Break in *", "Ok"}},
                        {"7 CONT", {"", ""}, {"~RUN", "<Break>"}, {"Break in *", "Ok"}},
                        // A direct statement is typed, not run: Enter runs it.
                        {"9 FRE(0)", {"", ""}, {""}, {"PRINT FRE(0)", " 60300", "Ok"}}}},
        LessonPrograms{
            "lektion2",
            {{"1 program lines", {}, {"RUN"}, {"RUN", "", "", "Ok"}},
             {"2 PRINT", {""}, {"RUN"}, {"RUN", "", "Ok"}},
             {"3 CLS", {""}, {"RUN"}, {"Ok", "", "", "", ""}, 1},
             {"4 COLOR", {""}, {"RUN"}, {"RUN", "Ok"}},
             {"6 GOSUB", {"", ""}, {"RUN"},
              {"RUN", " Viel Spaß !", " Viel Spaß !", "RETURN without GOSUB in 150", "Ok"}},
             {"7 REM", {""}, {"RUN"}, {"RUN", "Ok"}},
             {"8 INPUT", {""}, {"RUN", "25"}, {" Geben Sie ihr Alter ein: ? 25", " Sie sind  25  Jahre alt.", "Ok"}},
             {"9 INPUT demonstration", {""}, {"RUN", "30"},
              {" Geben Sie ihr Alter ein: ? 30", " Sie sind  30  Jahre alt.", "Ok"}},
             // NAMEVON$ begins with NAME: a name all the same (the course's dialect).
             {"9 LINE INPUT", {"1"}, {"RUN", "Anna"}, {" Name : Anna", "Ok"}},
             {"10 LINE INPUT demonstration", {""}, {"RUN", "Anna"}, {" Name : Anna", " Sie heißen Anna.", "Ok"}},
             {"10 END", {"Anna"}, {"RUN"}, {"RUN", "Ok"}},
             // The test program with its deliberate errors.
             Faulty({"quiz", {"", "x", "x", "x", "x", ""}, {"RUN", "Anna"},
                     {" Ihren Namen, bitte : Anna", "Syntax error in 30", "Ok",
                      "30 INPUT \"Wie alt sind sind Sie ? ;wiealt"}})}},
        LessonPrograms{
            "lektion3",
            {{"1 string", {}, {"RUN"}, {"RUN", "Ok"}},
             {"2 string variables", {""}, {"RUN", "Kassel"},
              {" Bitte geben Sie ihren Wohnort ein : Kassel", " Sie wohnen in Kassel.", "Ok"}},
             {"3 integer", {"Berlin", ""}, {"RUN"}, {"RUN", " 21", "Ok"}},
             {"4 single precision", {""}, {"RUN"}, {"RUN", " 749998.5", "Ok"}},
             {"5 SWAP", {""}, {"RUN"}, {"RUN", "Ok"}},
             // The test program with its deliberate errors.
             {"test", {"", "x"}, {"RUN"}, {"RUN", "Type mismatch in 20", "Ok"}},
             {"solution", {"20,40,100", ""}, {"RUN"}, {"RUN", "Type mismatch in 20", "Ok"}}}},
        LessonPrograms{
            "lektion4",
            {{"1 arithmetic", {}, {"RUN"}, {"RUN", " 5", "Ok"}},
             {"2 brackets", {""}, {"RUN"}, {"RUN", "-2.333334", "Ok"}},
             // ORT$ begins with OR: a name all the same (the course's dialect).
             {"3 LEFT$ and RIGHT$", {""}, {"RUN"}, {"RUN", "Ok"}},
             {"4 initials", {""}, {"RUN", "Anna", "Berg"},
              {" Bitte geben Sie ihren Vornamen ein : Anna", " Bitte geben Sie ihren Nachnamen ein : Berg", "",
               " Ihre Initialen sind AB.", "Ok"}},
             {"5 MID$ and LEN", {"Anna", "Berg", ""}, {"RUN"}, {"RUN", "Type mismatch in 30", "Ok"}},
             {"6 CHR$", {""}, {"RUN"}, {"RUN", "♫ MUSIK ♫", "Ok"}},
             // ASCII and ASCIICODE begin with ASC: names all the same.
             {"7 ASCII code", {""}, {"RUN", "65"}, {" Bitte geben Sie den ASCII-Code ein : ? 65", "A", "Ok"}},
             {"7 ASC", {"66"}, {"RUN"}, {"RUN", "Type mismatch in 10", "Ok"}},
             // Line 40 prints ascii-code$, a number less a string, as printed.
             {"8 key code", {""}, {"RUN", "'a"}, {"RUN", " Der ASCII-Code von a ist*", "Type mismatch in 40", "Ok"}}}},
        LessonPrograms{
            "lektion5",
            {{"1 WIDTH", {}, {""}, {"WIDTH 80", "Ok"}},
             // The window's top row is row 4, where the cursor goes.
             {"2 VIEW PRINT", {""}, {"RUN"}, {"Ok VIEW PRINT 4 TO 21", "RUN"}, 4},
             {"3 IF THEN", {""}, {"RUN", "basic"},
              {" kleine Frage :", " Welches ist ihre Lieblingsprogrammiersprache :basic", " Sie sind hier richtig !",
               "Ok"}},
             {"4 INKEY$", {"basic", ""}, {"RUN", "'a"},
              {" Bitte drücken Sie eine Taste !", " Sie haben eine Taste gedrückt !", "Ok"}},
             {"5 INPUT$", {"'x", ""}, {"RUN", "'kolibri"}, {"", " Paßwort :   RICHTIG !!!", "Ok"}, 1},
             {"6 password demonstration", {""}, {"RUN", "'kolibri"}, {"", " Paßwort :   RICHTIG !!!", "Ok"}, 1},
             // LLIST of lines the program does not have prints nothing.
             {"6 LLIST", {"'kolibri"}, {"RUN"}, {"RUN", "Ok"}},
             {"7 ON ERROR GOTO", {""}, {""}, {"ON ERROR GOTO 200", "Undefined line number", "Ok"}}}},
        LessonPrograms{
            "lektion6",
            {{"2 SCREEN", {""}, {"RUN"}, {"Ok"}, 1, Picture{9, {}, {{320, 175, 0}}}},
             {"3 PALETTE", {""}, {"RUN"}, {"RUN", "Ok"}, 0, Picture{0, {{1, 45}}, {}}},
             {"4 LINE", {""}, {"RUN"}, {"Ok"}, 1,
              Picture{9, {}, {{100, 100, 1}, {200, 200, 1}, {300, 300, 1}, {100, 300, 0}}}},
             {"5 line demonstration", {""}, {"RUN"}, {"Ok"}, 1,
              Picture{9, {{5, 25}}, {{150, 150, 5}, {200, 200, 5}, {250, 250, 5}, {150, 250, 0}}}},
             // PSET and CIRCLE on the text screen: no program line sets SCREEN.
             {"6 PSET and PRESET", {""}, {"RUN"}, {"RUN", "Illegal function call in 20", "Ok"}, 0,
              Picture{0, {{1, 45}}, {}}},
             {"7 CIRCLE and PAINT", {""}, {"RUN"}, {"RUN", "Illegal function call in 20", "Ok"}, 0,
              Picture{0, {{1, 45}}, {}}},
             // The point, and the circle (radius 75) filled with attribute 3.
             {"8 circle demonstration", {""}, {"RUN"}, {"Ok"}, 1,
              Picture{9, {{1, 45}}, {{100, 200, 1}, {320, 175, 3}, {395, 175, 1}, {400, 175, 0}}}},
             // The first two circles (radius 350 from 2,2 and 4,4); the key
             // for INKEY$ brings line 50's fault to light.
             Faulty({"9 STEP", {""}, {"RUN", "'x"},
                     {"Syntax error in 50", "Ok", "50 X$=INKEY$ : IF X$=<> THEN END"}, 0,
                     Picture{9, {{1, 46}}, {{352, 2, 1}, {354, 4, 1}}}}),
             DrawsOn(Faulty({"10 drifting circles", {""}, {"RUN", "'x"},
                             {"Syntax error in 50", "Ok", "50 X$=INKEY$ : IF X$=<> THEN END"}, 0,
                             Picture{9, {{1, 46}}, {{352, 2, 1}, {354, 4, 1}}}}))}},
        LessonPrograms{
            "lektion7",
            {{"1 KILL", {}, {"RUN"}, {"RUN", "Ok"}, 0, std::nullopt, std::nullopt, {"SYSTEM"}, false, {"test.bas"}},
             // The page's program is SHELL "tavolin", the course itself:
             // NAME's TO of the page above is tried instead.
             {"2 NAME", {""}, {"NAME \"test.bas\" TO \"versuch.bas\""},
              {"NAME \"test.bas\" TO \"versuch.bas\"", "Ok"}, 0, std::nullopt, std::nullopt, {"SYSTEM"}, false,
              {"versuch.bas"}},
             {"3 FILES demonstration", {""}, {"RUN"},
              {"RUN", "", ".           <DIR> ..          <DIR> versuch .bas", "* Bytes free", "Ok"}},
             {"4 MKDIR", {"'x", ""}, {"RUN"}, {"RUN", "Path not found in 10", "Ok"}, 0, std::nullopt, std::nullopt,
              {"SYSTEM"}, false, {"versuch.bas"}}},
            {{"readme.txt", "Lies mich\r\n"}, {"test.bas", "10 PRINT 1\r\n"}}},
        LessonPrograms{
            "lektion8",
            // BEEP: 800 Hz for a quarter second.
            {{"1 BEEP", {}, {"RUN"}, {"RUN", "Ok"}, 0, std::nullopt, Heard{{800, 12000}}},
             // The course's länge and frequenz are names: 440 Hz for 10 ticks.
             {"2 SOUND", {"'x", ""}, {"RUN", "10", "440"},
              {" Länge ( 1 bis 65535 ) : ? 10", " Frequenz ( 37 bis 32767 ) : ? 440", "Ok"}, 0, std::nullopt,
              Heard{{440, 26364}}},
             // The placeholder " ... " is no music.
             {"2 PLAY placeholder", {"10", "1000"}, {"RUN"}, {"RUN", "Illegal function call in 20", "Ok"}, 0,
              std::nullopt, Heard{}},
             // The melody in the background: "Ok" at once, the notes after it.
             {"4 PLAY", {"", ""}, {"RUN"}, {"RUN", "Ok"}, 0, std::nullopt,
              Eighths({kC, kC, kD, kC, kF, kE, kC, kC, kD, kC, kG, kF})}}}),
    [](const ::testing::TestParamInfo<LessonPrograms>& info) { return info.param.lesson; });


// Background music ends with the interpreter: the lesson goes on in silence.
TEST(TryProgram, EndsTheProgramsMusicOnTheWayBack) {
  // The lesson's beep (12000 samples) and its tone of 10 ticks (26364) on
  // the way; the speaker is held 300 samples into the program's melody.
  const std::size_t lesson_sound = 12000 + 26364;
  testing::TempWav wav;
  testing::HeldSound held(wav.path(), lesson_sound + 300);
  RunOptions options;
  options.sound_device = held.Opener();
  auto run = Started("lektion8", options);
  DoAll(*run, {"'x", "", "10", "1000", "", "", "<F2>", "RUN"});
  EXPECT_TRUE(ShowsRows(*run, {"RUN", "Ok"})) << run->Screen();
  ASSERT_TRUE(held.WaitUntilHeld());
  DoAll(*run, {"SYSTEM"});
  held.Release();
  ASSERT_TRUE(testing::WaitUntilAllHeard(run->machine()));
  testing::WavSound sound = testing::ReadWav(wav.path());
  ASSERT_GE(sound.samples.size(), lesson_sound);
  sound.samples.erase(sound.samples.begin(), sound.samples.begin() + static_cast<std::ptrdiff_t>(lesson_sound));
  const std::vector<testing::SoundPiece> heard = testing::Pieces(sound);
  // The start of the first note, not the melody's 12 notes and rests.
  ASSERT_EQ(heard.size(), 1u) << testing::Describe(heard);
  EXPECT_LT(heard[0].length, 14000u) << testing::Describe(heard);
}

// --- the course's letters in names -------------------------------------------------------

struct NameCase {
  std::string name;
  std::string typed;   // code page 437
  std::string bytes;   // the token line
  std::string listed;  // LIST's text, code page 437
};

class CourseLetters : public ::testing::TestWithParam<NameCase> {};

TEST_P(CourseLetters, AreKeptInNamesAndListedAsCapitals) {
  const NameCase& c = GetParam();
  testing::ExpectStoredAndListed(c.typed, c.bytes, c.listed);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Lines, CourseLetters,
    ::testing::Values(
        // ß (0xE1) is the 26th letter, Ä (0x8E) the 5th; ä takes its capital.
        NameCase{"Strasse", "stra\xE1" "e$=\"x\"", "STRA\x80ZE$\xE7\"x\""s, "STRA\xE1" "E$=\"x\""},
        NameCase{"Laenge", "l\x84nge=1", "L\x80" "ENGE\xE7\x12"s, "L\x8E" "NGE=1"},
        // In a string, a REM and DATA the letters stay as typed, as before.
        NameCase{"InAString", "PRINT \"l\x84nge\"", "\x91 \"l\x84nge\"", "PRINT \"l\x84nge\""},
        NameCase{"InARem", "REM \x84\x94\x81", "\x8F \x84\x94\x81", "REM \x84\x94\x81"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

RunOptions ProbeOptions() {
  RunOptions options;
  options.program_folder = TAVOLIN_TEST_HELPER_FOLDER;
  return options;
}

TEST(CourseLetters, NameVariablesAsTheLessonsUseThem) {
  auto run = Started("practice_probe", ProbeOptions());
  Answer(*run, "straße$=\"Am Falkenberg\":PRINT straße$;LEN(straße$)");
  Answer(*run, "länge=5:LÄNGE=LÄNGE+1:LA=1:PRINT länge;LA");
  Answer(*run, "10 länge=länge+2:PRINT länge");
  Answer(*run, "LIST");
  Answer(*run, "RUN");
  EXPECT_TRUE(ShowsRows(*run, {"straße$=\"Am Falkenberg\":PRINT straße$;LEN(straße$)", "Am Falkenberg 13", "Ok",
                               "länge=5:LÄNGE=LÄNGE+1:LA=1:PRINT länge;LA", " 6  1", "Ok",
                               "10 länge=länge+2:PRINT länge", "LIST", "10 LÄNGE=LÄNGE+2:PRINT LÄNGE", "Ok", "RUN",
                               " 2", "Ok"}))
      << run->Screen();
}

}  // namespace
}  // namespace tavolin
