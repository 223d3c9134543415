// The file statements: OPEN (both forms), CLOSE, RESET, PRINT #, WRITE #,
// INPUT #, LINE INPUT #, FIELD, LSET, RSET, GET #, PUT #, WIDTH #, the
// functions EOF, LOC, LOF and INPUT$(n,#f); FILES, KILL, NAME (AS, and TO as
// the course writes it), MKDIR, CHDIR, RMDIR; SAVE, LOAD, MERGE and RUN
// "file". The channels and the DOS rules are the runtime's
// (runtime/file_channels.h, runtime/dos_files.h); the program files'
// bytes are program_file.h's.
//
// PRINT, WRITE, INPUT, LINE, WIDTH, RUN, LIST, EDIT, DELETE, RENUM, NEW and
// the function INPUT$ are shared with other families: the handler
// registered before this family's takes every form without "#" (LINE's
// drawing, the screen's PRINT), so a family registered later that takes one
// of these tokens over must hand the forms it does not know to the handler
// it found in the table. GET and PUT belong to the graphics family, which hands GET # and
// PUT # to FileGet and FilePut here (file_records.h).
#include <algorithm>
#include <string>

#include "basic/devices.h"
#include "basic/file_records.h"
#include "basic/number_parse.h"
#include "basic/number_text.h"
#include "basic/print_statement.h"
#include "basic/tokenizer.h"
#include "runtime/dos_files.h"
#include "runtime/files.h"

namespace tavolin::basic {
namespace {

// The handlers found in the table before this family's.
struct Previous {
  StatementHandler print = nullptr;
  StatementHandler write = nullptr;
  StatementHandler input = nullptr;
  StatementHandler line = nullptr;
  StatementHandler width = nullptr;
  StatementHandler run = nullptr;
  StatementHandler list = nullptr;
  StatementHandler new_program = nullptr;
  StatementHandler edit = nullptr;
  StatementHandler delete_lines = nullptr;
  StatementHandler renum = nullptr;
};
Previous& PreviousHandlers() {
  static Previous previous;
  return previous;
}

void CallPrevious(StatementHandler handler, Interpreter& basic) {
  if (handler == nullptr) Raise(ErrorCode::SyntaxError);
  handler(basic);
}

// A file channel as PRINT's sink.
class FileSink final : public PrintSink {
 public:
  explicit FileSink(FileChannel& channel) : channel_(channel) {}
  void Write(std::string_view bytes) override {
    WithDosErrors([&] { channel_.Write(bytes); });
  }
  void NewLine() override {
    WithDosErrors([&] { channel_.NewLine(); });
  }
  int Column() const override { return channel_.Column(); }
  int Width() const override { return channel_.Width(); }

