#include "frontend/display.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace tavolin::frontend {
namespace {

// The machine itself is the screen; keys come from whoever holds the machine
// (the test driver).
class HeadlessDisplay final : public Display {
 public:
  void Shutdown() override {}
};

}  // namespace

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

std::unique_ptr<Display> OpenDisplay(machine::Machine& machine, DisplayKind kind) {
  if (kind == DisplayKind::Terminal) {
    if (auto display = OpenTerminalDisplay(machine)) return display;
  }
  return std::make_unique<HeadlessDisplay>();
}

}  // namespace tavolin::frontend
