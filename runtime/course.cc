#include "runtime/course.h"

#include <cstdio>
#include <utility>

#include "frontend/display.h"
#include "machine/machine.h"
#include "platform/process.h"
#include "runtime/chain_place.h"

namespace tavolin {

int RunCourseProgram(std::string_view name, LineEditStyle style,
                     const std::function<void(Course&)>& body) {
  platform::ParentHasEnded();  // takes note of the parent
  std::unique_ptr<machine::Machine> machine = machine::Machine::AttachInherited();
  std::unique_ptr<frontend::DisplayLink> display;
  if (!machine) {
    machine = machine::Machine::Create();
    frontend::OpenedDisplay opened =
        frontend::OpenDisplay(*machine, frontend::ChosenDisplayKind(), platform::CourseProgramFolder());
    if (!opened.problem.empty()) {
      std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(), opened.problem.c_str());
      return 1;
    }
    display = std::move(opened.link);
  }
  machine->ExportToChildren();
  {
    ChainPlace place(*machine, name);
    TextConsole console(*machine, style, place.place());
    ProgramLauncher launcher(console, place);
    Course course{console, launcher};
    console.MoveOutOfRow25();
    try {
      body(course);
    } catch (const ProgramEnd&) {
    }
    console.RestoreStartCursor();
  }
  if (display) display->Shutdown();
  return 0;
}

}  // namespace tavolin
