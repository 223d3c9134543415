#include "runtime/course.h"

#include "platform/display.h"
#include "platform/machine.h"
#include "platform/process.h"

namespace tavolin {

int RunCourseProgram(std::string_view name, LineEditStyle style,
                     const std::function<void(Course&)>& body) {
  platform::ParentHasEnded();  // takes note of the parent
  std::unique_ptr<platform::Machine> machine = platform::Machine::AttachInherited();
  std::unique_ptr<platform::Display> display;
  if (!machine) {
    machine = platform::Machine::Create();
    display = platform::OpenDisplay(*machine, platform::ChosenDisplayKind());
  }
  machine->ExportToChildren();
  const int place = machine->RegisterProgram(name);
  {
    TextConsole console(*machine, style, place);
    ProgramLauncher launcher(console);
    Course course{console, launcher};
    console.MoveOutOfRow25();
    try {
      body(course);
    } catch (const ProgramEnd&) {
    }
    console.RestoreStartCursor();
  }
  machine->TruncatePrograms(place);
  if (display) display->Shutdown();
  return 0;
}

}  // namespace tavolin
