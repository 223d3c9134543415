// The printer device on its own, in this process: a job written to a file
// or device named by TAVOLIN_PRINTER, or handed to a stand-in spooler `lp`
// found along PATH; and the destinations that fail, each of which ends the
// job in time and says why.
#include "platform/printer_device.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "tests/file_wait.h"
#include "tests/posix_fixtures.h"

namespace tavolin::platform {
namespace {

using machine::literals::operator""_cp;
using testing::ReadFile;
using testing::ScopedVariable;
using testing::WaitForFile;

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/tavolin-printer-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0700);
}

// A stand-in `lp` that records its arguments and the job it is given.
void RecordingSpooler(const TempFolder& folder) {
  WriteScript(folder / "lp", "printf '%s\\n' \"$@\" > '" + folder / "args" + "'\ncat > '" + folder / "job.part" +
                                 "'\nmv '" + folder / "job.part" + "' '" + folder / "job" + "'");
}

TEST(PrinterDeviceTest, FileReceivesCodePage437BytesWithCrLf) {
  TempFolder folder;
  ScopedVariable printer(kPrinterVariable, folder / "printer.out");
  {
    PrintJob job(machine::Cp437ToUtf8);
    job.WriteLine(" ╔══╗ Prüfung █"_cp);
    job.WriteLine("");
    job.WriteLine("x");
  }
  const std::string expected = std::string(" ╔══╗ Prüfung █"_cp) + "\r\n\r\nx\r\n";
  const auto printed = ReadFile(folder / "printer.out");
  EXPECT_EQ(printed, expected);
  ASSERT_TRUE(printed.has_value());
  // One byte per character: "╔" is 201, "ü" 129, "█" 219.
  EXPECT_EQ(static_cast<unsigned char>((*printed)[1]), 201);
  EXPECT_EQ(static_cast<unsigned char>((*printed)[8]), 129);
  EXPECT_EQ(static_cast<unsigned char>((*printed)[14]), 219);
}

TEST(PrinterDeviceTest, ASecondJobIsAddedAfterTheFirst) {
  TempFolder folder;
  ScopedVariable printer(kPrinterVariable, folder / "printer.out");
  {
    PrintJob first(machine::Cp437ToUtf8);
    first.WriteLine("1");
  }
  PrintJob second(machine::Cp437ToUtf8);
  second.WriteLine("2");
  second.Finish();
  second.WriteLine("after the end");
  EXPECT_EQ(ReadFile(folder / "printer.out"), "1\r\n2\r\n");
}

struct UnusableCase {
  std::string destination;
  std::string problem;  // the end of the job's Problem()
};