 private:
  FileChannel& channel_;
};

// "#n," before a list (the caller has seen the "#"): the channel.
FileChannel& ReadChannelAndComma(Interpreter& basic) {
  FileChannel& channel = ChannelOf(basic, ReadFileNumber(basic));
  if (!basic.AtStatementEnd()) basic.ExpectChar(',');
  return channel;
}

// The letters of a word that is no keyword (AS, APPEND, RANDOM, A, P, R).
void ExpectWord(Interpreter& basic, std::string_view word) {
  for (const char c : word) basic.ExpectChar(c);
}

// --- OPEN, CLOSE, RESET ---------------------------------------------------------

FileMode ReadModeWord(Interpreter& basic) {
  if (basic.Accept(tok::kInput)) return FileMode::Input;
  if (basic.Accept(tok::kOut)) {  // OUTPUT is stored as OUT and PUT
    basic.Expect(tok::kPut);
    return FileMode::Output;
  }
  if (basic.Peek() == 'A') {
    ExpectWord(basic, "APPEND");
    return FileMode::Append;
  }
  ExpectWord(basic, "RANDOM");
  return FileMode::Random;
}

// [ACCESS READ|WRITE|READ WRITE] [SHARED|LOCK READ|LOCK WRITE|LOCK READ
// WRITE] AS: what a network's DOS shares; one user alone on the PC, the
// program is never refused, as GW-BASIC on DOS without SHARE.
void ReadAccessAndLockThenAs(Interpreter& basic) {
  for (;;) {
    if (basic.Accept(tok::kLock)) {
      const bool read = basic.Accept(tok::kRead);
      if (!basic.Accept(tok::kWrite) && !read) Raise(ErrorCode::SyntaxError);
      continue;
    }
    if (basic.Peek() == 'S') {
      ExpectWord(basic, "SHARED");
      continue;
    }
    basic.ExpectChar('A');
    if (!basic.AcceptChar('C')) break;  // AS
    ExpectWord(basic, "CESS");
    const bool read = basic.Accept(tok::kRead);
    if (!basic.Accept(tok::kWrite) && !read) Raise(ErrorCode::SyntaxError);
  }
  basic.ExpectChar('S');
}

void Open(Interpreter& basic) {
  const Value first = basic.Evaluate();
  if (!first.is_string()) Raise(ErrorCode::TypeMismatch);
  FileMode mode = FileMode::Random;
  int number = 0;
  std::string name;
  int record_length = kDefaultRecordLength;
  if (basic.AcceptChar(',')) {
    // OPEN mode$, [#]n, name$ [, reclen]: the mode's first letter counts.
    mode = WithDosErrors([&] { return FileModeOfLetter(first.text.substr(0, 1)); });
    number = ReadFileNumber(basic);
    basic.ExpectChar(',');
    name = basic.EvaluateString();
    if (basic.AcceptChar(',')) record_length = basic.EvaluateIntegerIn(1, kMaxRecordLength);
  } else {
    // OPEN name$ [FOR mode] AS [#]n [LEN=reclen]
    name = first.text;
    if (basic.Accept(tok::kFor)) mode = ReadModeWord(basic);
    ReadAccessAndLockThenAs(basic);
    number = ReadFileNumber(basic);
    if (basic.Accept(tok::kLen)) {
      basic.Expect(tok::kEqual);
      record_length = basic.EvaluateIntegerIn(1, kMaxRecordLength);
    }
  }
  basic.ExpectStatementEnd();
  Devices& devices = DevicesOf(basic);
  WithDosErrors([&] { devices.files.Open(number, mode, name, record_length); });
}

void Close(Interpreter& basic) {
  Devices& devices = DevicesOf(basic);
  if (basic.AtStatementEnd()) {
    devices.CloseAll();
    return;
  }
  do {
    devices.Close(ReadFileNumber(basic));
  } while (basic.AcceptChar(','));
}

void Reset(Interpreter& basic) {
  basic.ExpectStatementEnd();
  DevicesOf(basic).CloseAll();
}

// --- PRINT #, WRITE #, INPUT #, LINE INPUT # -----------------------------------------

void Print(Interpreter& basic) {
  if (basic.Peek() != '#') return CallPrevious(PreviousHandlers().print, basic);
  FileSink sink(ReadChannelAndComma(basic));
  RunPrintList(basic, sink);
}

void Write(Interpreter& basic) {
  if (basic.Peek() != '#') return CallPrevious(PreviousHandlers().write, basic);
  FileSink sink(ReadChannelAndComma(basic));
  RunWriteList(basic, sink);
}

// A field's text as a number, as VAL reads it (nothing readable is 0).
Value NumberOfField(const std::string& text) {
  const ParsedNumber number = ParseValNumber(text);
  if (number.error != NumberError::None) Raise(static_cast<ErrorCode>(number.error));
  return ValueOf(number.type, number.value);
}

void Input(Interpreter& basic) {
  if (basic.Peek() != '#') return CallPrevious(PreviousHandlers().input, basic);
  FileChannel& channel = ChannelOf(basic, ReadFileNumber(basic));
  basic.ExpectChar(',');
  do {
    const VariableRef target = basic.ReadVariable();
    const bool text = target.type() == ValueType::String;
    const std::string field =
        WithDosErrors([&] { return channel.ReadField(text ? InputField::String : InputField::Number); });
    basic.Assign(target, text ? Value::String(field) : NumberOfField(field));
  } while (basic.AcceptChar(','));
}

void Line(Interpreter& basic) {
  if (basic.PeekToken() != tok::kInput) return CallPrevious(PreviousHandlers().line, basic);
  basic.Expect(tok::kInput);
  if (basic.Peek() != '#') return LineInputStatement(basic);
  FileChannel& channel = ChannelOf(basic, ReadFileNumber(basic));
  basic.ExpectChar(',');
  const VariableRef target = basic.ReadVariable();
  if (target.type() != ValueType::String) Raise(ErrorCode::TypeMismatch);
  basic.ExpectStatementEnd();
  basic.Assign(target, Value::String(WithDosErrors([&] { return channel.ReadLine(); })));
}

// --- FIELD, LSET, RSET, GET #, PUT # ----------------------------------------------

bool SameVariable(const VariableRef& a, const VariableRef& b) {
  return a.scalar() == b.scalar() && a.array() == b.array() && (a.array() == nullptr || a.index() == b.index());
}

void FieldStatement(Interpreter& basic) {
  const int number = ReadFileNumber(basic);
  FileChannel& channel = ChannelOf(basic, number);
  if (channel.mode() != FileMode::Random) Raise(ErrorCode::BadFileMode);
  std::vector<Devices::Field> fields;
  std::size_t offset = 0;
  while (basic.AcceptChar(',')) {
    const int width = basic.EvaluateIntegerIn(0, 255);
    ExpectWord(basic, "AS");
    const VariableRef variable = basic.ReadVariable();
    if (variable.type() != ValueType::String) Raise(ErrorCode::TypeMismatch);
    if (offset + static_cast<std::size_t>(width) > static_cast<std::size_t>(channel.RecordLength())) {
      Raise(ErrorCode::FieldOverflow);
    }
    fields.push_back({variable, offset, static_cast<std::size_t>(width)});
    offset += static_cast<std::size_t>(width);
  }
  basic.ExpectStatementEnd();
  const std::string& buffer = channel.RecordBuffer();
  auto& known = DevicesOf(basic).fields[number];
  for (const Devices::Field& field : fields) {
    basic.Assign(field.variable, Value::String(buffer.substr(field.offset, field.width)));
    // A variable fielded again lies where the last FIELD put it.
    std::erase_if(known, [&](const Devices::Field& old) { return SameVariable(old.variable, field.variable); });
    known.push_back(field);
  }
}

// The FIELD place of `variable`, if it still lies in a record buffer: it
// does while its text is what the buffer holds there (an assignment moves a
// fielded variable out of the buffer, as in GW-BASIC).
struct FieldPlace {
  FileChannel* channel;
  const Devices::Field* field;
};
std::optional<FieldPlace> FieldOf(Interpreter& basic, const VariableRef& variable) {
  Devices& devices = DevicesOf(basic);
  for (const auto& [number, fields] : devices.fields) {
    if (!devices.files.IsOpen(number)) continue;
    FileChannel& channel = devices.files.Channel(number);
    for (const Devices::Field& field : fields) {
      if (!SameVariable(field.variable, variable) || !StillThere(basic, field.variable)) continue;
      if (variable.Get().text != channel.RecordBuffer().substr(field.offset, field.width)) continue;
      return FieldPlace{&channel, &field};
    }
  }
  return std::nullopt;
}

void SetField(Interpreter& basic, bool right) {
  const VariableRef target = basic.ReadVariable();
  if (target.type() != ValueType::String) Raise(ErrorCode::TypeMismatch);
  basic.Expect(tok::kEqual);
  const std::string text = basic.EvaluateString();
  const std::optional<FieldPlace> place = FieldOf(basic, target);
  const std::size_t width = place ? place->field->width : target.Get().text.size();
  std::string justified = text.substr(0, std::min(text.size(), width));
  const std::string blanks(width - justified.size(), ' ');
  justified = right ? blanks + justified : justified + blanks;
  if (place) place->channel->RecordBuffer().replace(place->field->offset, width, justified);
  basic.Assign(target, Value::String(justified));
}

void Lset(Interpreter& basic) { SetField(basic, false); }
void Rset(Interpreter& basic) { SetField(basic, true); }

// WIDTH #n, width: the line length of a file.
void Width(Interpreter& basic) {
  if (basic.Peek() != '#') return CallPrevious(PreviousHandlers().width, basic);
  FileChannel& channel = ChannelOf(basic, ReadFileNumber(basic));
  basic.ExpectChar(',');
  const int width = basic.EvaluateIntegerIn(0, 255);
  channel.SetWidth(width == 0 ? 1 : width);
}

// --- EOF, LOC, LOF, INPUT$ ---------------------------------------------------------

FileChannel& FunctionChannel(Interpreter& basic) {
  basic.ExpectChar('(');
  const int number = ReadFileNumber(basic);
  basic.ExpectChar(')');
  return ChannelOf(basic, number);
}

Value Eof(Interpreter& basic) {
  FileChannel& channel = FunctionChannel(basic);
  return Value::Truth(WithDosErrors([&] { return channel.AtEnd(); }));
}

Value Loc(Interpreter& basic) {
  FileChannel& channel = FunctionChannel(basic);
  return Value::Single(static_cast<double>(channel.Loc()));
}

Value Lof(Interpreter& basic) {
  FileChannel& channel = FunctionChannel(basic);
  return Value::Single(static_cast<double>(channel.Lof()));
}

// INPUT$(n) from the keyboard, INPUT$(n, [#]f) from a file.
Value InputChars(Interpreter& basic) {
  basic.ExpectChar('$');
  basic.ExpectChar('(');
  const int count = basic.EvaluateIntegerIn(1, 255);
  if (basic.AcceptChar(',')) {
    FileChannel& channel = ChannelOf(basic, ReadFileNumber(basic));
    basic.ExpectChar(')');
    return Value::String(WithDosErrors([&] { return channel.ReadBytes(static_cast<std::size_t>(count)); }));
  }
  basic.ExpectChar(')');
  std::string text;
  while (static_cast<int>(text.size()) < count) {
    const std::uint16_t word = basic.console().WaitForKey();
    const auto code = static_cast<char>(word & 0xFF);
    if (code != 0) text += code;
  }
  return Value::String(std::move(text));
}

// --- FILES, KILL, NAME, MKDIR, CHDIR, RMDIR -----------------------------------------

// FILES [pattern] in lesson 7's layout (runtime/files.h), written as the
// interpreter writes, in its text window: a line end first, the entries of
// 18 columns (a new row where 18 or fewer are left), the free space.
void Files(Interpreter& basic) {
  const std::string pattern = basic.AtStatementEnd() ? "*.*" : basic.EvaluateString();
  basic.ExpectStatementEnd();
  const FilesListing listing = WithDosErrors([&] { return ListFiles(pattern); });
  PrintSink& screen = basic.screen();
  screen.NewLine();
  for (const std::string& entry : listing.entries) {
    if (screen.Width() - screen.Column() <= kFilesEntryColumns) screen.NewLine();
    screen.Write(entry);
  }
  screen.NewLine();
  screen.Write(listing.free_space_row);
  screen.NewLine();
}

void Kill(Interpreter& basic) {
  const std::string name = basic.EvaluateString();
  basic.ExpectStatementEnd();
  WithDosErrors([&] { tavolin::Kill(name, DevicesOf(basic).files); });
}

void Name(Interpreter& basic) {
  const std::string old_name = basic.EvaluateString();
  if (!basic.Accept(tok::kTo)) ExpectWord(basic, "AS");
  const std::string new_name = basic.EvaluateString();
  basic.ExpectStatementEnd();
  WithDosErrors([&] { tavolin::Name(old_name, new_name, DevicesOf(basic).files); });
}

template <void (*Operation)(std::string_view)>
void FolderStatement(Interpreter& basic) {
  const std::string name = basic.EvaluateString();
  basic.ExpectStatementEnd();
  WithDosErrors([&] { Operation(name); });
}

// --- SAVE, LOAD, MERGE, RUN "file" ---------------------------------------------------

std::string ReadProgramFile(const std::string& name) {
  return WithDosErrors([&] {
    const platform::ResolvedPath file = FindDosFile(name, DefaultExtension::Bas);
    if (!file.exists || file.is_directory) Fail(DosError::FileNotFound);
    platform::ReadResult read = platform::ReadFileBytes(file.path, kLongestProgramFileBytes);
    FailOn(read.problem, DosError::FileNotFound);
    if (read.too_large) Raise(ErrorCode::OutOfMemory);
    return std::move(read.bytes);
  });
}

DecodedProgram DecodeFile(std::string_view bytes) {
  return DecodeProgram(bytes, [](std::string_view text) { return Tokenize(text); });
}

void Save(Interpreter& basic) {
  const std::string name = basic.EvaluateString();
  ProgramFormat format = ProgramFormat::Tokenized;
  if (basic.AcceptChar(',')) {
    if (basic.Peek() == 'A') {
      ExpectWord(basic, "A");
      format = ProgramFormat::Text;
    } else {
      ExpectWord(basic, "P");
      format = ProgramFormat::Protected;
    }
  }
  basic.ExpectStatementEnd();
  Devices& devices = DevicesOf(basic);
  if (devices.protected_program && format != ProgramFormat::Protected) Raise(ErrorCode::IllegalFunctionCall);
  const std::vector<ProgramLine> lines = basic.program().Lines();
  std::string bytes;
  switch (format) {
    case ProgramFormat::Tokenized:
      bytes = EncodeTokenized(lines);
      break;
    case ProgramFormat::Protected:
      bytes = EncodeProtected(lines);
      break;
    case ProgramFormat::Text:
      bytes = EncodeText(lines, [](std::string_view tokens) { return Detokenize(tokens); });
      break;
  }
  WithDosErrors([&] {
    const platform::ResolvedPath file = FindDosFile(name, DefaultExtension::Bas);
    if (file.is_directory) Fail(DosError::PathFileAccessError);
    if (devices.files.HoldsFile(file.path)) Fail(DosError::FileAlreadyOpen);
    FailOn(platform::ReplaceFile(file.path, bytes), DosError::PathNotFound);
  });
}

// Replaces the program with `program`; the program in memory is protected
// when the file was.
void Replace(Interpreter& basic, DecodedProgram program) {
  Program loaded;
  for (ProgramLine& line : program.lines) loaded.Store(std::move(line));
  // A program larger than GW-BASIC's data segment does not load, and the
  // one in memory stays.
  if (loaded.BytesUsed() > kDataSegmentBytes) Raise(ErrorCode::OutOfMemory);
  basic.mutable_program() = std::move(loaded);
  DevicesOf(basic).protected_program = program.format == ProgramFormat::Protected;
  basic.ClearAll();
  basic.ProgramChanged();
}

// LOAD name$[,R] and RUN name$[,R]: the program is replaced; with R, or for
// RUN, it runs from its first line (with R the files stay open).
void LoadAndMaybeRun(Interpreter& basic, bool run) {
  const std::string name = basic.EvaluateString();
  bool keep_open = false;
  if (basic.AcceptChar(',')) {
    ExpectWord(basic, "R");
    keep_open = true;
    run = true;
  }
  basic.ExpectStatementEnd();
  DecodedProgram program = DecodeFile(ReadProgramFile(name));
  Devices& devices = DevicesOf(basic);
  const bool runs = run && !program.lines.empty();
  devices.keep_files_open = keep_open;
  try {
    Replace(basic, std::move(program));
  } catch (const BasicError&) {
    devices.keep_files_open = false;
    throw;
  }
  devices.keep_files_open = false;
  // The lines the reader stood on are gone: the run starts again at the
  // new first line, or stops.
  if (runs) {
    basic.cont_place().reset();
    basic.random().Reset();
    basic.JumpTo(basic.program().begin()->first);
  } else {
    basic.StopAfterProgramChange();
  }
}

void Load(Interpreter& basic) { LoadAndMaybeRun(basic, false); }

void Run(Interpreter& basic) {
  const std::uint8_t next = basic.Peek();
  if (next == 0 || next == ':' || next == constant::kLineNumber || next == tok::kElse) {
    return CallPrevious(PreviousHandlers().run, basic);
  }
  LoadAndMaybeRun(basic, true);
}

void Merge(Interpreter& basic) {
  const std::string name = basic.EvaluateString();
  basic.ExpectStatementEnd();
  DecodedProgram program = DecodeFile(ReadProgramFile(name));
  // What does not fit in GW-BASIC's data segment stays out of it.
  Program merged = basic.program();
  for (ProgramLine& line : program.lines) merged.Store(std::move(line));
  if (merged.BytesUsed() > kDataSegmentBytes) Raise(ErrorCode::OutOfMemory);
  basic.mutable_program() = std::move(merged);
  if (program.format == ProgramFormat::Protected) DevicesOf(basic).protected_program = true;
  basic.ClearAll();
  basic.StopAfterProgramChange();
}

// LIST, EDIT, DELETE and RENUM of a protected program.
template <StatementHandler Previous::*handler>
void UnlessProtected(Interpreter& basic) {
  if (DevicesOf(basic).protected_program) Raise(ErrorCode::IllegalFunctionCall);
  CallPrevious(PreviousHandlers().*handler, basic);
}

void New(Interpreter& basic) {
  DevicesOf(basic).protected_program = false;
  CallPrevious(PreviousHandlers().new_program, basic);
}

}  // namespace

Devices& DevicesOf(Interpreter& basic) {
  Devices& devices = basic.family_state<Devices>();
  devices.screen.Attach(basic.screen());
  return devices;
}

void ScreenDevice::Write(std::string_view bytes) {
  if (screen_ == nullptr) return;
  std::size_t start = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos; at = bytes.find("\r\n", start)) {
    if (at > start) screen_->Write(bytes.substr(start, at - start));
    screen_->NewLine();
    start = at + 2;
  }
  if (start < bytes.size()) screen_->Write(bytes.substr(start));
}

