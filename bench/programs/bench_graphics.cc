// A course program on the graphics page, for the display's benchmarks:
// BENCH_GRAPHICS=still draws a mode 9 page (a filled circle and a caption)
// and waits for Enter; BENCH_GRAPHICS=circles runs lesson 6's loop
// (CIRCLE STEP(2,4),350 with an INKEY$ poll after each) until a key, then
// prints in the text mode how many circles it drew.
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/course.h"
#include "runtime/graphics_screen.h"

int main() {
  return tavolin::RunCourseProgram("bench_graphics", tavolin::LineEditStyle::Buffer, [](tavolin::Course& course) {
    auto& con = course.console;
    tavolin::GraphicsScreen screen(con);
    const char* what = std::getenv("BENCH_GRAPHICS");
    screen.Screen(9);
    con.Print("CIRCLE (320,175),150");
    screen.Circle({320, 175}, 150, 14);
    screen.Paint({320, 175}, 4, 14);
    if (what != nullptr && std::string_view(what) == "circles") {
      long circles = 0;
      screen.Circle({2, 4}, 350, 15);
      while (con.Inkey().empty()) {
        screen.Circle(tavolin::Step(2, 4), 350, static_cast<int>(circles % 15) + 1);
        ++circles;
      }
      screen.Screen(0);
      con.Print("circles " + std::to_string(circles) + " end");
      con.Input("");
    } else {
      con.Locate(24, 1);
      con.Input("weiter mit -ENTER-");
      screen.Screen(0);
    }
  });
}
