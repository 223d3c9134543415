// Stands in for the command interpreter (COMSPEC) when a test must see what
// the real one shows only for a moment: started as `pausing_interpreter -c
// NAME`, it has /bin/sh run NAME on the course screen, then waits for one
// line (typed blind, the screen left as the command left it) before it ends
// and its caller goes on.
#include <cstdlib>
#include <string>

#include "runtime/course.h"

namespace {

std::string command;

void Body(tavolin::Course& course) {
  // The real interpreter runs the command; without this it would be us again.
  unsetenv("COMSPEC");
  course.launcher.Shell(command);
  // Staying on the line: nothing of the screen moves.
  course.console.LineInput("", tavolin::LineEnd::StayOnLine);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "-c") command = argv[2];
  return tavolin::RunCourseProgram("pausing_interpreter", tavolin::LineEditStyle::Buffer, Body);
}
