// The statement loop, the reader, variables and memory, errors and Break.
#include "basic/interpreter.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "basic/arithmetic.h"
#include "basic/name_letters.h"
#include "basic/number_text.h"
#include "basic/tokenizer.h"
#include "machine/text_memory.h"

namespace tavolin::basic {
namespace {

constexpr std::uint32_t kStatementsPerBreakLook = 256;
constexpr std::size_t kCacheSize = 1024;
constexpr int kMaxNameLength = 40;

bool IsLetter(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }
bool IsNameCharacter(std::uint8_t c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '.'; }

std::size_t ValueBytes(ValueType type) {
  switch (type) {
    case ValueType::Integer:
      return 2;
    case ValueType::Single:
      return 4;
    case ValueType::Double:
      return 8;
    case ValueType::String:
      break;
  }
  return 3;
}

// A variable's entry in GW-BASIC's table: type, two name bytes, the length
// of the rest of the name, the rest, and the value.
std::size_t EntryBytes(std::string_view name, ValueType type) {
  return 4 + (name.size() > 2 ? name.size() - 2 : 0) + ValueBytes(type);
}

// An array's bytes in GW-BASIC's table: its elements, 7 bytes of type,
// name, length and dimension count, 2 per dimension. In a double: the
// product of a DIM's bounds may be more than any size_t before DIM refuses
// it.
double ArrayBytes(const Array& array) {
  double elements = 1;
  for (const int u : array.upper) elements *= (u - array.base + 1);
  return elements * static_cast<double>(ValueBytes(array.type)) + 7 + 2.0 * static_cast<double>(array.upper.size());
}

// A frame's bytes on GW-BASIC's stack: FOR keeps its variable, limit and
// step; GOSUB and WHILE their place.
std::size_t FrameBytes(Interpreter::FrameKind kind) { return kind == Interpreter::FrameKind::For ? 17 : 7; }

// Break and Esc belong to the interpreter while it runs.
class InterpreterKeys {
 public:
  explicit InterpreterKeys(TextConsole& console) : console_(console), before_(console.interrupt_keys()) {
    console_.SetInterruptKeys(InterruptKeys::Interpreter);
  }
  ~InterpreterKeys() { console_.SetInterruptKeys(before_); }
  InterpreterKeys(const InterpreterKeys&) = delete;
  InterpreterKeys& operator=(const InterpreterKeys&) = delete;

