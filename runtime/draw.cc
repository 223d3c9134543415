// DRAW: BASIC's graphics macro language, read one command at a time.
//
// The pen stands on the last point, in physical coordinates (DRAW counts
// in pixels of the viewport, WINDOW does not apply to it). Moves:
//   U D L R n   up, down, left, right n steps (1 when n is left out)
//   E F G H n   diagonally: up right, down right, down left, up left
//   M x,y       to the point (x, y); M +x,y or M -x,y moves by (x, y)
// A step is S/4 pixels (S n sets the scale, 4 at first), turned by the
// angle (A n: n x 90 degrees; TA n: n degrees, -360 to 360, counter-
// clockwise); M x,y to an absolute point is neither scaled nor turned. As
// BASIC does, a turned figure keeps its look on the 4:3 screen: a move is
// turned as the screen shows it (its vertical part stretched by the mode's
// aspect) and put back into pixels, so that A1 U10 in mode 2 draws 24
// pixels to the left, as long as U10 looks.
// B before a move moves without drawing, N draws and comes back. C n sets
// the colour (the foreground until then), P fill,border paints at the pen,
// X runs a string variable's commands. A number may be given as =variable;
// the variable is named by VARPTR$'s three characters or, in the older
// form, by its name and a semicolon (MacroVariables, as PLAY's X and =). Blanks and semicolons between commands are skipped.
// The scale, the angle and the colour stay for the next DRAW.
#include <cctype>
#include <cmath>

#include "runtime/graphics_screen.h"
#include "runtime/text.h"

namespace tavolin {
namespace {

// X inside X inside X... as deep as BASIC's stack would let it go.
constexpr int kMostNestedStrings = kDeepestSubstring;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct Direction {
  char letter;
  int dx;
  int dy;
};
constexpr Direction kDirections[] = {{'U', 0, -1}, {'D', 0, 1},  {'L', -1, 0}, {'R', 1, 0},
                                     {'E', 1, -1}, {'F', 1, 1},  {'G', -1, 1}, {'H', -1, -1}};

const Direction* FindDirection(char letter) {
  for (const Direction& direction : kDirections) {
    if (direction.letter == letter) return &direction;
  }
  return nullptr;
}

}  // namespace

class DrawInterpreter {
 public:
  DrawInterpreter(GraphicsScreen& screen, MacroVariables* variables)
      : screen_(screen),
        variables_(variables),
        pen_(screen.ToPhysical(screen.last_point_)),
        aspect_(screen.mode_info().circle_aspect) {}

  ModeResult Run(std::string_view commands, int depth) {
    if (depth > kMostNestedStrings) return ModeResult::Refused;
    Reader reader{commands, 0};
    while (true) {
      reader.SkipSeparators();
      if (reader.AtEnd()) return ModeResult::Done;
      const char command = reader.Take();
      if (Command(command, reader, depth) == ModeResult::Refused) return ModeResult::Refused;
    }
  }

  // The last point after the commands.
  void Finish() { screen_.last_point_ = screen_.ToLogical(pen_); }

 private:
  struct Reader {
    std::string_view text;
    std::size_t at;
    bool AtEnd() const { return at >= text.size(); }
    char Peek() const { return AtEnd() ? '\0' : AsciiCapital(text[at]); }
    char Take() { return AtEnd() ? '\0' : AsciiCapital(text[at++]); }
    void SkipBlanks() {
      while (!AtEnd() && text[at] == ' ') ++at;
    }
    void SkipSeparators() {
      while (!AtEnd() && (text[at] == ' ' || text[at] == ';')) ++at;
    }
  };

  // The variable after X or =, as PLAY reads it; after VARPTR$'s three
  // characters a semicolon may follow too.
  std::optional<VariableReference> Reference(Reader& reader) {
    std::optional<VariableReference> variable = ReadMacroVariable(reader.text, reader.at);
    if (variable && std::holds_alternative<VariablePointer>(*variable)) {
      reader.SkipBlanks();
      if (!reader.AtEnd() && reader.text[reader.at] == ';') ++reader.at;
    }
    return variable;
  }

  // A number: digits with an optional sign, or =variable;. Nothing when
  // there is none (`refused` tells a number that could not be read).
  std::optional<double> Number(Reader& reader, bool& refused) {
    reader.SkipBlanks();
    if (reader.Peek() == '=') {
      reader.Take();
      const auto reference = Reference(reader);
      if (!reference || variables_ == nullptr) {
        refused = true;
        return std::nullopt;
      }
      const auto value = variables_->NumberValue(*reference);
      if (!value) refused = true;
      return value;
    }
    const std::size_t start = reader.at;
    double sign = 1;
    if (reader.Peek() == '+' || reader.Peek() == '-') {
      if (reader.Take() == '-') sign = -1;
      reader.SkipBlanks();
    }
    double value = 0;
    bool digits = false;
    while (!reader.AtEnd() && std::isdigit(static_cast<unsigned char>(reader.text[reader.at]))) {
      value = value * 10 + (reader.text[reader.at++] - '0');
      digits = true;
    }
    if (!digits) {
      if (reader.at != start) refused = true;  // a sign without digits
      reader.at = start;
      return std::nullopt;
    }
    return sign * value;
  }

