// The statements of the screen and the keyboard: PRINT, WRITE, INPUT, LINE
// INPUT, CLS, COLOR, LOCATE, WIDTH, KEY, BEEP and VIEW PRINT. LINE and VIEW
// are registered by the families that own their other forms: LINE INPUT is
// reached through the file family's LINE, VIEW PRINT through the graphics
// family's VIEW (print_statement.h).
#include <cstring>

#include "basic/arithmetic.h"
#include "basic/graphics_state.h"
#include "basic/interpreter.h"
#include "basic/print_statement.h"
#include "basic/statement_table.h"
#include "machine/text_memory.h"
#include "runtime/graphics_screen.h"

namespace tavolin::basic {
namespace {

void Print(Interpreter& basic) { RunPrintList(basic, basic.screen()); }

void Write(Interpreter& basic) { RunWriteList(basic, basic.screen()); }

// A prompt in quotation marks, if one comes next.
std::optional<std::string> ReadPrompt(Interpreter& basic) {
  if (basic.Peek() != '"') return std::nullopt;
  Value prompt = basic.EvaluatePrimary();
  return prompt.text;
}

}  // namespace

void InputStatement(Interpreter& basic) {
  const bool same_line = basic.AcceptChar(';');
  std::string prompt = "? ";
  if (std::optional<std::string> text = ReadPrompt(basic)) {
    if (basic.AcceptChar(',')) {
      prompt = *text;
    } else {
      basic.ExpectChar(';');
      prompt = *text + "? ";
    }
  }
  std::vector<VariableRef> targets;
  do {
    targets.push_back(basic.ReadVariable());
  } while (basic.AcceptChar(','));
  basic.ExpectStatementEnd();
  for (;;) {
    basic.screen().Write(prompt);
    const std::string answer = basic.ReadAnswer(same_line ? AfterEnter::StayAfterText : AfterEnter::NextRow);
    std::vector<Value> values;
    std::size_t p = 0;
    bool good = true;
    for (std::size_t i = 0; i < targets.size() && good; ++i) {
      std::optional<Value> value = ParseInputField(answer, p, targets[i].type());
      if (!value) {
        good = false;
        break;
      }
      values.push_back(std::move(*value));
      if (i + 1 < targets.size()) {
        if (p >= answer.size() || answer[p] != ',') good = false;
        ++p;
      }
    }
    if (good && p < answer.size()) good = false;
    if (good) {
      for (std::size_t i = 0; i < targets.size(); ++i) basic.Assign(targets[i], std::move(values[i]));
      return;
    }
    basic.screen().StartRow();
    basic.screen().Write("?Redo from start");
    basic.screen().NewLine();
  }
}

void LineInputStatement(Interpreter& basic) {
  const bool same_line = basic.AcceptChar(';');
  std::string prompt;
  if (std::optional<std::string> text = ReadPrompt(basic)) {
    basic.ExpectChar(';');
    prompt = *text;
  }
  const VariableRef target = basic.ReadVariable();
  if (target.type() != ValueType::String) Raise(ErrorCode::TypeMismatch);
  basic.ExpectStatementEnd();
  basic.screen().Write(prompt);
  std::string answer = basic.ReadAnswer(same_line ? AfterEnter::StayAfterText : AfterEnter::NextRow);
  basic.Assign(target, Value::String(std::move(answer)));
}

void ViewPrint(Interpreter& basic) {
  if (basic.AtStatementEnd()) {
    basic.window().ViewPrintAll();
    return;
  }
  const int top = basic.EvaluateIntegerIn(1, 24);
  basic.Expect(tok::kTo);
  const int bottom = basic.EvaluateIntegerIn(1, 24);
  if (bottom < top) Raise(ErrorCode::IllegalFunctionCall);
  basic.window().ViewPrint(top, bottom);
}

namespace {

void Cls(Interpreter& basic) {
  if (!basic.AtStatementEnd()) basic.EvaluateIntegerIn(0, 2);
  basic.window().Cls();
}

void Color(Interpreter& basic) {
  const std::uint8_t attribute = basic.console().attribute();
  int foreground = attribute & 0x0F;
  if (attribute & 0x80) foreground += 16;
  int background = (attribute >> 4) & 0x07;
  if (!basic.AtStatementEnd() && basic.Peek() != ',') foreground = basic.EvaluateIntegerIn(0, 31);
  if (basic.AcceptChar(',')) {
    if (!basic.AtStatementEnd() && basic.Peek() != ',') background = basic.EvaluateIntegerIn(0, 15) & 0x07;
    if (basic.AcceptChar(',')) basic.EvaluateIntegerIn(0, 15);  // the border: none on the EGA
  }
  basic.console().Color(foreground, background);
  basic.keys().Redraw();
}

void Locate(Interpreter& basic) {
  TextConsole& console = basic.console();
  int row = basic.window().CursorRow();
  int column = basic.window().CursorColumn();
  int cursor = -1;
  const int rows = basic.keys().state() == KeyLineState::On ? 24 : 25;
  if (!basic.AtStatementEnd() && basic.Peek() != ',') row = basic.EvaluateIntegerIn(1, rows);
  if (basic.AcceptChar(',')) {
    if (!basic.AtStatementEnd() && basic.Peek() != ',') column = basic.EvaluateIntegerIn(1, console.Width());
    if (basic.AcceptChar(',')) {
      if (!basic.AtStatementEnd() && basic.Peek() != ',') cursor = basic.EvaluateIntegerIn(0, 1);
      // The cursor's scan lines: taken and checked only.
      while (basic.AcceptChar(',')) basic.EvaluateIntegerIn(0, 31);
    }
  }
  if (cursor >= 0) console.Locate(row, column, cursor);
  basic.window().Locate(row, column);
}

void Width(Interpreter& basic) { SetScreenWidth(basic, basic.EvaluateIntegerIn(0, 255)); }

}  // namespace

void SetScreenWidth(Interpreter& basic, int columns) {
  if (columns != 40 && columns != 80) Raise(ErrorCode::IllegalFunctionCall);
  GraphicsScreen& graphics = GraphicsOf(basic);
  // A graphics mode's own width changes nothing (mode 9 has no other).
  if (graphics.mode() != 0 && graphics.mode_info().text_columns == columns) return;
  if (graphics.Width(columns) == ModeResult::Refused) Raise(ErrorCode::IllegalFunctionCall);
  basic.window().ForgetLines();
  basic.keys().Redraw();
}

namespace {

void Beep(Interpreter& basic) { basic.screen().Write("\x07"); }

void Key(Interpreter& basic) {
  if (basic.Accept(tok::kOn)) {
    basic.keys().On();
    return;
  }
  if (basic.Accept(tok::kOff)) {
    basic.keys().Off();
    return;
  }
  if (basic.Accept(tok::kList)) {
    for (const std::string& row : basic.keys().ListRows()) {
      basic.screen().Write(row);
      basic.screen().NewLine();
    }
    return;
  }
  if (basic.AtStatementEnd()) Raise(ErrorCode::SyntaxError);
  const int key = basic.EvaluateInteger();
  basic.ExpectChar(',');
  const std::string text = basic.EvaluateString();
  if (basic.keys().Define(key, text) == KeyDefinition::IllegalFunctionCall) Raise(ErrorCode::IllegalFunctionCall);
}

}  // namespace

void RegisterScreenStatements(StatementTable& table) {
  table.AddStatement(tok::kPrint, Print);
  table.AddStatement(tok::kWrite, Write);
  table.AddStatement(tok::kInput, InputStatement);
  table.AddStatement(tok::kCls, Cls);
  table.AddStatement(tok::kColor, Color);
  table.AddStatement(tok::kLocate, Locate);
  table.AddStatement(tok::kWidth, Width);
  table.AddStatement(tok::kBeep, Beep);
  table.AddStatement(tok::kKey, Key);
}

}  // namespace tavolin::basic
