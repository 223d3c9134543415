// tavolin-display: the display process of a course run, on a terminal or
// in a window of its own (`tavolin-display --window`).
//
// Started by the first course program of a run with the descriptors
// link/display_link.h names: it attaches to the machine, takes the terminal or
// opens the window, and runs the display loop until the program ends, then
// gives the terminal back or closes the window. A signal that told it to
// end goes on to the program. Closing the window ends the course as a
// hang-up of its terminal would.
// Beside the loop, the speaker output plays the machine's speaker queue
// (TAVOLIN_SOUND) in either; a sound file that could not be written is
// said on standard error once the terminal is back (platform/end_notice.h).
// Started by hand (no machine at its descriptor, or --help), it says in one
// line that the course starts it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/audio/sdl_device.h"
#include "frontend/audio/speaker_output.h"
#include "frontend/link/display_link.h"
#include "frontend/link/display_settings.h"
#include "frontend/display_loop.h"
#include "frontend/terminal/terminal.h"
#include "frontend/terminal/terminal_capabilities.h"
#include "frontend/terminal/terminal_outputs.h"
#include "frontend/window/sdl_window.h"
#include "frontend/window/window_outputs.h"
#include "machine/glyphs.h"
#include "machine/machine.h"
#include "platform/end_notice.h"

namespace {

using namespace tavolin::frontend;

constexpr ProgramLinkEnds kLinkEnds{kControlFd, kAnswerFd, kCapturedFd, STDOUT_FILENO};

// The program that started the display, taken at the start: once it has
// ended, getppid() names whoever adopted the display (init), which must
// never be sent the course's signals.
pid_t g_program = -1;

// The program, while it is still the one this display belongs to; -1 after.
pid_t Program() { return getppid() == g_program ? g_program : -1; }

void PassOn(int signal_number) {
  const pid_t program = Program();
  if (signal_number != 0 && program > 0) kill(program, signal_number);
}

constexpr const char* kStartedByTheCourse =
    "tavolin-display ist die Anzeige des Kurses und wird von tavolin gestartet; den Kurs mit tavolin starten.";

using SpeakerOutput = tavolin::audio::SpeakerOutput;

// After the loop, the screen given back: what went wrong with the sound.
void PostSoundNotice(const SpeakerOutput* speaker) {
  if (speaker == nullptr) return;
  const std::string notice = speaker->FailureNotice();
  if (!notice.empty()) tavolin::platform::PostEndNotice("tavolin: " + notice);
}

// Both end at once after the loop, without waiting for the loop's helpers
// to notice the end: the program waits for this process before it goes on.

[[noreturn]] void RunOnTerminal(tavolin::machine::Machine& machine, const SpeakerOutput* speaker) {
  Terminal terminal(STDIN_FILENO, STDOUT_FILENO, ProfileFromEnvironment());
  if (!terminal.ok()) _exit(2);
  TerminalVideoOutput video(terminal, ParseGraphicsSetting(std::getenv(kGraphicsVariable)));
  TerminalAudioOutput audio(terminal);
  // The terminal's answers to the questions about images.
  TerminalInputSource input(terminal, [&video](const TerminalReply& reply) { video.TakeReply(reply); });
  DisplayLoop loop(machine, video, audio, input, kLinkEnds);
  const int pass_on_signal = loop.Run();
  PostSoundNotice(speaker);
  PassOn(pass_on_signal);
  _exit(0);
}

[[noreturn]] void RunInWindow(tavolin::machine::Machine& machine, const SpeakerOutput* speaker) {
  SdlWindow window;
  std::string problem;
  if (!window.Open(problem)) {
    // The program says so, in its one line.
    const std::string answer = kAnswerWindowFailed + problem;
    [[maybe_unused]] ssize_t ignored = write(kAnswerFd, answer.data(), answer.size());
    _exit(3);
  }
  [[maybe_unused]] ssize_t ignored = write(kAnswerFd, &kAnswerWindowOpen, 1);
  WindowVideoOutput video(window, tavolin::machine::kGlyphs8x16);
  WindowBell audio;
  WindowInputSource input(window);
  DisplayLoop loop(machine, video, audio, input, kLinkEnds);
  const int pass_on_signal = loop.Run();
  PostSoundNotice(speaker);
  // The window closed: the programs follow it, at once. Neither waits for
  // SDL to be taken down (its GL driver's threads can take seconds under
  // load, with the course running on unseen meanwhile): the window system
  // takes the window away with this process's connection.
  if (input.window_closed()) {
    HangUpCourse(machine, Program());
  } else {
    PassOn(pass_on_signal);
  }
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  g_program = getppid();
  if (argc > 1 && std::string_view(argv[1]) == "--help") {
    std::puts(kStartedByTheCourse);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  auto machine = tavolin::machine::Machine::AttachDescriptor(kMachineFd);
  if (!machine) {
    std::fprintf(stderr, "%s\n", kStartedByTheCourse);
    return 2;
  }
  // The speaker output ends with this process, as the loop does.
  const auto speaker = SpeakerOutput::Start(*machine, tavolin::audio::ChosenSoundSetting(), tavolin::audio::OpenSdlDevice);
  if (argc > 1 && std::string_view(argv[1]) == kWindowArgument) RunInWindow(*machine, speaker.get());
  RunOnTerminal(*machine, speaker.get());
}
