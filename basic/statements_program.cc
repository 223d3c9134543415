// The commands of direct mode that work on the program: LIST, RUN, NEW,
// CONT, DELETE, RENUM, AUTO, EDIT and SYSTEM. In a running program LIST,
// NEW, EDIT, AUTO, DELETE and RENUM end the run afterwards, as in GW-BASIC.
#include <map>

#include "basic/interpreter.h"
#include "basic/statement_table.h"
#include "basic/tokenizer.h"

namespace tavolin::basic {

LineRange ReadLineRange(Interpreter& basic, bool& given) {
  LineRange range;
  given = false;
  if (const std::optional<int> first = basic.ReadLineNumberOrCurrent()) {
    range.first = *first;
    range.last = *first;
    given = true;
  }
  if (basic.Accept(tok::kMinus)) {
    range.last = kMaxLineNumber;
    if (const std::optional<int> last = basic.ReadLineNumberOrCurrent()) range.last = *last;
    given = true;
  }
  return range;
}

namespace {


void List(Interpreter& basic) {
  bool given = false;
  const LineRange range = ReadLineRange(basic, given);
  basic.ExpectStatementEnd();
  basic.ListLines(range, basic.screen());
  if (basic.current_line() >= 0) basic.End();
}

void Run(Interpreter& basic) {
  const std::optional<int> line = basic.ReadLineNumber();
  if (!basic.AtStatementEnd()) Raise(ErrorCode::SyntaxError);
  basic.ClearAll();
  basic.random().Reset();
  basic.cont_place().reset();
  if (line) {
    basic.JumpTo(*line);
    return;
  }
  if (basic.program().empty()) {
    basic.End();
    return;
  }
  basic.JumpTo(basic.program().begin()->first);
}

void New(Interpreter& basic) {
  basic.mutable_program().Clear();
  basic.ClearAll();
  basic.trace() = false;
  basic.StopAfterProgramChange();
}

void Cont(Interpreter& basic) {
  if (!basic.cont_place()) Raise(ErrorCode::CantContinue);
  const Place place = *basic.cont_place();
  basic.cont_place().reset();
  basic.JumpToPlace(place);
}

void Delete(Interpreter& basic) {
  bool given = false;
  const LineRange range = ReadLineRange(basic, given);
  if (!given) Raise(ErrorCode::SyntaxError);
  basic.ExpectStatementEnd();
  const bool first_named = range.first != 0 || range.last == range.first;
  if (first_named && !basic.program().Contains(static_cast<std::uint16_t>(range.first))) {
    Raise(ErrorCode::IllegalFunctionCall);
  }
  if (range.first > range.last) Raise(ErrorCode::IllegalFunctionCall);
  if (basic.mutable_program().EraseRange(range) == 0) Raise(ErrorCode::IllegalFunctionCall);
  basic.ClearAll();
  basic.StopAfterProgramChange();
}

// The line number constants of a line's tokens: their offsets.
std::vector<std::size_t> LineNumberOffsets(const std::string& tokens) {
  std::vector<std::size_t> offsets;
  const auto* begin = reinterpret_cast<const std::uint8_t*>(tokens.data());
  const std::uint8_t* end = begin + tokens.size();
  for (const std::uint8_t* at = begin; at < end; at = PastItem(at, end)) {
    if (*at == constant::kLineNumber && end - at > 2) offsets.push_back(static_cast<std::size_t>(at - begin));
  }
  return offsets;
}

void Renum(Interpreter& basic) {
  int new_start = 10;
  int old_start = 0;
  int step = 10;
  if (const std::optional<int> n = basic.ReadLineNumber()) new_start = *n;
  if (basic.AcceptChar(',')) {
    if (const std::optional<int> n = basic.ReadLineNumber()) old_start = *n;
    if (basic.AcceptChar(',')) step = basic.EvaluateIntegerIn(-32768, 32767);
  }
  basic.ExpectStatementEnd();
  if (step <= 0) Raise(ErrorCode::IllegalFunctionCall);
  Program& program = basic.mutable_program();
  std::map<int, int> renumbered;
  long next = new_start;
  int highest_before = -1;
  for (const auto& [number, tokens] : program) {
    if (number < old_start) {
      highest_before = number;
      continue;
    }
    if (next > kMaxLineNumber) Raise(ErrorCode::IllegalFunctionCall);
    renumbered[number] = static_cast<int>(next);
    next += step;
  }
  if (!renumbered.empty() && renumbered.begin()->second <= highest_before) Raise(ErrorCode::IllegalFunctionCall);
  std::vector<ProgramLine> lines = program.Lines();
  std::vector<std::pair<int, int>> undefined;  // target, new line
  for (ProgramLine& line : lines) {
    const auto self = renumbered.find(line.number);
    const int new_number = self == renumbered.end() ? line.number : self->second;
    for (const std::size_t at : LineNumberOffsets(line.tokens)) {
      const int target = static_cast<std::uint8_t>(line.tokens[at + 1]) | (static_cast<std::uint8_t>(line.tokens[at + 2]) << 8);
      const auto found = renumbered.find(target);
      if (found != renumbered.end()) {
        line.tokens[at + 1] = static_cast<char>(found->second & 0xFF);
        line.tokens[at + 2] = static_cast<char>(found->second >> 8);
      } else if (!program.Contains(static_cast<std::uint16_t>(target))) {
        undefined.emplace_back(target, new_number);
      }
    }
    line.number = static_cast<std::uint16_t>(new_number);
  }
  program.Clear();
  for (ProgramLine& line : lines) program.Store(std::move(line));
  basic.StopAfterProgramChange();
  for (const auto& [target, in_line] : undefined) {
    basic.screen().StartRow();
    basic.screen().Write("Undefined line " + std::to_string(target) + " in " + std::to_string(in_line));
    basic.screen().NewLine();
  }
  basic.ClearAll();
}

void Auto(Interpreter& basic) {
  int start = 10;
  int step = 10;
  if (const std::optional<int> n = basic.ReadLineNumberOrCurrent()) start = *n;
  if (basic.AcceptChar(',')) {
    if (const std::optional<int> n = basic.ReadLineNumber()) {
      step = *n;
    } else {
      step = basic.EvaluateIntegerIn(1, 32767);
    }
  }
  basic.ExpectStatementEnd();
  if (step <= 0) Raise(ErrorCode::IllegalFunctionCall);
  basic.auto_numbering() = std::make_pair(start, step);
  basic.End();
  basic.cont_place().reset();
  basic.RequestQuietEnd();
}

void Edit(Interpreter& basic) {
  const std::optional<int> line = basic.ReadLineNumberOrCurrent();
  if (!line) Raise(ErrorCode::SyntaxError);
  const std::string* tokens = basic.program().Find(static_cast<std::uint16_t>(*line));
  if (tokens == nullptr) Raise(ErrorCode::UndefinedLineNumber);
  basic.edit_request() = std::to_string(*line) + " " + Detokenize(*tokens);
  basic.current_program_line() = *line;
  basic.End();
  basic.RequestQuietEnd();
}

void System(Interpreter& basic) {
  basic.RequestSystem();
  basic.End();
}

}  // namespace

void Interpreter::ListLines(const LineRange& range, PrintSink& sink) {
  if (range.first > range.last) return;
  for (auto it = program_.LowerBound(static_cast<std::uint16_t>(range.first));
       it != program_.end() && it->first <= range.last; ++it) {
    if (console_.TakeBreak()) break;
    if (sink.Column() != 0) sink.NewLine();
    sink.Write(std::to_string(it->first) + " " + Detokenize(it->second));
    sink.NewLine();
    current_program_line_ = it->first;
  }
}

void RegisterProgramCommands(StatementTable& table) {
  table.AddStatement(tok::kList, List);
  table.AddStatement(tok::kRun, Run);
  table.AddStatement(tok::kNew, New);
  table.AddStatement(tok::kCont, Cont);
  table.AddStatement(tok::kDelete, Delete);
  table.AddStatement(tok::kRenum, Renum);
  table.AddStatement(tok::kAuto, Auto);
  table.AddStatement(tok::kEdit, Edit);
  table.AddStatement(tok::kSystem, System);
}

}  // namespace tavolin::basic
