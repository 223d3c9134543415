// The graphics statements and functions: SCREEN, PCOPY, PSET, PRESET, LINE,
// CIRCLE, PAINT, DRAW, GET and PUT (the graphics forms), VIEW, WINDOW,
// PALETTE [USING], COLOR and CLS on a graphics page, POINT and PMAP, on the
// session's GraphicsScreen (runtime/graphics_screen.h, kept with the
// interpreter as the family's state: graphics_state.h).
//
// Tokens shared with other forms are dispatched here: VIEW PRINT goes to
// the screen family's ViewPrint, GET and PUT of a file ("#" optional) to
// file_records.h, COLOR and CLS in the text mode to the handlers the screen
// family registered before this family. LINE INPUT never comes here: the
// file family, registered after this one, takes LINE INPUT [#] and hands
// the drawing LINE on. A graphics
// statement in the text mode is an "Illegal function call", as are
// arguments outside what GW-BASIC takes; attributes are taken 0 to 255 and
// within the bits of the mode's pixels.
#include <cstring>

#include "basic/file_records.h"
#include "basic/graphics_state.h"
#include "basic/interpreter.h"
#include "basic/print_statement.h"
#include "basic/statement_table.h"
#include "basic/variable_pointers.h"
#include "runtime/graphics_screen.h"

