// The exam's certificate as the printer receives it: through the printer
// setting into a file, byte for byte; or handed to a stand-in spooler `lp`,
// including one that fails, one that hangs and none at all, none of which
// may stop the exam or show anything on its screen; each of them is named
// in one line on the first program's error output instead, for after the
// course.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "tests/exam_session.h"
#include "tests/file_wait.h"
#include "tests/temporary_directory.h"

namespace tavolin::exam_testing {
namespace {

using testing::ProgramFolder;
using testing::ReadFile;
using testing::RunOptions;
using testing::WaitForFile;

std::string Number(int value) { return " " + std::to_string(value) + " "; }

// The 38 lines of the certificate (UTF-8).
std::vector<std::string> CertificateLines(int points, const std::string& grade_word) {
  std::vector<std::string> lines;
  const auto frame = [&](int count) {
    for (int i = 0; i < count; ++i) lines.push_back(FrameRow());
  };
  lines.push_back("");
  lines.push_back(Edge("╔", "╗"));
  frame(2);
  lines.push_back(" ║     █████   ████   ████    █████   █   █████   █   █  █    ███    █████   ║");
  lines.push_back(" ║        █    █      █   █     █     █   █       █   █ █    █   █     █     ║");
  lines.push_back(" ║       █     ██     ████      █     █   ███     █   ██     █████     █     ║");
  lines.push_back(" ║      █      █      █   █     █     █   █       █   █ █    █   █     █     ║");
  lines.push_back(" ║     █████   ████   █   █     █     █   █       █   █  █   █   █     █     ║");
  frame(2);
  lines.push_back(" ║          B A S I C  -  E i n s t e i g e r  - Z e r t i f i k a t         ║");
  frame(3);
  lines.push_back(Edge("╠", "╣"));
  frame(4);
  lines.push_back(" ║    Hiermit ist  _________________________  geprüfter Basic-Einsteiger.    ║");
  frame(4);
  lines.push_back(" ║    Prüfungsergebnis :    " + grade_word + std::string(36, ' ') + "║");
  frame(3);
  lines.push_back(" ║              Punkte :  " + Number(points) + "  von  14" + std::string(38, ' ') + "║");
  frame(5);
  lines.push_back(Edge("╚", "╝"));
  lines.push_back("");
  lines.push_back("");
  return lines;
}

// Splits printer bytes at CR LF.
std::vector<std::string> PrintedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start != bytes.size()) lines.push_back(bytes.substr(start) + "<no CR LF>");
  return lines;
}

class PrinterFile {
 public:
  PrinterFile() {
    char pattern[] = "/tmp/tavolin-certificate-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  ~PrinterFile() { std::filesystem::remove_all(folder_); }
  std::string path() const { return folder_ + "/printer.out"; }
  RunOptions Options() const {
    RunOptions options;
    options.environment = {{"TAVOLIN_PRINTER", path()}};
    return options;
  }

 private:
  std::string folder_;
};

const std::string kEndRow =
    " ║  " + std::string(26, ' ') + "ENDE mit beliebiger Taste" + std::string(22, ' ') + "║";

struct CertificateCase {
  int errors;
  std::string grade_word;
};

TEST(CertificateTest, TypedJPrintsThe38LinesAsCodePage437WithCrLf) {
  for (const CertificateCase& c : {CertificateCase{0, "ausgezeichnet "}, CertificateCase{5, "nicht schlecht"}}) {
    const int points = 14 - c.errors;
    SCOPED_TRACE(std::to_string(points) + " points");
    PrinterFile printer;
    CourseRun run("klausur", printer.Options());
    AnswerExam(run, AnswersWithErrors(c.errors));
    run.TypeLine("j");
    ASSERT_TRUE(run.WaitForInput());
    // No message: the end line stands where the question stood.
    EXPECT_EQ(run.RowText(19), kEndRow) << run.ScreenWithAttributes();
    for (int row = 22; row <= 25; ++row) EXPECT_EQ(run.RowText(row), "") << run.ScreenWithAttributes();

    const std::vector<std::string> expected = CertificateLines(points, c.grade_word);
    std::string expected_bytes;
    for (const std::string& line : expected) expected_bytes += machine::Utf8ToCp437(line) + "\r\n";
    const auto printed = ReadFile(printer.path());
    ASSERT_TRUE(printed.has_value()) << "nothing printed";
    const std::vector<std::string> lines = PrintedLines(*printed);
    ASSERT_EQ(lines.size(), 38U);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(machine::Cp437ToUtf8(lines[i]), expected[i]) << "line " << i + 1;
    }
    EXPECT_EQ(*printed, expected_bytes);
    // The grade line is one longer than the frame; the points line one
    // shorter with a one-digit score.
    EXPECT_EQ(lines[25].size(), 79U);
    EXPECT_EQ(lines[29].size(), points < 10 ? 77U : 78U);
    EXPECT_EQ(lines[1].size(), 78U);

    run.Type("x");
    ASSERT_TRUE(run.WaitForEnd());
  }
}

