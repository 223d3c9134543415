// The printer statements: LPRINT [USING], LLIST [range], LCOPY, WIDTH
// LPRINT and WIDTH "LPT1:", and the function LPOS, on the course's printer
// (runtime/line_printer.h). LPRINT formats as PRINT does, with the
// printer's own column and its 80-column line.
#include "basic/devices.h"
#include "basic/print_statement.h"
#include "runtime/graphics_screen.h"
#include "runtime/text.h"

namespace tavolin::basic {
namespace {

class PrinterSink final : public PrintSink {
 public:
  explicit PrinterSink(LinePrinter& printer) : printer_(printer) {}
  void Write(std::string_view bytes) override { printer_.Write(bytes); }
  void NewLine() override { printer_.NewLine(); }
  int Column() const override { return printer_.Column(); }
  int Width() const override { return printer_.Width(); }

 private:
  LinePrinter& printer_;
};

StatementHandler& PreviousWidth() {
  static StatementHandler handler = nullptr;
  return handler;
}

void Lprint(Interpreter& basic) {
  PrinterSink sink(DevicesOf(basic).printer);
  RunPrintList(basic, sink);
}

// LLIST [first][-[last]], as LIST reads its range.
void Llist(Interpreter& basic) {
  Devices& devices = DevicesOf(basic);
  if (devices.protected_program) Raise(ErrorCode::IllegalFunctionCall);
  bool given = false;
  const LineRange range = ReadLineRange(basic, given);
  basic.ExpectStatementEnd();
  PrinterSink sink(devices.printer);
  basic.ListLines(range, sink);
  if (basic.current_line() >= 0) basic.End();
}

void Lcopy(Interpreter& basic) {
  if (!basic.AtStatementEnd()) basic.EvaluateIntegerIn(0, 255);
  basic.ExpectStatementEnd();
  DevicesOf(basic).printer.Lcopy(basic.console().machine());
}

Value Lpos(Interpreter& basic) {
  basic.ExpectChar('(');
  basic.EvaluateNumber();
  basic.ExpectChar(')');
  return Value::Integer(DevicesOf(basic).printer.Lpos());
}

// WIDTH LPRINT n and WIDTH "LPT1:",n set the printer's line; the other
// forms go on to the handler found before.
void Width(Interpreter& basic) {
  if (basic.Accept(tok::kLprint)) {
    DevicesOf(basic).printer.SetWidth(basic.EvaluateIntegerIn(1, 255));
    return;
  }
  if (basic.Peek() == '"') {
    const std::string device = AsciiCapitals(basic.EvaluateString());
    basic.ExpectChar(',');
    const int width = basic.EvaluateIntegerIn(1, 255);
    if (device == "LPT1:") {
      DevicesOf(basic).printer.SetWidth(width);
      return;
    }
    if (device != "SCRN:") Raise(ErrorCode::BadFileName);
    SetScreenWidth(basic, width);  // the screen's 40 or 80 columns, as WIDTH n
    return;
  }
  if (PreviousWidth() == nullptr) Raise(ErrorCode::SyntaxError);
  PreviousWidth()(basic);
}

}  // namespace

void RegisterPrinterStatements(StatementTable& table) {
  PreviousWidth() = table.Statement(tok::kWidth);
  table.AddStatement(tok::kLprint, Lprint);
  table.AddStatement(tok::kLlist, Llist);
  table.AddStatement(tok::kLcopy, Lcopy);
  table.AddStatement(tok::kWidth, Width);
  table.AddFunction(tok::kLpos, Lpos);
}

}  // namespace tavolin::basic
