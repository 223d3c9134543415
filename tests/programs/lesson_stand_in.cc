// Stands in for a lesson program that a test does not want to run for real
// (the next lesson of a hand-over). Linked under the lesson's name, it
// registers under that name, shows "STAND-IN <name>" on a cleared screen and
// waits for one line; then it ends and control unwinds to its starter.
#include <string>

#include "runtime/course.h"

namespace {

std::string invoked_name;

void Body(tavolin::Course& course) {
  auto& con = course.console;
  con.Color(0, 15);
  con.Cls();
  con.Print("STAND-IN " + invoked_name);
  con.NewLine();
  con.LineInput("> ");
}

}  // namespace

int main(int, char** argv) {
  invoked_name = argv[0];
  invoked_name = invoked_name.substr(invoked_name.rfind('/') + 1);
  return tavolin::RunCourseProgram(invoked_name, tavolin::LineEditStyle::Buffer, Body);
}
