#include "frontend/window/window_outputs.h"

#include <signal.h>

#include <algorithm>
#include <vector>

#include "machine/program_chain.h"
#include "platform/posix.h"

namespace tavolin::frontend {

// --- video --------------------------------------------------------------------

WindowVideoOutput::WindowVideoOutput(SdlWindow& window, const GlyphRows16* glyphs)
    : window_(window), composer_(glyphs), start_ns_(platform::MonotonicNs()) {}

void WindowVideoOutput::Take() {
  taken_ = true;
  window_.SetVisibility(WindowVisibility::Shown);
}

void WindowVideoOutput::GiveBack() {
  if (!taken_) return;
  taken_ = false;
  // A suspended course shows no window; the loop's end closes it.
  window_.SetVisibility(WindowVisibility::Hidden);
}

OutputState WindowVideoOutput::Show(const VideoFrame& frame) {
  const long long elapsed_ns = platform::MonotonicNs() - start_ns_;
  if (frame.graphics.graphics()) {
    const GraphicsCopy& page = frame.graphics;
    composer_.DrawGraphics({page.width, page.height, page.width, page.pixels.data(), page.palette});
  } else {
    composer_.DrawText(frame.text, BlinkPhasesAt(elapsed_ns));
  }
  const PixelArea redrawn = composer_.TakeRedrawn();
  if (!redrawn.Empty()) last_picture_ = window_.Present(composer_.frame(), redrawn);
  const long long next = NextBlinkChangeNs(elapsed_ns, composer_.blinking());
  next_refresh_ns_ = next < 0 ? std::nullopt : std::optional<long long>(start_ns_ + next);
  return OutputState::Open;
}

// --- audio --------------------------------------------------------------------

WindowBell::~WindowBell() {
  if (state_ == Device::Open) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void WindowBell::Bell(int tones) {
  if (tones <= 0) return;
  if (state_ == Device::NotOpened) {
    state_ = Device::Missing;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    rate_hz_ = got.freq;
    state_ = Device::Open;
    SDL_PauseAudioDevice(device_, 0);
  }
  if (state_ != Device::Open) return;
  // The PC speaker's square wave, its edges softened over a millisecond so
  // that the start and end do not click.
  const int samples = rate_hz_ * kBellDurationMs / 1000;
  const int ramp = rate_hz_ / 1000;
  std::vector<Sint16> tone(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const bool high = (static_cast<long long>(i) * kBellFrequencyHz * 2 / rate_hz_) % 2 == 0;
    const int edge = std::min({i, samples - 1 - i, ramp});
    const double level = 6000.0 * edge / ramp;
    tone[static_cast<std::size_t>(i)] = static_cast<Sint16>(high ? level : -level);
  }
  for (int i = 0; i < std::min(tones, kMostBellsQueued); ++i) {
    SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
  }
}

// --- input --------------------------------------------------------------------

InputState WindowInputSource::Read(std::vector<KeyEvent>& keys) {
  if (window_.TakeInput(keys) == WindowInput::Open) return InputState::Open;
  closed_ = true;
  return InputState::Ended;
}

// --- hang-up ------------------------------------------------------------------

void HangUpCourse(machine::Machine& machine, pid_t program) {
  std::vector<pid_t> programs;
  {
    machine::Machine::Lock m(machine);
    machine::ProgramChain chain(m);
    for (int place = chain.Count() - 1; place >= 0; --place) programs.push_back(chain.Pid(place));
  }
  if (program > 0) programs.push_back(program);
  for (const pid_t pid : programs) {
    if (pid > 0) kill(pid, SIGHUP);
  }
}

}  // namespace tavolin::frontend
