#include "runtime/course.h"

#include <cstdio>
#include <utility>

#include "frontend/display.h"
#include "machine/machine.h"
#include "platform/end_notice.h"
#include "platform/process.h"
#include "runtime/chain_place.h"
#include "runtime/graphics_screen.h"

namespace tavolin {
namespace {

// The course's programs leave a graphics page for the 80-column text screen
// before they end; one ended on a graphics page (the Break key during the
// intro or a drawing) does the same on its way out, so that the program
// that started it draws on the text screen it expects.
void LeaveGraphicsMode(TextConsole& console) {
  GraphicsScreen graphics(console);
  if (graphics.mode() == 0) return;
  graphics.Screen(0);
  graphics.Width(80);
}

}  // namespace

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
  platform::ShareEndNotices();  // after the display: its captured output is this program's error output
  {
    ChainPlace place(*machine, name);
    TextConsole console(*machine, style, place.place());
    ProgramLauncher launcher(console, place);
    MachineSpeakerChannel speaker_channel(*machine);
    Speaker speaker(speaker_channel);
    Course course{console, launcher, speaker};
    console.MoveOutOfRow25();
    try {
      body(course);
    } catch (const ProgramEnd&) {
    }
    LeaveGraphicsMode(console);
    console.RestoreStartCursor();
  }
  if (display) display->Shutdown();
  return 0;
}

}  // namespace tavolin