struct AnswerCase {
  std::string name;
  std::function<void(CourseRun&)> type;
  bool prints;
};

TEST(CertificateTest, OnlyALowerCaseJInTheAnswerFieldPrints) {
  const auto line = [](std::string text) { return [text](CourseRun& run) { run.TypeLine(text); }; };
  const std::vector<AnswerCase> cases = {
      {"j", line("j"), true},
      {"j with blanks after it", line("j   "), true},
      {"x overwritten by j", [](CourseRun& run) {
         run.Type("x");
         run.Press(Key::Home);
         run.TypeLine("j");
       }, true},
      // Correcting the answer pulls the border one column left; typing in
      // insert mode pushes it right. The answer is still just "j".
      {"n corrected to j with Backspace", [](CourseRun& run) {
         run.Type("n");
         run.Press(Key::Backspace);
         run.TypeLine("j");
       }, true},
      {"j typed in insert mode", [](CourseRun& run) {
         run.Press(Key::Insert);
         run.TypeLine("j");
       }, true},
      {"j typed, then Del", [](CourseRun& run) {
         run.Type("j");
         run.Press(Key::Delete);
         run.Press(Key::Enter);
       }, true},
      {"J", line("J"), false},
      {"ja corrected to jb", [](CourseRun& run) {
         run.Type("ja");
         run.Press(Key::Backspace);
         run.TypeLine("b");
       }, false},
      {"ja", line("ja"), false},
      {"blank and j", line(" j"), false},
      {"empty answer", line(""), false},
      {"n", line("n"), false},
      {"j and a letter typed over the frame border", line("j    x"), false},
      {"j and a letter beyond the frame border", [](CourseRun& run) {
         run.Type("j");
         run.Press(Key::Right, 5);
         run.TypeLine("y");
       }, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterFile printer;
    CourseRun run("klausur", printer.Options());
    AnswerExam(run, kRightAnswers);
    c.type(run);
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_EQ(run.Text(19, 5, 70), std::string(26, ' ') + "ENDE mit beliebiger Taste" + std::string(19, ' '));
    EXPECT_EQ(std::filesystem::exists(printer.path()), c.prints);
    EXPECT_FALSE(run.Ended());
  }
}

TEST(CertificateTest, NoCertificateQuestionAtSixErrors) {
  PrinterFile printer;
  CourseRun run("klausur", printer.Options());
  AnswerExam(run, AnswersWithErrors(6));
  EXPECT_EQ(run.RowText(19), kEndRow);
  run.Type("j");
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_FALSE(std::filesystem::exists(printer.path()));
}

// --- the spooler ------------------------------------------------------------------

// The exam started by a course program, as lesson 8 starts it: whatever the
// exam or its children write to standard output or error would appear on
// the screen. The folder holds the exam, the parent and a stand-in `lp`,
// which the exam finds first along its search path.
class SpoolerRun {
 public:
  explicit SpoolerRun(const std::string& lp_body) {
    folder_.Add("klausur");
    const std::string probe = std::string(TAVOLIN_TEST_HELPER_FOLDER) + "/probe";
    if (link(probe.c_str(), (folder_.path() + "/parent").c_str()) != 0) {
      std::filesystem::copy_file(probe, folder_.path() + "/parent");
    }
    if (!lp_body.empty()) folder_.AddScript("lp", lp_body);
  }
  std::string File(std::string_view name) const { return folder_.path() + "/" + std::string(name); }
  // The same run with the parent's error output (where notices for after
  // the course go) in the file "stderr", started through a script "start".
  RunOptions OptionsKeepingErrors() {
    folder_.AddScript("start", "exec '" + File("parent") + "' 2>'" + File("stderr") + "'");
    return Options();
  }
  RunOptions Options() const {
    RunOptions options;
    options.program_folder = folder_.path();
    options.environment = {{"PROBE_CHILD", "klausur"}};
    return options;
  }

 private:
  ProgramFolder folder_;
};

// The screens of an exam with 9 points answered `answer`: while the end line
// waits for its key, and after the parent has regained control.
struct Screens {
  std::string at_end_line;
  std::string back_in_parent;
};

Screens ExamScreens(CourseRun& run, const std::string& answer) {
  Screens screens;
  AnswerExam(run, AnswersWithErrors(5));
  run.TypeLine(answer);
  EXPECT_TRUE(run.WaitForInput());
  screens.at_end_line = run.ScreenWithAttributes();
  EXPECT_EQ(run.RowText(19), kEndRow);
  run.Type("x");
  EXPECT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.Chain(), std::vector<std::string>{"parent"});
  screens.back_in_parent = run.ScreenWithAttributes();
  return screens;
}

