// The printer under LPRINT, LLIST and LCOPY: the bytes a printer file gets
// (CR LF, the 80-column line, the screen copy), the job handed to the
// spooler as UTF-8 lines, and one notice after the course for a printer
// that fails.
#include "runtime/line_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "machine/cp437.h"
#include "machine/machine.h"
#include "platform/end_notice.h"
#include "platform/printer_device.h"
#include "runtime/file_channels.h"
#include "runtime/text_console.h"
#include "tests/posix_fixtures.h"
#include "tests/temporary_directory.h"

namespace tavolin {
namespace {

namespace fs = std::filesystem;
using machine::literals::operator""_cp;
using namespace std::string_literals;
using testing::ScopedVariable;

// A printer file in a folder of its own.
class PrinterFile : public ::testing::Test {
 protected:
  std::string Printed() const { return temporary_.Read("drucker.prn"); }
  testing::TemporaryFolder temporary_;
  const fs::path& folder_ = temporary_.path();
  std::string path_ = (folder_ / "drucker.prn").string();
};

TEST_F(PrinterFile, LinesGoOutWithCrLfAndAFullLineStartsANewOne) {
  ScopedVariable printer(platform::kPrinterVariable, path_);
  LinePrinter lpt;
  lpt.Write("Preis: ");
  EXPECT_EQ(lpt.Lpos(), 8);
  lpt.Write("12 DM"_cp);
  lpt.NewLine();
  EXPECT_EQ(lpt.Lpos(), 1);
  lpt.Write(std::string(85, 'x'));  // the 81st character begins line two
  EXPECT_EQ(lpt.Column(), 5);
  lpt.NewLine();
  lpt.SetWidth(255);
  lpt.Write(std::string(100, 'y'));
  lpt.NewLine();
  lpt.Write("\x8E\x99\x9A\xE1");  // ÄÖÜß as code page 437 bytes
  EXPECT_TRUE(lpt.EndJob());
  EXPECT_EQ(Printed(), "Preis: 12 DM\r\n" + std::string(80, 'x') + "\r\n" + std::string(5, 'x') + "\r\n" +
                           std::string(100, 'y') + "\r\n\x8E\x99\x9A\xE1");
}

TEST_F(PrinterFile, LcopyPrintsTheTextScreenAsPrintScreenSendsIt) {
  ScopedVariable printer(platform::kPrinterVariable, path_);
  std::unique_ptr<machine::Machine> machine = machine::Machine::Create();
  TextConsole console(*machine, LineEditStyle::ScreenRow);
  console.Cls();
  console.Print("Hallo");
  console.Locate(25, 76);
  console.Print("Ende");
  LinePrinter lpt;
  lpt.Lcopy(*machine);
  lpt.EndJob();
  std::string expected = "\r\n";
  for (int row = 1; row <= 25; ++row) {
    std::string text = row == 1 ? "Hallo" : "";
    text.resize(80, ' ');
    if (row == 25) text.replace(75, 4, "Ende");
    expected += text + "\r\n";
  }
  EXPECT_EQ(Printed(), expected);
}

TEST_F(PrinterFile, AnLpt1ChannelPrintsThroughThePrinter) {
  ScopedVariable printer(platform::kPrinterVariable, path_);
  LinePrinter lpt;
  FileTable table;
  table.SetPrinter(&lpt);
  FileChannel& channel = table.Open(1, FileMode::Output, "lpt1:");
  channel.Write("Rechnung");
  EXPECT_EQ(channel.Column(), 8);
  channel.NewLine();
  table.CloseAll();
  lpt.EndJob();
  EXPECT_EQ(Printed(), "Rechnung\r\n");  // no Ctrl+Z to a printer
}

TEST_F(PrinterFile, TheSpoolerGetsEachLineAsUtf8WithLf) {
  // A stand-in spooler on the search path that keeps its job.
  const fs::path lp = folder_ / "lp";
  std::ofstream(lp) << "#!/bin/sh\ncat > '" << (folder_ / "job").string() << "'\n";
  fs::permissions(lp, fs::perms::owner_all);
  ScopedVariable printer(platform::kPrinterVariable, std::nullopt);
  ScopedVariable path("PATH", folder_.string() + ":/usr/bin:/bin");
  LinePrinter lpt;
  lpt.Write("Gr\x81\xE1" "e");
  lpt.NewLine();
  lpt.NewLine();
  lpt.Write("ohne Zeilenende");
  EXPECT_TRUE(lpt.EndJob());
  EXPECT_EQ(temporary_.Read("job"), "Grüße\n\nohne Zeilenende\n");
}

TEST_F(PrinterFile, AFailingPrinterLeavesOneNoticeAfterTheCourse) {
  testing::Pipe notices;
  ScopedVariable notice_fd(platform::kNoticeFdVariable, std::to_string(notices.write));
  ScopedVariable printer(platform::kPrinterVariable, (folder_ / "kein" / "drucker").string());
  LinePrinter lpt;
  lpt.Write("eins\r\n");
  EXPECT_FALSE(lpt.EndJob());
  lpt.Write("zwei\r\n");
  EXPECT_FALSE(lpt.EndJob());
  notices.CloseWrite();
  std::string text;
  char buffer[512];
  ssize_t got;
  while ((got = read(notices.read, buffer, sizeof(buffer))) > 0) text.append(buffer, static_cast<std::size_t>(got));
  EXPECT_EQ(text, "tavolin: der Ausdruck des BASIC-Programms konnte nicht gedruckt werden: TAVOLIN_PRINTER=" +
                      (folder_ / "kein" / "drucker").string() + ": den Ordner gibt es nicht.\n");
}

}  // namespace
}  // namespace tavolin
