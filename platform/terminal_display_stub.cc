// Stand-in until the terminal display is built: no terminal display, so the
// course runs headless.
#include "platform/display.h"

namespace tavolin::platform {

std::unique_ptr<Display> OpenTerminalDisplay(Machine&) { return nullptr; }

}  // namespace tavolin::platform