// The screens of the same exam answered "n", where nothing is printed.
Screens ScreensWithoutPrinting() {
  SpoolerRun setup("");
  CourseRun run("parent", setup.Options());
  return ExamScreens(run, "n");
}

void ExpectSameScreens(const Screens& got, const Screens& want) {
  EXPECT_EQ(got.at_end_line, want.at_end_line) << "with the spooler:\n"
                                               << got.at_end_line << "\nwithout printing:\n"
                                               << want.at_end_line;
  EXPECT_EQ(got.back_in_parent, want.back_in_parent) << "with the spooler:\n"
                                                     << got.back_in_parent << "\nwithout printing:\n"
                                                     << want.back_in_parent;
}

TEST(CertificateSpoolerTest, WithoutTheSettingTheSpoolerGetsTheCertificateAsUtf8) {
  SpoolerRun recording("printf '%s\\n' \"$@\" > args\ncat > job.part\nmv job.part job\n"
                       "echo 'request id is Default-1 (1 file(s))'; echo 'lp: a warning' >&2");
  // The stand-in writes where it is started: the exam's working directory.
  RunOptions options = recording.Options();
  options.working_directory = std::filesystem::path(recording.File("lp")).parent_path().string();
  CourseRun run("parent", options);
  const Screens screens = ExamScreens(run, "j");
  std::string expected;
  for (const std::string& line : CertificateLines(9, "nicht schlecht")) expected += line + "\n";
  EXPECT_EQ(WaitForFile(recording.File("job")), expected);
  EXPECT_EQ(ReadFile(recording.File("args")), "-s\n");
  ExpectSameScreens(screens, ScreensWithoutPrinting());
}

TEST(CertificateSpoolerTest, AFailingSpoolerLeavesTheScreenUntouched) {
  SpoolerRun failing(
      "echo 'lp: Error - no default destination available.'\n"
      "echo 'lp: Error - no default destination available.' >&2\n"
      "echo ran > ran; exit 1");
  RunOptions options = failing.Options();
  options.working_directory = std::filesystem::path(failing.File("lp")).parent_path().string();
  CourseRun run("parent", options);
  const Screens screens = ExamScreens(run, "j");
  EXPECT_TRUE(WaitForFile(failing.File("ran")).has_value()) << "the stand-in spooler never ran";
  ExpectSameScreens(screens, ScreensWithoutPrinting());
}

struct FailureCase {
  std::string name;
  std::string printer;  // TAVOLIN_PRINTER; empty: the spooler
  std::string lp_body;  // the stand-in lp; empty: none on the search path
  std::string notice;   // what follows "konnte nicht gedruckt werden: "; empty: printed
};

