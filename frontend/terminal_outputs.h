// The terminal as the display's video output, audio output and input
// source: cells drawn with FrameRenderer, the bell as BEL, keys through the
// KeyDecoder (whose replies go to whoever asked the terminal).
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "frontend/audio_output.h"
#include "frontend/input_source.h"
#include "frontend/key_decoder.h"
#include "frontend/terminal.h"
#include "frontend/terminal_frame.h"
#include "frontend/video_output.h"

namespace tavolin::frontend {

// The text page as terminal cells, centred on black; a notice when the
// terminal is too small; blinking cells in the PC's blink phases.
class TerminalVideoOutput final : public VideoOutput {
 public:
  explicit TerminalVideoOutput(Terminal& terminal);
  bool MayTake() const override { return terminal_.InForeground(); }
  void Take() override;
  void GiveBack() override { terminal_.GiveBack(); }
  void SizeChanged() override;
  OutputState Show(const VideoFrame& frame) override;
  std::optional<long long> NextRefreshNs() const override;

 private:
  Terminal& terminal_;
  FrameRenderer renderer_;
  TerminalSize size_{0, 0};
  BlinkPhase blink_phase_ = BlinkPhase::On;
  bool picture_blinks_ = false;
  long long next_blink_ns_ = 0;
};

// The bell as the terminal's own (BEL): one for however many tones came
// together, as a terminal sounds them anyway.
class TerminalAudioOutput final : public AudioOutput {
 public:
  explicit TerminalAudioOutput(Terminal& terminal) : terminal_(terminal) {}
  void Bell(int tones) override;

 private:
  Terminal& terminal_;
};

// Whoever reads the terminal's replies to questions asked while the loop
// runs (the graphics probe, terminal/graphics_probe.h): each reply whole.
using TerminalReplySink = std::function<void(const TerminalReply& reply)>;

// The terminal's bytes as PC keys. A lone Esc is known as such when nothing
// follows it for kLoneEscMs. The terminal's replies go to `replies`.
class TerminalInputSource final : public InputSource {
 public:
  TerminalInputSource(Terminal& terminal, TerminalReplySink replies)
      : terminal_(terminal), replies_(std::move(replies)) {}
  int descriptor() const override { return terminal_.in(); }
  InputState Read(std::vector<KeyEvent>& keys) override;
  std::optional<long long> DeadlineNs() const override;
  void Timeout(std::vector<KeyEvent>& keys) override { decoder_.Timeout(keys); }

 private:
  Terminal& terminal_;
  TerminalReplySink replies_;
  KeyDecoder decoder_;
  long long last_input_ns_ = 0;
};

inline constexpr int kLoneEscMs = 30;

}  // namespace tavolin::frontend
