// The control statements: END, STOP, GOTO, GOSUB, RETURN, IF, FOR, NEXT,
// WHILE, WEND, ON ... GOTO/GOSUB, ON ERROR GOTO, RESUME, ERROR, REM, LET,
// DEF FN, TRON and TROFF, as GW-BASIC carries them out.
//
// FOR, GOSUB and WHILE share one stack, as in GW-BASIC: NEXT I closes the
// FOR of I and any inner one left open, RETURN drops the FORs of the
// subroutine, and a FOR of a variable that already loops starts it anew.
#include <cmath>

#include "basic/arithmetic.h"
#include "basic/interpreter.h"
#include "basic/statement_table.h"

namespace tavolin::basic {
namespace {

using Frame = Interpreter::Frame;
using FrameKind = Interpreter::FrameKind;

int RequireLineNumber(Interpreter& basic) {
  const std::optional<int> line = basic.ReadLineNumber();
  if (!line) Raise(ErrorCode::SyntaxError);
  return *line;
}

void End(Interpreter& basic) { basic.End(); }
void Stop(Interpreter& basic) { basic.Stop(); }
void Rem(Interpreter& basic) { basic.SkipLine(); }
// ELSE reached after a THEN branch that ran: the rest of the line belongs
// to the false branch.
void Else(Interpreter& basic) { basic.SkipLine(); }
void Let(Interpreter& basic) { basic.AssignmentStatement(); }
void Tron(Interpreter& basic) { basic.trace() = true; }
void Troff(Interpreter& basic) { basic.trace() = false; }

void Goto(Interpreter& basic) { basic.JumpTo(RequireLineNumber(basic)); }

void Gosub(Interpreter& basic) {
  const int line = RequireLineNumber(basic);
  Frame frame{};
  frame.kind = FrameKind::Gosub;
  frame.place = basic.Here();
  basic.PushFrame(frame);
  basic.JumpTo(line);
}

// GW-BASIC's tokenizer keeps the number after RETURN an ordinary constant
// (RENUM leaves it alone, as the manual says), so RETURN 40 reads a number.
std::optional<int> ReturnTarget(Interpreter& basic) {
  if (const std::optional<int> line = basic.ReadLineNumber()) return line;
  if (basic.AtStatementEnd()) return std::nullopt;
  const double number = basic.EvaluateNumber();
  if (number < 0 || number > 65529 || number != std::floor(number)) Raise(ErrorCode::SyntaxError);
  return static_cast<int>(number);
}

void Return(Interpreter& basic) {
  const std::optional<int> line = ReturnTarget(basic);
  auto& frames = basic.frames();
  for (std::size_t i = frames.size(); i-- > 0;) {
    if (frames[i].kind != FrameKind::Gosub) continue;
    const Place place = frames[i].place;
    basic.PopFrames(i);
    if (line) {
      basic.JumpTo(*line);
    } else {
      basic.JumpToPlace(place);
    }
    return;
  }
  Raise(ErrorCode::ReturnWithoutGosub);
}

// After THEN or ELSE: a line number jumps, statements run on.
void Branch(Interpreter& basic) {
  if (const std::optional<int> line = basic.ReadLineNumber()) {
    basic.JumpTo(*line);
  } else {
    basic.ContinueHere();
  }
}

void If(Interpreter& basic) {
  const Value condition = basic.Evaluate();
  RequireNumber(condition);
  basic.AcceptChar(',');
  const bool is_goto = basic.PeekToken() == tok::kGoto;
  if (!is_goto && !basic.Accept(tok::kThen)) Raise(ErrorCode::SyntaxError);
  if (condition.Number() != 0) {
    if (is_goto) {
      basic.Expect(tok::kGoto);
      basic.JumpTo(RequireLineNumber(basic));
      return;
    }
    Branch(basic);
    return;
  }
  if (basic.SkipToElse()) {
    Branch(basic);
  } else {
    basic.ContinueHere();
  }
}

bool LoopEnded(const Frame& frame) {
  const double v = frame.type == ValueType::Integer ? frame.variable->integer
                   : frame.type == ValueType::Single ? frame.variable->single
                                                     : frame.variable->dbl;
  return frame.step >= 0 ? v > frame.limit : v < frame.limit;
}

void Next(Interpreter& basic);

void For(Interpreter& basic) {
  const Place statement = basic.StatementStart();
  const VariableRef ref = basic.ReadVariable();
  if (ref.scalar() == nullptr) Raise(ErrorCode::SyntaxError);
  if (ref.type() == ValueType::String) Raise(ErrorCode::TypeMismatch);
  basic.Expect(tok::kEqual);
  basic.Assign(ref, basic.Evaluate());
  basic.Expect(tok::kTo);
  Frame frame{};
  frame.kind = FrameKind::For;
  frame.variable = ref.scalar();
  frame.type = ref.type();
  const Value limit = ConvertNumber(basic.Evaluate(), ref.type());
  Value step = Value::Integer(1);
  if (basic.Accept(tok::kStep)) step = basic.Evaluate();
  step = ConvertNumber(step, ref.type());
  frame.limit = limit.Number();
  frame.step = step.Number();
  frame.integer_limit = limit.integer;
  frame.integer_step = step.integer;
  frame.statement = statement;
  basic.ExpectStatementEnd();
  frame.place = basic.Here();
  // A FOR of a variable that loops already starts it anew.
  auto& frames = basic.frames();
  for (std::size_t i = frames.size(); i-- > 0;) {
    if (frames[i].kind == FrameKind::Gosub) break;
    if (frames[i].kind == FrameKind::For && frames[i].variable == frame.variable) {
      basic.PopFrames(i);
      break;
    }
  }
  if (LoopEnded(frame)) {
    // No pass at all: on after the matching NEXT.
    if (!basic.ScanForBlockEnd(tok::kFor, tok::kNext)) {
      basic.JumpToPlace(statement);
      Raise(ErrorCode::ForWithoutNext);
    }
    if (!basic.AtStatementEnd()) {
      basic.ReadVariable();
      if (basic.AcceptChar(',')) Next(basic);
    }
    basic.ContinueHere();
    return;
  }
  basic.PushFrame(frame);
}

// Steps the loop of `frame`; true when it has ended.
bool Step(Frame& frame) {
  Value& v = *frame.variable;
  switch (frame.type) {
    case ValueType::Integer: {
      const int next = v.integer + frame.integer_step;
      if (next < -32768 || next > 32767) Raise(ErrorCode::Overflow);
      v.integer = static_cast<std::int16_t>(next);
      return frame.integer_step >= 0 ? next > frame.integer_limit : next < frame.integer_limit;
    }
    case ValueType::Single: {
      const double next = static_cast<double>(v.single) + static_cast<float>(frame.step);
      if (std::fabs(next) > kMbfLargestSingle) Raise(ErrorCode::Overflow);
      v.single = static_cast<float>(next);
      return frame.step >= 0 ? v.single > static_cast<float>(frame.limit) : v.single < static_cast<float>(frame.limit);
    }
    default:
      if (std::fabs(v.dbl + frame.step) > kMbfLargestDouble) Raise(ErrorCode::Overflow);
      v.dbl += frame.step;
      return frame.step >= 0 ? v.dbl > frame.limit : v.dbl < frame.limit;
  }
}

void Next(Interpreter& basic) {
  auto& frames = basic.frames();
  for (;;) {
    std::size_t index = frames.size();
    if (basic.AtStatementEnd()) {
      if (frames.empty() || frames.back().kind != FrameKind::For) Raise(ErrorCode::NextWithoutFor);
      index = frames.size() - 1;
    } else {
      const VariableRef ref = basic.ReadVariable();
      for (std::size_t i = frames.size(); i-- > 0;) {
        if (frames[i].kind != FrameKind::For) break;
        if (frames[i].variable == ref.scalar()) {
          index = i;
          break;
        }
      }
      if (index == frames.size()) Raise(ErrorCode::NextWithoutFor);
    }
    basic.PopFrames(index + 1);
    Frame& frame = frames[index];
    if (!Step(frame)) {
      basic.JumpToPlace(frame.place);
      return;
    }
    basic.PopFrames(index);
    if (!basic.AcceptChar(',')) return;
  }
}

void While(Interpreter& basic) {
  const Place statement = basic.StatementStart();
  const Value condition = basic.Evaluate();
  RequireNumber(condition);
  auto& frames = basic.frames();
  const bool looping = !frames.empty() && frames.back().kind == FrameKind::While &&
                       frames.back().place.line == statement.line && frames.back().place.offset == statement.offset;
  if (condition.Number() != 0) {
    if (!looping) {
      Frame frame{};
      frame.kind = FrameKind::While;
      frame.place = statement;
      basic.PushFrame(frame);
    }
    return;
  }
  if (looping) basic.PopFrames(frames.size() - 1);
  if (!basic.ScanForBlockEnd(tok::kWhile, tok::kWend)) {
    basic.JumpToPlace(statement);
    Raise(ErrorCode::WhileWithoutWend);
  }
}

void Wend(Interpreter& basic) {
  auto& frames = basic.frames();
  if (frames.empty() || frames.back().kind != FrameKind::While) Raise(ErrorCode::WendWithoutWhile);
  basic.JumpToPlace(frames.back().place);
}

void OnError(Interpreter& basic) {
  basic.Expect(tok::kGoto);
  const int line = RequireLineNumber(basic);
  auto& state = basic.error_state();
  if (line == 0) {
    state.handler_line = 0;
    if (state.in_handler) {
      // ON ERROR GOTO 0 in the handler: the error is reported after all.
      state.in_handler = false;
      Raise(static_cast<ErrorCode>(state.err));
    }
    return;
  }
  if (!basic.program().Contains(static_cast<std::uint16_t>(line))) Raise(ErrorCode::UndefinedLineNumber);
  state.handler_line = line;
}

void On(Interpreter& basic) {
  if (basic.Accept(tok::kError)) {
    OnError(basic);
    return;
  }
  const int n = basic.EvaluateInteger();
  if (n < 0 || n > 255) Raise(ErrorCode::IllegalFunctionCall);
  const bool gosub = basic.Accept(tok::kGosub);
  if (!gosub) basic.Expect(tok::kGoto);
  std::optional<int> target;
  int count = 0;
  do {
    const int line = RequireLineNumber(basic);
    if (++count == n) target = line;
  } while (basic.AcceptChar(','));
  if (!target) return;
  if (gosub) {
    Frame frame{};
    frame.kind = FrameKind::Gosub;
    frame.place = basic.Here();
    basic.PushFrame(frame);
  }
  basic.JumpTo(*target);
}

void Resume(Interpreter& basic) {
  auto& state = basic.error_state();
  if (!state.in_handler) Raise(ErrorCode::ResumeWithoutError);
  if (basic.Accept(tok::kNext)) {
    state.in_handler = false;
    basic.JumpToPlace(state.at);
    basic.SkipStatement();
    return;
  }
  const std::optional<int> line = basic.ReadLineNumber();
  if (!line && !basic.AtStatementEnd()) {
    // RESUME 0 is stored as the constant 0, not as a line number.
    const int zero = basic.EvaluateInteger();
    if (zero != 0) Raise(ErrorCode::SyntaxError);
  }
  state.in_handler = false;
  if (line && *line != 0) {
    basic.JumpTo(*line);
  } else {
    basic.JumpToPlace(state.at);
  }
}

void Error(Interpreter& basic) {
  const int code = basic.EvaluateIntegerIn(0, 255);
  if (code == 0) Raise(ErrorCode::IllegalFunctionCall);
  throw BasicError{code};
}

void Def(Interpreter& basic) {
  if (!basic.Accept(tok::kFn)) {
    // DEF SEG and DEF USR name memory the PC had: taken and ignored.
    basic.SkipStatement();
    return;
  }
  if (basic.current_line() < 0) Raise(ErrorCode::IllegalDirect);
  ValueType type;
  std::string key = basic.ReadNameKey(type);
  basic.functions()[std::move(key)] = {basic.Here(), type};
  basic.SkipStatement();
}

}  // namespace

void RegisterControlStatements(StatementTable& table) {
  table.AddStatement(tok::kEnd, End);
  table.AddStatement(tok::kStop, Stop);
  table.AddStatement(tok::kRem, Rem);
  table.AddStatement(tok::kElse, Else);
  table.AddStatement(tok::kLet, Let);
  table.AddStatement(tok::kTron, Tron);
  table.AddStatement(tok::kTroff, Troff);
  table.AddStatement(tok::kGoto, Goto);
  table.AddStatement(tok::kGosub, Gosub);
  table.AddStatement(tok::kReturn, Return);
  table.AddStatement(tok::kIf, If);
  table.AddStatement(tok::kFor, For);
  table.AddStatement(tok::kNext, Next);
  table.AddStatement(tok::kWhile, While);
  table.AddStatement(tok::kWend, Wend);
  table.AddStatement(tok::kOn, On);
  table.AddStatement(tok::kResume, Resume);
  table.AddStatement(tok::kError, Error);
  table.AddStatement(tok::kDef, Def);
}

}  // namespace tavolin::basic
