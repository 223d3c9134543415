// The interpreter's devices beyond the screen: the files, the printer and
// the command interpreter, as GW-BASIC reaches DOS for them.
//
// The statements live in statements_files.cc (OPEN ... FILES, SAVE, LOAD,
// MERGE, RUN "file"), statements_printer.cc (LPRINT, LLIST, LCOPY, WIDTH
// LPRINT, LPOS) and statements_shell.cc (SHELL); their state (the open
// files, FIELD's variables, the printer's job, whether the program in
// memory is protected, the launcher) is Devices, one per interpreter
// (Interpreter::family_state). GW-BASIC's rules they keep with it:
//   - END, and a program that runs off its last line, close every file;
//     so do RUN, NEW, CLEAR and LOAD (not LOAD ... ,R and RUN "file",R);
//   - LOAD, RUN "file" and MERGE read text, tokenized and protected files
//     alike (GW-BASIC's MERGE takes text files only: "Bad file mode");
//   - the printer's job is handed over when the statement loop stops (a
//     program run ended, a direct statement done);
//   - a protected program (SAVE ,P; a file saved so) runs, but LIST, LLIST,
//     EDIT, DELETE, RENUM, typed program lines and SAVE without ,P are
//     "Illegal function call" until NEW or LOAD of another program.
// DOS failures (runtime/dos_names.h: DosFailure) become BasicErrors of the
// same number.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basic/interpreter.h"
#include "basic/program_file.h"
#include "runtime/file_channels.h"
#include "runtime/line_printer.h"
#include "runtime/program_launcher.h"

namespace tavolin::basic {

// The longest program file read (LOAD, RUN "file", MERGE, and the file
// `tavolin basic` starts with): more than GW-BASIC's 64 KB segment can hold
// in any of the forms.
inline constexpr std::size_t kLongestProgramFileBytes = 1 << 20;

// SCRN: as a file number writes it: PRINT #'s text on the screen as PRINT
// writes it there, CR LF as one line end; its line is the screen's (WIDTH n
// changes it, WIDTH # does not).
class ScreenDevice final : public OutputDevice {
 public:
  void Attach(PrintSink& screen) { screen_ = &screen; }
  void Write(std::string_view bytes) override;
  int Column() const override { return screen_ != nullptr ? screen_->Column() : 0; }
  int Width() const override { return screen_ != nullptr ? screen_->Width() : 80; }
  void SetWidth(int) override {}

 private:
  PrintSink* screen_ = nullptr;
};

class Devices : public Interpreter::FamilyState {
 public:
  Devices() {
    files.SetPrinter(&printer);
    files.SetScreen(&screen);
  }
  void ProgramEnded(Interpreter& basic) override;
  void Cleared(Interpreter& basic) override;
  void RunEnded(Interpreter& basic) override;
  bool RefusesTypedLines(const Interpreter&) const override { return protected_program; }

  // Closes every file and forgets FIELD's variables; the first failure
  // raised.
  void CloseAll();
  void Close(int number);

  // FIELD's string variables of a file: where in the record buffer each
  // lies.
  struct Field {
    VariableRef variable;
    std::size_t offset;
    std::size_t width;
  };
  std::map<int, std::vector<Field>> fields;

  FileTable files;
  LinePrinter printer;
  ScreenDevice screen;
  bool protected_program = false;
  // LOAD ... ,R and RUN "file",R: the next reset leaves the files open.
  bool keep_files_open = false;
  ProgramLauncher* launcher = nullptr;
};

Devices& DevicesOf(Interpreter& basic);

// Gives SHELL the course program's launcher (the program that runs the
// interpreter owns it); without one SHELL is "Illegal function call".
void ConnectLauncher(Interpreter& basic, ProgramLauncher& launcher);

// Loads a program file's bytes (tokenized, protected or text) into the
// interpreter in place of its program, as LOAD does: the error of a file
// that is no program is raised as a BasicError.
void LoadProgramBytes(Interpreter& basic, std::string_view bytes);
// The same for `tavolin basic FILE`: a file that is no program shows the
// error's message on the screen; false then.
bool LoadProgramFile(Interpreter& basic, std::string_view bytes);

// The pieces the file statements share (statements_files.cc, and GET # and
// PUT # in file_records.cc): "[#]n" read, the channel of an open number
// ("Bad file number" otherwise), ",record" read ("Bad record number" outside
// 1..2^32 - 1), and whether a FIELD variable's array is still there (ERASE
// may have taken it).
int ReadFileNumber(Interpreter& basic);
FileChannel& ChannelOf(Interpreter& basic, int number);
std::optional<std::uint32_t> ReadRecordNumber(Interpreter& basic);
bool StillThere(Interpreter& basic, const VariableRef& variable);

// Runs `action`, turning a DosFailure into the BasicError of its number.
template <typename Action>
auto WithDosErrors(Action&& action) -> decltype(action()) {
  try {
    return action();
  } catch (const DosFailure& failure) {
    Raise(static_cast<ErrorCode>(failure.error));
  }
}

}  // namespace tavolin::basic
