// The window as the display's video output, audio output and input source
// (frontend/video_output.h, audio_output.h, input_source.h), so that the
// one display loop runs a window as it runs a terminal.
//
// Video: each frame the loop hands over is composed into the window's
// picture (window_picture.h): the text page with its blink and cursor
// phases from the retrace clock, or the graphics page through its palette;
// only what changed goes to the window. While the cursor mark or blinking
// text is on the screen the output names the next phase change, so the loop
// wakes for it; otherwise nothing is drawn until the machine changes.
//
// Audio: the bell (CHR$(7), BEEP) is BASIC's BEEP, 800 Hz for a quarter of
// a second, through SDL's audio; the device is opened at the first bell.
// Where there is no sound device the bell is silent.
//
// Input: the keys the window's thread translated; closing the window ends
// the input, and with it the loop. The course then ends as it ends when its
// terminal hangs up (HangUpCourse).
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <optional>
#include <vector>

#include "frontend/audio_output.h"
#include "frontend/input_source.h"
#include "frontend/video_output.h"
#include "frontend/window/sdl_window.h"
#include "frontend/window/window_picture.h"
#include "machine/machine.h"

namespace tavolin::frontend {

class WindowVideoOutput final : public VideoOutput {
 public:
  WindowVideoOutput(SdlWindow& window, const GlyphRows16* glyphs);
  bool MayTake() const override { return true; }
  void Take() override;
  void GiveBack() override;
  void SizeChanged() override {}  // the window places its picture itself
  OutputState Show(const VideoFrame& frame) override;
  std::optional<long long> NextRefreshNs() const override { return next_refresh_ns_; }

  // The number of the last picture handed to the window (0: none yet).
  std::uint64_t last_picture() const { return last_picture_; }

 private:
  SdlWindow& window_;
  PictureComposer composer_;
  long long start_ns_;
  std::optional<long long> next_refresh_ns_;
  std::uint64_t last_picture_ = 0;
  bool taken_ = false;
};

inline constexpr int kBellFrequencyHz = 800;
inline constexpr int kBellDurationMs = 250;
// At most this many tones of a burst of bells are sounded one after another.
inline constexpr int kMostBellsQueued = 4;

class WindowBell final : public AudioOutput {
 public:
  WindowBell() = default;
  ~WindowBell() override;
  WindowBell(const WindowBell&) = delete;
  WindowBell& operator=(const WindowBell&) = delete;
  void Bell(int tones) override;

 private:
  enum class Device { NotOpened, Open, Missing };
  Device state_ = Device::NotOpened;
  SDL_AudioDeviceID device_ = 0;
  int rate_hz_ = 0;
};

class WindowInputSource final : public InputSource {
 public:
  explicit WindowInputSource(SdlWindow& window) : window_(window) {}
  int descriptor() const override { return window_.input_descriptor(); }
  InputState Read(std::vector<KeyEvent>& keys) override;
  std::optional<long long> DeadlineNs() const override { return std::nullopt; }
  void Timeout(std::vector<KeyEvent>&) override {}
  // Whether the input ended because the window was closed.
  bool window_closed() const { return closed_; }

 private:
  SdlWindow& window_;
  bool closed_ = false;
};

// Ends the course as a hang-up of its terminal does: SIGHUP to every
// program of the machine's chain, innermost first, and to `program` (the
// display's own program, which may not have registered yet; -1 for none).
// A terminal's hang-up reaches the whole foreground job; a window's close
// has to name the programs itself. Children that a program started through
// a command interpreter end when their parent does (they look for it while
// they wait for keys).
void HangUpCourse(machine::Machine& machine, pid_t program);

}  // namespace tavolin::frontend
