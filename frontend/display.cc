#include "frontend/display.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace tavolin::frontend {
namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

bool OnTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

}  // namespace

DisplayKind ChooseDisplayKind(const DisplaySurroundings& surroundings) {
  if (surroundings.setting != nullptr) {
    const std::string_view value = surroundings.setting;
    if (value == "headless") return DisplayKind::Headless;
    if (value == "terminal") return DisplayKind::Terminal;
    if (value == "window") return DisplayKind::Window;
  }
  if (surroundings.on_terminal) return DisplayKind::Terminal;
  if (surroundings.graphical_session) return DisplayKind::Window;
  return DisplayKind::Headless;
}

DisplaySurroundings CurrentSurroundings() {
  return {std::getenv("TAVOLIN_DISPLAY"), OnTerminal(), Set("WAYLAND_DISPLAY") || Set("DISPLAY")};
}

DisplayKind ChosenDisplayKind() { return ChooseDisplayKind(CurrentSurroundings()); }

OpenedDisplay OpenDisplay(machine::Machine& machine, DisplayKind kind, const std::string& folder) {
  OpenedDisplay opened;
  if (kind == DisplayKind::Window) {
    opened.link = StartWindowDisplay(machine, folder, opened.problem);
    if (opened.link || !OnTerminal()) return opened;
    // No window, but a terminal: the course runs there.
    opened.problem.clear();
    kind = DisplayKind::Terminal;
  }
  if (kind == DisplayKind::Terminal) opened.link = StartTerminalDisplay(machine, folder, opened.problem);
  return opened;
}

}  // namespace tavolin::frontend