  std::optional<int> Whole(Reader& reader, bool& refused) {
    const auto value = Number(reader, refused);
    if (!value) return std::nullopt;
    if (std::abs(*value) > 32767) {
      refused = true;
      return std::nullopt;
    }
    return static_cast<int>(std::lround(*value));
  }

  // The pen moved by (dx, dy) steps, scaled and turned.
  PagePoint Turned(double dx, double dy) const {
    const double scale = screen_.draw_scale_ / 4.0;
    if (screen_.draw_angle_degrees_ == 0) return {pen_.x + std::llround(dx * scale), pen_.y + std::llround(dy * scale)};
    const double angle = screen_.draw_angle_degrees_ * kDegree;
    const double aspect = aspect_ > 0 ? aspect_ : 1;
    const double seen_dy = dy / aspect;  // as long as it looks
    const double x = (dx * std::cos(angle) + seen_dy * std::sin(angle)) * scale;
    const double y = (-dx * std::sin(angle) + seen_dy * std::cos(angle)) * aspect * scale;
    return {pen_.x + std::llround(x), pen_.y + std::llround(y)};
  }

  void MoveTo(PagePoint target) {
    if (!no_draw_) screen_.PhysicalLine(pen_, target, Ink());
    if (!come_back_) pen_ = target;
    no_draw_ = false;
    come_back_ = false;
  }

  std::uint8_t Ink() const { return screen_.AttributeOf(screen_.draw_colour_.value_or(screen_.foreground())); }

  ModeResult Command(char command, Reader& reader, int depth) {
    bool refused = false;
    if (const Direction* direction = FindDirection(command)) {
      const int count = Whole(reader, refused).value_or(1);
      if (refused) return ModeResult::Refused;
      MoveTo(Turned(direction->dx * count, direction->dy * count));
      return ModeResult::Done;
    }
    switch (command) {
      case 'M':
        return Move(reader);
      case 'B':
        no_draw_ = true;
        return ModeResult::Done;
      case 'N':
        come_back_ = true;
        return ModeResult::Done;
      case 'A': {
        const auto n = Whole(reader, refused);
        if (refused || !n || *n < 0 || *n > 3) return ModeResult::Refused;
        screen_.draw_angle_degrees_ = 90.0 * *n;
        return ModeResult::Done;
      }
      case 'T': {
        if (reader.Take() != 'A') return ModeResult::Refused;
        const auto n = Whole(reader, refused);
        if (refused || !n || *n < -360 || *n > 360) return ModeResult::Refused;
        screen_.draw_angle_degrees_ = *n;
        return ModeResult::Done;
      }
      case 'C': {
        const auto n = Whole(reader, refused);
        if (refused || !n || *n < 0 || *n > 255) return ModeResult::Refused;
        screen_.draw_colour_ = *n;
        return ModeResult::Done;
      }
      case 'S': {
        const auto n = Whole(reader, refused);
        if (refused || !n || *n < 0 || *n > 255) return ModeResult::Refused;
        screen_.draw_scale_ = *n;
        return ModeResult::Done;
      }
      case 'P': {
        const auto fill = Whole(reader, refused);
        reader.SkipBlanks();
        if (refused || !fill || reader.Take() != ',') return ModeResult::Refused;
        const auto border = Whole(reader, refused);
        if (refused || !border || *fill < 0 || *border < 0) return ModeResult::Refused;
        screen_.PhysicalPaint(pen_, screen_.AttributeOf(*fill), screen_.AttributeOf(*border));
        return ModeResult::Done;
      }
      case 'X': {
        const auto reference = Reference(reader);
        if (!reference || variables_ == nullptr) return ModeResult::Refused;
        const auto commands = variables_->StringValue(*reference);
        if (!commands) return ModeResult::Refused;
        return Run(*commands, depth + 1);
      }
      default:
        return ModeResult::Refused;
    }
  }

  ModeResult Move(Reader& reader) {
    reader.SkipBlanks();
    const bool relative = reader.Peek() == '+' || reader.Peek() == '-';
    bool refused = false;
    const auto x = Whole(reader, refused);
    reader.SkipBlanks();
    if (refused || !x || reader.Take() != ',') return ModeResult::Refused;
    const auto y = Whole(reader, refused);
    if (refused || !y) return ModeResult::Refused;
    MoveTo(relative ? Turned(*x, *y) : PagePoint{*x, *y});
    return ModeResult::Done;
  }

  GraphicsScreen& screen_;
  MacroVariables* variables_;
  PagePoint pen_;
  double aspect_;  // the mode's: a pixel's width over its height on the screen
  bool no_draw_ = false;
  bool come_back_ = false;
};

ModeResult GraphicsScreen::Draw(std::string_view commands, MacroVariables* variables) {
  if (mode_info().mode == 0) return ModeResult::Refused;
  DrawInterpreter interpreter(*this, variables);
  const ModeResult result = interpreter.Run(commands, 0);
  interpreter.Finish();
  return result;
}

}  // namespace tavolin