namespace tavolin::basic {

namespace {

struct GraphicsState final : Interpreter::FamilyState {
  std::unique_ptr<GraphicsScreen> screen;
};

}  // namespace

GraphicsScreen& GraphicsOf(Interpreter& basic) {
  GraphicsState& state = basic.family_state<GraphicsState>();
  if (!state.screen) state.screen = std::make_unique<GraphicsScreen>(basic.console());
  return *state.screen;
}

namespace {

// The text mode's COLOR and CLS, as the screen family registered them.
StatementHandler text_color = nullptr;
StatementHandler text_cls = nullptr;

GraphicsScreen& Graphics(Interpreter& basic) { return GraphicsOf(basic); }

// The graphics statements need a graphics page.
GraphicsScreen& OnGraphicsPage(Interpreter& basic) {
  GraphicsScreen& screen = GraphicsOf(basic);
  if (screen.mode() == 0) Raise(ErrorCode::IllegalFunctionCall);
  return screen;
}

void Check(ModeResult result) {
  if (result == ModeResult::Refused) Raise(ErrorCode::IllegalFunctionCall);
}

Point ReadPoint(Interpreter& basic) {
  const Interpreter::Coordinates read = basic.ReadCoordinates();
  return Point::Of(read.x, read.y, read.step ? Coordinates::Relative : Coordinates::Absolute);
}

int ReadAttribute(Interpreter& basic) { return basic.EvaluateIntegerIn(0, 255); }

// An argument that may be left out: nothing when a comma or the end follows.
bool Given(Interpreter& basic) { return !basic.AtStatementEnd() && basic.Peek() != ','; }

std::optional<int> OptionalAttribute(Interpreter& basic) {
  if (!Given(basic)) return std::nullopt;
  return ReadAttribute(basic);
}

// --- SCREEN, COLOR, PALETTE, CLS ------------------------------------------------

// SCREEN [mode][,[burst][,[apage][,[vpage]]]]
void Screen(Interpreter& basic) {
  GraphicsScreen& screen = Graphics(basic);
  if (basic.AtStatementEnd()) Raise(ErrorCode::MissingOperand);
  std::optional<int> mode;
  std::optional<int> active;
  std::optional<int> visual;
  if (Given(basic)) mode = basic.EvaluateInteger();
  if (basic.AcceptChar(',')) {
    if (Given(basic)) basic.EvaluateIntegerIn(0, 255);  // the colour burst: the EGA shows colour
    if (basic.AcceptChar(',')) {
      if (Given(basic)) active = basic.EvaluateInteger();
      if (basic.AcceptChar(',') && !basic.AtStatementEnd()) visual = basic.EvaluateInteger();
    }
  }
  const machine::ModeInfo* info = machine::FindMode(mode.value_or(screen.mode()));
  if (info == nullptr) Raise(ErrorCode::IllegalFunctionCall);
  const auto in_pages = [&](std::optional<int> page) { return !page || (*page >= 0 && *page < info->pages); };
  if (!in_pages(active) || !in_pages(visual)) Raise(ErrorCode::IllegalFunctionCall);
  if (info->mode != screen.mode()) {
    Check(screen.Screen(info->mode));
    // A cleared screen: the text window is the whole screen again (a new
    // mode ends VIEW PRINT), no line goes on into the next row, the key line
    // is drawn again.
    basic.window().ViewPrintAll();
    basic.window().ForgetLines();
    basic.keys().Redraw();
  }
  // The page shown goes with the active page when it is not given.
  if (active || visual) {
    const int drawn = active.value_or(screen.active_page());
    Check(screen.Pages(drawn, visual.value_or(active ? drawn : screen.visual_page())));
  }
}

// PCOPY from, to: copies a page of the mode.
void Pcopy(Interpreter& basic) {
  const int from = basic.EvaluateInteger();
  basic.ExpectChar(',');
  const int to = basic.EvaluateInteger();
  Check(Graphics(basic).Pcopy(from, to));
}

// COLOR in modes 1, 7, 8 and 9; the text mode's COLOR otherwise.
void Color(Interpreter& basic) {
  GraphicsScreen& screen = Graphics(basic);
  if (screen.mode() == 0) {
    if (text_color != nullptr) text_color(basic);
    return;
  }
  std::optional<int> first;
  std::optional<int> second;
  if (Given(basic)) first = basic.EvaluateInteger();
  if (basic.AcceptChar(',') && Given(basic)) second = basic.EvaluateInteger();
  if (!first && !second) Raise(ErrorCode::MissingOperand);
  Check(screen.Color(first, second));
}

// PALETTE [attribute, colour] | PALETTE USING array(index)
void Palette(Interpreter& basic) {
  GraphicsScreen& screen = Graphics(basic);
  if (basic.AtStatementEnd()) {
    screen.DefaultPalette();
    return;
  }
  if (basic.Accept(tok::kUsing)) {
    const VariableRef element = basic.ReadVariable();
    const Array* array = element.array();
    if (array == nullptr) Raise(ErrorCode::TypeMismatch);
    if (array->type != ValueType::Integer) Raise(ErrorCode::TypeMismatch);
    std::vector<int> colours;
    for (std::size_t i = element.index(); i < array->ElementCount(); ++i) {
      colours.push_back(static_cast<int>(array->Get(i).integer));
    }
    Check(screen.PaletteUsing(colours));
    return;
  }
  const int attribute = basic.EvaluateInteger();
  basic.ExpectChar(',');
  const int colour = basic.EvaluateInteger();
  Check(screen.SetPaletteEntry(attribute, colour));
}

// CLS [n] on a graphics page: n omitted or 1, the viewport when VIEW set
// one, otherwise the whole page; 0 the whole page; 2 the text window. The
// text mode's CLS in the text mode.
void Cls(Interpreter& basic) {
  GraphicsScreen& screen = Graphics(basic);
  if (screen.mode() == 0) {
    if (text_cls != nullptr) text_cls(basic);
    return;
  }
  const int part = basic.AtStatementEnd() ? 1 : basic.EvaluateIntegerIn(0, 2);
  if (part == 2) {
    basic.window().Cls();
    return;
  }
  if (part == 1 && screen.ViewSet()) {
    screen.Cls();
    return;
  }
  if (part == 0) {
    basic.console().Cls();
  } else {
    screen.Cls();
  }
  basic.window().ForgetLines();
  basic.keys().Redraw();
}

// --- figures ------------------------------------------------------------------------

void PointStatement(Interpreter& basic, bool preset) {
  GraphicsScreen& screen = OnGraphicsPage(basic);
  const Point at = ReadPoint(basic);
  std::optional<int> attribute;
  if (basic.AcceptChar(',')) attribute = ReadAttribute(basic);
  if (preset) {
    screen.Preset(at, attribute);
  } else {
    screen.Pset(at, attribute);
  }
}

void Pset(Interpreter& basic) { PointStatement(basic, false); }
void Preset(Interpreter& basic) { PointStatement(basic, true); }

// LINE [[STEP](x1,y1)]-[STEP](x2,y2)[,[attribute][,[B|BF][,style]]].
void Line(Interpreter& basic) {
  GraphicsScreen& screen = OnGraphicsPage(basic);
  std::optional<Point> from;
  if (basic.PeekToken() != tok::kMinus) from = ReadPoint(basic);
  basic.Expect(tok::kMinus);
  const Point to = ReadPoint(basic);
  std::optional<int> attribute;
  LineShape shape = LineShape::Line;
  std::optional<std::uint16_t> style;
  if (basic.AcceptChar(',')) {
    attribute = OptionalAttribute(basic);
    if (basic.AcceptChar(',')) {
      if (basic.AcceptChar('B')) shape = basic.AcceptChar('F') ? LineShape::FilledBox : LineShape::Box;
      if (basic.AcceptChar(',')) style = static_cast<std::uint16_t>(basic.EvaluateInteger());
    }
  }
  if (from) {
    screen.Line(*from, to, attribute, shape, style);
  } else {
    screen.Line(to, attribute, shape, style);
  }
}

// CIRCLE [STEP](x,y),radius[,[attribute][,[start][,[end][,aspect]]]]
void Circle(Interpreter& basic) {
  GraphicsScreen& screen = OnGraphicsPage(basic);
  const Point centre = ReadPoint(basic);
  basic.ExpectChar(',');
  const double radius = basic.EvaluateNumber();
  std::optional<int> attribute;
  CircleShape shape;
  if (basic.AcceptChar(',')) {
    attribute = OptionalAttribute(basic);
    if (basic.AcceptChar(',')) {
      if (Given(basic)) shape.start = basic.EvaluateNumber();
      if (basic.AcceptChar(',')) {
        if (Given(basic)) shape.end = basic.EvaluateNumber();
        if (basic.AcceptChar(',')) shape.aspect = basic.EvaluateNumber();
      }
    }
  }
  Check(screen.Circle(centre, radius, attribute, shape));
}

// PAINT [STEP](x,y)[,[attribute | tile$][,[border][,background$]]]
void Paint(Interpreter& basic) {
  GraphicsScreen& screen = OnGraphicsPage(basic);
  const Point start = ReadPoint(basic);
  std::optional<Value> fill;
  std::optional<int> border;
  std::optional<std::string> background;
  if (basic.AcceptChar(',')) {
    if (Given(basic)) fill = basic.Evaluate();
    if (basic.AcceptChar(',')) {
      border = OptionalAttribute(basic);
      if (basic.AcceptChar(',')) background = basic.EvaluateString();
    }
  }
  if (fill && fill->is_string()) {
    Check(screen.Paint(start, fill->text, border.value_or(screen.foreground()), background.value_or("")));
    return;
  }
  if (background) Raise(ErrorCode::TypeMismatch);
  int attribute = screen.foreground();
  if (fill) {
    const double number = fill->Number();
    if (number < 0 || number > 255) Raise(ErrorCode::IllegalFunctionCall);
    attribute = static_cast<int>(number);
  }
  screen.Paint(start, attribute, border.value_or(attribute));
}

void Draw(Interpreter& basic) {
  GraphicsScreen& screen = OnGraphicsPage(basic);
  const std::string commands = basic.EvaluateString();
  InterpreterVariables variables(basic);
  Check(screen.Draw(commands, &variables));
}

// --- GET and PUT ------------------------------------------------------------------------

Array& ReadNumericArray(Interpreter& basic) {
  Array& array = basic.ReadArrayName()->second;
  if (array.type == ValueType::String) Raise(ErrorCode::TypeMismatch);
  return array;
}

// GW-BASIC's GET and PUT of a file take their "#" as optional ("PUT 1,3"):
// only a statement that goes on with a point is the graphics form.
bool FileForm(Interpreter& basic) { return basic.Peek() != '(' && basic.PeekToken() != tok::kStep; }

// GET (x1,y1)-(x2,y2),array; GET [#]n is the file family's.
void Get(Interpreter& basic) {
  if (FileForm(basic)) {
    FileGet(basic);
    return;
  }
  GraphicsScreen& screen = OnGraphicsPage(basic);
  const Point corner = ReadPoint(basic);
  basic.Expect(tok::kMinus);
  const Point other = ReadPoint(basic);
  basic.ExpectChar(',');
  Array& array = ReadNumericArray(basic);
  const auto bytes = screen.GetArray(corner, other);
  if (!bytes || bytes->size() > array.bytes.size()) Raise(ErrorCode::IllegalFunctionCall);
  std::memcpy(array.bytes.data(), bytes->data(), bytes->size());
}

struct ActionToken {
  Token token;
  PutAction action;
};
constexpr ActionToken kPutActions[] = {{tok::kPset, PutAction::Pset}, {tok::kPreset, PutAction::Preset},
                                       {tok::kAnd, PutAction::And},   {tok::kOr, PutAction::Or},
                                       {tok::kXor, PutAction::Xor}};

// PUT (x,y),array[,PSET|PRESET|AND|OR|XOR]; PUT [#]n is the file family's.
void Put(Interpreter& basic) {
  if (FileForm(basic)) {
    FilePut(basic);
    return;
  }
  GraphicsScreen& screen = OnGraphicsPage(basic);
  const Point at = ReadPoint(basic);
  basic.ExpectChar(',');
  const Array& array = ReadNumericArray(basic);
  PutAction action = PutAction::Xor;
  if (basic.AcceptChar(',')) {
    const Token token = basic.PeekToken();
    const ActionToken* found = nullptr;
    for (const ActionToken& candidate : kPutActions) {
      if (candidate.token == token) found = &candidate;
    }
    if (found == nullptr) Raise(ErrorCode::SyntaxError);
    basic.Accept(token);
    action = found->action;
  }
  Check(screen.PutArray(at, array.bytes, action));
}

// --- VIEW and WINDOW ---------------------------------------------------------------------

// VIEW [[SCREEN] (x1,y1)-(x2,y2)[,[fill][,border]]]; VIEW PRINT.
void View(Interpreter& basic) {
  if (basic.Accept(tok::kPrint)) {
    ViewPrint(basic);
    return;
  }
  GraphicsScreen& screen = OnGraphicsPage(basic);
  if (basic.AtStatementEnd()) {
    screen.ViewOff();
    return;
  }
  const ViewOrigin origin = basic.Accept(tok::kScreen) ? ViewOrigin::Screen : ViewOrigin::Viewport;
  const Interpreter::Coordinates first = basic.ReadCoordinates();
  basic.Expect(tok::kMinus);
  const Interpreter::Coordinates second = basic.ReadCoordinates();
  if (first.step || second.step) Raise(ErrorCode::SyntaxError);
  std::optional<int> fill;
  std::optional<int> border;
  if (basic.AcceptChar(',')) {
    fill = OptionalAttribute(basic);
    if (basic.AcceptChar(',')) border = ReadAttribute(basic);
  }
  Check(screen.View(Point::Of(first.x, first.y), Point::Of(second.x, second.y), origin, fill, border));
}

// WINDOW [[SCREEN] (x1,y1)-(x2,y2)]
void Window(Interpreter& basic) {
  GraphicsScreen& screen = OnGraphicsPage(basic);
  if (basic.AtStatementEnd()) {
    screen.WindowOff();
    return;
  }
  const WindowAxes axes = basic.Accept(tok::kScreen) ? WindowAxes::Screen : WindowAxes::Cartesian;
  const Interpreter::Coordinates first = basic.ReadCoordinates();
  basic.Expect(tok::kMinus);
  const Interpreter::Coordinates second = basic.ReadCoordinates();
  if (first.step || second.step) Raise(ErrorCode::SyntaxError);
  Check(screen.Window(first.x, first.y, second.x, second.y, axes));
}

// --- functions ------------------------------------------------------------------------------

// POINT(x,y): the attribute there (-1 outside the viewport); POINT(n): the
// last point, 0 and 1 physical, 2 and 3 logical.
Value PointFunction(Interpreter& basic) {
  GraphicsScreen& screen = OnGraphicsPage(basic);
  basic.ExpectChar('(');
  const double first = basic.EvaluateNumber();
  if (basic.AcceptChar(',')) {
    const double y = basic.EvaluateNumber();
    basic.ExpectChar(')');
    return Value::Integer(screen.PointAttribute(Point::Of(first, y)));
  }
  basic.ExpectChar(')');
  if (first < 0 || first >= 4) Raise(ErrorCode::IllegalFunctionCall);
  const double value = screen.LastPoint(static_cast<LastPointPart>(static_cast<int>(first)));
  return first < 2 ? Value::Integer(static_cast<int>(value)) : Value::Single(value);
}

// PMAP(value, function 0 to 3).
Value Pmap(Interpreter& basic) {
  GraphicsScreen& screen = OnGraphicsPage(basic);
  basic.ExpectChar('(');
  const double value = basic.EvaluateNumber();
  basic.ExpectChar(',');
  const int function = basic.EvaluateIntegerIn(0, 3);
  basic.ExpectChar(')');
  return Value::Single(screen.Pmap(value, static_cast<PmapFunction>(function)));
}

}  // namespace

void RegisterGraphicsStatements(StatementTable& table) {
  text_color = table.Statement(tok::kColor);
  text_cls = table.Statement(tok::kCls);
  table.AddStatement(tok::kScreen, Screen);
  table.AddStatement(tok::kPcopy, Pcopy);
  table.AddStatement(tok::kColor, Color);
  table.AddStatement(tok::kPalette, Palette);
  table.AddStatement(tok::kCls, Cls);
  table.AddStatement(tok::kPset, Pset);
  table.AddStatement(tok::kPreset, Preset);
  table.AddStatement(tok::kLine, Line);
  table.AddStatement(tok::kCircle, Circle);
  table.AddStatement(tok::kPaint, Paint);
  table.AddStatement(tok::kDraw, Draw);
  table.AddStatement(tok::kGet, Get);
  table.AddStatement(tok::kPut, Put);
  table.AddStatement(tok::kView, View);
  table.AddStatement(tok::kWindow, Window);
  table.AddFunction(tok::kPoint, PointFunction);
  table.AddFunction(tok::kPmap, Pmap);
}

}  // namespace tavolin::basic