// "#n" (the "#" optional where GW-BASIC lets it out).
int ReadFileNumber(Interpreter& basic) {
  basic.AcceptChar('#');
  return basic.EvaluateInteger();
}

FileChannel& ChannelOf(Interpreter& basic, int number) {
  return WithDosErrors([&]() -> FileChannel& { return DevicesOf(basic).files.Channel(number); });
}

// Whether the array element's array still exists (ERASE may have taken it).
bool StillThere(Interpreter& basic, const VariableRef& variable) {
  if (variable.array() == nullptr) return true;
  for (const auto& [name, array] : basic.arrays()) {
    if (&array == variable.array()) return variable.index() < array.ElementCount();
  }
  return false;
}

std::optional<std::uint32_t> ReadRecordNumber(Interpreter& basic) {
  if (!basic.AcceptChar(',')) return std::nullopt;
  const double number = basic.EvaluateNumber();
  if (number < 0.5 || number >= kMaxRecordNumber + 0.5) Raise(ErrorCode::BadRecordNumber);
  return static_cast<std::uint32_t>(number + 0.5);
}


void Devices::CloseAll() {
  fields.clear();
  WithDosErrors([&] { files.CloseAll(); });
}

void Devices::Close(int number) {
  fields.erase(number);
  WithDosErrors([&] { files.Close(number); });
}

