// A course program on the graphics screen for the tests; GRAPHICS_PROBE
// names what it does (the sequences of the intro and of lesson 6):
//   circles  mode 9, a caption, then relative circles of radius 350 drifting
//            by (2,4) until a key is pressed, then the text mode
//   picture  mode 9, a caption, a point, a circle of radius 75 filled inside;
//            after Enter the text mode; after Enter again the program ends
//   ticker   mode 7, a character printed at row 15, column 39 and the band
//            moved 8 pixels left with Get and Put; after Enter the text mode
//            (40 columns), after Enter again Width(80), then a last Enter
//   modes    mode 8 drawing on page 2 and showing it, mode 1 with COLOR 1,1
//            and mode 2, each with a caption and figures, the next after
//            Enter; then the text mode
#include <cstdlib>
#include <string_view>

#include "runtime/course.h"
#include "runtime/graphics_screen.h"
#include "tests/programs/graphics_probe_modes.h"

namespace {

using tavolin::GraphicsScreen;
using tavolin::LineShape;
using tavolin::PutAction;
using tavolin::Step;

void Circles(tavolin::TextConsole& con, GraphicsScreen& screen) {
  screen.Screen(9);
  con.Print("KREISE");
  screen.Palette(1, 46);
  screen.Circle({2, 4}, 350, 1);
  for (;;) {
    screen.Circle(Step(2, 4), 350, 1);
    if (!con.Inkey().empty()) break;
  }
  screen.Screen(0);
}

void Picture(tavolin::TextConsole& con, GraphicsScreen& screen) {
  screen.Screen(9);
  con.Print("KREIS");
  con.NewLine();
  screen.Palette(1, 45);
  screen.Pset({100, 200}, 1);
  screen.Circle({320, 175}, 75, 1);
  screen.Paint({320, 175}, 3, 1);
  con.Locate(24, 1);
  con.Input("weiter mit -ENTER-");
  screen.Screen(0);
  con.Input("");
}

void Ticker(tavolin::TextConsole& con, GraphicsScreen& screen) {
  screen.Screen(7);
  con.Cls();
  screen.Line({0, 108}, {319, 110}, 1, LineShape::FilledBox);
  screen.Line({0, 120}, {319, 122}, 1, LineShape::FilledBox);
  con.Locate(15, 39);
  con.Print("A");
  const auto block = screen.Get({8, 119}, {311, 111});
  con.Locate(15, 39);
  con.Print(" ");
  screen.Put({0, 111}, block, PutAction::Pset);
  con.Locate(25, 1);
  con.Input("");
  screen.Screen(0);
  con.Input("");
  screen.Width(80);
  con.Input("");
}

void Modes(tavolin::TextConsole& con, GraphicsScreen& screen) {
  tavolin::probe::DrawMode8(con, screen);
  con.Input("");
  tavolin::probe::DrawMode1(con, screen);
  con.Input("");
  screen.Screen(2);
  con.Print("HOCH");
  screen.Line({0, 100}, {639, 100}, 1, LineShape::Line, 0xCCCC);
  con.Locate(25, 1);
  con.Input("");
  screen.Screen(0);
  con.Input("");
}

}  // namespace

int main() {
  return tavolin::RunCourseProgram("graphics_probe", tavolin::LineEditStyle::Buffer, [](tavolin::Course& course) {
    GraphicsScreen screen(course.console);
    const char* what = std::getenv("GRAPHICS_PROBE");
    const std::string_view name = what != nullptr ? what : "";
    if (name == "circles") Circles(course.console, screen);
    if (name == "picture") Picture(course.console, screen);
    if (name == "ticker") Ticker(course.console, screen);
    if (name == "modes") Modes(course.console, screen);
  });
}
