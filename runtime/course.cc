#include "runtime/course.h"

#include "frontend/display.h"
#include "machine/machine.h"
#include "platform/process.h"
#include "runtime/chain_place.h"

namespace tavolin {

int RunCourseProgram(std::string_view name, LineEditStyle style,
                     const std::function<void(Course&)>& body) {
  platform::ParentHasEnded();  // takes note of the parent
  std::unique_ptr<machine::Machine> machine = machine::Machine::AttachInherited();
  std::unique_ptr<frontend::Display> display;
  if (!machine) {
    machine = machine::Machine::Create();
    display = frontend::OpenDisplay(*machine, frontend::ChosenDisplayKind());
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
