// Starting and ending a course program.
//
// Every course program's main() hands its body to RunCourseProgram. It joins
// the machine it inherited from the program that started it, or creates a
// new one (and opens its display) when started on its own; registers itself
// in the machine's chain of running programs; runs the body; and on every
// way out (the body returning, ProgramLauncher::End, the Break key) restores
// the cursor shape it found and leaves the chain.
#pragma once

#include <functional>
#include <string_view>

#include "runtime/program_launcher.h"
#include "runtime/speaker.h"
#include "runtime/text_console.h"

namespace tavolin {

struct Course {
  TextConsole& console;
  ProgramLauncher& launcher;
  // PlaySettings start with their defaults in every program.
  Speaker& speaker;
};

int RunCourseProgram(std::string_view name, LineEditStyle style,
                     const std::function<void(Course&)>& body);

}  // namespace tavolin