 private:
  TextConsole& console_;
  InterruptKeys before_;
};

}  // namespace

// --- arrays and references -----------------------------------------------------

std::size_t Array::ElementCount() const {
  std::size_t count = 1;
  for (const int u : upper) count *= static_cast<std::size_t>(u - base + 1);
  return count;
}

Value Array::Get(std::size_t index) const {
  switch (type) {
    case ValueType::Integer: {
      std::int16_t v;
      std::memcpy(&v, bytes.data() + index * 2, 2);
      return Value::Integer(v);
    }
    case ValueType::Single: {
      float v;
      std::memcpy(&v, bytes.data() + index * 4, 4);
      return Value::Single(v);
    }
    case ValueType::Double: {
      double v;
      std::memcpy(&v, bytes.data() + index * 8, 8);
      return Value::Double(v);
    }
    case ValueType::String:
      break;
  }
  return Value::String(strings[index]);
}

void Array::SetNumber(std::size_t index, const Value& value) {
  switch (type) {
    case ValueType::Integer:
      std::memcpy(bytes.data() + index * 2, &value.integer, 2);
      break;
    case ValueType::Single:
      std::memcpy(bytes.data() + index * 4, &value.single, 4);
      break;
    case ValueType::Double:
      std::memcpy(bytes.data() + index * 8, &value.dbl, 8);
      break;
    case ValueType::String:
      break;
  }
}

Value VariableRef::GetSlow() const {
  if (scalar_ != nullptr) return *scalar_;
  if (array_ != nullptr) return array_->Get(index_);
  return Value::Single(0);
}

// --- the screen sink --------------------------------------------------------------

void ScreenSink::Write(std::string_view bytes) { window_.Print(bytes); }

void ScreenSink::NewLine() { window_.NewLine(); }

int ScreenSink::Column() const { return window_.PrintColumn(); }

int ScreenSink::Width() const { return window_.Columns(); }

void ScreenSink::StartRow() {
  if (window_.PrintColumn() != 0) NewLine();
}

// --- the session ---------------------------------------------------------------------

Interpreter::Interpreter(TextConsole& console)
    : console_(console), window_(console), keys_(console), editor_(window_, keys_), screen_(window_) {
  RegisterStatementFamilies(table_);
  default_types_.fill(ValueType::Single);
  cache_.resize(kCacheSize);
  line_it_ = program_.end();
  data_line_ = program_.end();
}

Interpreter::~Interpreter() = default;

void Interpreter::PrintOk() {
  screen_.StartRow();
  screen_.Write("Ok");
  screen_.NewLine();
}

std::string Interpreter::ReadAnswer(AfterEnter after_enter) {
  for (;;) {
    LineRead read = editor_.Read({.source = LineSource::AfterPrompt, .after_enter = after_enter});
    switch (read.outcome) {
      case LineRead::Outcome::Entered:
        return std::move(read.line);
      case LineRead::Outcome::Break:
        throw InputInterrupted{InputInterrupted::Cause::Break};
      case LineRead::Outcome::Escaped:
        break;
    }
  }
}

void Interpreter::RunSession(EscapeEnds escape) {
  // The page belongs to whoever started the interpreter: its row 25 comes
  // back however the session ends.
  const SavedRow lesson_row(console_.machine());
  keys_.On();
  RunDirectMode(escape);
}

void Interpreter::RunDirectMode(EscapeEnds escape) {
  const InterpreterKeys keys(console_);
  system_requested_ = false;
  PrintOk();
  while (!system_requested_) {
    LineRequest request;
    request.empty_line_escape = escape == EscapeEnds::OnEmptyLine && !auto_ ? EmptyLineEscape::Leaves
                                                                            : EmptyLineEscape::Erases;
    std::string shown;
    if (!edit_text_.empty()) {
      // EDIT and a syntax error show the line with the cursor on its start.
      screen_.StartRow();
      shown = std::move(edit_text_);
      edit_text_.clear();
      request.shown = shown;
      request.cursor_offset = 0;
    } else if (auto_) {
      shown = std::to_string(auto_->first);
      shown += program_.Contains(static_cast<std::uint16_t>(auto_->first)) ? '*' : ' ';
      request.shown = shown;
    }
    LineRead read = editor_.Read(request);
    if (read.outcome == LineRead::Outcome::Escaped) return;
    if (read.outcome == LineRead::Outcome::Break) {
      if (auto_) {
        auto_.reset();
        PrintOk();
      }
      continue;
    }
    std::string& line = read.line;
    if (auto_) {
      // AUTO's number stands in front of what was typed.
      const int number = auto_->first;
      std::size_t p = 0;
      while (p < line.size() && line[p] >= '0' && line[p] <= '9') ++p;
      if (p < line.size() && (line[p] == '*' || line[p] == ' ')) ++p;
      const std::string rest = line.substr(p);
      if (rest.find_first_not_of(' ') != std::string::npos) StoreTypedLine(number, rest);
      const int next = number + auto_->second;
      if (next > kMaxLineNumber) {
        auto_.reset();
        PrintOk();
      } else {
        auto_->first = next;
      }
      continue;
    }
    if (!EnterLine(line)) return;
  }
}

bool Interpreter::EnterLine(std::string_view typed) {
  system_requested_ = false;
  std::size_t p = 0;
  while (p < typed.size() && typed[p] == ' ') ++p;
  if (p == typed.size()) return true;
  if (typed.size() > 255) {
    ReportError(static_cast<int>(ErrorCode::LineBufferOverflow), -1);
    PrintOk();
    return true;
  }
  if (typed[p] >= '0' && typed[p] <= '9') {
    long number = 0;
    while (p < typed.size() && typed[p] >= '0' && typed[p] <= '9') {
      number = number * 10 + (typed[p] - '0');
      if (number > 99999) break;
      ++p;
    }
    if (number > kMaxLineNumber) {
      ReportError(static_cast<int>(ErrorCode::SyntaxError), -1);
      PrintOk();
      return true;
    }
    StoreTypedLine(static_cast<int>(number), typed.substr(p));
    return true;
  }
  std::string text(typed.substr(p));
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  direct_tokens_ = Tokenize(text);
  ++cache_generation_;
  SetDirectLine();
  quiet_end_ = false;
  Execute();
  if (system_requested_) return false;
  if (!quiet_end_) PrintOk();
  return true;
}

void Interpreter::StoreTypedLine(int number, std::string_view rest) {
  // A family may keep the program from being changed at the keyboard (a
  // protected program): "Illegal function call".
  for (const auto& state : family_states_) {
    if (!state->RefusesTypedLines(*this)) continue;
    ReportError(static_cast<int>(ErrorCode::IllegalFunctionCall), -1);
    PrintOk();
    return;
  }
  std::size_t p = 0;
  if (p < rest.size() && rest[p] == ' ') ++p;
  std::string text(rest.substr(p));
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  const bool blank = text.find_first_not_of(' ') == std::string::npos;
  if (blank) {
    // A number alone deletes its line.
    if (!program_.Erase(static_cast<std::uint16_t>(number))) {
      ReportError(static_cast<int>(ErrorCode::UndefinedLineNumber), -1);
      PrintOk();
    }
    ProgramChanged();
    return;
  }
  std::string tokens = Tokenize(text);
  const std::string* old = program_.Find(static_cast<std::uint16_t>(number));
  const std::size_t old_bytes = old ? old->size() + kLineOverheadBytes : 0;
  ClearAll();
  if (program_.BytesUsed() - old_bytes + tokens.size() + kLineOverheadBytes + VariableBytes() > kDataSegmentBytes) {
    ReportError(static_cast<int>(ErrorCode::OutOfMemory), -1);
    PrintOk();
    return;
  }
  program_.Store(static_cast<std::uint16_t>(number), std::move(tokens));
  current_program_line_ = number;
  ProgramChanged();
}

void Interpreter::RunProgram(std::optional<int> line) {
  const InterpreterKeys keys(console_);
  ClearAll();
  if (program_.empty()) return;
  try {
    if (line) {
      JumpTo(*line);
    } else {
      SetLine(program_.begin());
    }
  } catch (const BasicError& error) {
    ReportError(error.code, -1);
    return;
  }
  Execute();
}

// --- the statement loop ------------------------------------------------------------

void Interpreter::SetLine(Program::const_iterator it) {
  line_it_ = it;
  line_number_ = it->first;
  line_start_ = reinterpret_cast<const std::uint8_t*>(it->second.data());
  line_end_ = line_start_ + it->second.size();
  pc_ = line_start_;
  if (trace_) {
    screen_.Write("[" + std::to_string(line_number_) + "]");
  }
}

void Interpreter::SetDirectLine() {
  line_it_ = program_.end();
  line_number_ = -1;
  line_start_ = reinterpret_cast<const std::uint8_t*>(direct_tokens_.data());
  line_end_ = line_start_ + direct_tokens_.size();
  pc_ = line_start_;
}

bool Interpreter::NextLine() {
  if (line_number_ < 0 || line_it_ == program_.end()) return false;
  auto next = std::next(line_it_);
  if (next == program_.end()) return false;
  SetLine(next);
  return true;
}

Place Interpreter::Here() const {
  return {line_number_, static_cast<std::size_t>(pc_ - line_start_)};
}

void Interpreter::JumpTo(int number) {
  if (number < 0 || number > 65535) Raise(ErrorCode::UndefinedLineNumber);
  const auto it = program_.At(static_cast<std::uint16_t>(number));
  if (it == program_.end()) Raise(ErrorCode::UndefinedLineNumber);
  SetLine(it);
  jumped_ = true;
}

void Interpreter::JumpToPlace(const Place& place) {
  if (place.line < 0) {
    SetDirectLine();
  } else if (place.line != line_number_) {
    const auto it = program_.At(static_cast<std::uint16_t>(place.line));
    if (it == program_.end()) Raise(ErrorCode::UndefinedLineNumber);
    line_it_ = it;
    line_number_ = it->first;
    line_start_ = reinterpret_cast<const std::uint8_t*>(it->second.data());
    line_end_ = line_start_ + it->second.size();
  }
  pc_ = line_start_ + std::min<std::size_t>(place.offset, static_cast<std::size_t>(line_end_ - line_start_));
  jumped_ = true;
}


Place Interpreter::AfterStatement() {
  const std::uint8_t* saved = pc_;
  SkipStatement();
  const Place place = Here();
  pc_ = saved;
  return place;
}

void Interpreter::End() {
  for (const auto& state : family_states_) state->ProgramEnded(*this);
  stop_requested_ = true;
  if (line_number_ >= 0) {
    cont_place_ = AfterStatement();
  } else {
    cont_place_.reset();
  }
}

void Interpreter::Stop() {
  const Place after = AfterStatement();
  ReportBreak(line_number_);
  stop_requested_ = true;
  if (line_number_ >= 0) {
    cont_place_ = after;
  } else {
    cont_place_.reset();
  }
}

void Interpreter::ReportBreak(int line) {
  if (line >= 0) current_program_line_ = line;
  screen_.StartRow();
  screen_.Write(line >= 0 ? "Break in " + std::to_string(line) : std::string("Break"));
  screen_.NewLine();
}

void Interpreter::ReportError(int code, int line) {
  screen_.StartRow();
  std::string message(ErrorMessage(code));
  if (line >= 0) message += " in " + std::to_string(line);
  screen_.Write(message);
  screen_.NewLine();
}

void Interpreter::Execute() {
  stop_requested_ = false;
  statements_run_ = 0;
  break_countdown_ = kStatementsPerBreakLook;
  while (!stop_requested_) {
    try {
      RunStatements();
    } catch (const BasicError& error) {
      HandleError(error);
    } catch (const InputInterrupted& interrupted) {
      // Break while a statement waited for a key: CONT repeats it.
      (void)interrupted;
      ReportBreak(statement_start_.line);
      cont_place_ = statement_start_.line >= 0 ? std::optional<Place>(statement_start_) : std::nullopt;
      stop_requested_ = true;
    } catch (const std::bad_alloc&) {
      HandleError(BasicError{static_cast<int>(ErrorCode::OutOfMemory)});
    } catch (const std::length_error&) {
      HandleError(BasicError{static_cast<int>(ErrorCode::OutOfMemory)});
    } catch (const std::exception&) {
      // A fault of the interpreter itself: GW-BASIC's "Internal error",
      // never a C++ message on the screen.
      HandleError(BasicError{static_cast<int>(ErrorCode::InternalError)});
    }
  }
  for (const auto& state : family_states_) state->RunEnded(*this);
}

void Interpreter::RunStatements() {
  for (;;) {
    while (pc_ < line_end_ && *pc_ == ' ') ++pc_;
    if (pc_ >= line_end_) {
      if (!NextLine()) {
        // The end of the program inside an error handler: "No RESUME".
        if (error_.in_handler && line_number_ >= 0) Raise(ErrorCode::NoResume);
        // A program that runs off its last line ends as at END.
        if (line_number_ >= 0) {
          for (const auto& state : family_states_) state->ProgramEnded(*this);
        }
        stop_requested_ = true;
        if (line_number_ >= 0) cont_place_.reset();
        return;
      }
      continue;
    }
    if (*pc_ == ':') {
      ++pc_;
      continue;
    }
    statement_start_ = {line_number_, static_cast<std::size_t>(pc_ - line_start_)};
    if (--break_countdown_ == 0) {
      break_countdown_ = kStatementsPerBreakLook;
      if (console_.TakeBreak() || (statement_budget_ != 0 && statements_run_ > statement_budget_)) {
        ReportBreak(line_number_);
        cont_place_ = line_number_ >= 0 ? std::optional<Place>(statement_start_) : std::nullopt;
        stop_requested_ = true;
        return;
      }
    }
    ++statements_run_;
    jumped_ = false;
    ExecuteStatement();
    if (stop_requested_) return;
    if (jumped_) continue;
    while (pc_ < line_end_ && *pc_ == ' ') ++pc_;
    if (pc_ >= line_end_) continue;
    if (*pc_ == ':') {
      if (pc_ + 1 < line_end_ && pc_[1] == tok::kElse) SkipLine();
      continue;
    }
    if (*pc_ == tok::kElse) {
      SkipLine();
      continue;
    }
    Raise(ErrorCode::SyntaxError);
  }
}

void Interpreter::ExecuteStatement() {
  const std::uint8_t b = *pc_;
  if (b >= 0x81) {
    Token token = b;
    int length = 1;
    if (b >= kPrefixFd) {
      if (pc_ + 1 >= line_end_) Raise(ErrorCode::SyntaxError);
      token = static_cast<Token>((b << 8) | pc_[1]);
      length = 2;
    }
    const StatementHandler handler = table_.Statement(token);
    if (handler == nullptr) Raise(ErrorCode::SyntaxError);
    pc_ += length;
    handler(*this);
    return;
  }
  if (IsLetter(b)) {
    Assignment();
    return;
  }
  Raise(ErrorCode::SyntaxError);
}

void Interpreter::Assignment() {
  const VariableRef target = ReadVariable();
  Expect(tok::kEqual);
  Assign(target, Evaluate());
}

void Interpreter::HandleError(const BasicError& error) {
  const int line = statement_start_.line;
  if (error_.handler_line != 0 && !error_.in_handler && line >= 0) {
    error_.err = error.code;
    error_.erl = line;
    error_.at = statement_start_;
    error_.in_handler = true;
    try {
      JumpTo(error_.handler_line);
      return;
    } catch (const BasicError&) {
      // The handler's line is gone: the error is reported as it is.
    }
  }
  error_.err = error.code;
  error_.erl = line >= 0 ? line : 65535;
  if (line >= 0) current_program_line_ = line;
  ReportError(error.code, line);
  stop_requested_ = true;
  cont_place_.reset();
  // Back at the command level after an error GW-BASIC has emptied its
  // stack: a later NEXT or RETURN finds no loop or GOSUB of the failed run.
  PopFrames(0);
  if (error.code == static_cast<int>(ErrorCode::SyntaxError) && line >= 0) {
    // GW-BASIC shows the faulty line for editing, under "Ok".
    if (const std::string* tokens = program_.Find(static_cast<std::uint16_t>(line))) {
      edit_text_ = std::to_string(line) + " " + Detokenize(*tokens);
    }
  }
}

void Interpreter::SoftError(ErrorCode code) {
  if (error_.handler_line != 0 && !error_.in_handler && line_number_ >= 0) Raise(code);
  screen_.StartRow();
  screen_.Write(ErrorMessage(static_cast<int>(code)));
  screen_.NewLine();
}

// --- the reader ------------------------------------------------------------------------

void Interpreter::Expect(Token token) {
  if (!Accept(token)) Raise(ErrorCode::SyntaxError);
}

void Interpreter::ExpectStatementEnd() {
  if (!AtStatementEnd()) Raise(ErrorCode::SyntaxError);
}

void Interpreter::SkipStatement() {
  while (pc_ < line_end_ && *pc_ != ':' && *pc_ != tok::kElse) pc_ = PastItem(pc_, line_end_);
}

void Interpreter::SkipLine() { pc_ = line_end_; }

// `open` and `close` are one-byte tokens (FOR NEXT, WHILE WEND).
bool Interpreter::ScanForBlockEnd(Token open, Token close) {
  int depth = 0;
  for (;;) {
    while (pc_ < line_end_) {
      const std::uint8_t b = *pc_;
      if (b == close) {
        ++pc_;
        if (depth == 0) {
          jumped_ = true;
          return true;
        }
        --depth;
        continue;
      }
      if (b == open) ++depth;
      pc_ = PastItem(pc_, line_end_);
    }
    if (!NextLine()) return false;
  }
}

bool Interpreter::SkipToElse() {
  int depth = 0;
  while (pc_ < line_end_) {
    const std::uint8_t b = *pc_;
    // An ELSE in a remark or after DATA is none.
    if (b == tok::kRem || b == tok::kData) break;
    if (b == tok::kElse) {
      ++pc_;
      if (depth == 0) return true;
      --depth;
      continue;
    }
    if (b == tok::kIf) ++depth;
    pc_ = PastItem(pc_, line_end_);
  }
  pc_ = line_end_;
  return false;
}

std::optional<int> Interpreter::ReadLineNumberOrCurrent() {
  if (Peek() == '.') {
    ++pc_;
    return current_program_line_;
  }
  return ReadLineNumber();
}

std::optional<int> Interpreter::ReadLineNumber() {
  const std::uint8_t b = Peek();
  if (b == constant::kLineNumber && pc_ + 3 <= line_end_) {
    const int number = pc_[1] | (pc_[2] << 8);
    pc_ += 3;
    return number;
  }
  return std::nullopt;
}

// --- variables and memory ------------------------------------------------------------

std::string_view Interpreter::ReadName(ValueType& type, bool& has_suffix) {
  Peek();
  if (pc_ >= line_end_ || !IsLetter(*pc_)) Raise(ErrorCode::SyntaxError);
  const std::uint8_t* start = pc_;
  while (pc_ < line_end_) {
    if (IsNameCharacter(*pc_)) {
      ++pc_;
    } else if (*pc_ == kNameLetterPrefix && pc_ + 1 < line_end_) {
      pc_ += 2;  // a letter of the course's dialect (name_letters.h)
    } else {
      break;
    }
  }
  std::string_view name(reinterpret_cast<const char*>(start), static_cast<std::size_t>(pc_ - start));
  if (name.size() > kMaxNameLength) name = name.substr(0, kMaxNameLength);
  has_suffix = pc_ < line_end_ && TypeOfSuffix(static_cast<char>(*pc_), type);
  if (has_suffix) {
    ++pc_;
  } else {
    type = DefaultType(name.front());
  }
  return name;
}

std::string Interpreter::ReadNameKey(ValueType& type) {
  bool has_suffix = false;
  const std::string_view name = ReadName(type, has_suffix);
  return NameKey(name, type);
}

Value& Interpreter::Scalar(std::string_view name, ValueType type) {
  char key[kMaxNameLength + 2];
  const std::size_t length = std::min<std::size_t>(name.size(), kMaxNameLength);
  std::memcpy(key, name.data(), length);
  key[length] = SuffixOf(type);
  const std::string_view key_view(key, length + 1);
  auto it = scalars_.find(key_view);
  if (it != scalars_.end()) return it->second;
  TakeMemory(EntryBytes(name, type));
  Value value;
  value.type = type;
  return scalars_.emplace(std::string(key_view), std::move(value)).first->second;
}

VariableRef Interpreter::ReadVariable() {
  Peek();
  const std::uint8_t* at = pc_;
  CacheEntry& entry = cache_[reinterpret_cast<std::uintptr_t>(at) % kCacheSize];
  if (entry.at == at && entry.generation == cache_generation_) {
    pc_ += entry.length;
    return VariableRef::OfScalar(entry.scalar);
  }
  ValueType type;
  bool has_suffix = false;
  const std::string_view name = ReadName(type, has_suffix);
  const std::uint8_t b = Peek();
  if (b == '(' || b == '[') return ReadElement(name, type);
  Value& scalar = Scalar(name, type);
  entry = {at, cache_generation_, static_cast<std::uint8_t>(pc_ - at), &scalar};
  return VariableRef::OfScalar(&scalar);
}

VariableRef Interpreter::ReadElement(std::string_view name, ValueType type) {
  ++pc_;  // ( or [
  int subscripts[255];
  int count = 0;
  for (;;) {
    const int index = EvaluateInteger();
    if (count == 255) Raise(ErrorCode::SubscriptOutOfRange);
    subscripts[count++] = index;
    if (AcceptChar(',')) continue;
    if (AcceptChar(')') || AcceptChar(']')) break;
    Raise(ErrorCode::SyntaxError);
  }
  std::string key = NameKey(name, type);
  auto it = arrays_.find(key);
  Array* array = nullptr;
  if (it == arrays_.end()) {
    // An array used before DIM has 10 as the upper bound of each subscript.
    array = &DimArray(key, type, std::vector<int>(static_cast<std::size_t>(count), 10));
  } else {
    array = &it->second;
  }
  if (static_cast<std::size_t>(count) != array->upper.size()) Raise(ErrorCode::SubscriptOutOfRange);
  std::size_t index = 0;
  std::size_t scale = 1;
  for (int i = 0; i < count; ++i) {
    const int s = subscripts[i];
    const int upper = array->upper[static_cast<std::size_t>(i)];
    if (s < array->base || s > upper) Raise(ErrorCode::SubscriptOutOfRange);
    index += static_cast<std::size_t>(s - array->base) * scale;
    scale *= static_cast<std::size_t>(upper - array->base + 1);
  }
  return VariableRef::OfElement(array, index);
}

Array& Interpreter::DimArray(std::string key, ValueType type, std::vector<int> upper) {
  if (arrays_.count(key) != 0) Raise(ErrorCode::DuplicateDefinition);
  Array array;
  array.type = type;
  array.base = option_base_;
  array.upper = std::move(upper);
  for (const int u : array.upper) {
    if (u < array.base) Raise(ErrorCode::SubscriptOutOfRange);
  }
  option_base_used_ = true;
  // Counted in the 64 KB segment before any host memory is taken.
  const double bytes = ArrayBytes(array);
  if (bytes > static_cast<double>(kDataSegmentBytes)) Raise(ErrorCode::OutOfMemory);
  TakeMemory(static_cast<std::size_t>(bytes));
  const std::size_t count = array.ElementCount();
  if (type == ValueType::String) {
    array.strings.resize(count);
  } else {
    array.bytes.assign(count * ValueBytes(type), 0);
  }
  return arrays_.emplace(std::move(key), std::move(array)).first->second;
}

NameMap<Array>::iterator Interpreter::ReadArrayName() {
  ValueType type;
  const auto it = arrays_.find(ReadNameKey(type));
  if (it == arrays_.end()) Raise(ErrorCode::IllegalFunctionCall);
  return it;
}

void Interpreter::Assign(const VariableRef& target, Value value) {
  if (!target.valid()) Raise(ErrorCode::SyntaxError);
  const ValueType type = target.type();
  if ((type == ValueType::String) != value.is_string()) Raise(ErrorCode::TypeMismatch);
  if (type == ValueType::String) {
    if (value.text.size() > kMaxStringLength) Raise(ErrorCode::StringTooLong);
    std::string& place = target.scalar_ ? target.scalar_->text : target.array_->strings[target.index_];
    const std::size_t old_size = place.size();
    if (value.text.size() > old_size) {
      const std::size_t more = value.text.size() - old_size;
      if (program_.BytesUsed() + VariableBytes() + more > kDataSegmentBytes) Raise(ErrorCode::OutOfStringSpace);
      string_bytes_ += more;
    } else {
      string_bytes_ -= old_size - value.text.size();
    }
    place = std::move(value.text);
    return;
  }
  // The same type needs no conversion (the loop of A=A+1 takes this way).
  const Value converted = value.type == type ? std::move(value) : ConvertNumber(value, type);
  if (target.scalar_ != nullptr) {
    Value& slot = *target.scalar_;
    slot.integer = converted.integer;
    slot.single = converted.single;
    slot.dbl = converted.dbl;
  } else {
    target.array_->SetNumber(target.index_, converted);
  }
}

void Interpreter::TakeMemory(std::size_t bytes) {
  if (program_.BytesUsed() + VariableBytes() + bytes > kDataSegmentBytes) Raise(ErrorCode::OutOfMemory);
  variable_bytes_ += bytes;
}

void Interpreter::GiveMemory(std::size_t bytes) { variable_bytes_ -= std::min(bytes, variable_bytes_); }

std::size_t Interpreter::VariableBytes() const { return variable_bytes_ + string_bytes_ + stack_bytes_; }

std::size_t Interpreter::FreeBytes() const {
  const std::size_t used = program_.BytesUsed() + VariableBytes();
  return used >= kDataSegmentBytes ? 0 : kDataSegmentBytes - used;
}

void Interpreter::PushFrame(Frame frame) {
  const std::size_t bytes = FrameBytes(frame.kind);
  if (program_.BytesUsed() + VariableBytes() + bytes > kDataSegmentBytes) Raise(ErrorCode::OutOfMemory);
  stack_bytes_ += bytes;
  frames_.push_back(frame);
}

void Interpreter::PopFrames(std::size_t keep) {
  while (frames_.size() > keep) {
    stack_bytes_ -= std::min(FrameBytes(frames_.back().kind), stack_bytes_);
    frames_.pop_back();
  }
}

void Interpreter::FailInDataLine() {
  statement_start_ = {data_item_line_, 0};
  Raise(ErrorCode::SyntaxError);
}

void Interpreter::ReleaseArray(NameMap<Array>::iterator it) {
  const Array& array = it->second;
  GiveMemory(static_cast<std::size_t>(ArrayBytes(array)));
  for (const std::string& text : array.strings) string_bytes_ -= std::min(text.size(), string_bytes_);
  arrays_.erase(it);
}

void Interpreter::ClearAll() {
  scalars_.clear();
  arrays_.clear();
  functions_.clear();
  frames_.clear();
  default_types_.fill(ValueType::Single);
  option_base_ = 0;
  option_base_used_ = false;
  string_bytes_ = 0;
  variable_bytes_ = 0;
  stack_bytes_ = 0;
  data_line_ = program_.end();
  data_offset_ = 0;
  data_started_ = false;
  error_ = {};
  ++cache_generation_;
  for (const auto& state : family_states_) state->Cleared(*this);
}

void Interpreter::SetDefaultType(char first, char last, ValueType type) {
  for (char c = first; c <= last; ++c) default_types_[static_cast<std::size_t>(c - 'A')] = type;
  ++cache_generation_;
}

void Interpreter::StopAfterProgramChange() {
  static constexpr std::uint8_t kNoLine[1] = {0};
  ProgramChanged();
  stop_requested_ = true;
  pc_ = line_start_ = line_end_ = kNoLine;
  line_number_ = -1;
  statement_start_ = {-1, 0};
}

void Interpreter::ProgramChanged() {
  cont_place_.reset();
  ++cache_generation_;
  data_line_ = program_.end();
  data_started_ = false;
  line_it_ = program_.end();
}

// --- DATA ----------------------------------------------------------------------------

void Interpreter::RestoreData(std::optional<int> line) {
  if (line) {
    data_line_ = program_.LowerBound(static_cast<std::uint16_t>(*line));
    if (program_.At(static_cast<std::uint16_t>(*line)) == program_.end()) Raise(ErrorCode::UndefinedLineNumber);
  } else {
    data_line_ = program_.begin();
  }
  data_offset_ = 0;
  data_started_ = true;
  in_data_ = false;
}

bool Interpreter::ReadDataItem(std::string& item, bool& quoted) {
  if (!data_started_) RestoreData(std::nullopt);
  for (;;) {
    if (data_line_ == program_.end()) return false;
    const std::string& tokens = data_line_->second;
    if (!in_data_) {
      // Find the next DATA statement in this line.
      const auto* begin = reinterpret_cast<const std::uint8_t*>(tokens.data());
      const std::uint8_t* end = begin + tokens.size();
      const std::uint8_t* at = begin + std::min(data_offset_, tokens.size());
      while (at < end && *at != tok::kData) at = PastItem(at, end);
      if (at == end) {
        ++data_line_;
        data_offset_ = 0;
        continue;
      }
      data_offset_ = static_cast<std::size_t>(at - begin) + 1;
      in_data_ = true;
      data_item_line_ = data_line_->first;
    }
    // One item: up to a comma, a colon or the end, quotes keep commas.
    std::size_t p = data_offset_;
    while (p < tokens.size() && tokens[p] == ' ') ++p;
    item.clear();
    quoted = false;
    if (p < tokens.size() && tokens[p] == '"') {
      quoted = true;
      ++p;
      while (p < tokens.size() && tokens[p] != '"') item += tokens[p++];
      if (p < tokens.size()) ++p;
      while (p < tokens.size() && tokens[p] != ',' && tokens[p] != ':') ++p;
    } else {
      while (p < tokens.size() && tokens[p] != ',' && tokens[p] != ':') item += tokens[p++];
      while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    if (p < tokens.size() && tokens[p] == ',') {
      data_offset_ = p + 1;
    } else {
      in_data_ = false;
      data_offset_ = p;
      if (p >= tokens.size()) {
        ++data_line_;
        data_offset_ = 0;
      }
    }
    return true;
  }
}

}  // namespace tavolin::basic
