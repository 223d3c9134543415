// tavolin-display: the display process of a course run on a terminal.
//
// Started by the first course program of a run with the descriptors
// display_link.h names: it attaches to the machine, takes the terminal and
// runs the display loop until the program ends, then gives the terminal
// back. A signal that told it to end goes on to the program.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "frontend/display_link.h"
#include "frontend/display_loop.h"
#include "frontend/terminal.h"
#include "frontend/terminal_capabilities.h"
#include "frontend/terminal_outputs.h"
#include "machine/machine.h"

int main() {
  using namespace tavolin::frontend;
  auto machine = tavolin::machine::Machine::AttachDescriptor(kMachineFd);
  if (!machine) return 2;
  Terminal terminal(STDIN_FILENO, STDOUT_FILENO, ProfileFromEnvironment());
  if (!terminal.ok()) return 2;
  TerminalVideoOutput video(terminal, ParseGraphicsSetting(std::getenv("TAVOLIN_GRAPHICS")));
  TerminalAudioOutput audio(terminal);
  // The terminal's answers to the questions about images.
  TerminalInputSource input(terminal, [&video](const TerminalReply& reply) { video.TakeReply(reply); });
  DisplayLoop loop(*machine, video, audio, input, {kControlFd, kAnswerFd, kCapturedFd, STDOUT_FILENO});
  const int pass_on_signal = loop.Run();
  if (pass_on_signal != 0) kill(getppid(), pass_on_signal);
  // At once, without waiting for the loop's helpers to notice the end: the
  // program waits for this process before it goes on.
  _exit(0);
}
