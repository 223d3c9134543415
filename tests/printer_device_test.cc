// The printer device on its own, in this process: a job written to a file
// or device named by TAVOLIN_PRINTER, or handed to a stand-in spooler `lp`
// found along PATH; and the destinations that must fail quietly.
#include "platform/printer_device.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "machine/cp437.h"
#include "tests/file_wait.h"

namespace tavolin::platform {
namespace {

using machine::literals::operator""_cp;
using testing::ReadFile;
using testing::WaitForFile;

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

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

TEST(PrinterDeviceTest, UnusableDestinationsEndTheJobQuietly) {
  TempFolder folder;
  mkfifo((folder / "fifo-without-reader").c_str(), 0600);
  for (const std::string& destination :
       {std::string("/dev/full"), folder / "no-such-folder/out", folder.path(), folder / "fifo-without-reader"}) {
    SCOPED_TRACE(destination);
    ScopedVariable printer(kPrinterVariable, destination);
    PrintJob job(machine::Cp437ToUtf8);
    for (int i = 0; i < 40; ++i) job.WriteLine(std::string(78, '#'));
    job.Finish();
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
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
  EXPECT_EQ(err, "/dev/null");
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

TEST(PrinterDeviceTest, NoSpoolerOrAFailingOneLosesTheJobQuietly) {
  TempFolder folder;
  ScopedVariable printer(kPrinterVariable, std::nullopt);
  {
    ScopedVariable path("PATH", folder.path());
    PrintJob job(machine::Cp437ToUtf8);
    job.WriteLine("nobody prints this");
  }
  WriteScript(folder / "lp", "echo 'lp: Error - no default destination available.'; "
                             "echo 'lp: Error - no default destination available.' >&2; echo done > '" +
                                 folder / "ran" + "'; exit 1");
  {
    ScopedVariable path("PATH", folder.path() + ":/usr/bin:/bin");
    PrintJob job(machine::Cp437ToUtf8);
    job.WriteLine("nor this");
  }
  EXPECT_EQ(WaitForFile(folder / "ran"), "done\n");
}

}  // namespace
}  // namespace tavolin::platform