// Every printer that fails: the exam waits 2 s at most, its screens are the
// screens of an exam that printed nothing, no spooler is left running, and
// the first program's error output gets one line saying what went wrong.
TEST(CertificateSpoolerTest, APrinterThatFailsIsNamedAfterTheCourseAndNeverHoldsTheExam) {
  const testing::TemporaryFolder places_folder;
  const std::string places = places_folder.path().string();
  mkfifo((places + "/fifo").c_str(), 0600);
  const std::vector<FailureCase> cases = {
      {"printed to a file", places + "/out.prn", "", ""},
      {"printed by the spooler", "", "cat > /dev/null", ""},
      {"/dev/full", "/dev/full", "", "TAVOLIN_PRINTER=/dev/full: das Gerät ist voll"},
      {"a directory", places, "", "TAVOLIN_PRINTER=" + places + ": das ist ein Verzeichnis"},
      {"a FIFO nobody reads", places + "/fifo", "",
       "TAVOLIN_PRINTER=" + places + "/fifo: niemand nimmt die Daten an (das Gerät ist nicht bereit)"},
      {"a folder that cannot be written", "/sys/zertifikat.prn", "",
       "TAVOLIN_PRINTER=/sys/zertifikat.prn: keine Berechtigung zum Schreiben"},
      {"no lp", "", "", "kein Druckdienst: das Programm lp ist im Suchpfad (PATH) nicht zu finden"},
      {"an lp that exits 1", "", "echo 'lp: Error - no default destination available.' >&2; exit 1",
       "lp meldet: lp: Error - no default destination available."},
      {"an lp that hangs for a minute", "", "echo $$ > pid.part; mv pid.part pid; sleep 60",
       "lp hat nicht innerhalb von 1,5 Sekunden geendet und wurde abgebrochen"},
  };
  const Screens without_printing = ScreensWithoutPrinting();
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    SpoolerRun setup(c.lp_body);
    RunOptions options = setup.OptionsKeepingErrors();
    options.working_directory = std::filesystem::path(setup.File("start")).parent_path().string();
    options.environment.emplace_back("TAVOLIN_PRINTER", c.printer);
    if (c.printer.empty() && c.lp_body.empty()) {
      options.environment.emplace_back("PATH", options.working_directory);
    }
    CourseRun run("start", options);
    AnswerExam(run, AnswersWithErrors(5));
    const auto asked = std::chrono::steady_clock::now();
    run.TypeLine("j");
    ASSERT_TRUE(run.WaitForInput());
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2));
    Screens screens;
    screens.at_end_line = run.ScreenWithAttributes();
    run.Type("x");
    ASSERT_TRUE(run.WaitForInput());
    screens.back_in_parent = run.ScreenWithAttributes();
    ExpectSameScreens(screens, without_printing);
    if (const auto pid_text = ReadFile(setup.File("pid"))) {
      const pid_t pid = static_cast<pid_t>(std::atoi(pid_text->c_str()));
      ASSERT_GT(pid, 1);
      EXPECT_NE(kill(pid, 0), 0) << "the hanging lp still runs";
    }
    run.Press(Key::Enter);  // the probe parent ends
    ASSERT_TRUE(run.WaitForEnd());
    const std::string expected =
        c.notice.empty() ? ""
        : "tavolin: Das Zertifikat konnte nicht gedruckt werden: " + c.notice + (c.notice.ends_with('.') ? "\n" : ".\n");
    EXPECT_EQ(ReadFile(setup.File("stderr")), expected);
  }
}

TEST(CertificateSpoolerTest, NoSpoolerAtAll) {
  // Started directly, with a search path that holds no `lp`.
  ProgramFolder folder;
  folder.Add("klausur");
  folder.AddScript("start", "PATH='" + folder.path() + "' exec '" + folder.path() + "/klausur'");
  RunOptions options;
  options.program_folder = folder.path();
  CourseRun run("start", options);
  AnswerExam(run, AnswersWithErrors(2));
  run.TypeLine("j");
  ASSERT_TRUE(run.WaitForInput());
  EXPECT_EQ(run.RowText(19), kEndRow) << run.ScreenWithAttributes();
  for (int row = 22; row <= 25; ++row) EXPECT_EQ(run.RowText(row), "");
  run.Type("x");
  ASSERT_TRUE(run.WaitForEnd());
}

}  // namespace
}  // namespace tavolin::exam_testing