void Devices::ProgramEnded(Interpreter&) { CloseAll(); }

void Devices::Cleared(Interpreter&) {
  if (keep_files_open) return;
  fields.clear();
  try {
    files.CloseAll();
  } catch (const DosFailure&) {
    // RUN and NEW go on; what a full disk kept from the file is lost, as
    // it is when GW-BASIC closes the files there.
  }
}

void Devices::RunEnded(Interpreter&) { printer.EndJob(); }

void ConnectLauncher(Interpreter& basic, ProgramLauncher& launcher) { DevicesOf(basic).launcher = &launcher; }

void LoadProgramBytes(Interpreter& basic, std::string_view bytes) { Replace(basic, DecodeFile(bytes)); }

bool LoadProgramFile(Interpreter& basic, std::string_view bytes) {
  try {
    LoadProgramBytes(basic, bytes);
    return true;
  } catch (const BasicError& error) {
    basic.screen().StartRow();
    basic.screen().Write(ErrorMessage(error.code));
    basic.screen().NewLine();
    return false;
  }
}

void RegisterFileStatements(StatementTable& table) {
  Previous& previous = PreviousHandlers();
  previous.print = table.Statement(tok::kPrint);
  previous.write = table.Statement(tok::kWrite);
  previous.input = table.Statement(tok::kInput);
  previous.line = table.Statement(tok::kLine);
  previous.width = table.Statement(tok::kWidth);
  previous.run = table.Statement(tok::kRun);
  previous.list = table.Statement(tok::kList);
  previous.new_program = table.Statement(tok::kNew);
  previous.edit = table.Statement(tok::kEdit);
  previous.delete_lines = table.Statement(tok::kDelete);
  previous.renum = table.Statement(tok::kRenum);
  table.AddStatement(tok::kOpen, Open);
  table.AddStatement(tok::kClose, Close);
  table.AddStatement(tok::kReset, Reset);
  table.AddStatement(tok::kPrint, Print);
  table.AddStatement(tok::kWrite, Write);
  table.AddStatement(tok::kInput, Input);
  table.AddStatement(tok::kLine, Line);
  table.AddStatement(tok::kField, FieldStatement);
  table.AddStatement(tok::kLset, Lset);
  table.AddStatement(tok::kRset, Rset);
  // GET and PUT are the graphics family's, which hands their file forms to
  // FileGet and FilePut (file_records.h).
  table.AddStatement(tok::kWidth, Width);
  table.AddStatement(tok::kFiles, Files);
  table.AddStatement(tok::kKill, Kill);
  table.AddStatement(tok::kName, Name);
  table.AddStatement(tok::kMkdir, FolderStatement<tavolin::Mkdir>);
  table.AddStatement(tok::kChdir, FolderStatement<tavolin::Chdir>);
  table.AddStatement(tok::kRmdir, FolderStatement<tavolin::Rmdir>);
  table.AddStatement(tok::kSave, Save);
  table.AddStatement(tok::kLoad, Load);
  table.AddStatement(tok::kMerge, Merge);
  table.AddStatement(tok::kRun, Run);
  table.AddStatement(tok::kList, UnlessProtected<&Previous::list>);
  table.AddStatement(tok::kEdit, UnlessProtected<&Previous::edit>);
  table.AddStatement(tok::kDelete, UnlessProtected<&Previous::delete_lines>);
  table.AddStatement(tok::kRenum, UnlessProtected<&Previous::renum>);
  table.AddStatement(tok::kNew, New);
  table.AddFunction(tok::kEof, Eof);
  table.AddFunction(tok::kLoc, Loc);
  table.AddFunction(tok::kLof, Lof);
  table.AddFunction(tok::kInput, InputChars);
}

}  // namespace tavolin::basic
