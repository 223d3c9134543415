// PRINT, WRITE and INPUT's fields.
#include "basic/print_statement.h"

#include "basic/arithmetic.h"
#include "basic/number_text.h"
#include "basic/print_using.h"

namespace tavolin::basic {
namespace {

constexpr int kZoneWidth = 14;

// An item that does not fit in the rest of the row begins the next one, a
// string as much as a number (GW-BASIC 3.2x moves a string to the next row
// whole rather than breaking it at column 80); one longer than a whole row
// still wraps.
void WriteItem(PrintSink& sink, const std::string& text) {
  const int width = sink.Width();
  if (width < 255 && sink.Column() > 0 && sink.Column() + static_cast<int>(text.size()) > width) sink.NewLine();
  sink.Write(text);
}

void WriteValue(PrintSink& sink, const Value& value) {
  if (value.is_string()) {
    WriteItem(sink, value.text);
    return;
  }
  WriteItem(sink, NumberText(value) + " ");
}

void Blanks(PrintSink& sink, int count) {
  for (int i = 0; i < count; ++i) sink.Write(" ");
}

void Tab(Interpreter& basic, PrintSink& sink) {
  const int n = basic.EvaluateIntegerIn(-32768, 32767);
  basic.ExpectChar(')');
  if (n < 0 || n > 255) Raise(ErrorCode::IllegalFunctionCall);
  const int width = sink.Width();
  int target = (n < 1 ? 1 : n) - 1;
  if (width < 255) target %= width;
  if (sink.Column() > target) sink.NewLine();
  Blanks(sink, target - sink.Column());
}

void Spc(Interpreter& basic, PrintSink& sink) {
  const int n = basic.EvaluateIntegerIn(-32768, 32767);
  basic.ExpectChar(')');
  if (n > 255) Raise(ErrorCode::IllegalFunctionCall);
  const int width = sink.Width();
  int count = n < 0 ? 0 : n;
  if (width < 255) count %= width;
  Blanks(sink, count);
}

}  // namespace

void RunPrintList(Interpreter& basic, PrintSink& sink) {
  bool end_line = true;
  while (!basic.AtStatementEnd()) {
    if (basic.Accept(tok::kUsing)) {
      RunPrintUsing(basic, sink);
      return;
    }
    if (basic.AcceptChar(';')) {
      end_line = false;
      continue;
    }
    if (basic.AcceptChar(',')) {
      end_line = false;
      const int width = sink.Width();
      const int next = (sink.Column() / kZoneWidth + 1) * kZoneWidth;
      if (width < 255 && next > width - kZoneWidth) {
        sink.NewLine();
      } else {
        Blanks(sink, next - sink.Column());
      }
      continue;
    }
    if (basic.Accept(tok::kTab)) {
      Tab(basic, sink);
      end_line = false;
      continue;
    }
    if (basic.Accept(tok::kSpc)) {
      Spc(basic, sink);
      end_line = false;
      continue;
    }
    WriteValue(sink, basic.Evaluate());
    end_line = true;
  }
  if (end_line) sink.NewLine();
}

void RunWriteList(Interpreter& basic, PrintSink& sink) {
  bool first = true;
  while (!basic.AtStatementEnd()) {
    if (!first) basic.ExpectChar(',');
    first = false;
    const Value value = basic.Evaluate();
    if (value.is_string()) {
      sink.Write("\"" + value.text + "\"");
    } else {
      std::string text = NumberText(value);
      if (!text.empty() && text.front() == ' ') text.erase(0, 1);
      sink.Write(text);
    }
    if (!basic.AtStatementEnd()) {
      if (basic.Peek() == ',') sink.Write(",");
    }
  }
  sink.NewLine();
}

std::optional<Value> ParseInputField(std::string_view text, std::size_t& position, ValueType type) {
  std::size_t p = position;
  while (p < text.size() && text[p] == ' ') ++p;
  if (type == ValueType::String) {
    std::string field;
    if (p < text.size() && text[p] == '"') {
      ++p;
      while (p < text.size() && text[p] != '"') field += text[p++];
      if (p < text.size()) ++p;
      while (p < text.size() && text[p] == ' ') ++p;
      if (p < text.size() && text[p] != ',') return std::nullopt;
    } else {
      while (p < text.size() && text[p] != ',') field += text[p++];
      while (!field.empty() && field.back() == ' ') field.pop_back();
    }
    position = p;
    return Value::String(std::move(field));
  }
  if (p >= text.size() || text[p] == ',') {
    position = p;
    return Value::ConvertedZero(type);
  }
  // The number reads its one sign itself, as VAL does: "--5" is no number.
  ParsedLiteral number;
  if (!ParseNumber(text, p, number, true)) return std::nullopt;
  while (p < text.size() && text[p] == ' ') ++p;
  if (p < text.size() && text[p] != ',') return std::nullopt;
  position = p;
  const Value value = number.value;
  if (type == ValueType::Integer && (value.Number() < -32768.5 || value.Number() >= 32767.5)) return std::nullopt;
  if (type == ValueType::Integer) return Value::Integer(ToInteger(value));
  if (type == ValueType::Single) return Value::Single(value.Number());
  return Value::Double(value.Number());
}

}  // namespace tavolin::basic

namespace tavolin::basic {

void RunPrintUsing(Interpreter& basic, PrintSink& sink) {
  const std::string format = basic.EvaluateString();
  if (!basic.AcceptChar(';')) basic.ExpectChar(',');
  PrintUsing using_format(format);
  bool end_line = true;
  while (!basic.AtStatementEnd()) {
    const Value value = basic.Evaluate();
    const NumberError error =
        value.is_string() ? using_format.Add(value.text) : using_format.Add(value.Number(), NumberTypeOf(value));
    // What came before a fault is on the screen, as GW-BASIC prints as it goes.
    sink.Write(using_format.Take());
    if (error != NumberError::None) throw BasicError{static_cast<int>(error)};
    end_line = true;
    if (basic.AcceptChar(';') || basic.AcceptChar(',')) {
      end_line = !basic.AtStatementEnd();
      continue;
    }
    break;
  }
  using_format.Finish();
  sink.Write(using_format.Take());
  if (end_line) sink.NewLine();
}

}  // namespace tavolin::basic
