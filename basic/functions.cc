// The functions: numeric (ABS ... VAL, INSTR, CVI/CVS/CVD) and string
// (CHR$ ... STRING$, INKEY$, MKI$/MKS$/MKD$, SCREEN(row,col)); the clock's
// are in statements_clock.cc, INPUT$ (from the keyboard or a file) in
// statements_files.cc. Each starts past its token, before its parenthesis.
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "basic/arithmetic.h"
#include "basic/interpreter.h"
#include "basic/number_convert.h"
#include "basic/number_format.h"
#include "basic/number_text.h"
#include "basic/statement_table.h"
#include "basic/variable_pointers.h"
#include "machine/text_memory.h"

namespace tavolin::basic {
namespace {

Value OneArgument(Interpreter& basic) {
  basic.ExpectChar('(');
  Value value = basic.Evaluate();
  basic.ExpectChar(')');
  return value;
}

double NumberArgument(Interpreter& basic) {
  const Value value = OneArgument(basic);
  RequireNumber(value);
  return value.Number();
}

std::string StringArgument(Interpreter& basic) {
  Value value = OneArgument(basic);
  RequireString(value);
  return std::move(value.text);
}

Value Abs(Interpreter& basic) {
  const Value v = OneArgument(basic);
  RequireNumber(v);
  if (v.type == ValueType::Integer) return v.integer == -32768 ? Value::Single(32768) : Value::Integer(std::abs(v.integer));
  if (v.type == ValueType::Single) return Value::Single(std::fabs(v.single));
  return Value::Double(std::fabs(v.dbl));
}
Value Sgn(Interpreter& basic) {
  const double v = NumberArgument(basic);
  return Value::Integer(v > 0 ? 1 : v < 0 ? -1 : 0);
}
Value Int(Interpreter& basic) {
  const Value v = OneArgument(basic);
  RequireNumber(v);
  if (v.type == ValueType::Integer) return v;
  if (v.type == ValueType::Single) return Value::Single(std::floor(v.single));
  return Value::Double(std::floor(v.dbl));
}
Value Fix(Interpreter& basic) {
  const Value v = OneArgument(basic);
  RequireNumber(v);
  if (v.type == ValueType::Integer) return v;
  if (v.type == ValueType::Single) return Value::Single(std::trunc(v.single));
  return Value::Double(std::trunc(v.dbl));
}
Value Sqr(Interpreter& basic) {
  const double v = NumberArgument(basic);
  if (v < 0) Raise(ErrorCode::IllegalFunctionCall);
  return Value::Single(std::sqrt(v));
}
Value Sin(Interpreter& basic) { return Value::Single(std::sin(NumberArgument(basic))); }
Value Cos(Interpreter& basic) { return Value::Single(std::cos(NumberArgument(basic))); }
Value Tan(Interpreter& basic) { return CheckedSingle(basic, std::tan(NumberArgument(basic))); }
Value Atn(Interpreter& basic) { return Value::Single(std::atan(NumberArgument(basic))); }
Value Log(Interpreter& basic) {
  const double v = NumberArgument(basic);
  if (v <= 0) Raise(ErrorCode::IllegalFunctionCall);
  return Value::Single(std::log(v));
}
Value Exp(Interpreter& basic) {
  const double v = NumberArgument(basic);
  if (v > 88.02969) {
    basic.SoftError(ErrorCode::Overflow);
    return Value::Single(kMbfLargestSingle);
  }
  return Value::Single(std::exp(v));
}
Value Cint(Interpreter& basic) { return Value::Integer(ToInteger(OneArgument(basic))); }
Value Csng(Interpreter& basic) { return ConvertNumber(OneArgument(basic), ValueType::Single); }
Value Cdbl(Interpreter& basic) { return ConvertNumber(OneArgument(basic), ValueType::Double); }
Value Rnd(Interpreter& basic) {
  if (basic.Peek() != '(') return Value::Single(basic.random().Next());
  return Value::Single(basic.random().Rnd(NumberArgument(basic)));
}
Value Fre(Interpreter& basic) {
  OneArgument(basic);
  return Value::Single(static_cast<double>(basic.FreeBytes()));
}
Value Pos(Interpreter& basic) {
  OneArgument(basic);
  return Value::Integer(basic.window().CursorColumn());
}
Value Csrlin(Interpreter& basic) { return Value::Integer(basic.window().CursorRow()); }
Value Erl(Interpreter& basic) { return Value::Single(basic.error_state().erl); }
Value Err(Interpreter& basic) { return Value::Integer(basic.error_state().err); }
// PEEK, INP and LPOS read hardware of the PC that is not there: 0.
Value Zero(Interpreter& basic) {
  NumberArgument(basic);
  return Value::Integer(0);
}
Value Len(Interpreter& basic) { return Value::Integer(static_cast<int>(StringArgument(basic).size())); }
Value Asc(Interpreter& basic) {
  const std::string text = StringArgument(basic);
  if (text.empty()) Raise(ErrorCode::IllegalFunctionCall);
  return Value::Integer(static_cast<std::uint8_t>(text.front()));
}
Value Val(Interpreter& basic) {
  const std::string text = StringArgument(basic);
  std::size_t p = 0;
  ParsedLiteral number;
  if (!ParseNumber(text, p, number, true)) return Value::Integer(0);
  if (number.overflow) basic.SoftError(ErrorCode::Overflow);
  return number.value;
}
Value Instr(Interpreter& basic) {
  basic.ExpectChar('(');
  Value first = basic.Evaluate();
  int start = 1;
  if (!first.is_string()) {
    start = ToInteger(first);
    if (start < 1 || start > 255) Raise(ErrorCode::IllegalFunctionCall);
    basic.ExpectChar(',');
    first = basic.Evaluate();
  }
  RequireString(first);
  basic.ExpectChar(',');
  const std::string pattern = basic.EvaluateString();
  basic.ExpectChar(')');
  if (static_cast<std::size_t>(start) > first.text.size()) return Value::Integer(0);
  if (pattern.empty()) return Value::Integer(start);
  const std::size_t found = first.text.find(pattern, static_cast<std::size_t>(start - 1));
  return Value::Integer(found == std::string::npos ? 0 : static_cast<int>(found + 1));
}
Value Cvi(Interpreter& basic) {
  const std::string text = StringArgument(basic);
  if (text.size() < 2) Raise(ErrorCode::IllegalFunctionCall);
  return Value::Integer(static_cast<std::int16_t>(static_cast<std::uint8_t>(text[0]) | (static_cast<std::uint8_t>(text[1]) << 8)));
}
Value Cvs(Interpreter& basic) {
  const std::string text = StringArgument(basic);
  if (text.size() < 4) Raise(ErrorCode::IllegalFunctionCall);
  return Value::Single(MbfToSingle(reinterpret_cast<const std::uint8_t*>(text.data())));
}
Value Cvd(Interpreter& basic) {
  const std::string text = StringArgument(basic);
  if (text.size() < 8) Raise(ErrorCode::IllegalFunctionCall);
  return Value::Double(MbfToDouble(reinterpret_cast<const std::uint8_t*>(text.data())));
}
Value Varptr(Interpreter& basic) {
  if (basic.AcceptChar('$')) return VarptrString(basic);
  basic.ExpectChar('(');
  basic.ReadVariable();
  basic.ExpectChar(')');
  Raise(ErrorCode::IllegalFunctionCall);
}

// --- strings ----------------------------------------------------------------------

Value Chr(Interpreter& basic) {
  basic.ExpectChar('(');
  const int code = basic.EvaluateIntegerIn(0, 255);
  basic.ExpectChar(')');
  return Value::String(std::string(1, static_cast<char>(code)));
}
Value Str(Interpreter& basic) {
  const Value v = OneArgument(basic);
  RequireNumber(v);
  return Value::String(NumberText(v));
}
Value Left(Interpreter& basic) {
  basic.ExpectChar('(');
  std::string text = basic.EvaluateString();
  basic.ExpectChar(',');
  const int n = basic.EvaluateIntegerIn(0, 255);
  basic.ExpectChar(')');
  return Value::String(text.substr(0, static_cast<std::size_t>(n)));
}
Value Right(Interpreter& basic) {
  basic.ExpectChar('(');
  std::string text = basic.EvaluateString();
  basic.ExpectChar(',');
  const auto n = static_cast<std::size_t>(basic.EvaluateIntegerIn(0, 255));
  basic.ExpectChar(')');
  return Value::String(n >= text.size() ? text : text.substr(text.size() - n));
}
Value Mid(Interpreter& basic) {
  basic.ExpectChar('(');
  std::string text = basic.EvaluateString();
  basic.ExpectChar(',');
  const auto start = static_cast<std::size_t>(basic.EvaluateIntegerIn(1, 255));
  std::size_t n = 255;
  if (basic.AcceptChar(',')) n = static_cast<std::size_t>(basic.EvaluateIntegerIn(0, 255));
  basic.ExpectChar(')');
  if (start > text.size()) return Value::String("");
  return Value::String(text.substr(start - 1, n));
}
Value Space(Interpreter& basic) {
  basic.ExpectChar('(');
  const int n = basic.EvaluateIntegerIn(0, 255);
  basic.ExpectChar(')');
  return Value::String(std::string(static_cast<std::size_t>(n), ' '));
}
Value StringOf(Interpreter& basic) {
  basic.ExpectChar('(');
  const int n = basic.EvaluateIntegerIn(0, 255);
  basic.ExpectChar(',');
  const Value what = basic.Evaluate();
  basic.ExpectChar(')');
  char c = 0;
  if (what.is_string()) {
    if (what.text.empty()) Raise(ErrorCode::IllegalFunctionCall);
    c = what.text.front();
  } else {
    const int code = ToInteger(what);
    if (code < 0 || code > 255) Raise(ErrorCode::IllegalFunctionCall);
    c = static_cast<char>(code);
  }
  return Value::String(std::string(static_cast<std::size_t>(n), c));
}
std::uint16_t WordArgument(Interpreter& basic) {
  const WordResult word = ToWord(NumberArgument(basic));
  if (word.error != NumberError::None) throw BasicError{static_cast<int>(word.error)};
  return word.value;
}
Value Hex(Interpreter& basic) { return Value::String(HexDigits(WordArgument(basic))); }
Value Oct(Interpreter& basic) { return Value::String(OctalDigits(WordArgument(basic))); }
// INKEY$: a key typed, or ""; a function key gives its soft-key text one
// character at a time, as GW-BASIC's keyboard buffer did.
Value Inkey(Interpreter& basic) {
  std::string& pending = basic.soft_key_pending();
  if (!pending.empty()) {
    std::string first(1, pending.front());
    pending.erase(0, 1);
    return Value::String(std::move(first));
  }
  std::string key = basic.console().Inkey();
  if (key.size() == 2 && key[0] == '\0') {
    const auto word = static_cast<std::uint16_t>(static_cast<std::uint8_t>(key[1]) << 8);
    if (const std::optional<std::string_view> text = basic.keys().Expansion(word)) {
      if (text->empty()) return Value::String("");
      pending.assign(text->substr(1));
      return Value::String(std::string(1, text->front()));
    }
  }
  return Value::String(std::move(key));
}
Value Mki(Interpreter& basic) {
  const int v = ToInteger(OneArgument(basic));
  std::string text(2, '\0');
  text[0] = static_cast<char>(v & 0xFF);
  text[1] = static_cast<char>((v >> 8) & 0xFF);
  return Value::String(std::move(text));
}
Value Mks(Interpreter& basic) {
  const Value v = ConvertNumber(OneArgument(basic), ValueType::Single);
  std::uint8_t bytes[4];
  SingleToMbf(v.single, bytes);
  return Value::String(std::string(reinterpret_cast<const char*>(bytes), 4));
}
Value Mkd(Interpreter& basic) {
  const double v = NumberArgument(basic);
  std::uint8_t bytes[8];
  DoubleToMbf(v, bytes);
  return Value::String(std::string(reinterpret_cast<const char*>(bytes), 8));
}
Value ScreenCharacter(Interpreter& basic) {
  basic.ExpectChar('(');
  const int row = basic.EvaluateIntegerIn(1, 25);
  basic.ExpectChar(',');
  const int column = basic.EvaluateIntegerIn(1, basic.console().Width());
  bool attribute = false;
  if (basic.AcceptChar(',')) attribute = basic.EvaluateNumber() != 0;
  basic.ExpectChar(')');
  machine::Machine::Lock m(basic.console().machine());
  const machine::Cell cell = machine::TextMemory(m).At(row, column);
  return Value::Integer(attribute ? cell.attribute : cell.character);
}

}  // namespace

void RegisterNumericFunctions(StatementTable& table) {
  table.AddFunction(tok::kAbs, Abs);
  table.AddFunction(tok::kSgn, Sgn);
  table.AddFunction(tok::kInt, Int);
  table.AddFunction(tok::kFix, Fix);
  table.AddFunction(tok::kSqr, Sqr);
  table.AddFunction(tok::kSin, Sin);
  table.AddFunction(tok::kCos, Cos);
  table.AddFunction(tok::kTan, Tan);
  table.AddFunction(tok::kAtn, Atn);
  table.AddFunction(tok::kLog, Log);
  table.AddFunction(tok::kExp, Exp);
  table.AddFunction(tok::kCint, Cint);
  table.AddFunction(tok::kCsng, Csng);
  table.AddFunction(tok::kCdbl, Cdbl);
  table.AddFunction(tok::kRnd, Rnd);
  table.AddFunction(tok::kFre, Fre);
  table.AddFunction(tok::kPos, Pos);
  table.AddFunction(tok::kCsrlin, Csrlin);
  table.AddFunction(tok::kErl, Erl);
  table.AddFunction(tok::kErr, Err);
  table.AddFunction(tok::kPeek, Zero);
  table.AddFunction(tok::kInp, Zero);
  table.AddFunction(tok::kLpos, Zero);
  table.AddFunction(tok::kLen, Len);
  table.AddFunction(tok::kAsc, Asc);
  table.AddFunction(tok::kVal, Val);
  table.AddFunction(tok::kInstr, Instr);
  table.AddFunction(tok::kCvi, Cvi);
  table.AddFunction(tok::kCvs, Cvs);
  table.AddFunction(tok::kCvd, Cvd);
  table.AddFunction(tok::kVarptr, Varptr);
}

void RegisterStringFunctions(StatementTable& table) {
  table.AddFunction(tok::kChr, Chr);
  table.AddFunction(tok::kStr, Str);
  table.AddFunction(tok::kLeft, Left);
  table.AddFunction(tok::kRight, Right);
  table.AddFunction(tok::kMid, Mid);
  table.AddFunction(tok::kSpace, Space);
  table.AddFunction(tok::kString, StringOf);
  table.AddFunction(tok::kHex, Hex);
  table.AddFunction(tok::kOct, Oct);
  table.AddFunction(tok::kInkey, Inkey);
  table.AddFunction(tok::kMki, Mki);
  table.AddFunction(tok::kMks, Mks);
  table.AddFunction(tok::kMkd, Mkd);
  table.AddFunction(tok::kScreen, ScreenCharacter);
}

}  // namespace tavolin::basic
