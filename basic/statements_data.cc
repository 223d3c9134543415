// The statements of variables and data: DIM, ERASE, OPTION BASE, DEFINT,
// DEFSNG, DEFDBL, DEFSTR, READ, DATA, RESTORE, SWAP, CLEAR, MID$ as a
// statement, RANDOMIZE, and POKE, OUT and WAIT, which name ports and
// memory of the PC that are not there and are taken and ignored.
#include <cmath>

#include "basic/arithmetic.h"
#include "basic/interpreter.h"
#include "basic/number_text.h"
#include "basic/statement_table.h"

namespace tavolin::basic {
namespace {

void Dim(Interpreter& basic) {
  do {
    ValueType type;
    std::string key = basic.ReadNameKey(type);
    if (!basic.AcceptChar('(') && !basic.AcceptChar('[')) Raise(ErrorCode::SyntaxError);
    std::vector<int> upper;
    do {
      upper.push_back(basic.EvaluateInteger());
      if (upper.back() < 0) Raise(ErrorCode::IllegalFunctionCall);
    } while (basic.AcceptChar(','));
    if (!basic.AcceptChar(')') && !basic.AcceptChar(']')) Raise(ErrorCode::SyntaxError);
    if (upper.size() > 255) Raise(ErrorCode::SubscriptOutOfRange);
    basic.DimArray(std::move(key), type, std::move(upper));
  } while (basic.AcceptChar(','));
}

void Erase(Interpreter& basic) {
  do {
    basic.ReleaseArray(basic.ReadArrayName());
  } while (basic.AcceptChar(','));
}

void Option(Interpreter& basic) {
  // OPTION BASE: BASE is no keyword, the tokenizer left it as a name.
  ValueType type;
  bool has_suffix = false;
  const std::string_view word = basic.ReadName(type, has_suffix);
  if (word != "BASE" || has_suffix) Raise(ErrorCode::SyntaxError);
  const int base = basic.EvaluateInteger();
  if (base != 0 && base != 1) Raise(ErrorCode::SyntaxError);
  if (basic.option_base_used() && basic.option_base() != base) Raise(ErrorCode::DuplicateDefinition);
  basic.option_base() = base;
  basic.option_base_used() = true;
}

char ReadLetter(Interpreter& basic) {
  const std::uint8_t b = basic.Peek();
  if (b < 'A' || b > 'Z') Raise(ErrorCode::SyntaxError);
  ValueType type;
  bool has_suffix = false;
  const std::string_view name = basic.ReadName(type, has_suffix);
  if (name.size() != 1 || has_suffix) Raise(ErrorCode::SyntaxError);
  return name.front();
}

void DefType(Interpreter& basic, ValueType type) {
  do {
    const char first = ReadLetter(basic);
    char last = first;
    if (basic.Accept(tok::kMinus)) last = ReadLetter(basic);
    if (last < first) Raise(ErrorCode::SyntaxError);
    basic.SetDefaultType(first, last, type);
  } while (basic.AcceptChar(','));
}

void DefInt(Interpreter& basic) { DefType(basic, ValueType::Integer); }
void DefSng(Interpreter& basic) { DefType(basic, ValueType::Single); }
void DefDbl(Interpreter& basic) { DefType(basic, ValueType::Double); }
void DefStr(Interpreter& basic) { DefType(basic, ValueType::String); }

void Read(Interpreter& basic) {
  do {
    const VariableRef ref = basic.ReadVariable();
    std::string item;
    bool quoted = false;
    if (!basic.ReadDataItem(item, quoted)) Raise(ErrorCode::OutOfData);
    if (ref.type() == ValueType::String) {
      basic.Assign(ref, Value::String(item));
      continue;
    }
    std::size_t p = 0;
    while (p < item.size() && item[p] == ' ') ++p;
    if (p == item.size()) {
      basic.Assign(ref, Value::Integer(0));
      continue;
    }
    // The number reads its one sign itself, as VAL does.
    ParsedLiteral number;
    if (quoted || !ParseNumber(item, p, number, true)) {
      basic.FailInDataLine();
    }
    while (p < item.size() && item[p] == ' ') ++p;
    if (p != item.size()) basic.FailInDataLine();
    basic.Assign(ref, number.value);
  } while (basic.AcceptChar(','));
}

void Data(Interpreter& basic) { basic.SkipStatement(); }

void Restore(Interpreter& basic) { basic.RestoreData(basic.ReadLineNumber()); }

void Swap(Interpreter& basic) {
  const VariableRef a = basic.ReadVariable();
  basic.ExpectChar(',');
  const VariableRef b = basic.ReadVariable();
  if (a.type() != b.type()) Raise(ErrorCode::TypeMismatch);
  const Value va = a.Get();
  const Value vb = b.Get();
  basic.Assign(a, vb);
  basic.Assign(b, va);
}

void Clear(Interpreter& basic) {
  // CLEAR [,[n][,m]]: the memory sizes of the PC are taken and ignored.
  while (!basic.AtStatementEnd()) {
    if (!basic.AcceptChar(',')) basic.EvaluateNumber();
  }
  basic.ClearAll();
}

void MidStatement(Interpreter& basic) {
  basic.ExpectChar('(');
  const VariableRef ref = basic.ReadVariable();
  if (ref.type() != ValueType::String) Raise(ErrorCode::TypeMismatch);
  basic.ExpectChar(',');
  const int start = basic.EvaluateIntegerIn(1, 255);
  int length = 255;
  if (basic.AcceptChar(',')) length = basic.EvaluateIntegerIn(0, 255);
  basic.ExpectChar(')');
  basic.Expect(tok::kEqual);
  const std::string replacement = basic.EvaluateString();
  std::string text = ref.Get().text;
  if (static_cast<std::size_t>(start) > text.size()) Raise(ErrorCode::IllegalFunctionCall);
  const std::size_t at = static_cast<std::size_t>(start - 1);
  const std::size_t n = std::min({static_cast<std::size_t>(length), replacement.size(), text.size() - at});
  text.replace(at, n, replacement.substr(0, n));
  basic.Assign(ref, Value::String(std::move(text)));
}

void Randomize(Interpreter& basic) {
  double seed = 0;
  if (basic.AtStatementEnd()) {
    // Without a number GW-BASIC asks for one.
    for (;;) {
      basic.screen().Write("Random number seed (-32768 to 32767)? ");
      const std::string answer = basic.ReadAnswer();
      std::size_t p = 0;
      while (p < answer.size() && answer[p] == ' ') ++p;
      ParsedLiteral number;
      if (ParseNumber(answer, p, number, true)) {
        seed = number.value.Number();
        if (seed >= -32768 && seed <= 32767) break;
      }
    }
  } else {
    seed = basic.EvaluateNumber();
  }
  basic.random().Randomize(seed);
}

void Ignored(Interpreter& basic) {
  do {
    basic.EvaluateNumber();
  } while (basic.AcceptChar(','));
}

}  // namespace

void RegisterDataStatements(StatementTable& table) {
  table.AddStatement(tok::kDim, Dim);
  table.AddStatement(tok::kErase, Erase);
  table.AddStatement(tok::kOption, Option);
  table.AddStatement(tok::kDefint, DefInt);
  table.AddStatement(tok::kDefsng, DefSng);
  table.AddStatement(tok::kDefdbl, DefDbl);
  table.AddStatement(tok::kDefstr, DefStr);
  table.AddStatement(tok::kRead, Read);
  table.AddStatement(tok::kData, Data);
  table.AddStatement(tok::kRestore, Restore);
  table.AddStatement(tok::kSwap, Swap);
  table.AddStatement(tok::kClear, Clear);
  table.AddStatement(tok::kMid, MidStatement);
  table.AddStatement(tok::kRandomize, Randomize);
  table.AddStatement(tok::kPoke, Ignored);
  table.AddStatement(tok::kOut, Ignored);
  table.AddStatement(tok::kWait, Ignored);
}

}  // namespace tavolin::basic