TEST(PrinterDeviceTest, UnusableDestinationsEndTheJobAndSayWhy) {
  TempFolder folder;
  mkfifo((folder / "fifo-without-reader").c_str(), 0600);
  const std::vector<UnusableCase> cases = {
      {"/dev/full", "=/dev/full: das Gerät ist voll"},
      {folder / "no-such-folder/out", "/no-such-folder/out: den Ordner gibt es nicht"},
      {folder.path(), ": das ist ein Verzeichnis"},
      {folder / "fifo-without-reader", "/fifo-without-reader: niemand nimmt die Daten an (das Gerät ist nicht bereit)"},
      // Even root may not create files in /sys.
      {"/sys/tavolin-printer.prn", "=/sys/tavolin-printer.prn: keine Berechtigung zum Schreiben"},
  };
  for (const UnusableCase& c : cases) {
    SCOPED_TRACE(c.destination);
    ScopedVariable printer(kPrinterVariable, c.destination);
    PrintJob job(machine::Cp437ToUtf8);
    for (int i = 0; i < 40; ++i) job.WriteLine(std::string(78, '#'));
    job.Finish();
    EXPECT_TRUE(job.Problem().starts_with("TAVOLIN_PRINTER=" + c.destination)) << job.Problem();
    EXPECT_TRUE(job.Problem().ends_with(c.problem)) << job.Problem();
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
}

TEST(PrinterDeviceTest, APrintedJobHasNoProblem) {
  TempFolder folder;
  ScopedVariable printer(kPrinterVariable, folder / "printer.out");
  PrintJob job(machine::Cp437ToUtf8);
  job.WriteLine("x");
  job.Finish();
  EXPECT_EQ(job.Problem(), "");
  EXPECT_EQ(ReadFile(folder / "printer.out"), "x\r\n");
}

TEST(PrinterDeviceTest, ADeviceThatStopsTakingBytesIsGivenUp) {
  TempFolder folder;
  const std::string fifo = folder / "stuck-printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader that never reads, and a pipe already full.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(filler, 0);
  const std::string block(4096, 'x');
  while (write(filler, block.data(), block.size()) > 0) {
  }
  ScopedVariable printer(kPrinterVariable, fifo);
  PrintJob job(machine::Cp437ToUtf8);
  job.WriteLine("never taken");
  job.WriteLine("nor this");
  job.Finish();
  EXPECT_EQ(job.Problem(), "TAVOLIN_PRINTER=" + fifo +
                               ": der Drucker hat die Daten nicht innerhalb von 1,5 Sekunden angenommen");
  close(filler);
  close(reader);
}

TEST(PrinterDeviceTest, APrinterThatGoesAwayMidJobDoesNotEndTheProgram) {
  TempFolder folder;
  const std::string fifo = folder / "printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ScopedVariable printer(kPrinterVariable, fifo);
  PrintJob job(machine::Cp437ToUtf8);
  job.WriteLine("first");
  char buffer[16] = {};
  EXPECT_EQ(read(reader, buffer, sizeof(buffer)), 7);
  close(reader);
  // Without a reader the write fails with EPIPE; SIGPIPE would end us.
  job.WriteLine("second");
  job.Finish();
  EXPECT_EQ(job.Problem(), "TAVOLIN_PRINTER=" + fifo + ": der Drucker hat die Verbindung abgebrochen");
  struct sigaction now {};
  sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "the job leaves SIGPIPE as it found it";
}

TEST(PrinterDeviceTest, WithoutTheSettingTheSpoolerGetsOneUtf8Job) {
  TempFolder folder;
  RecordingSpooler(folder);
  ScopedVariable printer(kPrinterVariable, std::nullopt);
  ScopedVariable path("PATH", "relative/folder:" + folder.path() + ":/usr/bin:/bin");
  {
    PrintJob job(machine::Cp437ToUtf8);
    job.WriteLine(" ╔═╗"_cp);
    job.WriteLine("");
    job.WriteLine(" ║ █ geprüfter Basic-Einsteiger. ║"_cp);
  }
  EXPECT_EQ(WaitForFile(folder / "job"), " ╔═╗\n\n ║ █ geprüfter Basic-Einsteiger. ║\n");
  EXPECT_EQ(ReadFile(folder / "args"), "-s\n");
  // The job waited for the spooler: it has ended, and nothing went wrong.
  EXPECT_FALSE(std::filesystem::exists(folder / "job.part"));
}

TEST(PrinterDeviceTest, TheSpoolerGetsOnlyItsJobAndRunsInASessionOfItsOwn) {
  TempFolder folder;
  // A descriptor the program holds open without close-on-exec, as the
  // shared machine segment is held.
  const int held = open("/dev/null", O_RDONLY);
  ASSERT_GE(held, 0);
  constexpr int kHeld = 57;
  ASSERT_EQ(dup2(held, kHeld), kHeld);
  close(held);
  // The stand-in looks at its own descriptors and session: the shell's
  // `[` and `readlink` of /proc/$$ see the stand-in itself.
  WriteScript(folder / "lp", "out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)\n"
                             "{ [ -e /proc/$$/fd/" + std::to_string(kHeld) +
                                 " ] && echo held-open || echo closed; echo \"$out\"; echo \"$err\"; "
                                 "cut -d' ' -f6 /proc/$$/stat; cat; } > '" +
                                 folder / "seen.part" + "'; mv '" + folder / "seen.part" + "' '" +
                                 folder / "seen" + "'");
  ScopedVariable printer(kPrinterVariable, std::nullopt);
  ScopedVariable path("PATH", folder.path() + ":/usr/bin:/bin");
  {
    PrintJob job(machine::Cp437ToUtf8);
    job.WriteLine("x");
  }
  close(kHeld);
  const auto seen = WaitForFile(folder / "seen");
  ASSERT_TRUE(seen.has_value()) << "the stand-in spooler never ran";
  std::istringstream lines(*seen);
  std::string held_open, out, err, session, job;
  std::getline(lines, held_open);
  std::getline(lines, out);
  std::getline(lines, err);
  std::getline(lines, session);
  std::getline(lines, job);
  EXPECT_EQ(held_open, "closed");
  EXPECT_EQ(out, "/dev/null");
  EXPECT_TRUE(err.starts_with("pipe:")) << err << " (its messages go to the job, never to the screen)";
  EXPECT_NE(session, std::to_string(getsid(0)));
  // Its standard input ends after the job: no copy of the pipe's write end
  // stayed open anywhere.
  EXPECT_EQ(job, "x");
}

TEST(PrinterDeviceTest, AnEmptySettingMeansTheSpooler) {
  TempFolder folder;
  RecordingSpooler(folder);
  ScopedVariable printer(kPrinterVariable, "");
  ScopedVariable path("PATH", folder.path() + ":/usr/bin:/bin");
  {
    PrintJob job(machine::Cp437ToUtf8);
    job.WriteLine("x");
  }
  EXPECT_EQ(WaitForFile(folder / "job"), "x\n");
}

TEST(PrinterDeviceTest, SpoolerIsLookedUpInAbsolutePathEntriesOnly) {
  TempFolder folder;
  RecordingSpooler(folder);
  const std::string relative = std::filesystem::relative(folder.path()).string();
  {
    ScopedVariable path("PATH", relative + "::.");
    EXPECT_EQ(FindSpoolerProgram(), "");
  }
  {
    ScopedVariable path("PATH", relative + ":" + folder.path());
    EXPECT_EQ(FindSpoolerProgram(), folder / "lp");
  }
  {
    ScopedVariable path("PATH", std::nullopt);
    EXPECT_EQ(FindSpoolerProgram(), "");
  }
}

// Processes of process group `group` that still run (zombies, already
// ended and only waiting for their parent, do not count).
int RunningInGroup(pid_t group) {
  int running = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    // With system calls: the process may end while it is read (a stream
    // would throw then).
    const int fd = open((entry.path().string() + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::optional<std::string> stat(std::string{});
    char buffer[1024];
    for (ssize_t count; (count = read(fd, buffer, sizeof(buffer))) > 0;) stat->append(buffer, static_cast<std::size_t>(count));
    close(fd);
    // pid (comm) state ppid pgrp ...: comm may hold blanks, so read after ')'.
    const auto close = stat->rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat->substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    pid_t process_group = 0;
    fields >> state >> parent >> process_group;
    if (process_group == group && state != 'Z') ++running;
  }
  return running;
}

struct SpoolerCase {
  std::string name;
  std::string lp_body;  // empty: no lp at all
  std::string problem;
};

TEST(PrinterDeviceTest, NoSpoolerOrAFailingOneEndsTheJobInTimeAndSaysWhy) {
  const std::vector<SpoolerCase> cases = {
      {"no lp on the search path", "", "kein Druckdienst: das Programm lp ist im Suchpfad (PATH) nicht zu finden"},
      {"lp without a printer",
       "echo 'request id is nothing' ; printf '\\nlp: Error - no default destination available.\\nmore\\n' >&2; "
       "exit 1",
       "lp meldet: lp: Error - no default destination available."},
      {"lp failing silently", "cat >/dev/null; exit 3", "lp endete mit dem Status 3"},
      {"lp ending by a signal", "kill -9 $$", "lp wurde durch das Signal 9 beendet"},
      {"lp hanging, without reading its job", "sleep 60",
       "lp hat nicht innerhalb von 1,5 Sekunden geendet und wurde abgebrochen"},
      {"lp hanging after reading its job", "cat > /dev/null; sleep 60",
       "lp hat nicht innerhalb von 1,5 Sekunden geendet und wurde abgebrochen"},
  };
  for (const SpoolerCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // The stand-in's process group: a hanging lp and its sleep end together.
    if (!c.lp_body.empty()) WriteScript(folder / "lp", "echo $$ > '" + folder / "pgid" + "'\n" + c.lp_body);
    ScopedVariable printer(kPrinterVariable, std::nullopt);
    ScopedVariable path("PATH", folder.path() + (c.lp_body.empty() ? "" : ":/usr/bin:/bin"));
    const auto started = std::chrono::steady_clock::now();
    PrintJob job(machine::Cp437ToUtf8);
    for (int i = 0; i < 40; ++i) job.WriteLine(std::string(78, '#'));
    job.Finish();
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(job.Problem(), c.problem);
    EXPECT_LT(waited, std::chrono::seconds(2));
    if (c.lp_body.empty()) continue;
    const auto pgid = ReadFile(folder / "pgid");
    ASSERT_TRUE(pgid.has_value()) << "the stand-in never ran";
    const pid_t group = static_cast<pid_t>(std::atoi(pgid->c_str()));
    ASSERT_GT(group, 1);
    // The group was killed when the job ended; a grandchild such as the
    // stand-in's sleep is gone once the kernel has delivered that kill,
    // which under load may take a moment after lp itself was reaped.
    const auto group_gone_by = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (RunningInGroup(group) != 0 && std::chrono::steady_clock::now() < group_gone_by) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(RunningInGroup(group), 0) << "a process of the spooler still runs";
    EXPECT_NE(kill(group, 0), 0) << "the spooler was not reaped";
  }
}

// --- a file that fills up in the middle of a job ------------------------------------

// A certificate's worth of lines (about 2.5 KB).
void PrintCertificateSizedJob(PrintJob& job) {
  for (int i = 0; i < 40; ++i) job.WriteLine(std::string(60, static_cast<char>('A' + i % 26)));
  job.Finish();
}

// A job that cannot be written to its end takes its part out of the file
// again: a file that was there is cut back to what it held, one the job
// created is removed; the problem says so. The file stops growing here by
// the file size limit, as it would on a full disk.
TEST(PrinterDeviceTest, AJobThatFailsInAFileLeavesTheFileAsItWas) {
  TempFolder folder;
  const std::string before = "an earlier certificate\r\n";
  struct Case {
    const char* what;
    bool file_there;
    std::string problem_end;
  };
  const Case cases[] = {
      {"a file that was there", true, ": die Datei darf nicht größer werden; die Datei ist wieder wie vorher"},
      {"a file the job created", false,
       ": die Datei darf nicht größer werden; die angefangene Datei wurde wieder entfernt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder / "zertifikat.prn";
    std::filesystem::remove(path);
    if (c.file_there) std::ofstream(path, std::ios::binary) << before;
    ScopedVariable printer(kPrinterVariable, path);
    PrintJob job(machine::Cp437ToUtf8);
    {
      // SIGXFSZ, which would end the process, is the job's business.
      testing::FileSizeLimit limit(1000);
      ASSERT_TRUE(limit.set());
      PrintCertificateSizedJob(job);
    }
    EXPECT_EQ(job.Problem(), "TAVOLIN_PRINTER=" + path + c.problem_end);
    if (c.file_there) {
      EXPECT_EQ(ReadFile(path), before);
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
    struct sigaction now {};
    sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the job leaves SIGXFSZ as it found it";
  }
}

// The same on a file system that is really full: a tiny tmpfs of its own,
// mounted in a mount namespace of a child process (so nothing outlives the
// test). Needs the right to mount (root); skipped without.
TEST(PrinterDeviceTest, AJobOnAFullFileSystemLeavesTheFileAsItWas) {
  TempFolder folder;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    const auto say = [&](const std::string& text) {
      [[maybe_unused]] ssize_t ignored = write(report[1], text.data(), text.size());
      _exit(0);
    };
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tavolin-test", folder.path().c_str(), "tmpfs", 0, "size=8k") != 0) {
      say("skip");
    }
    // Two pages: one taken by another file, and the certificate file with
    // 3000 bytes in the other, which 2.5 KB more overflow.
    std::ofstream(folder / "filler", std::ios::binary) << std::string(4096, 'f');
    const std::string before(3000, 'x');
    std::ofstream(folder / "zertifikat.prn", std::ios::binary) << before;
    setenv(kPrinterVariable, (folder / "zertifikat.prn").c_str(), 1);
    PrintJob job(machine::Cp437ToUtf8);
    PrintCertificateSizedJob(job);
    const bool unchanged = ReadFile(folder / "zertifikat.prn") == before;
    say(job.Problem() + (unchanged ? "|unchanged" : "|changed"));
  }
  close(report[1]);
  std::string said;
  char buffer[512];
  for (ssize_t count; (count = read(report[0], buffer, sizeof(buffer))) > 0;) said.append(buffer, static_cast<std::size_t>(count));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  if (said == "skip") GTEST_SKIP() << "no right to mount a file system here";
  EXPECT_EQ(said, "TAVOLIN_PRINTER=" + (folder / "zertifikat.prn") +
                      ": das Gerät ist voll; die Datei ist wieder wie vorher|unchanged");
}

}  // namespace
}  // namespace tavolin::platform
