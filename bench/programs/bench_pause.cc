// A course program that waits: at a pause, as every lesson page ends, or
// (BENCH_INKEY set) in an Inkey loop, as the key waits of the lessons do.
#include <cstdlib>

#include "runtime/course.h"

int main() {
  return tavolin::RunCourseProgram("bench_pause", tavolin::LineEditStyle::Buffer, [](tavolin::Course& course) {
    auto& con = course.console;
    con.Color(0, 15);
    con.Cls();
    if (std::getenv("BENCH_INKEY") != nullptr) {
      while (con.Inkey().empty()) {
      }
    } else {
      con.Input("                    weiter mit -ENTER-");
    }
  });
}
