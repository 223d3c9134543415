#include "frontend/display.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace tavolin::frontend {

DisplayKind ChosenDisplayKind() {
  const char* setting = std::getenv("TAVOLIN_DISPLAY");
  if (setting != nullptr) {
    const std::string_view value = setting;
    if (value == "headless") return DisplayKind::Headless;
    if (value == "terminal") return DisplayKind::Terminal;
  }
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) ? DisplayKind::Terminal
                                                       : DisplayKind::Headless;
}

OpenedDisplay OpenDisplay(machine::Machine& machine, DisplayKind kind, const std::string& folder) {
  OpenedDisplay opened;
  if (kind == DisplayKind::Terminal) opened.link = StartTerminalDisplay(machine, folder, opened.problem);
  return opened;
}

}  // namespace tavolin::frontend
